// The portable binary output archive: one compact format for every host, whose archives are
// byte for byte the same wherever the same values are saved.
#pragma once

#include <ostream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/portable_binary_oarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Saves values, objects and pointers to `stream` at widths fixed by the format, little-endian,
/// after a 38-byte header (none with `omit_header`). Every host reads the archive back.
class LUMOX_API portable_binary_oarchive
    : public portable_binary_oarchive_impl<portable_binary_oarchive> {
public:
    explicit portable_binary_oarchive(std::ostream& stream, unsigned int flags = 0)
        : portable_binary_oarchive_impl<portable_binary_oarchive>(stream, flags) {}
    ~portable_binary_oarchive() override;
};

extern template class basic_portable_binary_oprimitive<portable_binary_oarchive, std::ostream>;
extern template class basic_portable_binary_oarchive<portable_binary_oarchive>;
extern template class portable_binary_oarchive_impl<portable_binary_oarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::portable_binary_oarchive)
