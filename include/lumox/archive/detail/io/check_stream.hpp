// The test that every primitive operation of every archive starts with.
#pragma once

#include <ios>
#include <ostream>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/config.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Throws `stream_error` when `stream` has failed, so that nothing is read from or written to a
/// stream that has already lost data.
template <class Char, class Traits>
LUMOX_ALWAYS_INLINE void check_stream(const std::basic_ios<Char, Traits>& stream) {
    if (stream.fail()) throw_exception(archive_exception(archive_exception::stream_error));
}

/// Flushes `stream` and throws `stream_error` if it has failed, before or in the flush, so that
/// a program knows that everything written so far reached the stream's destination.
template <class Char, class Traits>
void flush_checked(std::basic_ostream<Char, Traits>& stream) {
    check_stream(stream);
    stream.flush();
    check_stream(stream);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
