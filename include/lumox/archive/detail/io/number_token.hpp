// A decimal number read where it lies in a run of characters, with exactly the characters and
// the value that the classic locale's formatted extraction would take, so that a reader may
// parse it in a stream's buffer instead of extracting it through the stream.
#pragma once

#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>
#include <type_traits>

#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// The first character of [first, last) that the classic locale does not call white space.
inline const char* skip_classic_space(const char* first, const char* last) noexcept {
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r'))) ++first;
    return first;
}

inline bool is_decimal_digit(char c) noexcept { return c >= '0' && c <= '9'; }

/// Whether the extraction of a floating value might take more after the characters that
/// `std::from_chars` read, up to `next`: the end of the range, where more may follow, a digit,
/// a point, an exponent mark or a sign. It takes "1e" and
/// "1e+" whole, and then fails, where `std::from_chars` reads the "1".
LUMOX_ALWAYS_INLINE bool may_continue_floating_at(const char* next, const char* last) noexcept {
    if (next == last) return true;
    const char c = *next;
    return is_decimal_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

/// Reads the decimal integer at `first`, a '-' (for a signed type) and digits, as
/// `std::from_chars` does, into `value`; returns the end of its characters, or null where
/// there is no number or it does not fit the type. More than 20 digits, which the extraction
/// might still read as a value with leading zeros, are declined too.
template <class Integer>
LUMOX_ALWAYS_INLINE const char* parse_decimal_integer(const char* first, const char* last,
                                                      Integer& value) noexcept {
    const bool negative = std::is_signed_v<Integer> && first != last && *first == '-';
    const char* const digits = negative ? first + 1 : first;
    // 19 digits always fit the accumulator, so the loop needs no overflow test of its own.
    constexpr std::ptrdiff_t unchecked_digits = 19;
    const char* const limit = last - digits > unchecked_digits ? digits + unchecked_digits : last;
    const char* end = digits;
    unsigned long long magnitude = 0;
    for (; end != limit; ++end) {
        const unsigned digit = static_cast<unsigned char>(*end) - unsigned{'0'};
        if (digit > 9) break;
        magnitude = magnitude * 10 + digit;
    }
    if (end == digits) return nullptr;
    if (end == limit && end != last && is_decimal_digit(*end)) {
        // A 20th digit, as in half of all 64-bit values, fits only below the largest value.
        const unsigned digit = static_cast<unsigned>(*end - '0');
        if (magnitude > (std::numeric_limits<unsigned long long>::max() - digit) / 10) {
            return nullptr;
        }
        magnitude = magnitude * 10 + digit;
        if (++end != last && is_decimal_digit(*end)) return nullptr;
    }
    using limits = std::numeric_limits<Integer>;
    const auto largest = static_cast<unsigned long long>(limits::max());
    if (negative) {
        // The most negative value has a magnitude one above the largest.
        if (magnitude > largest + 1) return nullptr;
        value = magnitude == 0 ? 0 : static_cast<Integer>(-static_cast<Integer>(magnitude - 1) - 1);
    } else {
        if (magnitude > largest) return nullptr;
        value = static_cast<Integer>(magnitude);
    }
    return end;
}

/// Reads the number at `first` into `value` and returns the end of its characters when the
/// extraction would certainly take the same characters and give the same value; otherwise
/// returns null, and `value` means nothing. The number must end before `last`, since the
/// characters after the range might still belong to it. Everything the extraction does
/// differently is declined: a '+', a '-' before an unsigned type, a value out of range, a
/// malformed token, and the "inf" and "nan" that `std::from_chars` reads and it refuses.
template <class Number>
LUMOX_ALWAYS_INLINE const char* parse_classic_number(const char* first, const char* last,
                                                     Number& value) noexcept {
    const char* end = nullptr;
    if constexpr (std::is_floating_point_v<Number>) {
        const char* const digits = first != last && *first == '-' ? first + 1 : first;
        if (digits == last || !is_decimal_digit(*digits)) return nullptr;
        const std::from_chars_result parsed = std::from_chars(first, last, value);
        if (parsed.ec != std::errc() || may_continue_floating_at(parsed.ptr, last)) return nullptr;
        end = parsed.ptr;
    } else {
        // An integer token is a '-' and the digits after it; the extraction reads them all.
        end = parse_decimal_integer(first, last, value);
    }
    return end == last ? nullptr : end;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
