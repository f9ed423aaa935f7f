// The binary primitives' transfers that go through the stream buffer's virtual functions: the
// values that do not fit its areas, and every failure, with the states of `write` and `read`.
#include "lumox/archive/detail/io/binary_stream_io.hpp"

#include <algorithm>
#include <limits>
#include <streambuf>

#include "lumox/archive/archive_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {
namespace {

// A buffer that throws makes the stream bad; its exception goes on only if the stream's
// exception mask asks for badbit, as in the standard unformatted operations.
[[noreturn]] void fail_throwing_buffer(std::ios& stream, const stream_origin<char>& origin) {
    try {
        stream.setstate(std::ios_base::badbit);
    } catch (const std::ios_base::failure&) {
        // the state is set before the mask is consulted; the buffer's exception is the one to see
    }
    if (stream.exceptions() & std::ios_base::badbit) throw;
    throw_stream_error(stream, origin);
}

// Moves up to `count` bytes between `bytes` and the stream's buffer with `move(buffer, bytes,
// n)` (`sputn` or `sgetn`), in steps that a `streamsize` can count, and returns how many moved.
// A short transfer sets `short_state` on the stream, as a failed unformatted operation would
// (which throws `ios_base::failure` if the stream asks for it).
template <class Byte, class Move>
std::size_t transfer_bytes(std::ios& stream, const stream_origin<char>& origin, Byte* bytes,
                           std::size_t count, std::ios_base::iostate short_state, Move move) {
    constexpr auto max_step = static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max());
    std::size_t done = 0;
    while (done < count) {
        const auto step = static_cast<std::streamsize>(std::min(count - done, max_step));
        std::streamsize moved = 0;
        try {
            moved = move(*stream.rdbuf(), bytes + done, step);
        } catch (...) {
            fail_throwing_buffer(stream, origin);
        }
        done += static_cast<std::size_t>(moved);
        if (moved != step) {
            stream.setstate(short_state);
            break;
        }
    }
    return done;
}

std::size_t read_into(std::ios& stream, const stream_origin<char>& origin, char* bytes,
                      std::size_t count) {
    return transfer_bytes(
        stream, origin, bytes, count, std::ios_base::eofbit | std::ios_base::failbit,
        [](std::streambuf& buffer, char* to, std::streamsize n) { return buffer.sgetn(to, n); });
}

}  // namespace

void write_through_buffer(std::ios& stream, const stream_origin<char>& origin, const char* bytes,
                          std::size_t count) {
    const std::size_t written =
        transfer_bytes(stream, origin, bytes, count, std::ios_base::badbit,
                       [](std::streambuf& buffer, const char* from, std::streamsize n) {
                           return buffer.sputn(from, n);
                       });
    if (written != count) throw_stream_error(stream, origin);
}

void read_through_buffer(std::ios& stream, const stream_origin<char>& origin, char* bytes,
                         std::size_t count) {
    if (read_into(stream, origin, bytes, count) != count) throw_stream_error(stream, origin);
}

std::size_t read_through_buffer_up_to(std::ios& stream, const stream_origin<char>& origin,
                                      char* bytes, std::size_t count) {
    return read_into(stream, origin, bytes, count);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
