// The base64 adaptors and their exception: the writing pipeline from bytes to text, the reading
// pipeline from a stream back to bytes, and what each rejects.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lumox/archive/iterators/base64_from_binary.hpp"
#include "lumox/archive/iterators/binary_from_base64.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/iterators/insert_linebreaks.hpp"
#include "lumox/archive/iterators/istream_iterator.hpp"
#include "lumox/archive/iterators/ostream_iterator.hpp"
#include "lumox/archive/iterators/remove_whitespace.hpp"
#include "lumox/archive/iterators/transform_width.hpp"

namespace it = lumox::archive::iterators;
using it::dataflow_exception;

namespace {

using base64_text =
    it::insert_linebreaks<it::base64_from_binary<it::transform_width<const char*, 6, 8>>, 72>;
using binary_from_text =
    it::transform_width<it::binary_from_base64<it::remove_whitespace<it::istream_iterator<char>>>,
                        8, 6>;

// Runs bytes through 8-to-6-bit regrouping, the base64 alphabet and line breaking. The begin
// iterator also receives the end of the range, so the regrouping knows where real bits stop. The
// iterators point into bytes, which must outlive the copy; an empty string gives empty text.
std::string encode(const std::string& bytes) {
    std::ostringstream os;
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    std::copy(base64_text(begin, end), base64_text(end), it::ostream_iterator<char>(os));
    return os.str();
}

// The reading pipeline has no end iterator, so the caller says how many bytes to take. Asking for
// more than the text holds throws dataflow_exception.
std::string decode(const std::string& text, std::size_t count) {
    std::istringstream is(text);
    binary_from_text bytes(is);
    std::string out;
    for (std::size_t i = 0; i < count; ++i, ++bytes) out += *bytes;
    return out;
}

TEST(dataflow_exception, message_of_every_code) {
    struct Case {
        dataflow_exception::exception_code code;
        const char* message;
    };
    // The last entry casts 7, a value with no name in this list, and expects the same fallback
    // message as other_exception.
    const Case cases[] = {
        {dataflow_exception::invalid_6_bitcode, "attempt to encode a value > 6 bits"},
        {dataflow_exception::invalid_base64_character,
         "attempt to decode a value not in base64 char set"},
        {dataflow_exception::invalid_xml_escape_sequence, "invalid xml escape_sequence"},
        {dataflow_exception::comparison_not_permitted, "cannot invoke iterator comparison now"},
        {dataflow_exception::invalid_conversion, "invalid multbyte/wide char conversion"},
        {dataflow_exception::other_exception, "unknown exception code"},
        {static_cast<dataflow_exception::exception_code>(7), "unknown exception code"},
    };
    for (const Case& c : cases) {
        // A thrown exception may be copied, so the code and message are checked on a copy rather
        // than on the original.
        const dataflow_exception copy(dataflow_exception{c.code});
        EXPECT_EQ(copy.code, c.code);
        const std::exception& base = copy;
        EXPECT_STREQ(base.what(), c.message);
    }
}

TEST(base64_writing, known_texts) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The text carries no '=' padding. "M" is 01001101: the first six bits, 010011, are 19 or T,
    // and the remaining 01 filled with zeros is 010000, 16 or Q. Five bytes are 40 bits and need
    // seven characters.
    const Case cases[] = {
        {"", ""},
        {"M", "TQ"},
        {"Ma", "TWE"},
        {"Man", "TWFu"},
        {"ManM", "TWFuTQ"},
        {std::string("\xff\xfe\xfd\x00\x01", 5), "//79AAE"},
        {"any carnal pleasure.", "YW55IGNhcm5hbCBwbGVhc3VyZS4"},
    };
    for (const Case& c : cases) EXPECT_EQ(encode(c.bytes), c.text) << c.text;
}

