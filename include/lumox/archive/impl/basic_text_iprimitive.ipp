// Bodies of the text input primitives; included by the source file that instantiates them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstring>
#include <ios>
#include <limits>
#include <locale>
#include <system_error>
#include <type_traits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_text_iprimitive.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/iterators/binary_from_base64.hpp"
#include "lumox/archive/iterators/istream_iterator.hpp"
#include "lumox/archive/iterators/remove_whitespace.hpp"
#include "lumox/archive/iterators/transform_width.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Whether `c` can start the word of a non-finite value ("nan", "inf", either case).
inline bool starts_non_finite(int c) noexcept {
    return c == 'n' || c == 'N' || c == 'i' || c == 'I';
}

/// Whether `loc` reads numbers with the classic locale's own facets: its white space, its
/// digits and point without grouping, and its parser.
inline bool has_classic_number_input(const std::locale& loc) {
    const std::locale& classic = std::locale::classic();
    return &std::use_facet<std::ctype<char>>(loc) == &std::use_facet<std::ctype<char>>(classic) &&
           &std::use_facet<std::numpunct<char>>(loc) ==
               &std::use_facet<std::numpunct<char>>(classic) &&
           &std::use_facet<std::num_get<char>>(loc) == &std::use_facet<std::num_get<char>>(classic);
}

/// The first character of [first, last) that the classic locale does not call white space.
inline const char* skip_classic_space(const char* first, const char* last) noexcept {
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r'))) ++first;
    return first;
}

inline const char* skip_sign(const char* first, const char* last) noexcept {
    return first != last && (*first == '-' || *first == '+') ? first + 1 : first;
}

inline const char* skip_digits(const char* first, const char* last) noexcept {
    while (first != last && *first >= '0' && *first <= '9') ++first;
    return first;
}

/// The end of the characters that the classic extraction of a floating value takes from
/// [first, last): a sign, digits with at most one point among them, and, once a digit was
/// seen, an exponent mark with its own sign and digits. The extraction takes them all even
/// where they do not make a number ("1e", "."), and then fails.
inline const char* floating_token_end(const char* first, const char* last) noexcept {
    const char* const mantissa = skip_sign(first, last);
    const char* end = skip_digits(mantissa, last);
    bool has_digit = end != mantissa;
    if (end != last && *end == '.') {
        const char* const fraction = end + 1;
        end = skip_digits(fraction, last);
        has_digit = has_digit || end != fraction;
    }
    if (has_digit && end != last && (*end == 'e' || *end == 'E')) {
        end = skip_digits(skip_sign(end + 1, last), last);
    }
    return end;
}

}  // namespace detail

template <class IStream>
basic_text_iprimitive<IStream>::basic_text_iprimitive(IStream& is_, bool no_codecvt)
    : is(is_),
      flags_saver(is_),
      precision_saver(is_),
      locale_holder(is_, no_codecvt),
      locale_seen(is_),
      origin(is_, std::ios_base::in, true) {
    is.unsetf(std::ios_base::boolalpha);
}

template <class IStream>
basic_text_iprimitive<IStream>::~basic_text_iprimitive() = default;

template <class IStream>
inline bool basic_text_iprimitive<IStream>::reads_plain_numbers() {
    if (!reads_from_buffer()) return false;
    // Other bases change which digits are taken, and word bools are not numbers.
    const std::ios_base::fmtflags format =
        is.flags() & (std::ios_base::basefield | std::ios_base::boolalpha);
    if (format != std::ios_base::dec) return false;
    if (!locale_seen.unchanged()) {
        check_locale();
        // Making room for the stream's words can fail, which the stream reports as bad.
        if (!reads_from_buffer()) return false;
    }
    return plain_locale;
}

template <class IStream>
void basic_text_iprimitive<IStream>::check_locale() {
    locale_seen.remember();
    plain_locale = detail::has_classic_number_input(is.getloc());
}

// The token is parsed where it lies only when the result is certainly the extraction's: the
// characters the extraction would take end before the end of the buffer's get area, so that
// nothing beyond the area is needed to know where they end, and `std::from_chars` reads all
// of them into a value of the type. Everything else (a '+', a '-' before an unsigned type, a
// value out of range, a malformed token, a token that may go on past the area) is left to the
// extraction, from the same position: nothing has been consumed.
template <class IStream>
template <class Number>
inline bool basic_text_iprimitive<IStream>::parse_in_buffer(Number& t) {
    if constexpr (!std::is_same_v<typename IStream::char_type, char> ||
                  std::is_same_v<Number, long double>) {
        return false;
    } else {
        if (!reads_plain_numbers()) return false;
        using areas = detail::stream_buffer_areas<char, typename IStream::traits_type>;
        auto& buffer = *is.rdbuf();
        const char* const first = areas::get_begin(buffer);
        const char* const last = areas::get_end(buffer);
        const char* const token =
            (is.flags() & std::ios_base::skipws) ? detail::skip_classic_space(first, last) : first;
        // Bools are extracted as a long that must be 0 or 1.
        std::conditional_t<std::is_same_v<Number, bool>, long, Number> value{};
        const char* end = last;
        if constexpr (std::is_floating_point_v<Number>) {
            end = detail::floating_token_end(token, last);
            if (end == last) return false;
            const std::from_chars_result parsed = std::from_chars(token, end, value);
            if (parsed.ec != std::errc() || parsed.ptr != end) return false;
        } else {
            // Where it succeeds, `std::from_chars` takes what the extraction takes, a '-' and
            // every digit after it, so it finds the end of the token itself.
            const std::from_chars_result parsed = std::from_chars(token, last, value);
            if (parsed.ec != std::errc() || parsed.ptr == last) return false;
            end = parsed.ptr;
        }
        if constexpr (std::is_same_v<Number, bool>) {
            if (value != 0 && value != 1) return false;
        }
        areas::consume(buffer, static_cast<std::size_t>(end - first));
        t = static_cast<Number>(value);
        return true;
    }
}

