// Bodies of the portable binary input primitives; included only by the source file that
// instantiates them for the library's portable binary input archive.
#pragma once

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_portable_binary_iprimitive.hpp"
#include "lumox/archive/detail/io/binary_stream_io.hpp"
#include "lumox/archive/detail/io/input_extent.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace archive {

template <class Archive, class IStream>
basic_portable_binary_iprimitive<Archive, IStream>::basic_portable_binary_iprimitive(
    IStream& is_, bool no_codecvt)
    : is(is_), archive_locale(is_, no_codecvt), origin(is_, std::ios_base::in, false) {}

template <class Archive, class IStream>
basic_portable_binary_iprimitive<Archive, IStream>::~basic_portable_binary_iprimitive() = default;

template <class Archive, class IStream>
void basic_portable_binary_iprimitive<Archive, IStream>::load(std::string& s) {
    load_string(s);
}

template <class Archive, class IStream>
void basic_portable_binary_iprimitive<Archive, IStream>::load(std::wstring& ws) {
    load_string(ws);
}

template <class Archive, class IStream>
void basic_portable_binary_iprimitive<Archive, IStream>::load_binary(void* address,
                                                                     std::size_t count) {
    detail::read_bytes(is, origin, address, count);
}

template <class Archive, class IStream>
void basic_portable_binary_iprimitive<Archive, IStream>::refuse_value() const {
    detail::throw_archive_error(archive_exception::stream_error,
                                archive_error_context()
                                    .at(stream_position())
                                    .with_note("a stored value beyond its type on this host"));
}

template <class Archive, class IStream>
template <class String>
void basic_portable_binary_iprimitive<Archive, IStream>::load_string(String& s) {
    using Char = typename String::value_type;
    unsigned int length = 0;
    load(length);
    if constexpr (std::is_same_v<String, std::string>) {
        if (detail::read_string_from_get_area(is, s, length)) return;
    }
    s.clear();
    detail::take_in_backed_runs(remaining_input(), length, sizeof(Char),
                                detail::portable_width<Char>(),
                                [&](std::size_t first, std::size_t size) {
                                    s.resize(first + size);
                                    load_characters(&s[first], size);
                                });
}

template <class Archive, class IStream>
void basic_portable_binary_iprimitive<Archive, IStream>::load_array(char* s, std::size_t capacity) {
    load_terminated(s, capacity);
}

template <class Archive, class IStream>
void basic_portable_binary_iprimitive<Archive, IStream>::load_array(wchar_t* ws,
                                                                    std::size_t capacity) {
    load_terminated(ws, capacity);
}

template <class Archive, class IStream>
template <class Char>
void basic_portable_binary_iprimitive<Archive, IStream>::load_terminated(Char* characters,
                                                                         std::size_t capacity) {
    unsigned int length = 0;
    load(length);
    if (length >= capacity) {
        detail::throw_archive_error(
            archive_exception::array_size_too_short,
            archive_error_context().with_counts(length, capacity - 1).at(stream_position()));
    }
    load_characters(characters, length);
    characters[length] = Char();
}

template <class Archive, class IStream>
template <class Char>
void basic_portable_binary_iprimitive<Archive, IStream>::load_characters(Char* characters,
                                                                         std::size_t count) {
    if constexpr (stores_array_as_raw_bytes<Char>) {
        detail::read_bytes(is, origin, characters, count * sizeof(Char));
    } else {
        for (std::size_t i = 0; i < count; ++i) load(characters[i]);
    }
}

}  // namespace archive
}  // namespace lumox
