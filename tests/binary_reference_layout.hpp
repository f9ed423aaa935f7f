// Binary archive bytes as the reference host (32-bit, big-endian) writes them, and the bytes
// that this host writes for the same items, derived by item: tests state each layout once.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace lumox_test {

/// One stored item in its reference-host form.
struct binary_item {
    enum kind_type {
        bytes,       ///< single bytes, the same on every host (chars, versions, tracking)
        number,      ///< a multi-byte number: its bytes reversed on a little-endian host
        characters,  ///< text characters, given as text instead of hex
        long_width,  ///< the width byte of `long` in the native-format check
    };
    kind_type kind;
    const char* text;  ///< hex bytes such as "00 00 00 16", or the characters themselves
};

inline binary_item bytes(const char* hex) { return {binary_item::bytes, hex}; }
inline binary_item number(const char* hex) { return {binary_item::number, hex}; }
inline binary_item characters(const char* text) { return {binary_item::characters, text}; }

inline bool host_is_little_endian() {
    const std::uint16_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

inline std::string from_hex(const char* hex) {
    std::string result;
    for (const char* p = hex; *p != '\0';) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        result.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return result;
}

/// The bytes of `items` as this host writes them.
inline std::string native_bytes(std::initializer_list<binary_item> items) {
    std::string result;
    for (const binary_item& item : items) {
        std::string part = item.kind == binary_item::characters ? item.text : from_hex(item.text);
        if (item.kind == binary_item::number && host_is_little_endian())
            part.assign(part.rbegin(), part.rend());
        if (item.kind == binary_item::long_width) part = std::string(1, char(sizeof(long)));
        result += part;
    }
    return result;
}

/// The 8-byte native-format check: widths 04 04 04 08 and the `int` 1 on the reference host.
inline std::string native_format_bytes() {
    return native_bytes(
        {bytes("04"), {binary_item::long_width, "04"}, bytes("04 08"), number("00 00 00 01")});
}

/// Space-separated hex of `data`, so that a mismatch shows readable bytes.
inline std::string to_hex(const std::string& data) {
    static const char digits[] = "0123456789abcdef";
    std::string result;
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        if (!result.empty()) result += ' ';
        result += digits[byte >> 4];
        result += digits[byte & 0xf];
    }
    return result;
}

}  // namespace lumox_test
