// The bottom layer of the text and XML input archives: one primitive value read back from
// text, and the stream's flags, precision and locale held for the archive's lifetime.
#pragma once

#include <cstddef>
#include <ios>
#include <istream>
#include <optional>
#include <type_traits>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/io/check_stream.hpp"
#include "lumox/archive/detail/io/input_extent.hpp"
#include "lumox/archive/detail/io/locale_watch.hpp"
#include "lumox/archive/detail/io/number_token.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/detail/io/stream_origin.hpp"
#include "lumox/archive/detail/io/stream_state_savers.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Reads back what `basic_text_oprimitive` writes. Every operation throws `archive_exception`
/// `stream_error` if the stream has failed before it, and if its own value could not be read, so
/// that a value that was not read is never used.
template <class IStream>
class LUMOX_API basic_text_iprimitive {
public:
    /// Records the stream's state, installs the archive's locale unless `no_codecvt`, and
    /// switches bools to numeric form.
    basic_text_iprimitive(IStream& is, bool no_codecvt);
    /// Gives the stream its flags, precision and locale back.
    ~basic_text_iprimitive();

    basic_text_iprimitive(const basic_text_iprimitive&) = delete;
    basic_text_iprimitive& operator=(const basic_text_iprimitive&) = delete;

    /// Every value without an overload below: the standard formatted extraction. The archive's
    /// identifiers extract as the number they hold, so they read as the numbers below do.
    template <class T>
    void load(T& t) {
        if constexpr (detail::is_identifier_v<T>) {
            load(t.t);
        } else {
            check_stream();
            is >> t;
            check_stream();
        }
    }

    /// Numbers give exactly what the standard formatted extraction gives: the same values, the
    /// same failures, the same characters consumed. When the stream reads them in the classic
    /// way and the whole token lies in the stream buffer's get area, they are parsed there, in
    /// the caller's own code, which is several times faster than a call into the library.
    LUMOX_ALWAYS_INLINE void load(bool& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(short& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(unsigned short& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(int& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(unsigned int& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(long& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(unsigned long& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(long long& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(unsigned long long& t) { load_number(t); }
    /// Characters are read as numbers and cut to 8 bits ("300" gives 44).
    LUMOX_ALWAYS_INLINE void load(signed char& t) { load_as<short>(t); }
    LUMOX_ALWAYS_INLINE void load(unsigned char& t) { load_as<unsigned short>(t); }
    LUMOX_ALWAYS_INLINE void load(char& t) { load_as<short>(t); }
    LUMOX_ALWAYS_INLINE void load(wchar_t& t) { load_as<unsigned int>(t); }
    /// The writer writes these as the unsigned numbers they hold.
    LUMOX_ALWAYS_INLINE void load(char16_t& t) { load_as<unsigned int>(t); }
    LUMOX_ALWAYS_INLINE void load(char32_t& t) { load_as<unsigned int>(t); }
    /// Also reads the "nan", "inf" and "-inf" that the writer produces for non-finite values.
    LUMOX_ALWAYS_INLINE void load(float& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(double& t) { load_number(t); }
    LUMOX_ALWAYS_INLINE void load(long double& t) { load_number(t); }

    /// Reads `count` bytes from base64 text, skipping white space, and the "=" that follows a
    /// multiple of 3 bytes. Bad or missing text throws `dataflow_exception`
    /// `invalid_base64_character`.
    void load_binary(void* address, std::size_t count);

    /// What the stream can still deliver, for loaders that size storage by a count read from it.
    detail::input_extent remaining_input() const noexcept { return detail::input_extent(is); }
    /// Where the archive stands, counted from its start in characters and in lines, for the
    /// archive's exceptions.
    std::optional<archive_position> stream_position() const noexcept { return origin.where(is); }

protected:
    IStream& is;

    void check_stream() const { detail::check_stream(is, origin); }
    /// Whether characters may be taken straight from the stream buffer's get area.
    bool reads_from_buffer() const { return detail::reads_only_from_buffer(is); }

private:
    template <class Number>
    LUMOX_ALWAYS_INLINE void load_number(Number& t) {
        if (!parse_in_buffer(t)) extract(t);
    }
    template <class Wide, class T>
    LUMOX_ALWAYS_INLINE void load_as(T& t) {
        Wide value = 0;
        load_number(value);
        t = static_cast<T>(value);
    }
    template <class Number>
    LUMOX_ALWAYS_INLINE bool parse_in_buffer(Number& t);
    bool reads_plain_numbers();
    void check_locale();
    // What `parse_in_buffer` leaves to the stream: the standard extraction, compiled once in
    // the library, since a token that may go on past the get area is rare.
    void extract(bool& t);
    void extract(short& t);
    void extract(unsigned short& t);
    void extract(int& t);
    void extract(unsigned int& t);
    void extract(long& t);
    void extract(unsigned long& t);
    void extract(long long& t);
    void extract(unsigned long long& t);
    void extract(float& t);
    void extract(double& t);
    void extract(long double& t);
    template <class Number>
    void extract_number(Number& t);
    template <class Float>
    void extract_floating(Float& t);
    // Reads the rest of a floating token whose sign was taken; `next` is the character after it.
    template <class Float>
    void extract_magnitude(Float& t, bool negative, int next);

    detail::ios_flags_saver flags_saver;
    detail::ios_precision_saver precision_saver;
    detail::archive_locale_holder locale_holder;
    // Whether the stream's locale read numbers with the classic locale's facets when
    // `locale_seen` last looked.
    detail::locale_watch locale_seen;
    bool plain_locale = false;

protected:
    /// Where the archive began; the formats built on this reader place their failures with it.
    const detail::stream_origin<typename IStream::char_type, typename IStream::traits_type> origin;
};

template <class IStream>
LUMOX_ALWAYS_INLINE bool basic_text_iprimitive<IStream>::reads_plain_numbers() {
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

// The token is parsed where it lies only when the result is certainly the extraction's, which
// the parse itself tells; everything else is left to the extraction, from the same position,
// since nothing has been consumed.
template <class IStream>
template <class Number>
LUMOX_ALWAYS_INLINE bool basic_text_iprimitive<IStream>::parse_in_buffer(Number& t) {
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
        const char* const end = detail::parse_classic_number(token, last, value);
        if (end == nullptr) return false;
        if constexpr (std::is_same_v<Number, bool>) {
            if (value != 0 && value != 1) return false;
        }
        areas::consume(buffer, static_cast<std::size_t>(end - first));
        t = static_cast<Number>(value);
        return true;
    }
}

extern template class basic_text_iprimitive<std::istream>;

}  // namespace archive
}  // namespace lumox
