// The text input archive assembled over its most-derived class: the text primitives first,
// then the archive layer with the engine; strings read back by their length.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/basic_text_iarchive.hpp"
#include "lumox/archive/basic_text_iprimitive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Joins the text primitives and the text archive layer for `Archive`, and checks the header on
/// construction unless `omit_header` is given.
template <class Archive>
class LUMOX_API text_iarchive_impl : public basic_text_iprimitive<std::istream>,
                                     public basic_text_iarchive<Archive> {
public:
    /// Every value goes to the archive layer, which knows the bookkeeping forms.
    template <class T>
    void load_override(T& t, int) {
        basic_text_iarchive<Archive>::load_override(t, 0);
    }

    /// The value as the primitive layer reads it; the extraction skips the separator.
    template <class T>
    void load(T& t) {
        basic_text_iprimitive<std::istream>::load(t);
    }
    /// Strings are read by their stored length, in bounded steps, so a damaged length fails with
    /// `stream_error` at the end of the stream instead of reserving what it claims. A length
    /// that does not parse throws `stream_error` as every number does.
    void load(std::string& s);
    void load(std::wstring& ws);
    /// As above into the caller's array, which must hold the longest string ever saved into
    /// it and the terminating NUL: the text form carries no bound.
    void load(char* s);
    void load(wchar_t* ws);

protected:
    // The primitive base comes first, so the stream has the archive's locale before the header
    // is read.
    text_iarchive_impl(std::istream& stream, unsigned int flags);
    ~text_iarchive_impl() override = default;

private:
    std::size_t load_length();
    bool characters_buffered(std::size_t size, std::size_t width) const;
    void take_characters(void* address, std::size_t size, std::size_t width);
    // Reads up to `count` bytes and returns how many arrived.
    std::size_t load_bytes(void* address, std::size_t count);
    // Refuses a string whose stored length of `stored` characters exceeds the `arrived` ones.
    [[noreturn]] void refuse_length(std::size_t stored, std::size_t arrived) const;
    void load_separated(void* address, std::size_t size, std::size_t width);
    template <class String>
    void load_string(String& s);
    template <class String>
    void load_characters(String& s, std::size_t size);
};

}  // namespace archive
}  // namespace lumox
