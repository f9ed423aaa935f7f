// The XML input archive: loads what the XML output archive wrote, element by element, with the
// engine's bookkeeping taken from the attributes of each start tag.
#pragma once

#include <istream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/xml_iarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Loads values, objects and pointers from an XML document written by `xml_oarchive`.
class LUMOX_API xml_iarchive : public xml_iarchive_impl<xml_iarchive> {
public:
    explicit xml_iarchive(std::istream& stream, unsigned int flags = 0)
        : xml_iarchive_impl<xml_iarchive>(stream, flags) {}
    ~xml_iarchive() override;
};

extern template class basic_xml_iarchive<xml_iarchive>;
extern template class xml_iarchive_impl<xml_iarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::xml_iarchive)
