// Bodies of the text input primitives; included by the source file that instantiates them.
#pragma once

#include <cmath>
#include <cstring>
#include <ios>
#include <limits>
#include <locale>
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
void basic_text_iprimitive<IStream>::check_locale() {
    locale_seen.remember();
    plain_locale = detail::has_classic_number_input(is.getloc());
}

// Everything that the in-place parse declines starts here, from where it left the stream.
template <class IStream>
template <class Number>
void basic_text_iprimitive<IStream>::extract_number(Number& t) {
    check_stream();
    if constexpr (std::is_floating_point_v<Number>) {
        extract_floating(t);
    } else {
        is >> t;
    }
    check_stream();
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(bool& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(short& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(unsigned short& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(int& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(unsigned int& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(long& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(unsigned long& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(long long& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(unsigned long long& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(float& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(double& t) {
    extract_number(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::extract(long double& t) {
    extract_number(t);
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
