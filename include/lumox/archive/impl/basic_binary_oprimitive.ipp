// Bodies of the binary output primitives; included only by the source file that instantiates
// them for the library's binary output archive.
#pragma once

#include <cstring>
#include <cwchar>

#include "lumox/archive/basic_binary_oprimitive.hpp"
#include "lumox/archive/detail/io/binary_native_format.hpp"
#include "lumox/archive/detail/io/binary_stream_io.hpp"

namespace lumox {
namespace archive {

template <class Archive, class OStream>
basic_binary_oprimitive<Archive, OStream>::basic_binary_oprimitive(OStream& os_, bool no_codecvt)
    : os(os_), archive_locale(os_, no_codecvt), origin(os_, std::ios_base::out, false) {}

template <class Archive, class OStream>
basic_binary_oprimitive<Archive, OStream>::~basic_binary_oprimitive() {
    try {
        os.flush();
    } catch (...) {
        // a destructor must not throw; the stream keeps its bad state for the caller to see
    }
}

template <class Archive, class OStream>
void basic_binary_oprimitive<Archive, OStream>::save(const std::wstring& ws) {
    save_characters(ws.data(), ws.size());
}

template <class Archive, class OStream>
void basic_binary_oprimitive<Archive, OStream>::save(const char* s) {
    save_characters(s, std::strlen(s));
}

template <class Archive, class OStream>
void basic_binary_oprimitive<Archive, OStream>::save(const wchar_t* ws) {
    save_characters(ws, std::wcslen(ws));
}

template <class Archive, class OStream>
void basic_binary_oprimitive<Archive, OStream>::init() {
    for (const unsigned char width : detail::binary_native_widths) save(width);
    save(detail::binary_native_one);
}

template <class Archive, class OStream>
void basic_binary_oprimitive<Archive, OStream>::save_binary(const void* address,
                                                            std::size_t count) {
    detail::write_bytes(os, origin, address, count);
}

}  // namespace archive
}  // namespace lumox
