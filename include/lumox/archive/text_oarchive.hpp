// The text output archive: the portable format of decimal tokens separated by spaces, which
// any host reads back.
#pragma once

#include <ostream>

#include "lumox/archive/detail/register_archive.hpp"
#include "lumox/archive/text_oarchive_impl.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Saves values, objects and pointers to `os` as text after the header
/// "22 serialization::archive 3" (none with `omit_header`).
class LUMOX_API text_oarchive : public text_oarchive_impl<text_oarchive> {
public:
    explicit text_oarchive(std::ostream& stream, unsigned int flags = 0)
        : text_oarchive_impl<text_oarchive>(stream, flags) {}
    ~text_oarchive() override;
};

extern template class basic_text_oarchive<text_oarchive>;
extern template class text_oarchive_impl<text_oarchive>;

}  // namespace archive
}  // namespace lumox

LUMOX_SERIALIZATION_REGISTER_ARCHIVE(lumox::archive::text_oarchive)
