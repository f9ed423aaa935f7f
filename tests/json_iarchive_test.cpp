// Tests of the JSON input archive: the worked example and JSON written by hand with other
// whitespace load back, the values of every form the writer makes are read, and input that is
// not JSON, or not the JSON that the load reads, fails with its code, line and column.
#include "lumox/archive/json_iarchive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "archive_pairs.hpp"
#include "json_worked_example.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/archive/json_oarchive.hpp"

namespace {

namespace la = lumox::archive;
using la::archive_exception;
using la::json_archive_exception;
using la::json_iarchive;
using lumox::serialization::make_nvp;
using lumox_test::json_pair;

/// Loads a drawing named "drawing" from `document` and checks that it is the sample.
void expect_sample_drawing(const std::string& document, unsigned int flags = 0) {
    json_worked_example::drawing d;
    lumox_test::load_from<json_pair>(
        document, [&](json_iarchive& ia) { ia >> make_nvp("drawing", d); }, flags);
    // The load hands back raw pointers, so this frees the shape even when an ASSERT below returns
    // early. Only first is owned: again points to the same object, and a second owner would delete
    // it twice.
    const std::unique_ptr<json_worked_example::shape> owner(d.first);
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.scale, std::numeric_limits<double>::infinity());
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; an integer read by way of a double
    // would come out as 9007199254740992.
    EXPECT_EQ(d.serials, (std::vector<long long>{9007199254740993LL, -1}));
    ASSERT_NE(d.first, nullptr);
    // The second pointer is stored as a reference to object 0, so it must give the same address
    // and not an equal copy.
    EXPECT_EQ(d.again, d.first);
    // The member is declared as a pointer to the base, so the cast succeeds only if the load
    // created the class named in the document.
    const auto* const c = dynamic_cast<const json_worked_example::circle*>(d.first);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->label, json_worked_example::sample_circle().label);
    EXPECT_EQ(c->radius, 0.1);
}

TEST(json_iarchive, loads_the_worked_example_indented_and_compact) {
    expect_sample_drawing(json_worked_example::document);
    expect_sample_drawing(json_worked_example::document, la::check_end_tags);
    json_worked_example::circle c = json_worked_example::sample_circle();
    const json_worked_example::drawing d = json_worked_example::sample_drawing(c);
    // A round trip: the sample is saved without layout whitespace and the result is loaded with
    // the same checks.
    expect_sample_drawing(lumox_test::saved<json_pair>(
        [&](la::json_oarchive& oa) { oa << make_nvp("drawing", d); }, la::compact_json));
}

// Tabs, CR LF, no space at all, spaces before colons and commas, and a key spelled with an
// escape: whitespace goes wherever JSON allows it and keys are compared as decoded.
TEST(json_iarchive, loads_json_written_by_hand_with_other_whitespace) {
    const std::string document =
        "\r\n{ \"$signature\" : \"serialization::archive\" , \"$version\":3,\r\n"
        "\t\"drawing\":{\"$class_id\":0,\"$tracking_level\":0,\"$version\":0,\r\n"
        "\t\t\"width\"\t:\t640 ,\"scale\":\"Infinity\",\n"
        "\t\t\"serials\" : { \"$class_id\" : 1 , \"$tracking_level\" : 0 , \"$version\" : 0 ,\n"
        "\t\t\t\"count\" : 2 , \"item\" : [ 9007199254740993 ,\n-1\n] } ,\n"
        "\t\t\"first\":{\"$class_id\":2,\"$class_name\":\"circ\\u006ce\",\"$tracking_level\":1,"
        "\"$version\":0,\"$object_id\":0,\n"
        "\t\t\t\"shape\":{\"$class_id\":3,\"$tracking_level\":1,\"$version\":0,\"$object_id\":1,"
        "\"\\u006cabel\":\"caf\\u00e9 \\udcff\"},\n"
        "\t\t\t\"radius\":1e-1},\n"
        "\t\t\"again\":{ \"$class_id_reference\" : 2 , \"$object_id_reference\" : 0 }\n"
        "\t}\n"
        "}   \n\n";
    expect_sample_drawing(document);
    // With names checked, the escaped key passes only if it is decoded before it is compared.
    expect_sample_drawing(document, la::check_end_tags);
}

/// Loads the value named "v" from the compact document `{"v":<value>}` without header.
template <class T>
T loaded(const std::string& value) {
    T t{};
    // The value is pasted in as JSON text, so a string argument must bring its own quotes: "5"
    // gives a number and "\"NaN\"" a string.
    lumox_test::load_from<json_pair>(
        "{\"v\":" + value + "}", [&](json_iarchive& ia) { ia >> make_nvp("v", t); },
        la::omit_header);
    return t;
}

