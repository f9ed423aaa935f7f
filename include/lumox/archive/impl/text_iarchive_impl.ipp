// Body of the text input archive's implementation layer; included only by the source file that
// instantiates it for the library's text input archive.
#pragma once

#include <algorithm>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/text_iarchive_impl.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Bytes read per step when a length comes from the archive: memory then grows with the bytes
/// that actually arrive, not with what a damaged length claims.
inline constexpr std::size_t text_chunk_bytes = 64 * 1024;

}  // namespace detail

template <class Archive>
text_iarchive_impl<Archive>::text_iarchive_impl(std::istream& is, unsigned int flags)
    : basic_text_iprimitive<std::istream>(is, (flags & no_codecvt) != 0),
      basic_text_iarchive<Archive>(flags) {}

// Reads the length token and the single space after it; a token that does not parse throws.
template <class Archive>
std::size_t text_iarchive_impl<Archive>::load_length() {
    unsigned int stored = 0;
    *this->This() >> stored;
    this->is.get();
    return stored;
}

template <class Archive>
void text_iarchive_impl<Archive>::load_bytes(void* address, std::size_t count) {
    this->is.read(static_cast<char*>(address), static_cast<std::streamsize>(count));
    if (static_cast<std::size_t>(this->is.gcount()) != count) {
        lumox::throw_exception(archive_exception(archive_exception::stream_error));
    }
}

template <class Archive>
template <class String>
void text_iarchive_impl<Archive>::load_characters(String& s, std::size_t size) {
    constexpr std::size_t chunk = detail::text_chunk_bytes / sizeof(typename String::value_type);
    s.clear();
    while (s.size() < size) {
        const std::size_t done = s.size();
        const std::size_t step = std::min(chunk, size - done);
        s.resize(done + step);
        load_bytes(&s[done], step * sizeof(typename String::value_type));
    }
}

template <class Archive>
void text_iarchive_impl<Archive>::load(std::string& s) {
    load_characters(s, load_length());
}

template <class Archive>
void text_iarchive_impl<Archive>::load(std::wstring& ws) {
    load_characters(ws, load_length());
}

template <class Archive>
void text_iarchive_impl<Archive>::load(char* s) {
    const std::size_t size = load_length();
    load_bytes(s, size);
    s[size] = '\0';
}

template <class Archive>
void text_iarchive_impl<Archive>::load(wchar_t* ws) {
    const std::size_t size = load_length();
    load_bytes(ws, size * sizeof(wchar_t));
    ws[size] = L'\0';
}

}  // namespace archive
}  // namespace lumox
