// Direct copies into a stream buffer's put area and out of its get area, so that a value of a
// few bytes moves with one memcpy instead of a virtual sputn or sgetn call.
#pragma once

#include <climits>
#include <cstddef>
#include <ios>
#include <streambuf>

#include "lumox/archive/detail/io/short_copy.hpp"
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

    /// The free characters of the put area, [first, last); empty if there is none. They count
    /// as written only once `commit` takes them, but the buffer may still show what they held,
    /// so write there only the characters to be committed.
    static Char* put_begin(buffer_type& buffer) noexcept {
        return (buffer.*&stream_buffer_areas::pptr)();
    }
    static Char* put_end(buffer_type& buffer) noexcept {
        return (buffer.*&stream_buffer_areas::epptr)();
    }
    /// Takes the `count` characters from `put_begin` on, at most those up to `put_end` and at
    /// most INT_MAX, as written.
    static void commit(buffer_type& buffer, std::size_t count) noexcept {
        (buffer.*&stream_buffer_areas::pbump)(static_cast<int>(count));
    }

    /// The characters of the get area not yet read, [first, last); empty if there is none.
    /// Reading them changes nothing; `consume` then takes the ones used.
    static const Char* get_begin(buffer_type& buffer) noexcept {
        return (buffer.*&stream_buffer_areas::gptr)();
    }
    static const Char* get_end(buffer_type& buffer) noexcept {
        return (buffer.*&stream_buffer_areas::egptr)();
    }
    /// Takes `count` characters, at most those between `get_begin` and `get_end`, as read. The
    /// buffer advances by an `int` at a time, so a longer run goes in several steps.
    static void consume(buffer_type& buffer, std::size_t count) noexcept {
        for (; count > INT_MAX; count -= INT_MAX) (buffer.*&stream_buffer_areas::gbump)(INT_MAX);
        (buffer.*&stream_buffer_areas::gbump)(static_cast<int>(count));
    }

    /// What the buffer's `showmanyc` reports: characters certainly still there, or -1 when
    /// nothing lies beyond the get area. Unlike `in_avail` it asks even when the get area holds
    /// a few characters, since a buffer may know of many more.
    static std::streamsize reported_rest(buffer_type& buffer) {
        return (buffer.*&stream_buffer_areas::showmanyc)();
    }
};

/// Whether the stream's own next unformatted read would do nothing but take characters from its
/// buffer: it is good, and its sentry has no tied stream to flush. Only then may a reader take
/// them from the get area itself.
template <class Char, class Traits>
bool reads_only_from_buffer(const std::basic_ios<Char, Traits>& stream) noexcept {
    return stream.rdstate() == std::ios_base::goodbit && stream.tie() == nullptr;
}

/// Whether the stream's own next unformatted write would do nothing but put characters into its
/// buffer: it reads that way, and no `unitbuf` flushes it after the write. Only then may a
/// writer copy them into the put area itself.
template <class Char, class Traits>
bool writes_only_to_buffer(const std::basic_ios<Char, Traits>& stream) noexcept {
    return reads_only_from_buffer(stream) && (stream.flags() & std::ios_base::unitbuf) == 0;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
