// The bottom layer of the text and XML input archives: one primitive value read back from
// text, and the stream's flags, precision and locale held for the archive's lifetime.
#pragma once

#include <cstddef>
#include <istream>

#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/state_saver.hpp"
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

    /// Every value without an overload below: the standard formatted extraction.
    template <class T>
    void load(T& t) {
        check_stream();
        is >> t;
        check_stream();
    }

    /// Characters are read as numbers and cut to 8 bits ("300" gives 44).
    void load(signed char& t);
    void load(unsigned char& t);
    void load(char& t);
    void load(wchar_t& t);
    /// Also reads the "nan", "inf" and "-inf" that the writer produces for non-finite values.
    void load(float& t);
    void load(double& t);
    void load(long double& t);

    /// Reads `count` bytes from base64 text, skipping white space, and the "=" that follows a
    /// multiple of 3 bytes. Bad or missing text throws `dataflow_exception`
    /// `invalid_base64_character`.
    void load_binary(void* address, std::size_t count);

protected:
    IStream& is;

    void check_stream() const;

private:
    template <class Wide, class T>
    void load_as(T& t);
    template <class Float>
    void load_floating(Float& t);
    template <class Float>
    void extract_floating(Float& t);

    detail::ios_flags_saver flags_saver;
    detail::ios_precision_saver precision_saver;
    detail::archive_locale_holder locale_holder;
};

extern template class basic_text_iprimitive<std::istream>;

}  // namespace archive
}  // namespace lumox
