// The bottom layer of the portable binary input archive: reads the fixed-width little-endian
// values that any host wrote, and refuses a value that this host's type cannot hold.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <type_traits>

#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/io/binary_stream_io.hpp"
#include "lumox/archive/detail/io/input_extent.hpp"
#include "lumox/archive/detail/io/portable_binary_format.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Reads the primitive values of the portable binary archive `Archive` from a `char` stream
/// `IStream`. The library instantiates it for `portable_binary_iarchive` and `std::istream`.
/// Every load throws `stream_error` if the stream has failed before or ends inside the value.
template <class Archive, class IStream>
class LUMOX_API basic_portable_binary_iprimitive {
public:
    /// Arrays of numbers come in as one block where their stored form is their bytes in memory:
    /// on a little-endian host, for the types whose width is the format's.
    template <class T>
    static constexpr bool stores_array_as_raw_bytes = detail::stored_as_in_memory<T>();

    /// Reads `t` at its type's width. A stored number that `T` cannot hold on this host, and a
    /// `bool` byte other than 0 or 1, throw `stream_error`: nothing is cut to fit.
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    LUMOX_ALWAYS_INLINE void load(T& t) {
        detail::portable_bits_t<T> bits;
        detail::read_bytes(is, origin, &bits, sizeof bits);
        if (!detail::from_portable(detail::little_endian(bits), t)) refuse_value();
    }
    /// Reads a length and that many characters. A length that the input cannot hold fails with
    /// `stream_error`, at once where the stream can tell, otherwise at its end: memory never
    /// grows beyond the characters that arrive.
    void load(std::string& s);
    /// As for `std::string`, each character a 4-byte number.
    void load(std::wstring& ws);
    /// Reads a string into `s` and terminates it; a string that does not fit with its NUL
    /// throws `array_size_too_short` before any character is read.
    template <std::size_t N>
    void load(char (&s)[N]) {
        load_array(s, N);
    }
    /// As for `char` arrays.
    template <std::size_t N>
    void load(wchar_t (&ws)[N]) {
        load_array(ws, N);
    }

    /// Reads `count` raw bytes into `address`.
    void load_binary(void* address, std::size_t count);

    /// What the stream can still deliver, for loaders that size storage by a count read from it.
    detail::input_extent remaining_input() const noexcept { return detail::input_extent(is); }

    /// The bytes read since the archive began, for the archive's exceptions.
    std::optional<archive_position> stream_position() const noexcept { return origin.where(is); }

protected:
    /// Installs the null conversion facet on `is` for the archive's lifetime unless `no_codecvt`.
    basic_portable_binary_iprimitive(IStream& is, bool no_codecvt);
    /// Gives the stream its locale back.
    ~basic_portable_binary_iprimitive();

    basic_portable_binary_iprimitive(const basic_portable_binary_iprimitive&) = delete;
    basic_portable_binary_iprimitive& operator=(const basic_portable_binary_iprimitive&) = delete;

private:
    [[noreturn]] void refuse_value() const;
    void load_array(char* s, std::size_t capacity);
    void load_array(wchar_t* ws, std::size_t capacity);
    template <class Char>
    void load_terminated(Char* characters, std::size_t capacity);
    template <class String>
    void load_string(String& s);
    // `count` characters into `characters`, as one block where their stored form is their
    // bytes in memory.
    template <class Char>
    void load_characters(Char* characters, std::size_t count);

    IStream& is;
    detail::archive_locale_holder archive_locale;
    const detail::stream_origin<char> origin;
};

}  // namespace archive
}  // namespace lumox
