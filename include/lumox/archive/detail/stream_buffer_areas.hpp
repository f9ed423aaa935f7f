// Direct copies into a stream buffer's put area and out of its get area, so that a value of a
// few bytes moves with one memcpy instead of a virtual sputn or sgetn call.
#pragma once

#include <climits>
#include <cstddef>
#include <streambuf>

#include "lumox/archive/detail/short_copy.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// A class derived from the stream buffer may form pointers to its protected area members, and
/// those pointers work on every stream buffer. Copying into the put area is what `sputc` does
/// for each character and what `sputn` is defined to do, and copying out of the get area is
/// what `sbumpc` does, so the characters and the buffer's state are those of the calls they
/// replace. A buffer without an area, or with too little left in it, is left to the caller.
template <class Char, class Traits = std::char_traits<Char>>
class stream_buffer_areas : private std::basic_streambuf<Char, Traits> {
    using buffer_type = std::basic_streambuf<Char, Traits>;

public:
    /// Copies the `count` characters at `characters` into the put area of `buffer` and returns
    /// true, or returns false and changes nothing if the area has less room.
    LUMOX_ALWAYS_INLINE static bool put(buffer_type& buffer, const Char* characters,
                                        std::size_t count) noexcept {
        Char* const next = (buffer.*&stream_buffer_areas::pptr)();
        const std::size_t room =
            static_cast<std::size_t>((buffer.*&stream_buffer_areas::epptr)() - next);
        if (count > room || count > INT_MAX) return false;
        short_copy(next, characters, count * sizeof(Char));
        (buffer.*&stream_buffer_areas::pbump)(static_cast<int>(count));
        return true;
    }

    /// Copies `count` characters out of the get area of `buffer` into `characters` and returns
    /// true, or returns false and changes nothing if the area holds fewer.
    LUMOX_ALWAYS_INLINE static bool get(buffer_type& buffer, Char* characters,
                                        std::size_t count) noexcept {
        const Char* const next = (buffer.*&stream_buffer_areas::gptr)();
        const std::size_t held =
            static_cast<std::size_t>((buffer.*&stream_buffer_areas::egptr)() - next);
        if (count > held || count > INT_MAX) return false;
        short_copy(characters, next, count * sizeof(Char));
        (buffer.*&stream_buffer_areas::gbump)(static_cast<int>(count));
        return true;
    }

    /// The characters of the get area not yet read, [first, last); empty if there is none.
    /// Reading them changes nothing; `consume` then takes the ones used.
    static const Char* get_begin(buffer_type& buffer) noexcept {
        return (buffer.*&stream_buffer_areas::gptr)();
    }
    static const Char* get_end(buffer_type& buffer) noexcept {
        return (buffer.*&stream_buffer_areas::egptr)();
    }
    /// Takes `count` characters, at most those between `get_begin` and `get_end`, as read.
    static void consume(buffer_type& buffer, std::size_t count) noexcept {
        (buffer.*&stream_buffer_areas::gbump)(static_cast<int>(count));
    }
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
