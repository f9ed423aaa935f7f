// Raw byte transfer of the binary primitive layers: straight through the stream buffer, with the
// stream states that the standard unformatted `write` and `read` would leave.
#pragma once

#include <cstddef>
#include <ios>
#include <limits>
#include <streambuf>
#include <string>
#include <type_traits>

#include "lumox/archive/detail/io/check_stream.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// The bytes of a `long double` that hold its value, from its first byte on. The x87 extended
/// format of x86 hosts fills 10 of the 12 or 16 bytes it occupies; the rest is padding that
/// holds whatever the memory held before, so it must not reach an archive. Elsewhere every
/// byte is part of the value.
#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
inline constexpr std::size_t long_double_value_bytes =
    std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
#else
inline constexpr std::size_t long_double_value_bytes = sizeof(long double);
#endif

/// Whether the in-memory bytes of a `T` hold nothing but its value.
template <class T>
inline constexpr bool has_no_padding_v =
    !std::is_same_v<T, long double> || long_double_value_bytes == sizeof(long double);

/// Numbers of which every byte pattern is a value and every byte part of it, so that an array
/// of them can travel as one block of raw bytes. Not `bool`: a damaged byte would load as a
/// value a `bool` cannot hold.
template <class T>
inline constexpr bool is_raw_number_v =
    std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && has_no_padding_v<T>;

/// Writes `count` bytes with the stream buffer's `sputn`. A short write leaves the stream bad
/// and throws `stream_error`; so does a buffer that throws, unless the stream's exception mask
/// asks for its exception. The caller has checked the stream. `origin` places the failure.
LUMOX_API void write_through_buffer(std::ios& stream, const stream_origin<char>& origin,
                                    const char* bytes, std::size_t count);
/// Reads `count` bytes with the stream buffer's `sgetn`. A short read leaves the stream failed
/// at its end and throws `stream_error`, so a truncated value never passes for a complete one.
LUMOX_API void read_through_buffer(std::ios& stream, const stream_origin<char>& origin, char* bytes,
                                   std::size_t count);

/// Reads up to `count` bytes with `sgetn` and returns how many arrived; fewer only at the end of
/// the input, which leaves the stream failed at its end.
LUMOX_API std::size_t read_through_buffer_up_to(std::ios& stream, const stream_origin<char>& origin,
                                                char* bytes, std::size_t count);

/// Writes `count` bytes. Bytes that fit the stream buffer's put area are copied there directly,
/// which is what `sputn` would do with them; this path is small enough to inline for every value.
LUMOX_ALWAYS_INLINE void write_bytes(std::ios& stream, const stream_origin<char>& origin,
                                     const void* address, std::size_t count) {
    check_stream(stream, origin);
    const char* const bytes = static_cast<const char*>(address);
    if (!stream_buffer_areas<char>::put(*stream.rdbuf(), bytes, count))
        write_through_buffer(stream, origin, bytes, count);
}

/// Reads `count` bytes. Bytes already in the stream buffer's get area are copied out directly,
/// which is what `sgetn` would do with them.
LUMOX_ALWAYS_INLINE void read_bytes(std::ios& stream, const stream_origin<char>& origin,
                                    void* address, std::size_t count) {
    check_stream(stream, origin);
    char* const bytes = static_cast<char*>(address);
    if (!stream_buffer_areas<char>::get(*stream.rdbuf(), bytes, count))
        read_through_buffer(stream, origin, bytes, count);
}

/// Reads up to `count` bytes and returns how many arrived, fewer only at the end of the input.
/// For a length that the archive states, so that its refusal can tell how much was there.
inline std::size_t read_bytes_up_to(std::ios& stream, const stream_origin<char>& origin,
                                    void* address, std::size_t count) {
    check_stream(stream, origin);
    char* const bytes = static_cast<char*>(address);
    if (stream_buffer_areas<char>::get(*stream.rdbuf(), bytes, count)) return count;
    return read_through_buffer_up_to(stream, origin, bytes, count);
}

/// Makes `s` the `length` characters that follow in the stream buffer's get area and returns
/// true, or returns false and changes nothing if the area holds fewer. The string is built from
/// them in one step, with no fill of characters that the read would overwrite.
inline bool read_string_from_get_area(std::ios& stream, std::string& s, std::size_t length) {
    using areas = stream_buffer_areas<char>;
    std::streambuf& buffer = *stream.rdbuf();
    const char* const next = areas::get_begin(buffer);
    if (length > static_cast<std::size_t>(areas::get_end(buffer) - next)) return false;
    s.assign(next, length);
    areas::consume(buffer, length);
    return true;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
