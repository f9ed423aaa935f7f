// Escaping of XML character data, narrow and wide, and the conversion of wide text into the
// multibyte bytes of the process-wide locale.
#include "lumox/archive/iterators/xml_escape.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <sstream>
#include <string>

#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/iterators/mb_from_wchar.hpp"
#include "lumox/archive/iterators/ostream_iterator.hpp"

namespace it = lumox::archive::iterators;

namespace {

std::string escaped(const std::string& s) {
    using escaping = it::xml_escape<const char*>;
    std::ostringstream os;
    std::copy(escaping(s.data()), escaping(s.data() + s.size()), it::ostream_iterator<char>(os));
    return os.str();
}

std::string converted(const std::wstring& ws, std::ostringstream& os) {
    using converting = it::mb_from_wchar<it::xml_escape<const wchar_t*>>;
    std::copy(converting(ws.data()), converting(ws.data() + ws.size()),
              it::ostream_iterator<char>(os));
    return os.str();
}

std::string converted(const std::wstring& ws) {
    std::ostringstream os;
    return converted(ws, os);
}

struct Case {
    std::string input;
    std::string output;
};

const Case escape_cases[] = {
    {"", ""},
    {"a<b&d", "a&lt;b&amp;d"},
    {"\"'", "&quot;&apos;"},
    {"&", "&amp;"},
    {"<<", "&lt;&lt;"},
    {"x>", "x&gt;"},
    {"plain text, no markup", "plain text, no markup"},
    {"\x01\x1f\x7f\x80\xff\t\n", "\x01\x1f\x7f\x80\xff\t\n"},
    {std::string("a\0<b", 4), std::string("a\0&lt;b", 7)},
};

TEST(xml_escape, narrow_text) {
    for (const Case& c : escape_cases) EXPECT_EQ(escaped(c.input), c.output) << c.input;
}

// In the default "C" locale every character below 128 is one byte of its own value.
TEST(mb_from_wchar, escapes_then_converts_in_the_classic_locale) {
    for (const Case& c : escape_cases) {
        bool ascii = true;
        std::wstring wide;
        for (char ch : c.input) {
            ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
            wide += static_cast<wchar_t>(ch);
        }
        if (ascii) {
            EXPECT_EQ(converted(wide), c.output) << c.input;
        }
    }
}

TEST(mb_from_wchar, unrepresentable_character_throws_after_the_preceding_ones) {
    std::ostringstream os;
    try {
        converted(
            L"ab\x20AC"
            L"c",
            os);
        ADD_FAILURE() << "no exception";
    } catch (const it::dataflow_exception& e) {
        EXPECT_EQ(e.code, it::dataflow_exception::invalid_conversion);
    }
    EXPECT_EQ(os.str(), "ab");
}

// U+013C and U+0126 share their low byte with "<" and "&" but are other characters.
TEST(mb_from_wchar, several_bytes_of_one_character_in_order) {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous ? previous : "C";
    // Compiled locales are specific to a host's byte order, so an emulated host may have no
    // UTF-8 locale at all; there the classic-locale tests above are all it can check.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "no UTF-8 locale on this host";
    }
    const std::string out = converted(L"<\x20AC\x00E9\x013C\x0126>");
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_EQ(out, "&lt;\xE2\x82\xAC\xC3\xA9\xC4\xBC\xC4\xA6&gt;");
}

}  // namespace
