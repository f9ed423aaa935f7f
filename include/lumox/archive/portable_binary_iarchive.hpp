// The portable binary input archive: reads what the portable binary output archive wrote on any
// host, and refuses a value that does not fit this host's type instead of cutting it.
#pragma once

#include <istream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/portable_binary_iarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Loads what a `portable_binary_oarchive` saved on any host. The header is checked on
/// construction: `invalid_signature` or `unsupported_version` if it does not fit.
class LUMOX_API portable_binary_iarchive
    : public portable_binary_iarchive_impl<portable_binary_iarchive> {
public:
    explicit portable_binary_iarchive(std::istream& stream, unsigned int flags = 0)
        : portable_binary_iarchive_impl<portable_binary_iarchive>(stream, flags) {}
    ~portable_binary_iarchive() override;
};

extern template class basic_portable_binary_iprimitive<portable_binary_iarchive, std::istream>;
extern template class basic_portable_binary_iarchive<portable_binary_iarchive>;
extern template class portable_binary_iarchive_impl<portable_binary_iarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::portable_binary_iarchive)
