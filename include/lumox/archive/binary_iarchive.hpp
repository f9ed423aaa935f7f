// The binary input archive: reads what the binary output archive wrote on a host of the same
// byte order and widths, and refuses archives of any other kind of host.
#pragma once

#include <istream>

#include "lumox/archive/binary_iarchive_impl.hpp"
#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Loads what a `binary_oarchive` saved. The header is checked on construction:
/// `invalid_signature`, `unsupported_version` or `incompatible_native_format` if it does not fit.
class LUMOX_API binary_iarchive : public binary_iarchive_impl<binary_iarchive> {
public:
    explicit binary_iarchive(std::istream& stream, unsigned int flags = 0)
        : binary_iarchive_impl<binary_iarchive>(stream, flags) {}
    ~binary_iarchive() override;
};

extern template class basic_binary_iprimitive<binary_iarchive, std::istream>;
extern template class basic_binary_iarchive<binary_iarchive>;
extern template class binary_iarchive_impl<binary_iarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::binary_iarchive)
