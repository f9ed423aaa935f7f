// Bodies of the text input primitives; included by the source file that instantiates them.
#pragma once

#include <cmath>
#include <cstring>
#include <ios>
#include <limits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_text_iprimitive.hpp"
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

}  // namespace detail

template <class IStream>
basic_text_iprimitive<IStream>::basic_text_iprimitive(IStream& is_, bool no_codecvt)
    : is(is_), flags_saver(is_), precision_saver(is_), locale_holder(is_, no_codecvt) {
    is.unsetf(std::ios_base::boolalpha);
}

template <class IStream>
basic_text_iprimitive<IStream>::~basic_text_iprimitive() = default;

template <class IStream>
void basic_text_iprimitive<IStream>::check_stream() const {
    if (is.fail()) lumox::throw_exception(archive_exception(archive_exception::stream_error));
}

template <class IStream>
template <class Wide, class T>
void basic_text_iprimitive<IStream>::load_as(T& t) {
    check_stream();
    Wide value = 0;
    is >> value;
    check_stream();
    t = static_cast<T>(value);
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

// The formatted extraction reads every finite value the writer produces but none of the words
// it writes for NaN and the infinities; those are recognised here, after the same white space
// skipping, and everything else is left to the extraction, with its acceptance and failures.
template <class IStream>
template <class Float>
void basic_text_iprimitive<IStream>::load_floating(Float& t) {
    check_stream();
    extract_floating(t);
    check_stream();
}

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
        if (!detail::starts_non_finite(next)) {
            is.unget();
            is >> t;
            return;
        }
        negative = c == '-';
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

template <class IStream>
void basic_text_iprimitive<IStream>::load(float& t) {
    load_floating(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(double& t) {
    load_floating(t);
}

template <class IStream>
void basic_text_iprimitive<IStream>::load(long double& t) {
    load_floating(t);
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
