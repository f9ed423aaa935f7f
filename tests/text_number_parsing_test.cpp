// How the text input primitive parses numbers: in the stream buffer where that gives what the
// formatted extraction gives, by the extraction elsewhere, whatever the buffer, stream settings
// and locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Numbers are parsed in the stream buffer where that gives what the formatted extraction gives,
// and by the extraction elsewhere. Every spelling below is read into every arithmetic type from
// buffers that show the reader a different part of the text at a time, and what each read
// gives (value, stream state, exception, characters left) is compared with a buffer that shows
// nothing at all, so that every read there is the extraction's, and with the plain extraction
// from a string stream.

/// What one read gave: the value as text (exact for floating values), the stream state after
/// it, whether it threw, and the characters left in the stream.
struct read_outcome {
    std::string value;
    std::ios_base::iostate state;
    bool threw;
    std::string rest;

    bool operator==(const read_outcome& o) const {
        return value == o.value && state == o.state && threw == o.threw && rest == o.rest;
    }
};

std::ostream& operator<<(std::ostream& os, const read_outcome& o) {
    return os << "{value " << o.value << ", state " << o.state << (o.threw ? ", threw" : "")
              << ", rest \"" << o.rest << "\"}";
}

template <class T>
std::string exact_text(T value) {
    std::ostringstream os;
    if constexpr (std::is_floating_point_v<T>) {
        os << std::hexfloat << value;
    } else {
        os << +value;
    }
    return os.str();
}

/// Reads a `T` from `stream` with the input primitive; the value counts only if it was read.
template <class T>
read_outcome primitive_read(std::istream& stream, const std::string& text) {
    iprimitive in(stream, false);
    T value{};
    bool threw = false;
    try {
        in.load(value);
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::stream_error) << text;
        threw = true;
    }
    return {threw ? "" : exact_text(value), stream.rdstate(), threw, ""};
}

template <class T>
read_outcome primitive_read_from_chunks(const std::string& text, std::size_t chunk) {
    chunked_buffer buffer(text, chunk);
    std::istream stream(&buffer);
    read_outcome outcome = primitive_read<T>(stream, text);
    outcome.rest = buffer.rest();
    return outcome;
}

template <class T>
read_outcome primitive_read_from_string(const std::string& text) {
    std::istringstream stream(text);
    read_outcome outcome = primitive_read<T>(stream, text);
    stream.clear();
    outcome.rest.assign(std::istreambuf_iterator<char>(stream), {});
    return outcome;
}

/// The variable that the text form of `T` is extracted into.
template <class T>
using extracted_t = std::conditional_t<
    std::is_same_v<T, char> || std::is_same_v<T, signed char>, short,
    std::conditional_t<std::is_same_v<T, unsigned char>, unsigned short,
                       std::conditional_t<std::is_same_v<T, wchar_t>, unsigned int, T>>>;

/// The plain formatted extraction from a string stream in the classic locale, with numeric
/// bools as the archive has them, and a failure where the archive would throw.
template <class T>
read_outcome plain_extraction(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    extracted_t<T> value{};
    stream >> value;
    const bool failed = stream.fail();
    read_outcome outcome{failed ? "" : exact_text(static_cast<T>(value)), stream.rdstate(), failed,
                         ""};
    stream.clear();
    outcome.rest.assign(std::istreambuf_iterator<char>(stream), {});
    return outcome;
}

