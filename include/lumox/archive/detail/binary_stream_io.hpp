// Raw byte transfer of the binary primitive layers: straight through the stream buffer, with the
// stream states that the standard unformatted `write` and `read` would leave.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ios>
#include <limits>
#include <streambuf>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Bytes moved per step when a length comes from the archive: memory then grows with the bytes
/// that actually arrive, not with what a damaged length claims.
inline constexpr std::size_t binary_chunk_bytes = 64 * 1024;

/// Throws `stream_error` when `stream` has failed; every binary primitive operation starts here.
inline void check_stream(const std::ios& stream) {
    if (stream.fail()) throw_exception(archive_exception(archive_exception::stream_error));
}

// Sets `state` as a failed unformatted operation would (which throws `ios_base::failure` if the
// stream asks for it) and reports the failure at once.
[[noreturn]] inline void fail_transfer(std::ios& stream, std::ios_base::iostate state) {
    stream.setstate(state);
    throw_exception(archive_exception(archive_exception::stream_error));
}

// A buffer that throws makes the stream bad; its exception goes on only if the stream's
// exception mask asks for badbit, as in the standard unformatted operations.
[[noreturn]] inline void fail_throwing_buffer(std::ios& stream) {
    try {
        stream.setstate(std::ios_base::badbit);
    } catch (const std::ios_base::failure&) {
        // the state is set before the mask is consulted; the buffer's exception is the one to see
    }
    if (stream.exceptions() & std::ios_base::badbit) throw;
    throw_exception(archive_exception(archive_exception::stream_error));
}

/// Moves `count` bytes between `bytes` and the stream's buffer with `move(buffer, bytes, n)`
/// (`sputn` or `sgetn`). A short transfer sets `short_state` on the stream and throws
/// `stream_error`, so a truncated value never passes for a complete one.
template <class Byte, class Move>
void transfer_bytes(std::ios& stream, Byte* bytes, std::size_t count,
                    std::ios_base::iostate short_state, Move move) {
    check_stream(stream);
    constexpr auto max_step = static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max());
    while (count > 0) {
        const auto step = static_cast<std::streamsize>(std::min(count, max_step));
        std::streamsize moved = 0;
        try {
            moved = move(*stream.rdbuf(), bytes, step);
        } catch (...) {
            fail_throwing_buffer(stream);
        }
        if (moved != step) fail_transfer(stream, short_state);
        bytes += step;
        count -= static_cast<std::size_t>(step);
    }
}

/// Writes `count` bytes; a short write leaves the stream bad.
inline void write_bytes(std::ios& stream, const void* address, std::size_t count) {
    transfer_bytes(stream, static_cast<const char*>(address), count, std::ios_base::badbit,
                   [](std::streambuf& buffer, const char* bytes, std::streamsize n) {
                       return buffer.sputn(bytes, n);
                   });
}

/// Reads `count` bytes; a short read leaves the stream failed at its end.
inline void read_bytes(std::ios& stream, void* address, std::size_t count) {
    transfer_bytes(stream, static_cast<char*>(address), count,
                   std::ios_base::eofbit | std::ios_base::failbit,
                   [](std::streambuf& buffer, char* bytes, std::streamsize n) {
                       return buffer.sgetn(bytes, n);
                   });
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
