// Tests of the JSON output archive: the worked example's document, compact mode, the forms of
// numbers and strings, and the names it refuses to write. JSON is text, so every expected
// document is the same on every host.
#include "lumox/archive/json_oarchive.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "archive_pairs.hpp"
#include "json_worked_example.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/serialization/binary_object.hpp"

namespace {

namespace la = lumox::archive;
using la::json_archive_exception;
using la::json_oarchive;
using lumox::serialization::make_nvp;
using lumox_test::json_pair;

using save_function = std::function<void(json_oarchive&)>;

/// The compact document, without header, that `save` writes.
std::string compact(const save_function& save) {
    // Leaving out the header keeps each expected text down to the value under test. The line break
    // that ends a document stays, so callers compare with their expected text plus "\n".
    return lumox_test::saved<json_pair>(save, la::compact_json | la::omit_header);
}

/// `document` without the whitespace between its tokens; strings are kept as they are.
std::string without_whitespace(const std::string& document) {
    std::string tokens;
    // The two flags carry the scan from one character to the next: whether it stands inside a
    // string, and whether the character before was a backslash that escapes this one.
    bool in_string = false;
    bool escaped = false;
    for (const char c : document) {
        if (in_string) {
            // This must run before `escaped` is updated, as it asks about the previous character.
            // In `"\\"` the second backslash is itself escaped and clears the flag, so the last
            // quote ends the string; in `\"` the flag is still set and the string goes on.
            in_string = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else if (c == ' ' || c == '\n') {
            // Space and line feed are the whitespace dropped here; a tab or carriage return
            // between tokens would be kept.
            continue;
        } else {
            in_string = c == '"';
        }
        tokens += c;
    }
    return tokens;
}

TEST(json_oarchive, writes_the_worked_example_byte_for_byte) {
    // `d` stores the address of `c` twice, so `c` must outlive the saves. The shared address is
    // what makes "again" a reference to object 0 instead of a second circle.
    json_worked_example::circle c = json_worked_example::sample_circle();
    const json_worked_example::drawing d = json_worked_example::sample_drawing(c);
    const auto save = [&](json_oarchive& oa) { oa << make_nvp("drawing", d); };
    EXPECT_EQ(lumox_test::saved<json_pair>(save), json_worked_example::document);
    // The compact form holds the same tokens and ends with the same line break.
    EXPECT_EQ(lumox_test::saved<json_pair>(save, la::compact_json),
              without_whitespace(json_worked_example::document) + "\n");
}

// `expected` leaves out the final line break, which the loops over the cases add.
struct value_case {
    const char* name;
    save_function save;
    const char* expected;
};

// The value is captured by copy, so temporaries can be passed. String cases pass a `std::string`,
// since a bare literal would be deduced as a `const char*`.
template <class T>
save_function saving(T value) {
    return [value](json_oarchive& oa) { oa << make_nvp("v", value); };
}

TEST(json_oarchive, numbers_are_exact_and_the_others_are_strings_that_read_back) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The float is formatted at its own precision: widened to double first, 0.1f would need
    // 0.10000000149011612 to read back. The sign survives in -0 and in "-NaN", although neither
    // shows in a comparison with `==`.
    const value_case cases[] = {
        {"int64 min", saving(std::numeric_limits<std::int64_t>::min()),
         R"({"v":-9223372036854775808})"},
        {"uint64 max", saving(std::numeric_limits<std::uint64_t>::max()),
         R"({"v":18446744073709551615})"},
        {"char", saving('A'), R"({"v":65})"},
        {"signed char", saving(static_cast<signed char>(-5)), R"({"v":-5})"},
        {"bool", saving(true), R"({"v":true})"},
        {"shortest double", saving(0.1), R"({"v":0.1})"},
        {"shortest float", saving(0.1f), R"({"v":0.1})"},
        {"large double", saving(1e300), R"({"v":1e+300})"},
        {"smallest double", saving(std::numeric_limits<double>::denorm_min()), R"({"v":5e-324})"},
        {"negative zero", saving(-0.0), R"({"v":-0})"},
        {"NaN", saving(nan), R"({"v":"NaN"})"},
        {"negative NaN", saving(-nan), R"({"v":"-NaN"})"},
        {"infinity", saving(inf), R"({"v":"Infinity"})"},
        {"negative infinity", saving(-inf), R"({"v":"-Infinity"})"},
    };
    for (const value_case& c : cases) {
        EXPECT_EQ(compact(c.save), std::string(c.expected) + "\n") << c.name;
    }
}

TEST(json_oarchive, strings_are_utf8_with_json_escapes_and_stray_bytes_as_low_surrogates) {
    const value_case cases[] = {
        {"quote and backslash", saving(std::string("a\"b\\c")), R"({"v":"a\"b\\c"})"},
        {"short escapes", saving(std::string("\b\f\n\r\t")), R"({"v":"\b\f\n\r\t"})"},
        {"other controls", saving(std::string("\x01\x1F", 2)), R"({"v":"\u0001\u001f"})"},
        {"NUL inside", saving(std::string("a\0b", 3)), R"({"v":"a\u0000b"})"},
        {"slash and DEL", saving(std::string("/\x7F")), "{\"v\":\"/\x7F\"}"},
        {"UTF-8 as it is", saving(std::string("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")),
         "{\"v\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}"},
        {"cut sequence", saving(std::string("\xE2\x82")), R"({"v":"\udce2\udc82"})"},
        {"overlong NUL", saving(std::string("\xC0\x80")), R"({"v":"\udcc0\udc80"})"},
        {"encoded surrogate", saving(std::string("\xED\xA0\x80")), R"({"v":"\udced\udca0\udc80"})"},
        {"beyond U+10FFFF", saving(std::string("\xF4\x90\x80\x80")),
         R"({"v":"\udcf4\udc90\udc80\udc80"})"},
        {"wide string", saving(std::wstring(L"\u00e9\u20ac\U0001F600")),
         "{\"v\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}"},
    };
    for (const value_case& c : cases) {
        EXPECT_EQ(compact(c.save), std::string(c.expected) + "\n") << c.name;
    }
}