std::vector<std::string> number_spellings() {
    std::vector<std::string> tokens = {"0",
                                       "1",
                                       "-1",
                                       "+1",
                                       "-0",
                                       "+0",
                                       "007",
                                       "-007",
                                       "127",
                                       "128",
                                       "-128",
                                       "-129",
                                       "255",
                                       "256",
                                       "32767",
                                       "32768",
                                       "-32768",
                                       "-32769",
                                       "65535",
                                       "65536",
                                       "2147483647",
                                       "2147483648",
                                       "-2147483648",
                                       "-2147483649",
                                       "4294967295",
                                       "4294967296",
                                       "9223372036854775807",
                                       "9223372036854775808",
                                       "-9223372036854775808",
                                       "-9223372036854775809",
                                       "18446744073709551615",
                                       "18446744073709551616",
                                       "99999999999999999999999999999",
                                       "-",
                                       "+",
                                       "--1",
                                       "+-1",
                                       "-+1",
                                       "- 1",
                                       "",
                                       " ",
                                       " \t\n\v\f\r",
                                       "x",
                                       "0x10",
                                       "1,000",
                                       "12abc",
                                       "1e",
                                       "1e+",
                                       "1e-",
                                       "1E5",
                                       "1e5",
                                       "1e+5",
                                       "1e-5",
                                       ".5",
                                       "5.",
                                       ".",
                                       "-.5",
                                       "-.",
                                       "1.5.5",
                                       "1e5.5",
                                       "1e5e5",
                                       "1.e3",
                                       ".e3",
                                       "e3",
                                       "1e-400",
                                       "1e400",
                                       "-1e400",
                                       "1e-40",
                                       "1e-45",
                                       "1e-46",
                                       "4.9406564584124654e-324",
                                       "2.2250738585072009e-308",
                                       "1.17549421e-38",
                                       "3.4028235e38",
                                       "3.4028236e38",
                                       "1.7976931348623157e308",
                                       "1.7976931348623159e308",
                                       "0.1",
                                       "0.10000000000000001",
                                       "0.33333334",
                                       "1000.00006",
                                       "nan",
                                       "-nan",
                                       "+nan",
                                       "NAN",
                                       "inf",
                                       "-inf",
                                       "+inf",
                                       "INF",
                                       "Inf",
                                       "infinity",
                                       "nanx",
                                       "in",
                                       "-in",
                                       "i",
                                       "n",
                                       "0.000000000000000000000000000001e30",
                                       "123456789012345678901234567890.123456789e-10"};
    // Around the most digits that the reader parses in the buffer itself.
    for (const char* at_the_limit :
         {"9999999999999999999", "-9999999999999999999", "0000000000000000042",
          "10000000000000000000", "-0000000000000000000", "18446744073709551614",
          "-18446744073709551615", "00000000000000000042", "000000000000000000042",
          "19999999999999999999"})
        tokens.push_back(at_the_limit);
    // Characters that are not white space to the classic locale, before a number.
    for (const char* other : {"\x01", "\x1c", "\x85", "\xa0", "_"})
        tokens.push_back(other + std::string("1"));
    tokens.push_back(
        std::string("\0"
                    "1",
                    2));
    tokens.push_back(std::string(400, '9'));
    tokens.push_back("0." + std::string(800, '0') + "1e800");
    tokens.push_back(std::string(60, '0') + "42");
    return tokens;
}

template <class T>
class text_number_parsing : public ::testing::Test {};
TYPED_TEST_SUITE(text_number_parsing, lumox_test::arithmetic_types,
                 ::testing::internal::DefaultNameGenerator);

TYPED_TEST(text_number_parsing, gives_what_the_extraction_gives_from_every_buffer) {
    for (const std::string& token : number_spellings()) {
        // At the end of the stream, before a delimiter, and after white space before letters.
        for (const std::string& text : {token, token + " 7", " \n\t" + token + "x"}) {
            const read_outcome extraction = primitive_read_from_chunks<TypeParam>(text, 0);
            EXPECT_EQ(primitive_read_from_string<TypeParam>(text), extraction) << text;
            for (std::size_t chunk : {1, 2, 3, 5, 64}) {
                EXPECT_EQ(primitive_read_from_chunks<TypeParam>(text, chunk), extraction)
                    << text << " in chunks of " << chunk;
            }
            // The archive also reads the words of non-finite values, which the extraction
            // refuses.
            const bool non_finite_word = text.find_first_of("nNiI") != std::string::npos;
            if (!std::is_floating_point_v<TypeParam> || !non_finite_word) {
                EXPECT_EQ(extraction, plain_extraction<TypeParam>(text)) << text;
            }
        }
    }
}

/// Reads an `int` with the primitive and with the plain extraction, both from streams set up
/// by `prepare`, which is called after the primitive was made.
template <class T>
void expect_same_read_as_the_extraction(const std::string& text, bool no_codecvt,
                                        void (*prepare)(std::istream&), const char* what) {
    std::istringstream archive_stream(text);
    std::istringstream plain_stream(text);
    if (no_codecvt) plain_stream.imbue(archive_stream.getloc());
    plain_stream.unsetf(std::ios_base::boolalpha);
    iprimitive in(archive_stream, no_codecvt);
    prepare(archive_stream);
    prepare(plain_stream);
    T value{}, expected{};
    try {
        in.load(value);
    } catch (const archive_exception&) {
    }
    plain_stream >> expected;
    EXPECT_EQ(exact_text(value), exact_text(expected)) << what;
    EXPECT_EQ(archive_stream.rdstate(), plain_stream.rdstate()) << what;
    archive_stream.clear();
    plain_stream.clear();
    EXPECT_EQ(archive_stream.tellg(), plain_stream.tellg()) << what;
}

