// The bottom layer of the text and XML output archives: one primitive value written as text,
// and the stream's flags, precision and locale held for the archive's lifetime.
#pragma once

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <locale>
#include <optional>
#include <ostream>
#include <type_traits>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/io/check_stream.hpp"
#include "lumox/archive/detail/io/locale_watch.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/archive/detail/io/stream_state_savers.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// The integer types that `std::to_chars` and the stream's insertion both write in decimal:
/// not `bool` and not the character types, which the stream writes as characters.
template <class T>
inline constexpr bool is_plain_integer_v =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char> &&
    !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

/// The type whose value the writer writes for an integer of type `T`: the character types are
/// written as the numbers they hold, in the same widths as the stream would format them.
template <class T>
using written_number_t = std::conditional_t<
    std::is_same_v<T, signed char> || std::is_same_v<T, char>, short,
    std::conditional_t<std::is_same_v<T, unsigned char>, unsigned short,
                       std::conditional_t<std::is_same_v<T, wchar_t>, int,
                                          std::conditional_t<std::is_same_v<T, char16_t> ||
                                                                 std::is_same_v<T, char32_t>,
                                                             unsigned int, T>>>>;

/// The types whose token the writer can make itself when the stream formats numbers plainly:
/// the integers (the character types are written as the numbers they hold), `float` and
/// `double`. The others, `long double` among them, always take the stream's formatting.
template <class T>
inline constexpr bool has_plain_token_v =
    (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
     !std::is_same_v<T, char32_t>) ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

/// Puts the general form of the finite `t` with 8 significant digits in [first, last), which
/// holds any such form, or with 9 for the floats whose 8-digit form is shared with a neighbour
/// and would read back as that neighbour; returns its end and sets `digits` to the count used.
/// `std::to_chars` with a precision writes what the stream's formatting writes with it.
inline char* format_float(char* first, char* last, float t, int& digits) noexcept {
    digits = 8;
    char* end = std::to_chars(first, last, t, std::chars_format::general, digits).ptr;
    float read_back = 0;
    std::from_chars(first, end, read_back);
    if (read_back != t) {
        digits = 9;
        end = std::to_chars(first, last, t, std::chars_format::general, digits).ptr;
    }
    return end;
}

}  // namespace detail

/// Writes bare values as text: numbers in the classic locale, characters as numbers, bools as
/// 0 and 1, floating values with enough digits to read back exactly, raw bytes as base64.
/// Every operation throws `archive_exception` `stream_error` if the stream has failed before it
/// or fails while it writes.
template <class OStream>
class LUMOX_API basic_text_oprimitive {
    using char_type = typename OStream::char_type;
    using buffer_areas = detail::stream_buffer_areas<char_type, typename OStream::traits_type>;

public:
    /// Records the stream's state, installs the archive's locale unless `no_codecvt`, and
    /// switches bools to numeric form.
    basic_text_oprimitive(OStream& os, bool no_codecvt);
    /// Flushes the stream, discarding any failure, and gives the stream its state back.
    ~basic_text_oprimitive();

    basic_text_oprimitive(const basic_text_oprimitive&) = delete;
    basic_text_oprimitive& operator=(const basic_text_oprimitive&) = delete;

    /// Every value without an overload below: the standard formatted insertion. The archive's
    /// identifiers insert as the number they hold, so they are written as the numbers are.
    template <class T>
    void save(const T& t) {
        if constexpr (detail::is_identifier_v<T>) {
            save(t.t);
        } else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>) {
            // Written as the numbers they hold, which the reader reads back into them.
            save(static_cast<detail::written_number_t<T>>(t));
        } else {
            check_stream();
            if constexpr (detail::is_plain_integer_v<T>) {
                if (writes_plain_numbers()) return write_chars(t);
            }
            os << t;
            check_stream();
        }
    }

    void save(signed char t);
    void save(unsigned char t);
    void save(char t);
    void save(wchar_t t);
    void save(float t);
    void save(double t);
    void save(long double t);

    /// Writes the single character `c`; the archives' separators and markup.
    void put(int c) {
        check_stream();
        const auto character = static_cast<char_type>(c);
        if (put_directly(&character, 1)) return;
        os.put(character);
        check_stream();
    }
    /// Writes the characters of `s` up to its terminating NUL.
    void put(const char* s) { put(s, std::strlen(s)); }
    /// Writes the `count` characters at `s` as they stand.
    void put(const char_type* s, std::size_t count) {
        check_stream();
        // One `write` leaves the same characters and the same state as a `put` for each of
        // them, with one sentry instead of one per character.
        if (put_directly(s, count)) return;
        os.write(s, static_cast<std::streamsize>(count));
        check_stream();
    }
    /// Writes `separator` (nothing for NUL) and the token of `t` in one copy into the stream
    /// buffer's put area when the stream is good, formats numbers plainly and has room; returns
    /// false, having done nothing, otherwise. The characters are those of `put(separator)` and
    /// `save(t)`.
    template <class T>
    bool put_directly_after(char separator, const T& t) {
        if constexpr (!detail::has_plain_token_v<T>) {
            return false;
        } else {
            if constexpr (std::is_floating_point_v<T>) {
                if (!std::isfinite(t)) return false;
            }
            if (!writes_directly() || !writes_plain_numbers()) return false;
            char text[64];
            text[0] = separator;
            char* const first = separator == '\0' ? text : text + 1;
            int digits = 0;
            const char* const last = format_number(first, text + sizeof(text), t, digits);
            if (!put_directly(text, static_cast<std::size_t>(last - text))) return false;
            if constexpr (std::is_floating_point_v<T>) os.precision(digits);
            return true;
        }
    }
    /// Copies the `count` characters at `s` straight into the stream buffer's put area when the
    /// stream is good and the area has room, where nothing can fail; returns false, having done
    /// nothing, otherwise, and then the caller takes the checked way.
    bool put_directly(const char_type* s, std::size_t count) {
        return writes_directly() && buffer_areas::put(*state.rdbuf(), s, count);
    }
    /// Where `count` characters (at least one) may be written straight into the stream buffer's
    /// put area, when `put_directly` would take that many; null otherwise. The caller writes
    /// exactly `count` characters there, with nothing that can fail in between, and hands them
    /// over with `commit_directly`, which saves gathering them first.
    char_type* put_area_for(unsigned long long count) noexcept {
        if (!writes_directly()) return nullptr;
        char_type* const next = buffer_areas::put_begin(*state.rdbuf());
        const auto room =
            static_cast<unsigned long long>(buffer_areas::put_end(*state.rdbuf()) - next);
        return count <= room && count <= INT_MAX ? next : nullptr;
    }
    /// Takes the characters written from what `put_area_for` gave up to `end` as written.
    void commit_directly(const char_type* end) noexcept {
        std::basic_streambuf<char_type, typename OStream::traits_type>& buffer = *state.rdbuf();
        buffer_areas::commit(buffer,
                             static_cast<std::size_t>(end - buffer_areas::put_begin(buffer)));
    }

    /// Flushes the stream and throws `stream_error` if it has failed, so that a program knows
    /// that everything written so far reached the stream's destination.
    void flush_checked() { detail::flush_checked(os, origin); }

    /// Writes `count` bytes as a line break and base64 text in lines of 72 characters, followed
    /// by one "=" when `count` is a multiple of 3. Nothing at all for 0 bytes.
    void save_binary(const void* address, std::size_t count);

