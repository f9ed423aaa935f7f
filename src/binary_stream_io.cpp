// The binary primitives' transfers that go through the stream buffer's virtual functions: the
// values that do not fit its areas, and every failure, with the states of `write` and `read`.
#include "lumox/archive/detail/io/binary_stream_io.hpp"

#include <algorithm>
#include <limits>
#include <streambuf>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {
namespace {

// Sets `state` as a failed unformatted operation would (which throws `ios_base::failure` if the
// stream asks for it) and reports the failure at once.
[[noreturn]] void fail_transfer(std::ios& stream, std::ios_base::iostate state) {
    stream.setstate(state);
    throw_exception(archive_exception(archive_exception::stream_error));
}

// A buffer that throws makes the stream bad; its exception goes on only if the stream's
// exception mask asks for badbit, as in the standard unformatted operations.
[[noreturn]] void fail_throwing_buffer(std::ios& stream) {
    try {
        stream.setstate(std::ios_base::badbit);
    } catch (const std::ios_base::failure&) {
        // the state is set before the mask is consulted; the buffer's exception is the one to see
    }
    if (stream.exceptions() & std::ios_base::badbit) throw;
    throw_exception(archive_exception(archive_exception::stream_error));
}

// Moves `count` bytes between `bytes` and the stream's buffer with `move(buffer, bytes, n)`
// (`sputn` or `sgetn`), in steps that a `streamsize` can count. A short transfer sets
// `short_state` on the stream and throws `stream_error`.
template <class Byte, class Move>
void transfer_bytes(std::ios& stream, Byte* bytes, std::size_t count,
                    std::ios_base::iostate short_state, Move move) {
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

}  // namespace

void write_through_buffer(std::ios& stream, const char* bytes, std::size_t count) {
    transfer_bytes(stream, bytes, count, std::ios_base::badbit,
                   [](std::streambuf& buffer, const char* from, std::streamsize n) {
                       return buffer.sputn(from, n);
                   });
}

void read_through_buffer(std::ios& stream, char* bytes, std::size_t count) {
    transfer_bytes(
        stream, bytes, count, std::ios_base::eofbit | std::ios_base::failbit,
        [](std::streambuf& buffer, char* to, std::streamsize n) { return buffer.sgetn(to, n); });
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
