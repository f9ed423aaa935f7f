// The text primitive layers: the written form of every value type, round trips of extreme
// values, base64 data, the stream test, and the stream state held and given back. How numbers
// are parsed is tested in text_number_parsing_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <vector>

#include "arithmetic_types.hpp"
#include "chunked_buffer.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/basic_text_iprimitive.hpp"
#include "lumox/archive/basic_text_oprimitive.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::archive::iterators::dataflow_exception;
using lumox_test::chunked_buffer;
using oprimitive = lumox::archive::basic_text_oprimitive<std::ostream>;
using iprimitive = lumox::archive::basic_text_iprimitive<std::istream>;

// The inner block ends the primitive's life before the text is taken, so whatever its destructor
// still flushes or restores is done by then. Passing false has the archive format with its own
// locale rather than the stream's.
template <class T>
std::string written(const T& t) {
    std::ostringstream os;
    {
        oprimitive out(os, false);
        out.save(t);
    }
    return os.str();
}

// Exceptions from the load go through to the caller, so EXPECT_THROW could wrap this. Text left
// over after the value is not checked: "12abc" read as an int would simply give 12.
template <class T>
T read(const std::string& text) {
    std::istringstream is(text);
    iprimitive in(is, false);
    T t{};
    in.load(t);
    return t;
}

// Takes a plain function pointer, so the lambdas given to it cannot capture and must build their
// own streams. An exception of another type is not caught here and fails the calling test.
void expect_stream_error(void (*operation)()) {
    try {
        operation();
        ADD_FAILURE() << "no exception";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::stream_error);
    }
}

