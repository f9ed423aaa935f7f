// The questions a loader asks its input before it takes storage for a claimed count: what the
// stream buffer certainly still holds, and the most it can hold.
#include "lumox/archive/detail/io/input_extent.hpp"

#include <algorithm>
#include <cstdint>
#include <ios>
#include <streambuf>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace archive {
namespace detail {
namespace {

constexpr std::size_t cannot_tell = SIZE_MAX;

std::size_t saturating_product(std::size_t a, std::size_t b) noexcept {
    return b != 0 && a > cannot_tell / b ? cannot_tell : a * b;
}

std::size_t saturating_sum(std::size_t a, std::size_t b) noexcept {
    return a > cannot_tell - b ? cannot_tell : a + b;
}

std::size_t to_size(std::streamoff bytes) noexcept {
    if (bytes <= 0) return 0;
    return static_cast<std::uintmax_t>(bytes) >= cannot_tell ? cannot_tell
                                                             : static_cast<std::size_t>(bytes);
}

std::size_t in_get_area(std::streambuf& buffer) noexcept {
    using areas = stream_buffer_areas<char>;
    return static_cast<std::size_t>(areas::get_end(buffer) - areas::get_begin(buffer));
}

}  // namespace

std::size_t input_extent::backed_elements(std::size_t count, std::size_t element_size,
                                          std::size_t stored_bytes) const {
    const std::size_t step =
        std::max<std::size_t>(1, load_step_bytes / std::max<std::size_t>(1, element_size));
    // Small counts cost no question to the buffer: the storage is bounded whatever they claim.
    if (count <= step) return count;
    const std::size_t needed = saturating_product(count, std::max<std::size_t>(1, stored_bytes));
    if (at_least() >= needed) return count;
    const std::size_t most = at_most();
    if (most < needed) {
        refuse(archive_error_context().with_counts(count,
                                                   most / std::max<std::size_t>(1, stored_bytes)));
    }
    return most == cannot_tell ? step : count;
}

// Failed as a read that came short would leave it (which throws `ios_base::failure` if the stream
// asks for it), so that nothing after the claim is read as if it were its data.
void input_extent::refuse(const archive_error_context& context) const {
    m_stream->setstate(std::ios_base::failbit);
    throw_archive_error(archive_exception::stream_error, context);
}

std::size_t input_extent::at_least() const {
    std::streambuf* const buffer = m_stream == nullptr ? nullptr : m_stream->rdbuf();
    if (buffer == nullptr) return m_held_ahead;
    const std::streamsize reported = stream_buffer_areas<char>::reported_rest(*buffer);
    return saturating_sum(m_held_ahead, std::max(in_get_area(*buffer), to_size(reported)));
}

// A buffer that seeks is asked for its end and put back where it was; one that does not seek
// cannot tell, unless it reports that nothing lies beyond its get area.
std::size_t input_extent::at_most() const {
    if (m_stream == nullptr) return cannot_tell;
    std::streambuf* const buffer = m_stream->rdbuf();
    if (buffer == nullptr) return m_held_ahead;
    if (stream_buffer_areas<char>::reported_rest(*buffer) < 0) {
        return saturating_sum(m_held_ahead, in_get_area(*buffer));
    }
    const std::ios_base::openmode in = std::ios_base::in;
    const std::streambuf::pos_type here = buffer->pubseekoff(0, std::ios_base::cur, in);
    if (here == std::streambuf::pos_type(-1)) return cannot_tell;
    const std::streambuf::pos_type end = buffer->pubseekoff(0, std::ios_base::end, in);
    // A buffer that cannot go back has lost the reader's place: nothing after it would be true.
    if (buffer->pubseekpos(here, in) != here) refuse();
    if (end == std::streambuf::pos_type(-1)) return cannot_tell;
    return saturating_sum(m_held_ahead, to_size(end - here));
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
