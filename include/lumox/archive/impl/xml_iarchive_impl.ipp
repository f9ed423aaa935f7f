// Bodies of the XML input archive's implementation layer: the header, the root end tag and
// the text reading; included by the source file that instantiates it.
#pragma once

#include <cstdlib>
#include <cstring>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/archive/xml_iarchive_impl.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {

template <class Archive>
xml_iarchive_impl<Archive>::xml_iarchive_impl(std::istream& stream, unsigned int flags)
    : basic_text_iprimitive<std::istream>(stream, (flags & no_codecvt) != 0),
      basic_xml_iarchive<Archive>(flags),
      // Only a reader that compares end tags needs the names of the tags it reads.
      gimpl(new basic_xml_grammar<char>(&origin, (flags & check_end_tags) != 0)) {
    if ((flags & omit_header) == 0) init();
}

template <class Archive>
xml_iarchive_impl<Archive>::~xml_iarchive_impl() {
    if ((this->get_flags() & omit_header) != 0) return;
    try {
        gimpl->windup(is);
    } catch (...) {
        // A destructor must not throw; a missing root end tag harms no value already loaded.
    }
}

// The root element's version is the archive's library version, applied and checked as the
// text and binary readers do with the version in their headers.
template <class Archive>
void xml_iarchive_impl<Archive>::init() {
    gimpl->init(is);
    const unsigned int library_version = gimpl->rv.version;
    this->set_library_version(library_version);
    if (library_version > ARCHIVE_VERSION()) {
        detail::throw_unsupported_version(library_version, this->stream_position());
    }
}

template <class Archive>
void xml_iarchive_impl<Archive>::load_override(class_name_type& t, int) {
    const std::string& key = gimpl->rv.class_name;
    if (key.size() > class_name_buffer_size - 1) {
        detail::throw_archive_error(archive_exception::invalid_class_name,
                                    archive_error_context()
                                        .with_counts(key.size(), class_name_buffer_size - 1)
                                        .at(this->stream_position()));
    }
    char* buffer = t;
    std::memcpy(buffer, key.data(), key.size());
    buffer[key.size()] = '\0';
}

template <class Archive>
void xml_iarchive_impl<Archive>::load_text(std::string& s) {
    if (!gimpl->parse_string(is, s)) {
        detail::throw_archive_error(xml_archive_exception::xml_archive_parsing_error,
                                    archive_error_context().at(this->stream_position()));
    }
}

template <class Archive>
void xml_iarchive_impl<Archive>::load(std::string& s) {
    load_text(s);
}

template <class Archive>
void xml_iarchive_impl<Archive>::load(char* s) {
    std::string text;
    load_text(text);
    std::memcpy(s, text.data(), text.size());
    s[text.size()] = '\0';
}

template <class Archive>
template <class Append>
void xml_iarchive_impl<Archive>::convert_to_wide(const std::string& text, Append append) {
    // Each conversion starts from the initial shift state, whatever an earlier one left.
    std::mbtowc(nullptr, nullptr, 0);
    const char* start = text.data();
    const char* const end = start + text.size();
    while (start < end) {
        wchar_t wc;
        const int length = std::mbtowc(&wc, start, static_cast<std::size_t>(end - start));
        if (length <= 0) {
            throw_exception(
                iterators::dataflow_exception(iterators::dataflow_exception::invalid_conversion));
        }
        start += length;
        append(wc);
    }
}

template <class Archive>
void xml_iarchive_impl<Archive>::load(wchar_t* ws) {
    std::string text;
    load_text(text);
    convert_to_wide(text, [&ws](wchar_t wc) { *ws++ = wc; });
    *ws = L'\0';
}

template <class Archive>
void xml_iarchive_impl<Archive>::load(std::wstring& ws) {
    std::string text;
    load_text(text);
    ws.clear();
    convert_to_wide(text, [&ws](wchar_t wc) { ws.push_back(wc); });
}

}  // namespace archive
}  // namespace lumox
