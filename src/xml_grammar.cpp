// The narrow XML grammar, the only instance of the grammar template.
#include "lumox/archive/impl/basic_xml_grammar.ipp"
#include "lumox/archive/impl/basic_xml_piece_reader.ipp"

namespace lumox {
namespace archive {

template class basic_xml_grammar<char>;

}  // namespace archive
}  // namespace lumox
