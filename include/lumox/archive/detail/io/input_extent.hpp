// How much an input can still deliver, so that a loader sizes storage by a count read from the
// archive only when the input backs that count: a claim is not a fact.
#pragma once

#include <cstddef>
#include <ios>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// The storage that a loader may take ahead of its data when the input cannot show that it holds
/// the elements claimed: one step of this many bytes at a time.
inline constexpr std::size_t load_step_bytes = 64 * 1024;

/// The rest of an input, asked of its stream buffer only when a claimed count needs it. Cheap to
/// make and to copy: an input archive hands one out for every count it reads.
///
/// What a buffer can tell: the characters in its get area, and what its `showmanyc` reports
/// (`std::stringbuf` the rest of its string, libstdc++'s `std::filebuf` the rest of a regular
/// file) are certainly there; a buffer that seeks knows its end, so at most that much is there.
/// A pipe or a socket that does not seek tells only what it holds at the moment.
class LUMOX_API input_extent {
public:
    /// The input behind the buffer of `stream`; `held_ahead` characters that the reader has
    /// taken out of the buffer but not yet used count as input too.
    explicit input_extent(std::ios& stream, std::size_t held_ahead = 0) noexcept
        : m_stream(&stream), m_held_ahead(held_ahead) {}
    /// An input that tells nothing about its rest, for readers that cannot ask their source.
    static input_extent unknown() noexcept { return input_extent(); }

    /// How many of `count` claimed elements a loader may take storage for before it loads them,
    /// each element taking `element_size` bytes of memory and at least `stored_bytes` bytes of
    /// input (an element that may read nothing counts as one byte, so that a count of empty
    /// items is backed by the input too):
    /// - `count` when their storage fits in one step (`load_step_bytes`), or when the input
    ///   certainly holds `count * stored_bytes` bytes: the loader then takes the storage once, at
    ///   its final size, and elements that point at earlier ones stay valid;
    /// - one step's worth of elements when the input cannot tell: the loader takes that, loads
    ///   it and asks again for the rest;
    /// - throws `stream_error`, before anything is allocated, when the input certainly holds
    ///   less than the elements need; the stream is failed then, as by a read that came short.
    std::size_t backed_elements(std::size_t count, std::size_t element_size,
                                std::size_t stored_bytes) const;

private:
    input_extent() noexcept = default;

    [[noreturn]] void refuse(const archive_error_context& context = {}) const;
    // Bytes certainly there, and bytes there at most (SIZE_MAX when the input cannot tell).
    std::size_t at_least() const;
    std::size_t at_most() const;

    std::ios* m_stream = nullptr;
    std::size_t m_held_ahead = 0;
};

/// Loads `count` claimed elements in runs that `input` backs, calling `take(first, size)` for
/// each run of elements [first, first + size) in order: one run for a count that the input backs,
/// bounded runs where it cannot tell. `take` makes room for the run and loads it.
template <class Take>
void take_in_backed_runs(const input_extent& input, std::size_t count, std::size_t element_size,
                         std::size_t stored_bytes, Take&& take) {
    for (std::size_t done = 0; done < count;) {
        const std::size_t run = input.backed_elements(count - done, element_size, stored_bytes);
        take(done, run);
        done += run;
    }
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
