// Bodies of the portable binary output primitives; included only by the source file that
// instantiates them for the library's portable binary output archive.
#pragma once

#include <cstring>
#include <cwchar>
#include <limits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_portable_binary_oprimitive.hpp"
#include "lumox/archive/detail/io/binary_stream_io.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {

template <class Archive, class OStream>
basic_portable_binary_oprimitive<Archive, OStream>::basic_portable_binary_oprimitive(
    OStream& os_, bool no_codecvt)
    : os(os_), archive_locale(os_, no_codecvt) {}

template <class Archive, class OStream>
basic_portable_binary_oprimitive<Archive, OStream>::~basic_portable_binary_oprimitive() {
    try {
        os.flush();
    } catch (...) {
        // a destructor must not throw; the stream keeps its bad state for the caller to see
    }
}

template <class Archive, class OStream>
void basic_portable_binary_oprimitive<Archive, OStream>::save(const std::wstring& ws) {
    save_characters(ws.data(), ws.size());
}

template <class Archive, class OStream>
void basic_portable_binary_oprimitive<Archive, OStream>::save(const char* s) {
    save_characters(s, std::strlen(s));
}

template <class Archive, class OStream>
void basic_portable_binary_oprimitive<Archive, OStream>::save(const wchar_t* ws) {
    save_characters(ws, std::wcslen(ws));
}

template <class Archive, class OStream>
void basic_portable_binary_oprimitive<Archive, OStream>::save_binary(const void* address,
                                                                     std::size_t count) {
    detail::write_bytes(os, address, count);
}

template <class Archive, class OStream>
void basic_portable_binary_oprimitive<Archive, OStream>::refuse_value() {
    throw_exception(archive_exception(archive_exception::stream_error));
}

template <class Archive, class OStream>
template <class Char>
void basic_portable_binary_oprimitive<Archive, OStream>::save_characters(const Char* characters,
                                                                         std::size_t length) {
    if constexpr (sizeof(std::size_t) > sizeof(unsigned int)) {
        if (length > std::numeric_limits<unsigned int>::max()) refuse_value();
    }
    save(static_cast<unsigned int>(length));
    if constexpr (stores_array_as_raw_bytes<Char>) {
        detail::write_bytes(os, characters, length * sizeof(Char));
    } else {
        for (std::size_t i = 0; i < length; ++i) save(characters[i]);
    }
}

}  // namespace archive
}  // namespace lumox