TEST(json_iarchive, reads_every_number_form_into_the_types_whose_range_holds_it) {
    EXPECT_EQ(loaded<std::int64_t>("-9223372036854775808"),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(loaded<std::uint64_t>("18446744073709551615"),
              std::numeric_limits<std::uint64_t>::max());
    // Whether char is signed depends on the platform, so both -1 and 255 are accepted; with 8-bit
    // chars both give the byte 0xFF.
    EXPECT_EQ(loaded<char>("-1"), static_cast<char>(-1));
    EXPECT_EQ(loaded<char>("255"), static_cast<char>(255));
    EXPECT_EQ(loaded<bool>("false"), false);
    EXPECT_EQ(loaded<double>("2.5E+3"), 2500.0);
    // The smallest positive double: a reader that took underflow for an error, or rounded it to
    // zero, would fail here.
    EXPECT_EQ(loaded<double>("5e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(loaded<float>("0.1"), 0.1f);
    // The sign bit is tested because -0.0 == 0.0, so a comparison would not notice a lost sign.
    EXPECT_TRUE(std::signbit(loaded<double>("-0")));
    EXPECT_EQ(loaded<double>("\"-Infinity\""), -std::numeric_limits<double>::infinity());
    // NaN compares unequal even to itself, so class and sign are checked apart. JSON has no number
    // for it or for infinity, hence the quoted words.
    const double nan = loaded<double>("\"NaN\"");
    EXPECT_TRUE(std::isnan(nan) && !std::signbit(nan));
    const double negative_nan = loaded<double>("\"-NaN\"");
    EXPECT_TRUE(std::isnan(negative_nan) && std::signbit(negative_nan));
}

TEST(json_iarchive, reads_every_escape_of_json_and_the_stray_byte_escape) {
    EXPECT_EQ(loaded<std::string>(R"("\"\\\/\b\f\n\r\t")"), "\"\\/\b\f\n\r\t");
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end. It counts 1 byte for U+0000, 2 for U+00E9 and 3 for U+20AC.
    EXPECT_EQ(loaded<std::string>(R"("\u0000\u00E9\u20ac")"),
              std::string("\0\xC3\xA9\xE2\x82\xAC", 6));
    // A surrogate pair makes one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes
    // in UTF-8.
    EXPECT_EQ(loaded<std::string>(R"("\ud83d\ude00")"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(loaded<std::string>(R"("\udcc0\udc80x\udcff")"), "\xC0\x80x\xFF");
    // The first character comes as raw UTF-8 and the second as an escaped pair; both must be
    // decoded to wide characters, not copied byte by byte.
    EXPECT_EQ(loaded<std::wstring>("\"\xC3\xA9\\ud83d\\ude00\""), L"\u00e9\U0001F600");
}

/// A document that fails: the code, and the line and column where reading stopped.
struct failure_case {
    const char* name;
    // Kept as a function so that nothing is loaded while the table is built; the exception then
    // arises inside the try block of the loop.
    std::function<void()> load;
    int code;
    unsigned long line;
    unsigned long column;
};

template <class T>
std::function<void()> loading(std::string document, unsigned int flags = la::omit_header) {
    // Captures copies, since the parameters are gone when the case runs. The inner lambda may
    // capture t by reference because it is used only during this call.
    return [document, flags] {
        T t{};
        lumox_test::load_from<json_pair>(
            document, [&](json_iarchive& ia) { ia >> make_nvp("v", t); }, flags);
    };
}

TEST(json_iarchive, refuses_what_it_cannot_read_with_the_place_where_it_stopped) {
    using e = json_archive_exception;
    // Lines and columns start at 1, and a column is one byte: a tab counts as one, as does each
    // byte of a UTF-8 sequence. The place is where reading stopped, not where the value began. In
    // `{"v": 5.5}` the number starts in column 7 but is read whole before it is refused, which
    // gives 10; a wrong kind of value, such as 1 for a bool, is refused at its first character, in
    // column 6.
    const failure_case cases[] = {
        {"empty input", loading<int>(""), e::json_archive_unexpected_end, 1, 1},
        {"not JSON", loading<int>("{\"v\": x}"), e::json_archive_syntax_error, 1, 7},
        {"a string for a number", loading<int>("{\"v\": \"5\"}"), e::json_archive_unexpected_value,
         1, 7},
        {"a fraction for an integer", loading<int>("{\"v\": 5.5}"),
         e::json_archive_unexpected_value, 1, 10},
        {"out of range", loading<short>("{\"v\":\n  40000}"), e::json_archive_unexpected_value, 2,
         8},
        {"negative unsigned", loading<unsigned>("{\"v\":-1}"), e::json_archive_unexpected_value, 1,
         8},
        {"leading zero", loading<int>("{\"v\":05}"), e::json_archive_syntax_error, 1, 8},
        {"bare minus", loading<int>("{\r\n\"v\":\r\n\t-}"), e::json_archive_syntax_error, 3, 3},
        {"double out of range", loading<double>("{\"v\":1e400}"), e::json_archive_unexpected_value,
         1, 11},
        {"unknown word for a double", loading<double>("{\"v\":\"nan\"}"),
         e::json_archive_unexpected_value, 1, 11},
        {"a number for a bool", loading<bool>("{\"v\":1}"), e::json_archive_unexpected_value, 1, 6},
        {"misspelt literal", loading<bool>("{\"v\":tru}"), e::json_archive_syntax_error, 1, 10},
        {"unknown escape", loading<std::string>("{\"v\":\"a\\qb\"}"), e::json_archive_syntax_error,
         1, 10},
        {"lone high surrogate", loading<std::string>(R"({"v":"\ud800x"})"),
         e::json_archive_unexpected_value, 1, 14},
        {"lone low surrogate", loading<std::string>(R"({"v":"\udc00"})"),
         e::json_archive_unexpected_value, 1, 13},
        {"control character", loading<std::string>("{\"v\":\"a\tb\"}"),
         e::json_archive_syntax_error, 1, 8},
        {"a byte that starts no UTF-8", loading<std::string>("{\"v\":\"a\xFF\"}"),
         e::json_archive_syntax_error, 1, 8},
        {"UTF-8 cut by the quote", loading<std::string>("{\"v\":\"a\xE2\x82\"}"),
         e::json_archive_syntax_error, 1, 10},
        {"string cut off", loading<std::string>("{\"v\":\"abc"), e::json_archive_unexpected_end, 1,
         10},
        {"another name, checked", loading<int>("{\"w\":1}", la::omit_header | la::check_end_tags),
         e::json_archive_unexpected_value, 1, 2},
        {"bookkeeping where a value is due", loading<int>("{\"$version\":1}"),
         e::json_archive_unexpected_value, 1, 2},
        {"an object for a number", loading<int>("{\"v\":{}}"), e::json_archive_unexpected_value, 1,
         6},
        {"missing member", loading<int>("{}"), e::json_archive_unexpected_value, 1, 2},
        {"missing header", loading<int>("{\"v\":1}", 0), e::json_archive_unexpected_value, 1, 2},
    };
    for (const failure_case& c : cases) {
        try {
            c.load();
            // Records the failure without leaving the loop, so the remaining cases still run. The
            // name in each message tells which one failed.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const json_archive_exception& x) {
            EXPECT_EQ(static_cast<int>(x.code), c.code) << c.name << ": " << x.what();
            EXPECT_EQ(x.line(), c.line) << c.name;
            EXPECT_EQ(x.column(), c.column) << c.name;
        }
    }
}

TEST(json_iarchive, the_message_gives_the_place) {
    try {
        // The second pair of parentheses runs the load at once. On the second line two spaces, the
        // key with its quotes, the colon and a space take columns 1 to 7, so x stands in column 8.
        loading<int>("{\n  \"v\": x}")();
        ADD_FAILURE() << "loaded";
    } catch (const json_archive_exception& x) {
        EXPECT_STREQ(x.what(), "invalid JSON: at line 2, column 8");
    }
}

TEST(json_iarchive, a_foreign_header_is_refused_as_by_every_archive) {
    struct header_case {
        const char* document;
        // Each document has one thing wrong, so the code shows which check refused it: the first
        // has the version that the sample uses under another signature, the second the right
        // signature with version 99.
        archive_exception::exception_code code;
    } const cases[] = {
        {R"({"$signature":"other::archive","$version":3,"v":1})",
         archive_exception::invalid_signature},
        {R"({"$signature":"serialization::archive","$version":99,"v":1})",
         archive_exception::unsupported_version},
    };
    for (const header_case& c : cases) {
        try {
            // Flags of 0 leave omit_header out, so the header is read and checked before the
            // value.
            loading<int>(c.document, 0)();
            ADD_FAILURE() << c.document << ": loaded";
        } catch (const archive_exception& x) {
            EXPECT_EQ(x.code, c.code) << c.document;
        }
    }
}

}  // namespace
