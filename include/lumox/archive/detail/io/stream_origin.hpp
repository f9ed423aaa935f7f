// Where an archive began in its stream, so that a failure can say how far the archive got
// without anything being counted while it runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <optional>
#include <streambuf>

#include "lumox/archive/archive_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Taken once when a primitive layer is built, asked only when the archive fails. A stream
/// buffer that cannot tell its position (a pipe, a terminal) gives no position.
///
/// A primitive layer keeps one, passes it to `check_stream` and answers `stream_position()`
/// with `where`, so that every failure of its archive says where it happened.
template <class Char, class Traits = std::char_traits<Char>>
class stream_origin {
public:
    using stream_type = std::basic_ios<Char, Traits>;
    using buffer_type = std::basic_streambuf<Char, Traits>;
    using pos_type = typename Traits::pos_type;
    using off_type = typename Traits::off_type;

    /// `side` is `std::ios_base::in` or `out`. With `in_lines` (input read as lines of text) a
    /// position also gives line and column, counted by reading the input again from here.
    stream_origin(stream_type& stream, std::ios_base::openmode side, bool in_lines) noexcept
        : m_side(side), m_in_lines(in_lines), m_start(tell(stream.rdbuf())) {}

    stream_origin(const stream_origin&) = delete;
    stream_origin& operator=(const stream_origin&) = delete;

    /// Where `stream`, the one given at construction, stands now, measured from the archive's
    /// start. The stream buffer is left where it was; the stream's state is not touched.
    std::optional<archive_position> where(const stream_type& stream) const noexcept {
        buffer_type* const buffer = stream.rdbuf();
        const pos_type now = tell(buffer);
        if (!known(m_start) || !known(now) || now - m_start < 0) return std::nullopt;
        archive_position position;
        position.offset = static_cast<std::uint64_t>(now - m_start);
        if (m_in_lines) count_lines(*buffer, now, position);
        return position;
    }

private:
    static bool known(pos_type pos) noexcept { return pos != pos_type(off_type(-1)); }

    pos_type tell(buffer_type* buffer) const noexcept {
        if (buffer == nullptr) return pos_type(off_type(-1));
        try {
            return buffer->pubseekoff(0, std::ios_base::cur, m_side);
        } catch (...) {
            // A buffer that throws here cannot tell; the failure is reported without a position.
            return pos_type(off_type(-1));
        }
    }

    // Reads the `position.offset` characters from the start again and puts the buffer back at
    // `now`. Lines are left 0 when the buffer cannot go back to the start.
    void count_lines(buffer_type& buffer, pos_type now, archive_position& position) const noexcept {
        try {
            if (!known(buffer.pubseekpos(m_start, std::ios_base::in))) return;
            std::uint64_t line = 1;
            std::uint64_t column = 1;
            Char block[512];
            for (std::uint64_t left = position.offset; left != 0;) {
                const auto wanted = static_cast<std::streamsize>(
                    std::min<std::uint64_t>(left, sizeof block / sizeof(Char)));
                const std::streamsize read = buffer.sgetn(block, wanted);
                if (read <= 0) break;
                for (std::streamsize i = 0; i < read; ++i) {
                    if (Traits::eq(block[i], Char('\n'))) {
                        ++line;
                        column = 1;
                    } else {
                        ++column;
                    }
                }
                left -= static_cast<std::uint64_t>(read);
            }
            buffer.pubseekpos(now, std::ios_base::in);
            position.line = line;
            position.column = column;
        } catch (...) {
            // As above: the position keeps its offset alone.
        }
    }

    const std::ios_base::openmode m_side;
    const bool m_in_lines;
    const pos_type m_start;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
