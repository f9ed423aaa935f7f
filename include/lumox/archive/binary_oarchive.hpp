// The binary output archive: the compact format in the writing host's byte order and widths,
// for programs that read their archives back on the same kind of host.
#pragma once

#include <ostream>

#include "lumox/archive/binary_oarchive_impl.hpp"
#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Saves values, objects and pointers to `os` as raw bytes after a 35-byte header (none with
/// `omit_header`). Only a reader with the same byte order and widths accepts the archive.
class LUMOX_API binary_oarchive : public binary_oarchive_impl<binary_oarchive> {
public:
    explicit binary_oarchive(std::ostream& stream, unsigned int flags = 0)
        : binary_oarchive_impl<binary_oarchive>(stream, flags) {}
    ~binary_oarchive() override;
};

extern template class basic_binary_oprimitive<binary_oarchive, std::ostream>;
extern template class basic_binary_oarchive<binary_oarchive>;
extern template class binary_oarchive_impl<binary_oarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::binary_oarchive)