TEST(json_oarchive, raw_bytes_are_one_base64_string) {
    // Four bytes cover a full group and a padded one: 00 FB FF gives "APv/", whose slash needs no
    // escape, and the single 41 gives "QQ==".
    unsigned char bytes[] = {0x00, 0xFB, 0xFF, 0x41};
    const auto save = [&](json_oarchive& oa) {
        oa << make_nvp("v", lumox::serialization::make_binary_object(bytes, sizeof bytes));
    };
    EXPECT_EQ(compact(save), "{\"v\":\"APv/QQ==\"}\n");
}

struct refused_case {
    const char* name;
    save_function save;
};

TEST(json_oarchive, refuses_names_that_a_reader_could_not_take_back) {
    const int x = 1;
    // The lambdas hold `x` by reference, so it must live until the loop ends. In the duplicate
    // case the first "x" is acceptable and the second causes the refusal.
    const refused_case cases[] = {
        {"empty", [&](json_oarchive& oa) { oa << make_nvp("", x); }},
        {"a hyphen", [&](json_oarchive& oa) { oa << make_nvp("a-b", x); }},
        {"a space", [&](json_oarchive& oa) { oa << make_nvp("a b", x); }},
        {"a quote", [&](json_oarchive& oa) { oa << make_nvp("a\"", x); }},
        {"reserved", [&](json_oarchive& oa) { oa << make_nvp("$version", x); }},
        {"bad UTF-8", [&](json_oarchive& oa) { oa << make_nvp("a\xFF", x); }},
        {"twice in one object",
         [&](json_oarchive& oa) { oa << make_nvp("x", x) << make_nvp("x", x); }},
        {"no name", [&](json_oarchive& oa) { oa << x; }},
    };
    for (const refused_case& c : cases) {
        // Catching by hand lets the code be checked as well as the type; an exception of another
        // type leaves the loop and fails the test.
        try {
            compact(c.save);
            // Reached when nothing was thrown. The failure is not fatal, so the remaining names
            // are still tried.
            ADD_FAILURE() << c.name << ": written";
        } catch (const json_archive_exception& e) {
            EXPECT_EQ(e.code, json_archive_exception::json_archive_name_error) << c.name;
        }
    }
}

TEST(json_oarchive, the_same_name_in_different_objects_and_non_ascii_names_are_written) {
    const std::vector<int> items = {1, 2};
    const auto save = [&](json_oarchive& oa) {
        oa << make_nvp("caf\xC3\xA9", items) << make_nvp("count", items);
    };
    // "count" occurs at the root and inside both vectors, which is no clash because names need to
    // differ just within one object. The second vector has no "$" members: the class details were
    // written with the first.
    EXPECT_EQ(compact(save),
              "{\"caf\xC3\xA9\":{\"$class_id\":0,\"$tracking_level\":0,\"$version\":0,"
              "\"count\":2,\"item\":[1,2]},"
              "\"count\":{\"count\":2,\"item\":[1,2]}}\n");
}

}  // namespace
