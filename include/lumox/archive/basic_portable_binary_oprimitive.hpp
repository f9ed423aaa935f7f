// The bottom layer of the portable binary output archive: every primitive value at the width
// the format fixes for its type, little-endian, whatever the writing host.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/io/binary_stream_io.hpp"
#include "lumox/archive/detail/io/check_stream.hpp"
#include "lumox/archive/detail/io/portable_binary_format.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Writes the primitive values of the portable binary archive `Archive` to a `char` stream
/// `OStream`. The library instantiates it for `portable_binary_oarchive` and `std::ostream`.
template <class Archive, class OStream>
class LUMOX_API basic_portable_binary_oprimitive {
public:
    /// Arrays of numbers go out as one block where their bytes in memory are their stored form:
    /// on a little-endian host, for the types whose width is the format's.
    template <class T>
    static constexpr bool stores_array_as_raw_bytes = detail::stored_as_in_memory<T>();

    /// Writes `t` at its type's width, least significant byte first. Throws `stream_error` for
    /// a value wider than the format holds, which no 32- or 64-bit host has.
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    LUMOX_ALWAYS_INLINE void save(const T& t) {
        detail::portable_bits_t<T> bits;
        if (!detail::to_portable(t, bits)) refuse_value();
        bits = detail::little_endian(bits);
        detail::write_bytes(os, origin, &bits, sizeof bits);
    }
    /// Writes the length as a 4-byte number, then the characters; no terminator.
    void save(const std::string& s) { save_characters(s.data(), s.size()); }
    /// Writes the length as a 4-byte number, then each character as a 4-byte number.
    void save(const std::wstring& ws);
    /// As for `std::string`, up to the terminating NUL.
    void save(const char* s);
    /// As for `std::wstring`, up to the terminating zero character.
    void save(const wchar_t* ws);

    /// Writes `count` raw bytes. Throws `stream_error` if the stream has failed before (also for
    /// 0 bytes) or if it does not take all of them (the stream is then bad).
    void save_binary(const void* address, std::size_t count);

    /// Flushes the stream and throws `stream_error` if it has failed, so that a program knows
    /// that everything written so far reached the stream's destination.
    void flush_checked() { detail::flush_checked(os, origin); }

    /// The bytes written since the archive began, for the archive's exceptions.
    std::optional<archive_position> stream_position() const noexcept { return origin.where(os); }

protected:
    /// Installs the null conversion facet on `os` for the archive's lifetime unless `no_codecvt`.
    basic_portable_binary_oprimitive(OStream& os, bool no_codecvt);
    /// Flushes the stream, discarding its errors, and gives the stream its locale back.
    ~basic_portable_binary_oprimitive();

    basic_portable_binary_oprimitive(const basic_portable_binary_oprimitive&) = delete;
    basic_portable_binary_oprimitive& operator=(const basic_portable_binary_oprimitive&) = delete;

private:
    [[noreturn]] void refuse_value() const;
    // The length, then the characters. A length beyond the 4 bytes of its stored form would be
    // cut and leave an archive that reads back as garbage, so it is refused before anything is
    // written.
    template <class Char>
    void save_characters(const Char* characters, std::size_t length) {
        if constexpr (sizeof(std::size_t) > sizeof(unsigned int)) {
            if (length > std::numeric_limits<unsigned int>::max()) refuse_value();
        }
        save(static_cast<unsigned int>(length));
        if constexpr (stores_array_as_raw_bytes<Char>) {
            detail::write_bytes(os, origin, characters, length * sizeof(Char));
        } else {
            for (std::size_t i = 0; i < length; ++i) save(characters[i]);
        }
    }

    OStream& os;
    detail::archive_locale_holder archive_locale;
    const detail::stream_origin<char> origin;
};

}  // namespace archive
}  // namespace lumox