TEST(text_oprimitive, text_form_of_each_value_type) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // Character types must come out as numbers, not as characters. The 1000.00006 case works out
    // like this: floats near 1000 are 2^-14, about 0.000061, apart, and eight digits give
    // "1000.0001", which is nearer to 1000.00012 than to the value written.
    const Case cases[] = {
        {written(static_cast<char>(0xFF)), "-1"},
        {written(static_cast<unsigned char>(255)), "255"},
        {written(static_cast<signed char>(-128)), "-128"},
        {written(L'A'), "65"},
        {written(true), "1"},
        {written(false), "0"},
        {written(-5), "-5"},
        {written(4294967295u), "4294967295"},
        {written(0.1), "0.10000000000000001"},
        {written(1.0), "1"},
        {written(0.1f), "0.1"},
        {written(1.0f / 3.0f), "0.33333334"},
        // Eight digits would read back as the neighbouring float, so this one gets nine.
        {written(1000.00006103515625f), "1000.00006"},
        {written(std::numeric_limits<double>::infinity()), "inf"},
        {written(-std::numeric_limits<double>::infinity()), "-inf"},
        {written(std::numeric_limits<float>::quiet_NaN()), "nan"},
        {written(lumox::archive::version_type(3)), "3"},
        {written(lumox::archive::class_id_type(-1)), "-1"},
        {written(lumox::archive::object_id_type(7)), "7"},
        {written(lumox::archive::tracking_type(true)), "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// An empty fixture that exists to carry the type parameter. The plain TEST further down shares the
// name but does not use this class; googletest registers the typed suites with a suffix for the
// type, so the two do not clash.
template <class T>
class text_round_trip : public ::testing::Test {};

TYPED_TEST_SUITE(text_round_trip, lumox_test::arithmetic_types,
                 ::testing::internal::DefaultNameGenerator);

// For integers min() equals lowest(), so that value is tried twice; for floating types min() is
// the smallest positive normal number, which is why lowest() is needed for the negative end.
template <class T>
std::vector<T> extreme_values() {
    using limits = std::numeric_limits<T>;
    std::vector<T> values = {limits::lowest(), limits::max(), limits::min(), T(0), T(1)};
    if constexpr (std::is_floating_point_v<T>) {
        values.insert(values.end(),
                      {limits::denorm_min(), -limits::denorm_min(), limits::epsilon(), T(0.1),
                       T(-1) / T(3), -T(0), limits::infinity(), -limits::infinity(),
                       limits::quiet_NaN(), std::copysign(limits::quiet_NaN(), T(-1))});
    }
    return values;
}

template <class T>
bool same_value(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
        // The sign of a NaN is not kept by every host's float conversions, so it is not asked.
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
        // Comparing with == alone would accept 0 for -0, as the two are equal, so the sign bit is
        // compared as well.
        return a == b && std::signbit(a) == std::signbit(b);
    } else {
        return a == b;
    }
}

TYPED_TEST(text_round_trip, extreme_values_read_back_exactly) {
    const std::vector<TypeParam> values = extreme_values<TypeParam>();
    // One stream serves both directions. The writer lives in an inner block so that it has given
    // back the stream's state before the reader takes hold of it.
    std::stringstream stream;
    {
        oprimitive out(stream, false);
        for (TypeParam v : values) {
            out.save(v);
            // Without a separator the digits of neighbouring values would run together, and 0
            // followed by 1 would be read as the single number 1. The space after the last value
            // also keeps that read from ending at the end of the stream.
            out.put(' ');
        }
    }
    iprimitive in(stream, false);
    for (TypeParam expected : values) {
        TypeParam loaded{};
        in.load(loaded);
        EXPECT_TRUE(same_value(loaded, expected)) << stream.str();
    }
}

// Floats just below 1024 are where eight digits are too few for every other value.
TEST(text_round_trip, every_float_of_a_binade_reads_back_exactly) {
    std::stringstream stream;
    std::vector<float> values;
    // From 512 up to 1024 floats are 2^-14 apart, so this range of 4 holds 4 * 16384 = 65536
    // values. With four digits before the point, eight digits leave steps of 0.0001, which is
    // coarser than that spacing. The 2000 merely tells nextafter to go upwards.
    for (float f = 1020.0f; f < 1024.0f; f = std::nextafter(f, 2000.0f)) values.push_back(f);
    {
        oprimitive out(stream, false);
        for (float f : values) {
            out.save(f);
            out.put(' ');
        }
    }
    iprimitive in(stream, false);
    // Mismatches are counted and checked once, so that a broken writer gives one failure instead
    // of tens of thousands.
    std::size_t mismatches = 0;
    for (float expected : values) {
        float loaded = 0;
        in.load(loaded);
        if (loaded != expected) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
}

// What the stream's own formatting writes for a float: general notation with 8 significant
// digits, or 9 where the 8-digit form reads back as another float.
std::string stream_form(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", static_cast<double>(f));
    // The choice of digits is made by trying: 0.1f gives "0.1", which reads back as the same
    // float, so 8 stays. 1000.00006103515625f gives "1000.0001", which reads back as its
    // neighbour, so it gets 9 and becomes "1000.00006".
    const int digits = std::strtof(text, nullptr) == f ? 8 : 9;
    std::ostringstream os;
    os.precision(digits);
    os << f;
    return os.str();
}

// Finite floats from every binade, subnormals included, with scattered mantissas of both signs.
std::vector<float> float_samples() {
    std::vector<float> values;
    // A fixed seed makes the samples the same on every run, so a failure can be repeated. The
    // unsigned arithmetic below wraps around, which is well defined.
    std::uint32_t state = 12345;
    // Exponent field 0 holds zero and the subnormals, and 255 is left out because it holds the
    // infinities and NaNs. That gives 255 * 64 = 16320 samples.
    for (std::uint32_t exponent = 0; exponent != 255; ++exponent) {
        for (int i = 0; i != 64; ++i) {
            state = state * 1664525u + 1013904223u;
            // The mask keeps the sign bit and the 23 mantissa bits of the random word and clears
            // the exponent field, which the loop then fills in. With exponent 127 and all kept
            // bits zero the result is 0x3f800000, which is 1.0f.
            const std::uint32_t bits = (state & 0x807fffffu) | (exponent << 23);
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            values.push_back(f);
        }
    }
    return values;
}

// The writer makes a float's token itself; it must be the stream's, through the primitive's
// save and through the way the archives write a token with its separator.
TEST(text_oprimitive, floats_are_written_as_the_stream_formats_them) {
    const std::vector<float> values = float_samples();
    std::string expected;
    for (float f : values) expected += ' ' + stream_form(f);
    std::ostringstream saved;
    std::ostringstream put_after;
    {
        oprimitive out(saved, false);
        oprimitive direct(put_after, false);
        for (float f : values) {
            out.put(' ');
            out.save(f);
            // A false result is taken to mean that nothing was written, so the separator and the
            // value then go the ordinary way. Had the call already put the separator, it would
            // show up twice in the comparison below.
            if (!direct.put_directly_after(' ', f)) {
                direct.put(' ');
                direct.save(f);
            }
        }
    }
    // Both strings are compared after the block, when the two primitives are gone and have flushed
    // their streams.
    EXPECT_EQ(saved.str(), expected);
    EXPECT_EQ(put_after.str(), expected);
}

TEST(text_iprimitive, characters_are_cut_to_eight_bits) {
    // The number is read into a wider type and then cut: 300 is 256 + 44, so 44 remains. In the
    // same way 8364 below is 0x20AC, the code of the expected wide character.
    EXPECT_EQ(read<unsigned char>("300"), 44);
    EXPECT_EQ(read<char>("-1"), static_cast<char>(0xFF));
    EXPECT_EQ(read<signed char>("-128"), -128);
    EXPECT_EQ(read<wchar_t>("-1"), static_cast<wchar_t>(-1));
    EXPECT_EQ(read<wchar_t>("8364"), L'\x20AC');
}

TEST(text_iprimitive, floating_input_other_than_the_non_finite_words_is_the_extraction_s) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
        const char* rest;  // what the next token read gives
    };
    // A number ends at the first character that cannot continue it, so "1.5abc" gives 1.5 and
    // leaves "abc". "Nan" is refused because a non-finite word in mixed case is not recognised,
    // while "nan" and "NAN" are read in the next test.
    const Case cases[] = {
        {" \n 2.5 x", true, 2.5, "x"}, {"+5 x", true, 5.0, "x"}, {"-5e-1 x", true, -0.5, "x"},
        {"1.5abc", true, 1.5, "abc"},  {"- 5", false, 0, ""},    {"--5", false, 0, ""},
        {"+", false, 0, ""},           {"", false, 0, ""},       {"x", false, 0, ""},
        {"nax", false, 0, ""},         {"-in", false, 0, ""},    {"Nan", false, 0, ""},
    };
    for (const Case& c : cases) {
        std::istringstream is(c.text);
        iprimitive in(is, false);
        // Starts from a value that no case expects, so a load that returns without storing
        // anything is noticed.
        double value = -7;
        if (!c.accepted) {
            EXPECT_THROW(in.load(value), archive_exception) << c.text;
            EXPECT_TRUE(is.fail()) << c.text;
            continue;
        }
        in.load(value);
        EXPECT_EQ(value, c.value) << c.text;
        std::string rest;
        is >> rest;
        // The string extraction skips white space first, so this shows which token comes next, not
        // the exact position at which the number ended.
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(text_iprimitive, reads_the_non_finite_forms_of_either_case) {
    struct Case {
        const char* text;
        bool nan;
        bool negative;
    };
    const Case cases[] = {
        {"nan", true, false},  {"-nan", true, true},  {"NAN", true, false},  {"+nan", true, false},
        {"inf", false, false}, {"-inf", false, true}, {"INF", false, false}, {"+inf", false, false},
    };
    for (const Case& c : cases) {
        // The 4 after the word shows that the reader took the whole word and nothing beyond it: a
        // letter left behind would make the next load fail.
        const std::string text = std::string(" ") + c.text + " 4";
        std::istringstream is(text);
        iprimitive in(is, false);
        float f = 0;
        int next = 0;
        in.load(f);
        in.load(next);
        EXPECT_EQ(std::isnan(f), c.nan) << c.text;
        EXPECT_EQ(std::isinf(f), !c.nan) << c.text;
        EXPECT_EQ(std::signbit(f), c.negative) << c.text;
        EXPECT_EQ(next, 4) << c.text;
    }
}

// A value that was not read must never be used: its own load reports it, also when it is the
// last value of the archive.
TEST(text_iprimitive, malformed_or_missing_value_is_reported_by_its_own_load) {
    for (const char* text : {"true 1", "", "  ", "-"}) {
        std::istringstream is(text);
        iprimitive in(is, false);
        bool flag = false;
        EXPECT_THROW(in.load(flag), archive_exception) << text;
        // The stream is not cleared after the first failure, so this load must throw as well. With
        // "true 1" it must not get as far as the 1, which would be a valid number.
        unsigned int number = 0;
        EXPECT_THROW(in.load(number), archive_exception) << text;
    }
}

// In each case the stream fails after the primitive is made, so it is the operation itself that
// has to notice. The code must be stream_error even for the base64 load, whose text is valid and
// would otherwise decode to "abc".
TEST(text_primitives, failed_stream_is_refused_before_anything_happens) {
    expect_stream_error([] {
        std::ostringstream os;
        oprimitive out(os, false);
        os.setstate(std::ios_base::failbit);
        out.save(1);
    });
    expect_stream_error([] {
        std::ostringstream os;
        oprimitive out(os, false);
        os.setstate(std::ios_base::failbit);
        out.put(' ');
    });
    expect_stream_error([] {
        std::ostringstream os;
        oprimitive out(os, false);
        os.setstate(std::ios_base::failbit);
        out.save_binary("a", 1);
    });
    expect_stream_error([] {
        std::istringstream is("1 2");
        iprimitive in(is, false);
        is.setstate(std::ios_base::failbit);
        double d;
        in.load(d);
    });
    expect_stream_error([] {
        std::istringstream is("YWJj=");
        iprimitive in(is, false);
        is.setstate(std::ios_base::failbit);
        char bytes[3];
        in.load_binary(bytes, 3);
    });
    // Zero bytes of binary data involve no stream at all.
    std::ostringstream os;
    oprimitive out(os, false);
    os.setstate(std::ios_base::failbit);
    EXPECT_NO_THROW(out.save_binary("a", 0));
    std::istringstream is;
    iprimitive in(is, false);
    is.setstate(std::ios_base::failbit);
    // A null address is accepted here because with a count of zero there is nothing to store.
    EXPECT_NO_THROW(in.load_binary(nullptr, 0));
}

TEST(text_oprimitive, failed_stream_writes_nothing) {
    std::ostringstream os("", std::ios_base::ate);
    oprimitive out(os, false);
    os.setstate(std::ios_base::failbit);
    EXPECT_THROW(out.save(12), archive_exception);
    // Clearing the state leaves the buffer as it is, so characters written before the exception
    // would still show in the string.
    os.clear();
    EXPECT_EQ(os.str(), "");
}

// The text is taken while the primitive is still alive, so save_binary must have passed on all of
// its output, the trailer included, by the time it returns.
std::string binary_text(std::size_t count) {
    const std::string bytes(count, 'x');
    std::ostringstream os;
    oprimitive out(os, false);
    out.save_binary(bytes.data(), bytes.size());
    return os.str();
}

// A line break comes before each line of 72 characters, which hold 54 bytes, and none follows the
// last line. The trailer is one '=' when the count is a multiple of three and nothing otherwise,
// which is not the usual base64 padding. No bytes give no text at all.
TEST(text_oprimitive, binary_data_as_base64_lines_with_this_format_s_trailer) {
    const std::string line(72, 'e');
    auto base64_of_x = [](std::size_t chars) {
        // "xxx" is "eHh4", so runs of 'x' give a repeating pattern.
        std::string text;
        for (std::size_t i = 0; i < chars; ++i) text += "eHh4"[i % 4];
        return text;
    };
    struct Case {
        std::size_t count;
        std::string expected;
    };
    // One byte, 0x78, splits into the six-bit values 30 and 0, giving "eA". Two bytes give 30, 7
    // and 32, so "eHg". The unused low bits of the last character are zero.
    const Case cases[] = {
        {0, ""},
        {1, "\n" + base64_of_x(1) + "A"},
        {2, "\neHg"},
        {3, "\neHh4="},
        {54, "\n" + base64_of_x(72) + "="},
        {55, "\n" + base64_of_x(72) + "\neA"},
        {108, "\n" + base64_of_x(72) + "\n" + base64_of_x(72) + "="},
    };
    for (const Case& c : cases) EXPECT_EQ(binary_text(c.count), c.expected) << c.count;

    std::ostringstream os;
    oprimitive out(os, false);
    out.save_binary("abc", 3);
    EXPECT_EQ(os.str(), "\nYWJj=");
}

// White space inserted at `step` intervals anywhere before the last base64 character.
std::string with_white_space(const std::string& text, std::size_t step) {
    static const char spaces[] = " \t\r\n\v\f";
    const bool trailer = !text.empty() && text.back() == '=';
    const std::string body = trailer ? text.substr(0, text.size() - 1) : text;
    std::string result;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The index picks the space too, so step 5 goes through all six kinds at 0, 5, 10, 15, 20
        // and 25. A step longer than the text puts one in front of the first character only. The
        // '=' stays directly behind the last base64 character.
        if (i % step == 0) result += spaces[i % 6];
        result += body[i];
    }
    return " \n" + result + (trailer ? "=" : "");
}

TEST(text_primitives, binary_data_of_every_count_reads_back_and_stops_at_its_end) {
    // Up to 210 bytes covers all remainders by three and passes the 54-byte line length three
    // times.
    for (std::size_t count = 0; count <= 210; ++count) {
        std::string bytes;
        // As 37 is odd, the values do not repeat within 256 bytes, so a lost or swapped byte
        // changes the comparison.
        for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(i * 37 + count);
        std::ostringstream os;
        {
            oprimitive out(os, false);
            out.save_binary(bytes.data(), bytes.size());
        }
        for (std::size_t step : {1000, 1, 5}) {
            std::istringstream is(with_white_space(os.str(), step) + " 42");
            iprimitive in(is, false);
            std::string loaded(count, '\0');
            in.load_binary(&loaded[0], count);
            int next = 0;
            // The number is found only if the binary load took its own trailer, where there is
            // one, and stopped before the next token.
            in.load(next);
            EXPECT_EQ(loaded, bytes) << count << " bytes, step " << step;
            EXPECT_EQ(next, 42) << count << " bytes, step " << step;
        }
    }
}

TEST(text_iprimitive, bad_or_missing_base64_text_throws) {
    // Three bytes need four base64 characters. These texts have a foreign character, a '=' in
    // place of the third character, an early end, no text, and a character above 127, which is
    // negative where char is signed. Running out of input must give the same code as a bad
    // character.
    const char* texts[] = {"\nYW*j=", "\nYW=j", "\nYW", "", "\nYW\xffj"};
    for (const char* text : texts) {
        std::istringstream is(text);
        iprimitive in(is, false);
        char bytes[3];
        try {
            in.load_binary(bytes, 3);
            ADD_FAILURE() << "accepted " << text;
        } catch (const dataflow_exception& e) {
            EXPECT_EQ(e.code, dataflow_exception::invalid_base64_character);
        }
    }
}

// The string "\3" is one byte with the value 3, meaning groups of three digits, so 1000 is written
// as "1,000" under this facet.
struct digit_grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(text_primitives, archive_locale_and_stream_state_for_the_archive_s_lifetime) {
    // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
    // there is no delete here.
    const std::locale grouping(std::locale::classic(), new digit_grouping);
    std::ostringstream os;
    os.imbue(grouping);
    os.setf(std::ios_base::boolalpha);
    os.precision(3);
    const std::ios_base::fmtflags flags = os.flags();
    {
        // The stream is set up so that each setting would show: the grouping would give "1,000"
        // and boolalpha "true". The block ends the archive's life, after which the locale, flags
        // and precision must be the ones set above.
        oprimitive out(os, false);
        out.save(1000);
        out.put(' ');
        out.save(true);
        out.put(' ');
        out.save(0.5);
    }
    EXPECT_EQ(os.str(), "1000 1 0.5");
    EXPECT_TRUE(os.getloc() == grouping);
    EXPECT_EQ(os.flags(), flags);
    EXPECT_EQ(os.precision(), 3);

    std::istringstream is("1000 1");
    is.imbue(grouping);
    is.setf(std::ios_base::boolalpha);
    {
        iprimitive in(is, false);
        int number = 0;
        bool flag = false;
        in.load(number);
        // If boolalpha were still in force, this load would expect the word "true" and fail on the
        // "1".
        in.load(flag);
        EXPECT_EQ(number, 1000);
        EXPECT_TRUE(flag);
    }
    EXPECT_TRUE(is.getloc() == grouping);
    EXPECT_TRUE(is.flags() & std::ios_base::boolalpha);
}

TEST(text_primitives, with_no_codecvt_the_stream_s_locale_formats) {
    const std::locale grouping(std::locale::classic(), new digit_grouping);
    std::ostringstream os;
    os.imbue(grouping);
    {
        // With true the archive leaves the stream's own locale in place, so the grouping shows in
        // the number.
        oprimitive out(os, true);
        out.save(1000);
    }
    EXPECT_EQ(os.str(), "1,000");
    EXPECT_TRUE(os.getloc() == grouping);
}

// A buffer whose every sync fails, to see what the output layer does with a failing flush.
class failing_sync_buffer : public std::stringbuf {
public:
    int syncs = 0;

protected:
    int sync() override {
        ++syncs;
        // The value -1 is how a stream buffer reports a failed sync, and the stream's flush
        // answers it by setting badbit.
        return -1;
    }
};

TEST(text_oprimitive, destruction_flushes_and_swallows_a_failing_flush) {
    failing_sync_buffer buffer;
    std::ostream os(&buffer);
    // Setting badbit now throws from the flush. An exception leaving a destructor would end the
    // program, so the primitive has to catch it itself.
    os.exceptions(std::ios_base::badbit);
    {
        oprimitive out(os, false);
        out.save(5);
    }
    // A count of one shows that saving did not flush and that destruction did so once. The "5" is
    // in the buffer all the same, because a stringbuf stores characters as they are written.
    EXPECT_EQ(buffer.syncs, 1);
    EXPECT_TRUE(os.bad());
    EXPECT_EQ(buffer.str(), "5");
}

}  // namespace
