// Bodies of the portable binary output primitives; included only by the source file that
// instantiates them for the library's portable binary output archive.
#pragma once

#include <cstring>
#include <cwchar>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_portable_binary_oprimitive.hpp"
#include "lumox/archive/detail/io/binary_stream_io.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace archive {

template <class Archive, class OStream>
basic_portable_binary_oprimitive<Archive, OStream>::basic_portable_binary_oprimitive(
    OStream& os_, bool no_codecvt)
    : os(os_), archive_locale(os_, no_codecvt), origin(os_, std::ios_base::out, false) {}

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
    detail::write_bytes(os, origin, address, count);
}

template <class Archive, class OStream>
void basic_portable_binary_oprimitive<Archive, OStream>::refuse_value() const {
    detail::throw_archive_error(
        archive_exception::stream_error,
        archive_error_context()
            .at(stream_position())
            .with_note("a value beyond what the format stores for its type"));
}

}  // namespace archive
}  // namespace lumox