struct grouping_numbers : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_decimal_point() const override { return ';'; }
};

const std::locale& grouping_locale() {
    static const std::locale locale(std::locale::classic(), new grouping_numbers);
    return locale;
}

void use_grouping(std::istream& stream) { stream.imbue(grouping_locale()); }

TEST(text_number_parsing, streams_set_otherwise_read_as_their_extraction_reads) {
    struct Case {
        const char* what;
        const char* text;
        void (*prepare)(std::istream&);
    };
    const Case cases[] = {
        {"hexadecimal", "1f ", [](std::istream& s) { s >> std::hex; }},
        {"octal", "017 ", [](std::istream& s) { s >> std::oct; }},
        {"base from the prefix", "0x1f ",
         [](std::istream& s) { s.unsetf(std::ios_base::basefield); }},
        {"no white space skipping", " 12 ", [](std::istream& s) { s >> std::noskipws; }},
        {"no white space skipping, none there", "12 ", [](std::istream& s) { s >> std::noskipws; }},
        {"grouping locale", "12,345 ", use_grouping},
        {"classic copy of a locale", "12,345 ",
         [](std::istream& s) {
             s.imbue(std::locale(std::locale::classic(), new grouping_numbers));
         }},
    };
    for (const Case& c : cases) {
        expect_same_read_as_the_extraction<int>(c.text, false, c.prepare, c.what);
        expect_same_read_as_the_extraction<unsigned long>(c.text, false, c.prepare, c.what);
    }
    expect_same_read_as_the_extraction<bool>(
        "true ", false, [](std::istream& s) { s >> std::boolalpha; }, "word bools");
    expect_same_read_as_the_extraction<double>("1,5;25 ", false, use_grouping, "decimal point");
    expect_same_read_as_the_extraction<int>(
        "12,345 ", true, [](std::istream&) {}, "no_codecvt on a grouping stream");
}

// A locale given to the stream while the archive reads from it applies from the next number on,
// also when it comes with the formatting of another stream.
TEST(text_number_parsing, a_locale_changed_between_numbers_applies_to_the_next) {
    struct Case {
        const char* what;
        void (*change)(std::istream&);
    };
    const Case cases[] = {
        {"imbue", use_grouping},
        {"copyfmt",
         [](std::istream& s) {
             std::istringstream other;
             other.imbue(grouping_locale());
             s.copyfmt(other);
         }},
        {"copyfmt from a stream read by an archive",
         [](std::istream& s) {
             std::istringstream other("5 ");
             iprimitive reader(other, true);
             int five = 0;
             reader.load(five);
             other.imbue(grouping_locale());
             s.copyfmt(other);
         }},
    };
    for (const Case& c : cases) {
        std::istringstream is("1 2,000 3 4,000 ");
        iprimitive in(is, true);
        int first = 0, second = 0, third = 0, fourth = 0;
        in.load(first);
        c.change(is);
        in.load(second);
        is.imbue(std::locale::classic());
        in.load(third);
        in.load(fourth);
        EXPECT_EQ(first, 1) << c.what;
        EXPECT_EQ(second, 2000) << c.what;
        EXPECT_EQ(third, 3) << c.what;
        EXPECT_EQ(fourth, 4) << c.what;
        EXPECT_EQ(is.peek(), ',') << c.what;
    }
}

/// Counts the flushes that reach it.
class sync_counting_buffer : public std::stringbuf {
public:
    int syncs = 0;

protected:
    int sync() override {
        ++syncs;
        return 0;
    }
};

// The extraction flushes a tied stream first; so does every read of the archive, in the stream
// buffer or not.
TEST(text_number_parsing, a_tied_stream_is_flushed_as_the_extraction_flushes_it) {
    auto flushes = [](std::istream& stream) {
        sync_counting_buffer tie_buffer;
        std::ostream tied(&tie_buffer);
        stream.tie(&tied);
        iprimitive in(stream, false);
        int first = 0, third = 0;
        double second = 0;
        in.load(first);
        in.load(second);
        in.load(third);
        EXPECT_EQ(third, 3);
        stream.tie(nullptr);
        return tie_buffer.syncs;
    };
    const std::string text = "1 2.5 3 ";
    std::istringstream buffered(text);
    chunked_buffer unbuffered_text(text, 0);
    std::istream unbuffered(&unbuffered_text);
    const int buffered_flushes = flushes(buffered);
    EXPECT_EQ(buffered_flushes, flushes(unbuffered));
    EXPECT_GE(buffered_flushes, 3);
}

}  // namespace
