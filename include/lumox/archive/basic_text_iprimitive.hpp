// The bottom layer of the text and XML input archives: one primitive value read back from
// text, and the stream's flags, precision and locale held for the archive's lifetime.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/io/check_stream.hpp"
#include "lumox/archive/detail/io/input_extent.hpp"
#include "lumox/archive/detail/io/locale_watch.hpp"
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
    /// way they are parsed in place in the stream's buffer, which is several times faster.
    void load(bool& t);
    void load(short& t);
    void load(unsigned short& t);
    void load(int& t);
    void load(unsigned int& t);
    void load(long& t);
    void load(unsigned long& t);
    void load(long long& t);
    void load(unsigned long long& t);
    /// Characters are read as numbers and cut to 8 bits ("300" gives 44).
    void load(signed char& t);
    void load(unsigned char& t);
    void load(char& t);
    void load(wchar_t& t);
    /// The writer writes these as the unsigned numbers they hold.
    void load(char16_t& t);
    void load(char32_t& t);
    /// Also reads the "nan", "inf" and "-inf" that the writer produces for non-finite values.
    void load(float& t);
    void load(double& t);
    void load(long double& t);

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
    void load_number(Number& t);
    template <class Wide, class T>
    void load_as(T& t);
    template <class Number>
    bool parse_in_buffer(Number& t);
    bool reads_plain_numbers();
    void check_locale();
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

extern template class basic_text_iprimitive<std::istream>;

}  // namespace archive
}  // namespace lumox
