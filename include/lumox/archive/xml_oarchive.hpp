// The XML output archive: every named value becomes an element of an indented XML document, the
// engine's bookkeeping becomes attributes, strings are escaped and raw bytes written in base64.
#pragma once

#include <ostream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/xml_oarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Saves values, objects and pointers to `os` as an XML document. The document is complete once
/// the archive is destroyed: destroy it before reading, closing or reusing the stream.
class LUMOX_API xml_oarchive : public xml_oarchive_impl<xml_oarchive> {
public:
    explicit xml_oarchive(std::ostream& stream, unsigned int flags = 0)
        : xml_oarchive_impl<xml_oarchive>(stream, flags) {}
    ~xml_oarchive() override;
};

extern template class basic_xml_oarchive<xml_oarchive>;
extern template class xml_oarchive_impl<xml_oarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::xml_oarchive)
