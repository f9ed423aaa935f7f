// The portable binary format: its signature, and the stored form of a number, at a width that
// the format fixes for each type, little-endian, two's complement integers and IEEE-754 floating
// point, so that every host writes the same bytes for the same value and reads every other host's.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace lumox {
namespace archive {
namespace detail {

/// The signature at the start of every portable binary archive, stored as its length and its
/// characters. It differs from the other archives' own, so that neither binary reader takes the
/// other's archive for its own.
inline constexpr char portable_binary_signature[] = "serialization::portable_binary";

static_assert(CHAR_BIT == 8, "the portable binary archive stores 8-bit bytes");

#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && defined(__ORDER_BIG_ENDIAN__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__,
              "the portable binary archive needs a little- or big-endian host");
/// Whether numbers lie in memory with their least significant byte first, as the format stores
/// them.
inline constexpr bool host_is_little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
#elif defined(_WIN32)
inline constexpr bool host_is_little_endian = true;
#else
#error "the byte order of this host is unknown to the portable binary archive"
#endif

/// The bytes the format gives a value of `T`, fixed by its type whatever this host's width.
/// `long double` has none: it differs between hosts in precision, not only in width, and no
/// stored form would load exactly everywhere.
template <class T>
constexpr std::size_t portable_width() noexcept {
    static_assert(!std::is_same_v<T, long double>,
                  "long double cannot go into a portable binary archive: its precision differs "
                  "between hosts; save the value as a double, or use another archive");
    static_assert(!std::is_floating_point_v<T> || std::numeric_limits<T>::is_iec559,
                  "the portable binary archive stores IEEE-754 binary32 and binary64");
    if constexpr (std::is_same_v<T, bool> || sizeof(T) == 1) {
        return 1;  // bool and the character types
    } else if constexpr (std::is_same_v<T, short> || std::is_same_v<T, unsigned short> ||
                         std::is_same_v<T, char16_t>) {
        return 2;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
                         std::is_same_v<T, wchar_t> || std::is_same_v<T, char32_t> ||
                         std::is_same_v<T, float>) {
        return 4;
    } else {
        static_assert(std::is_same_v<T, long> || std::is_same_v<T, unsigned long> ||
                          std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long> ||
                          std::is_same_v<T, double>,
                      "not a number of the portable binary archive");
        return 8;
    }
}

template <std::size_t Width>
struct unsigned_of_width;
template <>
struct unsigned_of_width<1> {
    using type = std::uint8_t;
};
template <>
struct unsigned_of_width<2> {
    using type = std::uint16_t;
};
template <>
struct unsigned_of_width<4> {
    using type = std::uint32_t;
};
template <>
struct unsigned_of_width<8> {
    using type = std::uint64_t;
};

/// The stored bits of a `T`, as an unsigned number of the format's width.
template <class T>
using portable_bits_t = typename unsigned_of_width<portable_width<T>()>::type;

/// Whether the format stores `T` as a signed number. A `wchar_t` is stored as a code point,
/// never negative, whether or not this host's `wchar_t` is signed.
template <class T>
inline constexpr bool stored_signed_v = std::is_signed_v<T> && !std::is_same_v<T, wchar_t>;

/// Whether the bytes of a `T` in this host's memory are exactly its stored form, so that an
/// array of them can be copied as it lies. `bool` is left out, and so is a signed `wchar_t`:
/// each one is checked on load, since not every byte pattern is a value the format holds.
template <class T>
constexpr bool stored_as_in_memory() noexcept {
    if constexpr (!host_is_little_endian || !std::is_arithmetic_v<T> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, long double> || std::is_signed_v<T> != stored_signed_v<T>) {
        return false;
    } else {
        return sizeof(T) == portable_width<T>();
    }
}

/// `bits` in little-endian order: unchanged on a little-endian host, reversed on the others.
template <class Bits>
constexpr Bits little_endian(Bits bits) noexcept {
    if constexpr (host_is_little_endian || sizeof(Bits) == 1) {
        return bits;
    } else {
        Bits reversed = 0;
        for (std::size_t i = 0; i < sizeof(Bits); ++i, bits = static_cast<Bits>(bits >> 8))
            reversed = static_cast<Bits>((reversed << 8) | (bits & 0xFF));
        return reversed;
    }
}

/// Sets `bits` to the stored form of `value`; false when `value` does not fit the format's
/// width, which only a host whose `T` is wider than that can meet, and for a negative `wchar_t`,
/// which is no code point.
template <class T>
inline bool to_portable(T value, portable_bits_t<T>& bits) noexcept {
    using Bits = portable_bits_t<T>;
    if constexpr (std::is_floating_point_v<T>) {
        std::memcpy(&bits, &value, sizeof bits);
    } else {
        if constexpr (std::is_signed_v<T> && !stored_signed_v<T>) {
            if (value < 0) return false;
        }
        if constexpr (sizeof(T) > sizeof(Bits)) {
            using Stored = std::conditional_t<stored_signed_v<T>, std::make_signed_t<Bits>, Bits>;
            if (value < T(std::numeric_limits<Stored>::min()) ||
                value > T(std::numeric_limits<Stored>::max()))
                return false;
        }
        // Modulo 2^width: two's complement for the negative values of signed types.
        bits = static_cast<Bits>(value);
    }
    return true;
}

/// Sets `value` to the number whose stored form is `bits`; false when this host's `T` cannot
/// hold it (a `long` of 2^31 or more on a host of 32-bit `long`, a code point of 2^31 or more where
/// `wchar_t` is a signed 32-bit number) or, for a `bool`, when the byte is
/// neither 0 nor 1. The value is never cut to fit.
template <class T>
inline bool from_portable(portable_bits_t<T> bits, T& value) noexcept {
    using Bits = portable_bits_t<T>;
    if constexpr (std::is_same_v<T, bool>) {
        if (bits > 1) return false;
        value = bits != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        std::memcpy(&value, &bits, sizeof value);
    } else if constexpr (stored_signed_v<T>) {
        // The two's complement number of the format's width, which every supported compiler
        // gives for the conversion to the signed type of that width.
        const auto stored = static_cast<std::make_signed_t<Bits>>(bits);
        if constexpr (sizeof(T) < sizeof(Bits)) {
            if (stored < std::numeric_limits<T>::min() || stored > std::numeric_limits<T>::max())
                return false;
        }
        value = static_cast<T>(stored);
    } else {
        // A signed `wchar_t` holds the code points up to its largest positive value.
        if constexpr (sizeof(T) < sizeof(Bits) || std::is_signed_v<T>) {
            if (bits > static_cast<Bits>(std::numeric_limits<T>::max())) return false;
        }
        value = static_cast<T>(bits);
    }
    return true;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