TEST(base64_writing, bits_past_the_range_are_zero) {
    // The byte after the range has every bit set; none of them may reach the text.
    const char memory[] = {'\x4d', '\xff', '\xff'};
    // The range is the single byte 0x4d. Were bits of the following 0xff taken in, the second
    // character would be 011111, 31 or f, giving "Tf" instead of "TQ".
    std::ostringstream os;
    std::copy(base64_text(memory, memory + 1), base64_text(memory + 1),
              it::ostream_iterator<char>(os));
    EXPECT_EQ(os.str(), "TQ");
}

TEST(base64_writing, line_feed_after_every_72_characters_but_never_at_the_end) {
    struct Case {
        std::size_t bytes;
        std::vector<std::size_t> line_lengths;
    };
    // Each character carries six bits: 54 bytes are 432 bits, exactly 72 characters, while 55
    // bytes are 440 bits, which take 74 and so spill two onto a second line.
    const Case cases[] = {
        {53, {71}}, {54, {72}}, {55, {72, 2}}, {108, {72, 72}}, {109, {72, 72, 2}},
    };
    for (const Case& c : cases) {
        const std::string text = encode(std::string(c.bytes, 'x'));
        std::vector<std::size_t> lengths;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.line_lengths) << c.bytes << " bytes";
        // Needed besides the lengths, since getline yields the same lines whether or not the text
        // ends in a line feed.
        EXPECT_NE(text.back(), '\n');
    }
}

TEST(base64_writing, failed_stream_drops_the_rest_silently) {
    std::ostringstream os;
    os.setstate(std::ios_base::badbit);
    const std::string bytes = "Man";
    EXPECT_NO_THROW(std::copy(base64_text(bytes.data(), bytes.data() + 3),
                              base64_text(bytes.data() + 3), it::ostream_iterator<char>(os)));
    // Clears the error state before looking at the contents: nothing may have been written while
    // the stream was bad.
    os.clear();
    EXPECT_EQ(os.str(), "");
}

TEST(base64_reading, decodes_with_white_space_anywhere) {
    // The explicit length keeps the zero byte, at which a plain C string would stop. Nine bytes
    // are 72 bits, twelve characters with no bits left over.
    const std::string bytes("Man is\x00\xff\x80", 9);
    const std::string texts[] = {
        "TWFuIGlzAP+A",
        "\nTWFuIGlzAP+A",
        " \t\r\n T W\nF u\r\nIGlz\vAP\f+A",
    };
    for (const std::string& text : texts) EXPECT_EQ(decode(text, bytes.size()), bytes) << text;
}

TEST(base64_reading, leaves_what_follows_the_last_character_unread) {
    // The reading pipeline holds one character read ahead of the last value it decoded.
    std::istringstream is("\nTWFu rest");
    // Leading white space is skipped too: the first value must come from T, not from the line
    // feed.
    binary_from_text bytes(is);
    std::string out;
    out += *bytes;
    ++bytes;
    out += *bytes;
    ++bytes;
    out += *bytes;
    EXPECT_EQ(out, "Man");
    std::string rest;
    is >> rest;
    // Extraction skips the space, so the check passes whether or not the pipeline consumed it, but
    // a pipeline that also took the r would fail.
    EXPECT_EQ(rest, "rest");
}

TEST(base64_reading, rejects_characters_outside_the_alphabet_and_end_of_input) {
    // End of input is refused with the same code as a bad character. "TW" holds 12 bits, enough
    // for one byte but not for the second of the three requested.
    const std::string texts[] = {"TW=u",    "TW*u", "TW\xffu", std::string("TW\0u", 4),
                                 "TW\x80u", "TW",   "",        "   "};
    for (const std::string& text : texts) {
        try {
            decode(text, 3);
            // Reached when decode returned normally. It records the failure without leaving the
            // loop, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const dataflow_exception& e) {
            EXPECT_EQ(e.code, dataflow_exception::invalid_base64_character);
        }
    }
}

TEST(base64, every_byte_value_round_trips) {
    std::string bytes;
    // The counter is an int because an unsigned char could not reach 256 and the loop would not
    // end. The 256 bytes become 342 characters, more than one line, so decoding also has to skip
    // the inserted line feeds.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    EXPECT_EQ(decode(encode(bytes), bytes.size()), bytes);
}

}  // namespace
