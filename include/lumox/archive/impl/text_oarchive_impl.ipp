// Body of the text output archive's implementation layer; included only by the source file
// that instantiates it for the library's text output archive.
#pragma once

#include <cstring>
#include <cwchar>
#include <string>

#include "lumox/archive/text_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
text_oarchive_impl<Archive>::text_oarchive_impl(std::ostream& stream, unsigned int flags)
    : basic_text_oprimitive<std::ostream>(stream, (flags & no_codecvt) != 0),
      basic_text_oarchive<Archive>(flags) {
    if ((flags & omit_header) == 0) this->init();
}

// The length is a token like any other; the characters follow the single space that separates
// them from it. Both are written by this layer alone, since the header's signature is a string
// written while the most-derived archive is not yet constructed.
template <class Archive>
void text_oarchive_impl<Archive>::save_characters(const char* s, std::size_t size) {
    save(static_cast<unsigned int>(size));
    this->newtoken();
    this->put(s, size);
}

template <class Archive>
void text_oarchive_impl<Archive>::save_wide_characters(const wchar_t* ws, std::size_t size) {
    save(static_cast<unsigned int>(size));
    this->newtoken();
    this->put(reinterpret_cast<const char*>(ws), size * sizeof(wchar_t));
}

template <class Archive>
void text_oarchive_impl<Archive>::save(const char* s) {
    save_characters(s, std::strlen(s));
}

template <class Archive>
void text_oarchive_impl<Archive>::save(const std::string& s) {
    save_characters(s.data(), s.size());
}

template <class Archive>
void text_oarchive_impl<Archive>::save(const wchar_t* ws) {
    save_wide_characters(ws, std::wcslen(ws));
}

template <class Archive>
void text_oarchive_impl<Archive>::save(const std::wstring& ws) {
    save_wide_characters(ws.data(), ws.size());
}

template <class Archive>
void text_oarchive_impl<Archive>::save_binary(const void* address, std::size_t count) {
    this->put('\n');
    this->end_preamble();
    basic_text_oprimitive<std::ostream>::save_binary(address, count);
    this->delimiter = this->eol;
}

}  // namespace archive
}  // namespace lumox