template <class IStream>
template <class Number>
void basic_text_iprimitive<IStream>::load_number(Number& t) {
    check_stream();
    if (parse_in_buffer(t)) return;
    if constexpr (std::is_floating_point_v<Number>) {
        extract_floating(t);
    } else {
        is >> t;
    }
    check_stream();
}

template <class IStream>
template <class Wide, class T>
void basic_text_iprimitive<IStream>::load_as(T& t) {
    Wide value = 0;
    load_number(value);
    t = static_cast<T>(value);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(bool& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(short& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(unsigned short& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(int& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(unsigned int& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(long& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(unsigned long& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(long long& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(unsigned long long& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(signed char& t) {
    load_as<short>(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(unsigned char& t) {
    load_as<unsigned short>(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(char& t) {
    load_as<short>(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(wchar_t& t) {
    load_as<unsigned int>(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(char16_t& t) {
    load_as<unsigned int>(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(char32_t& t) {
    load_as<unsigned int>(t);
}

// The formatted extraction reads every finite value the writer produces but none of the words
// it writes for NaN and the infinities; those are recognised here, after the same white space
// skipping, and everything else is left to the extraction, with its acceptance and failures.
template <class IStream>
template <class Float>
void basic_text_iprimitive<IStream>::extract_floating(Float& t) {
    const typename IStream::sentry ready(is);
    if (!ready) return;
    int c = is.peek();
    bool negative = false;
    if (c == '-' || c == '+') {
        is.get();
        const int next = is.peek();
        negative = c == '-';
        if (!detail::starts_non_finite(next)) return extract_magnitude(t, negative, next);
        c = next;
    }
    if (!detail::starts_non_finite(c)) {
        is >> t;
        return;
    }
    char word[4] = {};
    for (int i = 0; i < 3; ++i) {
        const int letter = is.get();
        if (letter == IStream::traits_type::eof()) break;
        word[i] = static_cast<char>(letter);
    }
    Float magnitude;
    if (std::strcmp(word, "nan") == 0 || std::strcmp(word, "NAN") == 0) {
        magnitude = std::numeric_limits<Float>::quiet_NaN();
    } else if (std::strcmp(word, "inf") == 0 || std::strcmp(word, "INF") == 0) {
        magnitude = std::numeric_limits<Float>::infinity();
    } else {
        t = 0;
        is.setstate(std::ios_base::failbit);
        return;
    }
    // Negation is an arithmetic operation that need not change the sign of a NaN on every host.
    t = negative ? std::copysign(magnitude, Float(-1)) : magnitude;
}

// The sign is taken already, and a stream buffer need not give back a character it gave, so
// the extraction reads what follows the sign, right after it, as the magnitude: the same
// characters and the same value as the extraction of the whole token.
template <class IStream>
template <class Float>
void basic_text_iprimitive<IStream>::extract_magnitude(Float& t, bool negative, int next) {
    if (next == '-' || next == '+') {
        t = 0;
        is.setstate(std::ios_base::failbit);
        return;
    }
    Float magnitude = 0;
    {
        const detail::ios_flags_saver flags(is);
        is.unsetf(std::ios_base::skipws);
        is >> magnitude;
    }
    // A token that is no number gives 0 whatever its sign; one out of range keeps its sign.
    const bool failed_to_zero = is.fail() && magnitude == 0;
    t = negative && !failed_to_zero ? -magnitude : magnitude;
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(float& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(double& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(long double& t) {
    load_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load_binary(void* address, std::size_t count) {
    if (count == 0) return;
    check_stream();

    using text = iterators::remove_whitespace<iterators::istream_iterator<char>>;
    using binary = iterators::transform_width<iterators::binary_from_base64<text>, 8, 6>;
    binary bytes(is);  // consumes the first character of the text
    char* out = static_cast<char*>(address);
    for (std::size_t i = 1; i < count; ++i, ++bytes) *out++ = *bytes;
    // The last byte is taken without advancing, so nothing after the data is read, except the
    // "=" that the writer puts after a multiple of three bytes.
    *out = *bytes;
    if (count % 3 == 0) ++bytes;
}

}  // namespace archive
}  // namespace lumox
