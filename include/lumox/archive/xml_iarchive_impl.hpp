// The XML input archive assembled over its most-derived class: the text primitive reader
// first, then the XML format layer with the engine, and the grammar that reads the markup.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "lumox/archive/basic_text_iprimitive.hpp"
#include "lumox/archive/basic_xml_grammar.hpp"
#include "lumox/archive/basic_xml_iarchive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Joins the text primitive reader, the XML format layer and the grammar for `Archive`, and
/// reads the header on construction unless `omit_header` is given. The reader comes first, so
/// its stream is still usable when the root end tag is read at destruction.
template <class Archive>
class LUMOX_API xml_iarchive_impl : public basic_text_iprimitive<std::istream>,
                                    public basic_xml_iarchive<Archive> {
public:
    /// Every value goes to the format layer, which knows the bookkeeping.
    template <class T>
    void load_override(T& t, int) {
        basic_xml_iarchive<Archive>::load_override(t, 0);
    }
    /// The class_name attribute of the last start tag; more than 127 characters throw
    /// `invalid_class_name`.
    void load_override(class_name_type& t, int);

    /// Numbers, characters and booleans read by the text primitive reader.
    using basic_text_iprimitive<std::istream>::load;
    /// The decoded element text and a NUL; `s` must have room for both.
    void load(char* s);
    /// The decoded element text; unchanged on failure.
    void load(std::string& s);
    /// The element text converted by the process-wide locale, and a NUL; `ws` must have room.
    void load(wchar_t* ws);
    /// The element text converted by the process-wide locale.
    void load(std::wstring& ws);

    /// The stream that every grammar call reads.
    std::istream& get_is() noexcept { return is; }

    /// Reads the prologue, checks the signature and applies the library version found there.
    void init();

protected:
    xml_iarchive_impl(std::istream& stream, unsigned int flags);
    /// Reads the root end tag unless `omit_header`; errors are discarded.
    ~xml_iarchive_impl() override;

    friend class basic_xml_iarchive<Archive>;

    /// This archive's grammar; its `rv` holds what the last tag or text held.
    std::unique_ptr<basic_xml_grammar<char>> gimpl;

private:
    /// The element text that follows, decoded; `xml_archive_parsing_error` if it does not parse.
    void load_text(std::string& s);
    /// Appends to `out` the wide characters that the multibyte `text` converts to;
    /// `invalid_conversion` for bytes that do not convert, a NUL byte included.
    template <class Append>
    static void convert_to_wide(const std::string& text, Append append);
};

}  // namespace archive
}  // namespace lumox
