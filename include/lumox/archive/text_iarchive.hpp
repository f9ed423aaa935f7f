// The text input archive: reads back what `text_oarchive` writes, on any host.
#pragma once

#include <istream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/text_iarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Loads values, objects and pointers from `is` after checking its header (none with
/// `omit_header`): `invalid_signature` or `unsupported_version` when it does not match.
class LUMOX_API text_iarchive : public text_iarchive_impl<text_iarchive> {
public:
    explicit text_iarchive(std::istream& stream, unsigned int flags = 0)
        : text_iarchive_impl<text_iarchive>(stream, flags) {}
    ~text_iarchive() override;
};

extern template class basic_text_iarchive<text_iarchive>;
extern template class text_iarchive_impl<text_iarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::text_iarchive)