protected:
    OStream& os;
    // The stream's `basic_ios` part, reached once: it is a virtual base of the stream, and the
    // tests before every write would otherwise look up its place each time.
    std::basic_ios<char_type, typename OStream::traits_type>& state;

    void check_stream() const { detail::check_stream(state, origin); }

public:
    /// The characters written since the archive began, for the archive's exceptions.
    std::optional<archive_position> stream_position() const noexcept { return origin.where(state); }

private:
    /// The significant digits of a `double`'s text, enough to read back the same value.
    static constexpr int double_digits = 17;

    /// Whether characters may go straight into the stream buffer's put area; otherwise the
    /// stream's own unformatted output writes them (a stream at its end writes nothing).
    bool writes_directly() const noexcept { return detail::writes_only_to_buffer(state); }
    /// Whether the stream's insertion of a number would write exactly what `std::to_chars`
    /// writes: decimal, none of the flags that add a sign, a point or capitals, no field width,
    /// and the numeric facets of the classic locale. The characters are then made directly,
    /// which is several times faster than the stream's formatting and gives the same text.
    bool writes_plain_numbers() {
        if constexpr (!std::is_same_v<char_type, char>) {
            return false;
        } else {
            constexpr std::ios_base::fmtflags number_format =
                std::ios_base::basefield | std::ios_base::floatfield | std::ios_base::showpos |
                std::ios_base::showpoint | std::ios_base::uppercase;
            const std::ios_base::fmtflags format = state.flags() & number_format;
            if (format != std::ios_base::dec && format != std::ios_base::fmtflags{}) return false;
            if (state.width() != 0) return false;
            return locale_seen.unchanged() ? classic_numbers : check_classic_numbers();
        }
    }
    // Looks at the numeric facets of the stream's locale and remembers the answer.
    bool check_classic_numbers();
    /// Puts what `std::to_chars` makes of `t` in [first, last), which holds any such number,
    /// and returns the end of the text: for a finite floating `t` the general form with the
    /// significant digits that read back the same value, whose count goes to `digits` (the
    /// precision the stream's formatting would use); for a character type the number it holds.
    template <class T>
    static char* format_number(char* first, char* last, T t, int& digits) {
        if constexpr (std::is_same_v<T, float>) {
            return detail::format_float(first, last, t, digits);
        } else if constexpr (std::is_floating_point_v<T>) {
            digits = double_digits;
            return std::to_chars(first, last, t, std::chars_format::general, digits).ptr;
        } else {
            return std::to_chars(first, last, static_cast<detail::written_number_t<T>>(t)).ptr;
        }
    }
    /// Writes the text `format_number` makes as one run of characters, which fails as the
    /// insertion would. A floating value leaves the stream's precision at its digits, as the
    /// stream's formatting of it would.
    template <class T>
    void write_chars(T t) {
        char text[64];
        int digits = 0;
        const char* const last = format_number(text, text + sizeof(text), t, digits);
        if constexpr (std::is_floating_point_v<T>) os.precision(digits);
        put(text, static_cast<std::size_t>(last - text));
    }

    template <class Wide, class T>
    void save_as(T t);
    template <class Float>
    void save_floating(Float t, int digits);
    // Writes a finite `t` with `std::to_chars` when the stream formats numbers plainly; false,
    // having written nothing, when the stream's formatting must write it.
    template <class Float>
    bool save_plain_floating(Float t);

    detail::ios_flags_saver flags_saver;
    detail::ios_precision_saver precision_saver;
    detail::archive_locale_holder locale_holder;
    // Whether the stream's locale had the classic numeric facets when `locale_seen` last looked.
    detail::locale_watch locale_seen;
    bool classic_numbers = false;
    const detail::stream_origin<char_type, typename OStream::traits_type> origin;
};

extern template class basic_text_oprimitive<std::ostream>;

}  // namespace archive
}  // namespace lumox
