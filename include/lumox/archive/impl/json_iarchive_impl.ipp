// Bodies of the JSON input archive's values; included by the source file that instantiates them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "lumox/archive/detail/io/check_stream.hpp"
#include "lumox/archive/detail/io/utf8.hpp"
#include "lumox/archive/iterators/binary_from_base64.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/json_iarchive_impl.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {

template <class Archive>
json_iarchive_impl<Archive>::json_iarchive_impl(std::istream& stream, unsigned int flags)
    : basic_json_iarchive<Archive>(stream, flags) {
    // A stream that failed before the archive began has no place in the document to report.
    detail::check_stream(stream, static_cast<const detail::stream_origin<char>*>(nullptr));
    this->open_document();
}

template <class Archive>
json_iarchive_impl<Archive>::~json_iarchive_impl() {
    try {
        this->close_document();
    } catch (...) {
        // A destructor must not throw; a missing closing brace harms no value already loaded.
    }
}

template <class Archive>
void json_iarchive_impl<Archive>::out_of_range() {
    this->scanner().fail(json_archive_exception::json_archive_unexpected_value);
}

// `std::from_chars` takes exactly the integers of JSON's grammar that fit the type; a fraction
// or an exponent is no integer.
template <class Archive>
template <class Int>
void json_iarchive_impl<Archive>::parse_integer(Int& t) {
    const std::string_view token = this->value_scanner().read_number();
    const char* const end = token.data() + token.size();
    const std::from_chars_result parsed = std::from_chars(token.data(), end, t);
    if (parsed.ec != std::errc() || parsed.ptr != end) out_of_range();
}

template <class Archive>
void json_iarchive_impl<Archive>::load_integer(long long& t) {
    parse_integer(t);
}

template <class Archive>
void json_iarchive_impl<Archive>::load_integer(unsigned long long& t) {
    parse_integer(t);
}

template <class Archive>
void json_iarchive_impl<Archive>::load(bool& t) {
    t = this->value_scanner().read_bool();
}

template <class Archive>
template <class Float>
void json_iarchive_impl<Archive>::load_floating(Float& t) {
    json_scanner& scanner = this->value_scanner();
    if (scanner.peek() == '"') {
        scanner.read_string(text, 16);
        const bool negative = !text.empty() && text[0] == '-';
        const char* const word = text.c_str() + (negative ? 1 : 0);
        Float magnitude;
        if (std::strcmp(word, "NaN") == 0) {
            magnitude = std::numeric_limits<Float>::quiet_NaN();
        } else if (std::strcmp(word, "Infinity") == 0) {
            magnitude = std::numeric_limits<Float>::infinity();
        } else {
            out_of_range();
        }
        // Negation need not change the sign of a NaN on every host.
        t = negative ? std::copysign(magnitude, Float(-1)) : magnitude;
        return;
    }
    const std::string_view token = scanner.read_number();
    const char* const end = token.data() + token.size();
    const std::from_chars_result parsed = std::from_chars(token.data(), end, t);
    if (parsed.ec != std::errc() || parsed.ptr != end) out_of_range();
}

template <class Archive>
void json_iarchive_impl<Archive>::load(float& t) {
    load_floating(t);
}

template <class Archive>
void json_iarchive_impl<Archive>::load(double& t) {
    load_floating(t);
}

template <class Archive>
void json_iarchive_impl<Archive>::load(long double& t) {
    load_floating(t);
}

template <class Archive>
void json_iarchive_impl<Archive>::load(std::string& s) {
    this->value_scanner().read_string(s);
}

template <class Archive>
void json_iarchive_impl<Archive>::load(char* s) {
    this->value_scanner().read_string(text);
    std::memcpy(s, text.data(), text.size());
    s[text.size()] = '\0';
}

template <class Archive>
template <class Append>
void json_iarchive_impl<Archive>::convert_to_wide(const std::string& text, Append append) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        const std::size_t length = *p < 0x80 ? 1 : detail::utf8_sequence_length(p, end);
        if (length == 0) {
            throw_exception(
                iterators::dataflow_exception(iterators::dataflow_exception::invalid_conversion));
        }
        append(static_cast<wchar_t>(detail::decode_utf8(p, length)));
        p += length;
    }
}

template <class Archive>
void json_iarchive_impl<Archive>::load(wchar_t* ws) {
    this->value_scanner().read_string(text);
    convert_to_wide(text, [&ws](wchar_t wc) { *ws++ = wc; });
    *ws = L'\0';
}

template <class Archive>
void json_iarchive_impl<Archive>::load(std::wstring& ws) {
    this->value_scanner().read_string(text);
    ws.clear();
    convert_to_wide(text, [&ws](wchar_t wc) { ws.push_back(wc); });
}

// The string is read whole first, so its length is known: four characters for every three
// bytes or fewer, never more than the input holds.
template <class Archive>
void json_iarchive_impl<Archive>::load_binary(void* address, std::size_t count) {
    using iterators::dataflow_exception;
    using iterators::detail::to_6_bit;
    this->value_scanner().read_string(text);
    if (text.size() / 4 != (count + 2) / 3 || text.size() % 4 != 0) {
        throw_exception(dataflow_exception(dataflow_exception::invalid_base64_character));
    }
    auto* out = static_cast<unsigned char*>(address);
    const char* in = text.data();
    for (std::size_t left = count; left > 0; in += 4) {
        const std::size_t taken = left < 3 ? left : 3;
        unsigned long group = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const bool padding = i > taken;
            if (padding != (in[i] == '=')) {
                throw_exception(dataflow_exception(dataflow_exception::invalid_base64_character));
            }
            group = (group << 6) | (padding ? 0 : static_cast<unsigned long>(to_6_bit(in[i])));
        }
        for (std::size_t i = 0; i < taken; ++i)
            *out++ = static_cast<unsigned char>(group >> (16 - 8 * i));
        left -= taken;
    }
}

}  // namespace archive
}  // namespace lumox
