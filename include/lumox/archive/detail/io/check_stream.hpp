// The test that every primitive operation of every archive starts with.
#pragma once

#include <ios>
#include <ostream>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Throws `stream_error`, at the position of `stream` measured from `origin`.
template <class Char, class Traits>
[[noreturn]] void throw_stream_error(const std::basic_ios<Char, Traits>& stream,
                                     const stream_origin<Char, Traits>& origin) {
    throw_archive_error(archive_exception::stream_error,
                        archive_error_context().at(origin.where(stream)));
}

/// Throws `stream_error` when `stream` has failed, so that nothing is read from or written to a
/// stream that has already lost data.
template <class Char, class Traits>
LUMOX_ALWAYS_INLINE void check_stream(const std::basic_ios<Char, Traits>& stream,
                                      const stream_origin<Char, Traits>& origin) {
    if (stream.fail()) throw_stream_error(stream, origin);
}

/// As above, for a reader that may not know where its archive began: without `origin` the failure
/// carries no position.
template <class Char, class Traits>
LUMOX_ALWAYS_INLINE void check_stream(const std::basic_ios<Char, Traits>& stream,
                                      const stream_origin<Char, Traits>* origin) {
    if (!stream.fail()) return;
    if (origin != nullptr) throw_stream_error(stream, *origin);
    throw_archive_error(archive_exception::stream_error);
}

/// Flushes `stream` and throws `stream_error` if it has failed, before or in the flush, so that
/// a program knows that everything written so far reached the stream's destination.
template <class Char, class Traits>
void flush_checked(std::basic_ostream<Char, Traits>& stream,
                   const stream_origin<Char, Traits>& origin) {
    check_stream(stream, origin);
    stream.flush();
    check_stream(stream, origin);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
