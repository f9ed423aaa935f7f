// Bodies of the XML output archive's implementation layer: the header, the root end tag and
// the text writing; included by the source file that instantiates it.
#pragma once

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/iterators/mb_from_wchar.hpp"
#include "lumox/archive/iterators/ostream_iterator.hpp"
#include "lumox/archive/iterators/xml_escape.hpp"
#include "lumox/archive/xml_oarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
xml_oarchive_impl<Archive>::xml_oarchive_impl(std::ostream& stream, unsigned int flags)
    : basic_text_oprimitive<std::ostream>(stream, (flags & no_codecvt) != 0),
      basic_xml_oarchive<Archive>(flags) {
    if ((flags & omit_header) == 0) this->init();
}

template <class Archive>
xml_oarchive_impl<Archive>::~xml_oarchive_impl() {
    try {
        write_root_end();
    } catch (...) {
        // A destructor must not throw; close() is the way to learn whether the document is whole.
    }
}

template <class Archive>
void xml_oarchive_impl<Archive>::write_root_end() {
    if (root_ended || (this->get_flags() & omit_header) != 0) return;
    root_ended = true;
    this->put("</lumox_serialization>\n");
}

template <class Archive>
void xml_oarchive_impl<Archive>::close() {
    write_root_end();
    this->flush_checked();
}

// Text is written in runs: the characters between two that need escaping go out in one call,
// and each of those goes through the escaping adaptor. The bytes are those of escaping the
// whole text character by character.
template <class Archive>
void xml_oarchive_impl<Archive>::write_escaped(const char* begin, const char* end,
                                               bool escape_quotes) {
    using escaper = iterators::xml_escape<const char*>;
    const auto needs_escape = [escape_quotes](char c) {
        return c == '&' || c == '<' || c == '>' || (escape_quotes && (c == '"' || c == '\''));
    };
    const char* run = begin;
    for (const char* p = begin; p != end; ++p) {
        if (!needs_escape(*p)) continue;
        this->put(run, static_cast<std::size_t>(p - run));
        std::copy(escaper(p), escaper(p + 1), iterators::ostream_iterator<char>(os));
        run = p + 1;
    }
    this->put(run, static_cast<std::size_t>(end - run));
}

template <class Archive>
void xml_oarchive_impl<Archive>::save(const char* s) {
    write_escaped(s, s + std::strlen(s), true);
}

template <class Archive>
void xml_oarchive_impl<Archive>::save(const std::string& s) {
    write_escaped(s.data(), s.data() + s.size(), true);
}

// The adaptors write through the stream's own calls, which report nothing, so the stream is
// checked once they are done.
template <class Archive>
void xml_oarchive_impl<Archive>::write_wide(const wchar_t* begin, const wchar_t* end) {
    using translator = iterators::mb_from_wchar<iterators::xml_escape<const wchar_t*>>;
    this->check_stream();
    std::copy(translator(begin), translator(end), iterators::ostream_iterator<char>(os));
    this->check_stream();
}

template <class Archive>
void xml_oarchive_impl<Archive>::save(const wchar_t* ws) {
    write_wide(ws, ws + std::wcslen(ws));
}

template <class Archive>
void xml_oarchive_impl<Archive>::save(const std::wstring& ws) {
    write_wide(ws.data(), ws.data() + ws.size());
}

// The base64 text starts on a new line, so the end tag goes on one of its own as well.
template <class Archive>
void xml_oarchive_impl<Archive>::save_binary(const void* address, std::size_t count) {
    end_preamble();
    basic_text_oprimitive<std::ostream>::save_binary(address, count);
    this->indent_next = true;
}

template <class Archive>
void xml_oarchive_impl<Archive>::end_preamble() {
    basic_xml_oarchive<Archive>::end_preamble();
}

}  // namespace archive
}  // namespace lumox
