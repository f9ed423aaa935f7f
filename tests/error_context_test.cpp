// What the archives say about a failure besides its code: where they stood, the names of a
// mismatched XML tag and the counts of a refused length, each from the failure that gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

/// The exception that `action` throws; none when it throws nothing.
std::optional<archive_exception> failure_of(const std::function<void()>& action) {
    // The exception is returned by value, so it stays usable after the handler ends. Exceptions of
    // other types pass through to the test framework, which reports them.
    try {
        action();
    } catch (const archive_exception& e) {
        return e;
    }
    return std::nullopt;
}

// Opens one archive over data and loads the values from left to right into the caller's variables.
// A throw from the archive's constructor or from a value leaves the later values untouched. The
// parameters are lvalue references, so a name-value pair has to be a named variable in the caller.
template <class IArchive, class... Values>
void load(const std::string& data, unsigned int flags, Values&... values) {
    std::istringstream is(data);
    IArchive ia(is, flags);
    (ia >> ... >> values);
}

// The leading 22 is the length of the text after it, "serialization::archive".
constexpr const char* text_header = "22 serialization::archive 3";

TEST(error_context, text_input_says_the_line_and_column) {
    int first = 0;
    int second = 0;
    const auto e = failure_of([&] {
        load<lumox::archive::text_iarchive>(std::string(text_header) + " 1\n  x", 0, first, second);
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, archive_exception::stream_error);
    ASSERT_TRUE(e->position());
    EXPECT_EQ(e->position()->line, 2u);
    EXPECT_EQ(e->position()->column, 3u);
}

TEST(error_context, a_refused_length_gives_what_was_stored_and_what_arrived) {
    std::string text;
    const auto e = failure_of(
        [&] { load<lumox::archive::text_iarchive>(std::string(text_header) + " 9 abc", 0, text); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, archive_exception::stream_error);
    EXPECT_EQ(e->stored_count(), 9u);
    EXPECT_EQ(e->available_count(), 3u);
}

TEST(error_context, binary_input_says_the_byte_offset) {
    std::ostringstream os;
    {
        // The scope ends the archive before its bytes are taken from the stream.
        lumox::archive::binary_oarchive oa(os);
        const int whole = 1;
        oa << whole;
    }
    const std::string full = os.str();
    // Another archive's bytes before this one: offsets count from the archive's own start.
    const std::string cut = "prefix" + full.substr(0, full.size() - 1);
    const auto e = failure_of([&] {
        std::istringstream is(cut);
        // Skips the six characters of "prefix", so the archive starts at stream position 6.
        is.ignore(6);
        lumox::archive::binary_iarchive ia(is);
        int whole = 0;
        ia >> whole;
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, archive_exception::stream_error);
    ASSERT_TRUE(e->position());
    // The final byte is cut off, so reading stops after size - 1 bytes. An offset counted from the
    // start of the stream would be 6 larger.
    EXPECT_EQ(e->position()->offset, full.size() - 1);
    // Lines count from 1, so 0 means that a binary position has no line.
    EXPECT_EQ(e->position()->line, 0u);
}

struct holder {
    int size = 3;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(size);
    }
};

TEST(error_context, a_mismatched_xml_tag_names_both_names) {
    std::ostringstream os;
    {
        lumox::archive::xml_oarchive oa(os);
        const holder saved;
        oa << make_nvp("holder", saved);
    }
    std::string document = os.str();
    for (const char* tag : {"<size>", "</size>"}) {
        // Swaps the four letters of "size" for "count", starting after "<" or after "</". Both
        // tags change, which keeps the document well formed, so the failure comes from the name
        // and not from the syntax.
        const std::string renamed = std::string(tag).replace(tag[1] == '/' ? 2 : 1, 4, "count");
        document.replace(document.find(tag), std::char_traits<char>::length(tag), renamed);
    }
    // Counts the line feeds ahead of the first occurrence of text; adding 1 turns that into the
    // line number, with no need to fix the layout of the header in the test.
    const auto lines_before = [&](const std::string& text) {
        const auto end = document.begin() + static_cast<std::ptrdiff_t>(document.find(text));
        return static_cast<std::uint64_t>(std::count(document.begin(), end, '\n'));
    };
    const auto e = failure_of([&] {
        holder loaded;
        // Refers to loaded, which therefore has to live until the load is over.
        auto named = make_nvp("holder", loaded);
        load<lumox::archive::xml_iarchive>(document, lumox::archive::check_end_tags, named);
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, archive_exception::stream_error);
    // The expected name is the one the loading code asked for, the found name the one in the
    // document.
    EXPECT_EQ(e->expected_name(), "size");
    EXPECT_EQ(e->found_name(), "count");
    ASSERT_TRUE(e->position());
    // The reported line is that of the end tag, so the position marks where the names were
    // compared and not where the element began.
    EXPECT_EQ(e->position()->line, lines_before("</count>") + 1);
}

TEST(error_context, a_json_member_of_another_name_names_both_and_says_where) {
    const std::string document = "{\n  \"count\": 1\n}";
    const auto e = failure_of([&] {
        int size = 0;
        auto named = make_nvp("size", size);
        // The document is a bare object, so the header has to be switched off; check_end_tags is
        // combined with it by a bitwise or.
        load<lumox::archive::json_iarchive>(
            document, lumox::archive::omit_header | lumox::archive::check_end_tags, named);
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->expected_name(), "size");
    EXPECT_EQ(e->found_name(), "count");
    ASSERT_TRUE(e->position());
    EXPECT_EQ(e->position()->offset, document.find("\"count\""));
    EXPECT_EQ(e->position()->line, 2u);
    EXPECT_EQ(e->position()->column, 3u);
}

TEST(error_context, a_refused_json_name_is_named) {
    const auto e = failure_of([] {
        std::ostringstream os;
        // Declared after the stream, so the archive is destroyed first when the exception unwinds
        // this block.
        lumox::archive::json_oarchive oa(os);
        const int value = 1;
        oa << make_nvp("two words", value);
    });
    ASSERT_TRUE(e);
    // This failure arises while saving, where no document supplies a second name, so the refused
    // name itself is given as the found one.
    EXPECT_EQ(e->found_name(), "two words");
    EXPECT_TRUE(e->position());
}

}  // namespace
