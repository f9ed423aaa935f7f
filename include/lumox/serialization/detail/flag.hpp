// The one-byte yes/no marks of `optional` (engaged or not) and `vector<bool>` (each bit). A mark
// looks like a bool in every format but is read as a byte, so a damaged one is caught here.
#pragma once

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// Writes `flag` as the number 0 or 1 under `name`.
template <class Archive>
void save_flag(Archive& ar, const char* name, bool flag) {
    const unsigned char mark = flag ? 1 : 0;
    ar << make_nvp(name, mark);
}

/// Reads a mark written by `save_flag`; anything but 0 or 1 is a damaged archive.
template <class Archive>
bool load_flag(Archive& ar, const char* name) {
    unsigned char mark = 0;
    ar >> make_nvp(name, mark);
    if (mark > 1) {
        archive::detail::throw_archive_error(
            ar, archive::archive_exception::stream_error,
            archive::archive_error_context().with_note("a mark stored as neither 0 nor 1"));
    }
    return mark == 1;
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
