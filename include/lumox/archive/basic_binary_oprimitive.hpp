// The bottom layer of the binary output archive: every primitive value as the raw bytes of its
// in-memory representation, in the writing host's byte order and widths.
#pragma once

#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/io/binary_stream_io.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Writes the primitive values of the binary archive `Archive` to a `char` stream `OStream`.
/// The library instantiates it for `binary_oarchive` and `std::ostream`.
template <class Archive, class OStream>
class LUMOX_API basic_binary_oprimitive {
public:
    /// Arrays of numbers go out as one block of their bytes, which is how each number is stored.
    template <class T>
    static constexpr bool stores_array_as_raw_bytes = detail::is_raw_number_v<T>;

    /// Writes the `sizeof(T)` bytes of `t` as they lie in memory, with zeros in place of the
    /// padding of a `long double`, so that equal values give equal archives.
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    LUMOX_ALWAYS_INLINE void save(const T& t) {
        if constexpr (detail::has_no_padding_v<T>) {
            detail::write_bytes(os, origin, &t, sizeof(T));
        } else {
            unsigned char bytes[sizeof(T)] = {};
            std::memcpy(bytes, &t, detail::long_double_value_bytes);
            detail::write_bytes(os, origin, bytes, sizeof(T));
        }
    }
    /// Writes the length as `unsigned int`, then the characters; no terminator.
    void save(const std::string& s) { save_characters(s.data(), s.size()); }
    /// Writes the length as `unsigned int`, then the characters at the host's `wchar_t` width.
    void save(const std::wstring& ws);
    /// As for `std::string`, up to the terminating NUL.
    void save(const char* s);
    /// As for `std::wstring`, up to the terminating zero character.
    void save(const wchar_t* ws);

    /// Writes the native-format check: the widths of `int`, `long`, `float`, `double` as bytes,
    /// then an `int` 1.
    void init();

    /// Writes `count` raw bytes. Throws `stream_error` if the stream has failed before (also for
    /// 0 bytes) or if it does not take all of them (the stream is then bad).
    void save_binary(const void* address, std::size_t count);

    /// Flushes the stream and throws `stream_error` if it has failed, so that a program knows
    /// that everything written so far reached the stream's destination.
    void flush_checked() { detail::flush_checked(os, origin); }

    /// Flushes the stream that `os` is tied to, as the sentry of an `ostream::write` would.
    void flush_tied_stream() {
        if (os.good() && os.tie() != nullptr) os.tie()->flush();
    }
    /// Syncs the buffer of `os` if it has `unitbuf`, as the sentry of an `ostream::write` does
    /// when the write ends; a failed sync throws `stream_error`.
    void flush_unit_buffered_stream() {
        if ((os.flags() & std::ios_base::unitbuf) == 0) return;
        if (os.rdbuf()->pubsync() == -1) os.setstate(std::ios_base::badbit);
        detail::check_stream(os, origin);
    }

    /// The bytes written since the archive began, for the archive's exceptions.
    std::optional<archive_position> stream_position() const noexcept { return origin.where(os); }

protected:
    /// Installs the null conversion facet on `os` for the archive's lifetime unless `no_codecvt`.
    basic_binary_oprimitive(OStream& os, bool no_codecvt);
    /// Flushes the stream, discarding its errors, and gives the stream its locale back.
    ~basic_binary_oprimitive();

    basic_binary_oprimitive(const basic_binary_oprimitive&) = delete;
    basic_binary_oprimitive& operator=(const basic_binary_oprimitive&) = delete;

private:
    template <class Char>
    void save_characters(const Char* characters, std::size_t length) {
        // The length is stored as `unsigned int`; a longer string would be cut without notice
        // and leave an archive that reads back as garbage, so it is refused before anything is
        // written.
        if constexpr (sizeof(std::size_t) > sizeof(unsigned int)) {
            constexpr unsigned int longest = std::numeric_limits<unsigned int>::max();
            if (length > longest) {
                detail::throw_archive_error(
                    archive_exception::stream_error,
                    archive_error_context().with_counts(length, longest).at(stream_position()));
            }
        }
        save(static_cast<unsigned int>(length));
        detail::write_bytes(os, origin, characters, length * sizeof(Char));
    }

    OStream& os;
    detail::archive_locale_holder archive_locale;
    const detail::stream_origin<char> origin;
};

}  // namespace archive
}  // namespace lumox
