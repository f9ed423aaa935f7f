// Body of the text input archive's implementation layer; included only by the source file that
// instantiates it for the library's text input archive.
#pragma once

#include <cstring>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/io/input_extent.hpp"
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/text_iarchive_impl.hpp"

namespace lumox {
namespace archive {
template <class Archive>
text_iarchive_impl<Archive>::text_iarchive_impl(std::istream& stream, unsigned int flags)
    : basic_text_iprimitive<std::istream>(stream, (flags & no_codecvt) != 0),
      basic_text_iarchive<Archive>(flags) {
    if ((flags & omit_header) == 0) this->init();
}

// Reads the length token; the single character after it separates it from the characters. Read
// by this layer alone, since the header's signature is a string read while the most-derived
// archive is not yet constructed.
template <class Archive>
std::size_t text_iarchive_impl<Archive>::load_length() {
    unsigned int stored = 0;
    load(stored);
    return stored;
}

// The separator and the characters of a string are usually all in the stream buffer already:
// they are then copied out of it at once, which is what the stream's `get` and `read` would do
// with them. False when they are not all there, or when those reads would do anything else.
template <class Archive>
bool text_iarchive_impl<Archive>::characters_buffered(std::size_t size, std::size_t width) const {
    if (!this->reads_from_buffer()) return false;
    using areas = detail::stream_buffer_areas<char>;
    std::streambuf& buffer = *this->is.rdbuf();
    const char* const first = areas::get_begin(buffer);
    const std::size_t held = static_cast<std::size_t>(areas::get_end(buffer) - first);
    return held != 0 && (held - 1) / width >= size;
}

// Copies what `characters_buffered` found and marks it read, separator included.
template <class Archive>
void text_iarchive_impl<Archive>::take_characters(void* address, std::size_t size,
                                                  std::size_t width) {
    using areas = detail::stream_buffer_areas<char>;
    std::streambuf& buffer = *this->is.rdbuf();
    const std::size_t bytes = size * width;
    if (bytes != 0) std::memcpy(address, areas::get_begin(buffer) + 1, bytes);
    areas::consume(buffer, 1 + bytes);
}

template <class Archive>
std::size_t text_iarchive_impl<Archive>::load_bytes(void* address, std::size_t count) {
    this->is.read(static_cast<char*>(address), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(this->is.gcount());
}

template <class Archive>
void text_iarchive_impl<Archive>::refuse_length(std::size_t stored, std::size_t arrived) const {
    detail::throw_archive_error(
        archive_exception::stream_error,
        archive_error_context().with_counts(stored, arrived).at(this->stream_position()));
}

template <class Archive>
template <class String>
void text_iarchive_impl<Archive>::load_string(String& s) {
    constexpr std::size_t width = sizeof(typename String::value_type);
    const std::size_t size = load_length();
    if (!characters_buffered(size, width)) {
        this->is.get();
        return load_characters(s, size);
    }
    if constexpr (width == 1) {
        // Narrow characters are assigned where they lie: a resize would first fill the string
        // with what the copy then overwrites.
        using areas = detail::stream_buffer_areas<char>;
        std::streambuf& buffer = *this->is.rdbuf();
        s.assign(areas::get_begin(buffer) + 1, size);
        areas::consume(buffer, 1 + size);
    } else {
        s.resize(size);
        take_characters(s.data(), size, width);
    }
}

template <class Archive>
template <class String>
void text_iarchive_impl<Archive>::load_characters(String& s, std::size_t size) {
    constexpr std::size_t width = sizeof(typename String::value_type);
    s.clear();
    detail::take_in_backed_runs(this->remaining_input(), size, width, width,
                                [&](std::size_t first, std::size_t run) {
                                    s.resize(first + run);
                                    const std::size_t bytes = run * width;
                                    const std::size_t arrived = load_bytes(&s[first], bytes);
                                    if (arrived != bytes)
                                        refuse_length(size, first + arrived / width);
                                });
}

template <class Archive>
void text_iarchive_impl<Archive>::load(std::string& s) {
    load_string(s);
}

template <class Archive>
void text_iarchive_impl<Archive>::load(std::wstring& ws) {
    load_string(ws);
}

template <class Archive>
void text_iarchive_impl<Archive>::load_separated(void* address, std::size_t size,
                                                 std::size_t width) {
    if (characters_buffered(size, width)) return take_characters(address, size, width);
    this->is.get();
    const std::size_t bytes = size * width;
    const std::size_t arrived = load_bytes(address, bytes);
    if (arrived != bytes) refuse_length(size, arrived / width);
}

template <class Archive>
void text_iarchive_impl<Archive>::load(char* s) {
    const std::size_t size = load_length();
    load_separated(s, size, sizeof(char));
    s[size] = '\0';
}

template <class Archive>
void text_iarchive_impl<Archive>::load(wchar_t* ws) {
    const std::size_t size = load_length();
    load_separated(ws, size, sizeof(wchar_t));
    ws[size] = L'\0';
}

}  // namespace archive
}  // namespace lumox
