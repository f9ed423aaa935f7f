// Escaping of XML character data: the five characters that markup reserves become entity
// references, everything else passes unchanged.
#pragma once

#include <string>
#include <type_traits>

#include "lumox/archive/iterators/escape.hpp"

namespace lumox {
namespace archive {
namespace iterators {

/// Delivers the base's narrow or wide characters with "<", ">", "&", '"' and "'" replaced by
/// "&lt;", "&gt;", "&amp;", "&quot;" and "&apos;". No other character, control characters and
/// NUL included, is changed.
template <class Base>
class xml_escape : public escape<xml_escape<Base>, Base> {
    using frame = escape<xml_escape<Base>, Base>;
    friend frame;

public:
    using frame::frame;
    using typename frame::char_type;

private:
    static char_type fill(char_type c, const char_type*& bstart, const char_type*& bend) {
        const char_type* text = entity(c);
        if (text == nullptr) return c;
        bstart = text;
        bend = text + std::char_traits<char_type>::length(text);
        return *bstart;
    }

    // Compares the whole character value, so wide characters outside the five never match.
    static const char_type* entity(char_type c) noexcept {
        switch (c) {
            case '<':
                return spelled("&lt;", L"&lt;");
            case '>':
                return spelled("&gt;", L"&gt;");
            case '&':
                return spelled("&amp;", L"&amp;");
            case '"':
                return spelled("&quot;", L"&quot;");
            case '\'':
                return spelled("&apos;", L"&apos;");
            default:
                return nullptr;
        }
    }

    static constexpr const char_type* spelled(const char* narrow, const wchar_t* wide) noexcept {
        if constexpr (std::is_same_v<char_type, wchar_t>) {
            return wide;
        } else {
            return narrow;
        }
    }
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
