// Bodies of the JSON output archive's values; included by the source file that instantiates
// them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "lumox/archive/detail/io/json_string.hpp"
#include "lumox/archive/detail/io/utf8.hpp"
#include "lumox/archive/iterators/base64_from_binary.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/json_oarchive_impl.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {

template <class Archive>
json_oarchive_impl<Archive>::json_oarchive_impl(std::ostream& stream, unsigned int flags)
    : basic_text_oprimitive<std::ostream>(stream, (flags & no_codecvt) != 0),
      basic_json_oarchive<Archive>(flags) {
    this->open_document();
}

template <class Archive>
json_oarchive_impl<Archive>::~json_oarchive_impl() {
    try {
        this->close_document();
    } catch (...) {
        // A destructor must not throw; a broken stream already reported itself, or will not.
    }
}

template <class Archive>
void json_oarchive_impl<Archive>::write_integer(long long t) {
    char text[24];
    const char* const end = std::to_chars(text, text + sizeof text, t).ptr;
    this->put(text, static_cast<std::size_t>(end - text));
}

template <class Archive>
void json_oarchive_impl<Archive>::write_unsigned(unsigned long long t) {
    char text[24];
    const char* const end = std::to_chars(text, text + sizeof text, t).ptr;
    this->put(text, static_cast<std::size_t>(end - text));
}

template <class Archive>
void json_oarchive_impl<Archive>::save(bool t) {
    if (t) {
        this->put("true", 4);
    } else {
        this->put("false", 5);
    }
}

// JSON has no number for NaN and the infinities, so they are strings that the reader knows.
// The sign of a NaN is kept, as the other formats keep it.
template <class Archive>
template <class Float>
void json_oarchive_impl<Archive>::save_floating(Float t) {
    if (std::isnan(t)) {
        this->put(std::signbit(t) ? "\"-NaN\"" : "\"NaN\"");
    } else if (std::isinf(t)) {
        this->put(t < 0 ? "\"-Infinity\"" : "\"Infinity\"");
    } else {
        char text[64];
        const char* const end = std::to_chars(text, text + sizeof text, t).ptr;
        this->put(text, static_cast<std::size_t>(end - text));
    }
}

template <class Archive>
void json_oarchive_impl<Archive>::save(float t) {
    save_floating(t);
}

template <class Archive>
void json_oarchive_impl<Archive>::save(double t) {
    save_floating(t);
}

template <class Archive>
void json_oarchive_impl<Archive>::save(long double t) {
    save_floating(t);
}

template <class Archive>
void json_oarchive_impl<Archive>::write_escaped(const unsigned char* first,
                                                const unsigned char* last) {
    while (first != last) {
        const unsigned char* const run_end = detail::json_plain_run_end(first, last);
        this->put(reinterpret_cast<const char*>(first), static_cast<std::size_t>(run_end - first));
        if (run_end == last) return;
        char escape[6];
        const char* const escape_end = detail::write_json_escape(escape, *run_end);
        this->put(escape, static_cast<std::size_t>(escape_end - escape));
        first = run_end + 1;
    }
}

// Most strings need no escape at all and go out with their quotes in one copy.
template <class Archive>
void json_oarchive_impl<Archive>::write_string(const char* s, std::size_t length) {
    const auto* const first = reinterpret_cast<const unsigned char*>(s);
    const auto* const last = first + length;
    if (detail::json_plain_run_end(first, last) == last) {
        if (char* out = this->put_area_for(length + 2ULL)) {
            *out++ = '"';
            detail::short_copy(out, s, length);
            out += length;
            *out++ = '"';
            this->commit_directly(out);
            return;
        }
    }
    this->put('"');
    write_escaped(first, last);
    this->put('"');
}

template <class Archive>
void json_oarchive_impl<Archive>::save(const char* s) {
    write_string(s, std::strlen(s));
}

template <class Archive>
void json_oarchive_impl<Archive>::save(const std::string& s) {
    write_string(s.data(), s.size());
}

// A wide character is one code point; its UTF-8 bytes are gathered and written as one string.
template <class Archive>
void json_oarchive_impl<Archive>::save(const std::wstring& ws) {
    std::string text;
    text.reserve(ws.size());
    for (const wchar_t wc : ws) {
        const auto c = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(wc));
        if (!detail::is_unicode_scalar(c)) {
            throw_exception(
                iterators::dataflow_exception(iterators::dataflow_exception::invalid_conversion));
        }
        char bytes[4];
        text.append(bytes, detail::encode_utf8(c, bytes));
    }
    write_string(text.data(), text.size());
}

template <class Archive>
void json_oarchive_impl<Archive>::save(const wchar_t* ws) {
    save(std::wstring(ws, std::wcslen(ws)));
}

template <class Archive>
void json_oarchive_impl<Archive>::save_binary(const void* address, std::size_t count) {
    using iterators::detail::from_6_bit;
    const auto* bytes = static_cast<const unsigned char*>(address);
    const auto* const end = bytes + count;
    this->put('"');
    // Groups of three bytes become four characters, written a few hundred at a time.
    char text[512];
    std::size_t used = 0;
    while (bytes != end) {
        const std::size_t taken = end - bytes < 3 ? static_cast<std::size_t>(end - bytes) : 3;
        const unsigned long group = (static_cast<unsigned long>(bytes[0]) << 16) |
                                    (taken > 1 ? static_cast<unsigned long>(bytes[1]) << 8 : 0) |
                                    (taken > 2 ? static_cast<unsigned long>(bytes[2]) : 0);
        for (std::size_t i = 0; i < 4; ++i) {
            text[used + i] =
                i <= taken ? from_6_bit(static_cast<char>((group >> (18 - 6 * i)) & 63)) : '=';
        }
        used += 4;
        bytes += taken;
        if (used == sizeof text) {
            this->put(text, used);
            used = 0;
        }
    }
    this->put(text, used);
    this->put('"');
}

}  // namespace archive
}  // namespace lumox
