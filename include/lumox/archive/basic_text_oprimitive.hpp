// The bottom layer of the text and XML output archives: one primitive value written as text,
// and the stream's flags, precision and locale held for the archive's lifetime.
#pragma once

#include <cstddef>
#include <ostream>

#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/detail/state_saver.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Writes bare values as text: numbers in the classic locale, characters as numbers, bools as
/// 0 and 1, floating values with enough digits to read back exactly, raw bytes as base64.
/// Every operation first throws `archive_exception` `stream_error` if the stream has failed.
template <class OStream>
class LUMOX_API basic_text_oprimitive {
public:
    /// Records the stream's state, installs the archive's locale unless `no_codecvt`, and
    /// switches bools to numeric form.
    basic_text_oprimitive(OStream& os, bool no_codecvt);
    /// Flushes the stream, discarding any failure, and gives the stream its state back.
    ~basic_text_oprimitive();

    basic_text_oprimitive(const basic_text_oprimitive&) = delete;
    basic_text_oprimitive& operator=(const basic_text_oprimitive&) = delete;

    /// Every value without an overload below: the standard formatted insertion.
    template <class T>
    void save(const T& t) {
        check_stream();
        os << t;
    }

    void save(signed char t);
    void save(unsigned char t);
    void save(char t);
    void save(wchar_t t);
    void save(float t);
    void save(double t);
    void save(long double t);

    /// Writes the single character `c`; the archives' separators and markup.
    void put(int c);
    /// Writes the characters of `s` up to its terminating NUL.
    void put(const char* s);

    /// Writes `count` bytes as a line break and base64 text in lines of 72 characters, followed
    /// by one "=" when `count` is a multiple of 3. Nothing at all for 0 bytes.
    void save_binary(const void* address, std::size_t count);

protected:
    OStream& os;

    void check_stream() const;

private:
    template <class Wide, class T>
    void save_as(T t);
    template <class Float>
    void save_floating(Float t, int digits);

    detail::ios_flags_saver flags_saver;
    detail::ios_precision_saver precision_saver;
    detail::archive_locale_holder locale_holder;
};

extern template class basic_text_oprimitive<std::ostream>;

}  // namespace archive
}  // namespace lumox
