// Bodies of the text output primitives; included by the source file that instantiates them.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ios>
#include <limits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_text_oprimitive.hpp"
#include "lumox/archive/iterators/base64_from_binary.hpp"
#include "lumox/archive/iterators/insert_linebreaks.hpp"
#include "lumox/archive/iterators/ostream_iterator.hpp"
#include "lumox/archive/iterators/transform_width.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Whether `loc` formats numbers with the classic locale's own facets (no grouping, a point).
template <class Char>
bool has_classic_numbers(const std::locale& loc) {
    const std::locale& classic = std::locale::classic();
    return &std::use_facet<std::numpunct<Char>>(loc) ==
               &std::use_facet<std::numpunct<Char>>(classic) &&
           &std::use_facet<std::num_put<Char>>(loc) == &std::use_facet<std::num_put<Char>>(classic);
}

/// Significant digits for `t` in general notation, as `format_float` chooses them; 8 for
/// infinities and NaNs.
inline int float_digits(float t) noexcept {
    int digits = 8;
    char text[32];
    if (std::isfinite(t)) format_float(text, text + sizeof(text), t, digits);
    return digits;
}

}  // namespace detail

template <class OStream>
basic_text_oprimitive<OStream>::basic_text_oprimitive(OStream& os_, bool no_codecvt)
    : os(os_),
      state(os_),
      flags_saver(os_),
      precision_saver(os_),
      locale_holder(os_, no_codecvt),
      locale_seen(os_),
      origin(os_, std::ios_base::out, false) {
    os.unsetf(std::ios_base::boolalpha);
}

template <class OStream>
basic_text_oprimitive<OStream>::~basic_text_oprimitive() {
    try {
        os.flush();
    } catch (...) {
        // A destructor must not throw; the stream keeps its failed state for the caller.
    }
}

template <class OStream>
bool basic_text_oprimitive<OStream>::check_classic_numbers() {
    classic_numbers = detail::has_classic_numbers<char_type>(os.getloc());
    locale_seen.remember();
    return classic_numbers;
}

template <class OStream>
template <class Wide, class T>
void basic_text_oprimitive<OStream>::save_as(T t) {
    check_stream();
    if (writes_plain_numbers()) return write_chars(static_cast<Wide>(t));
    os << static_cast<Wide>(t);
    check_stream();
}

template <class OStream>
void basic_text_oprimitive<OStream>::save(signed char t) {
    save_as<detail::written_number_t<signed char>>(t);
}

template <class OStream>
void basic_text_oprimitive<OStream>::save(unsigned char t) {
    save_as<detail::written_number_t<unsigned char>>(t);
}

template <class OStream>
void basic_text_oprimitive<OStream>::save(char t) {
    save_as<detail::written_number_t<char>>(t);
}

template <class OStream>
void basic_text_oprimitive<OStream>::save(wchar_t t) {
    save_as<detail::written_number_t<wchar_t>>(t);
}

// The precision stays set after the value; the notation is whatever the stream's flags say.
template <class OStream>
template <class Float>
void basic_text_oprimitive<OStream>::save_floating(Float t, int digits) {
    check_stream();
    os.precision(digits);
    os << t;
    check_stream();
}

template <class OStream>
template <class Float>
bool basic_text_oprimitive<OStream>::save_plain_floating(Float t) {
    // Infinities and NaNs keep the stream's spelling.
    if (!std::isfinite(t)) return false;
    check_stream();
    if (!writes_plain_numbers()) return false;
    write_chars(t);
    return true;
}

template <class OStream>
void basic_text_oprimitive<OStream>::save(float t) {
    if (save_plain_floating(t)) return;
    const bool general = (os.flags() & std::ios_base::floatfield) == std::ios_base::fmtflags{};
    save_floating(t, general ? detail::float_digits(t) : 8);
}

template <class OStream>
void basic_text_oprimitive<OStream>::save(double t) {
    if (!save_plain_floating(t)) save_floating(t, double_digits);
}

template <class OStream>
void basic_text_oprimitive<OStream>::save(long double t) {
    save_floating(t, std::numeric_limits<long double>::max_digits10);
}

template <class OStream>
void basic_text_oprimitive<OStream>::save_binary(const void* address, std::size_t count) {
    if (count == 0) return;
    check_stream();
    os.put('\n');

    using base64_text = iterators::insert_linebreaks<
        iterators::base64_from_binary<iterators::transform_width<const char*, 6, 8>>, 72>;
    const char* const bytes = static_cast<const char*>(address);
    iterators::ostream_iterator<char> out(os);
    out = std::copy(base64_text(bytes, bytes + count), base64_text(bytes + count), out);
    // This format marks a multiple of three bytes with a single "=" and writes nothing after
    // other counts; the reader consumes exactly that.
    if (count % 3 == 0) *out = '=';
    check_stream();
}

}  // namespace archive
}  // namespace lumox
