// The archive exceptions: every code's message, the XML messages seen through the bases, and the
// context that follows the message.
#include "lumox/archive/archive_exception.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/throw_exception.hpp"

using lumox::archive::archive_error_context;
using lumox::archive::archive_exception;
using lumox::archive::archive_position;
using lumox::archive::xml_archive_exception;

namespace {

// Rows must stand in the numeric order of the enumeration, starting at 0, because the loop checks
// each code's value as well as its text. A code inserted in the middle, or two rows swapped, fails
// here even when the messages are right.
TEST(archive_exception, message_of_every_code) {
    struct Case {
        archive_exception::exception_code code;
        const char* message;
    };
    const Case cases[] = {
        {archive_exception::no_exception, "uninitialized exception"},
        {archive_exception::other_exception, "unknown derived exception"},
        {archive_exception::unregistered_class, "unregistered class"},
        {archive_exception::invalid_signature, "invalid signature"},
        {archive_exception::unsupported_version, "unsupported version"},
        {archive_exception::pointer_conflict, "pointer conflict"},
        {archive_exception::incompatible_native_format, "incompatible native format"},
        {archive_exception::array_size_too_short, "array size too short"},
        {archive_exception::stream_error, "stream error"},
        {archive_exception::invalid_class_name, "class name too long"},
        {archive_exception::unregistered_cast, "unregistered void cast"},
    };
    int expected_value = 0;
    for (const Case& c : cases) {
        // The counter advances once per row: the first row must be 0, `pointer_conflict` in the
        // sixth row must be 5, and `unregistered_cast` in the last must be 10.
        EXPECT_EQ(static_cast<int>(c.code), expected_value++);
        const archive_exception e(c.code);
        EXPECT_STREQ(e.what(), c.message);
        const archive_exception copy(e);
        EXPECT_EQ(copy.code, c.code);
        EXPECT_STREQ(copy.what(), c.message);
    }
}

// The XML codes share the inherited `code` member with the base's codes, so their numbers overlap:
// 2 is `unregistered_class` to the base but `xml_archive_tag_name_error` here. The text therefore
// has to come from the overriding `what()`, whichever base the caller holds.
TEST(archive_exception, message_of_every_xml_code_through_every_base) {
    struct Case {
        xml_archive_exception::exception_code code;
        // The number expected in the base's `code` member, where the XML constructor stores its
        // own code by a cast.
        int value;
        const char* message;
    };
    const Case cases[] = {
        {xml_archive_exception::xml_archive_parsing_error, 0, "unrecognized XML syntax"},
        {xml_archive_exception::xml_archive_tag_mismatch, 1, "XML start/end tag mismatch"},
        {xml_archive_exception::xml_archive_tag_name_error, 2, "Invalid XML tag name"},
    };
    for (const Case& c : cases) {
        try {
            lumox::throw_exception(xml_archive_exception(c.code));
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
            const auto* base = dynamic_cast<const archive_exception*>(&e);
            // Stops the test on a failed cast, since the next lines dereference the pointer.
            ASSERT_NE(base, nullptr);
            EXPECT_EQ(static_cast<int>(base->code), c.value);
            // For value 0 the base's own message would be "uninitialized exception"; getting
            // "unrecognized XML syntax" shows that the call reached the XML override.
            EXPECT_STREQ(base->what(), c.message);
        }
        const xml_archive_exception original(c.code);
        const xml_archive_exception copy(original);
        EXPECT_STREQ(copy.what(), c.message);
    }
}

// `local` is destroyed as the stack unwinds out of the try block, before the handler runs, so the
// handler can read the message only from the thrown copy.
TEST(archive_exception, thrown_as_a_copy_and_caught_by_base) {
    try {
        const archive_exception local(archive_exception::pointer_conflict);
        lumox::throw_exception(local);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "pointer conflict");
    }
}

// Without context, the pointer from `what()` must refer to storage that does not belong to the
// exception, such as a string literal; text held inside the object would dangle once the inner
// block ends.
TEST(archive_exception, message_outlives_the_exception) {
    const char* message = nullptr;
    {
        const archive_exception e(archive_exception::stream_error);
        message = e.what();
    }
    EXPECT_STREQ(message, "stream error");
}

// Sets the offset alone, so that the message falls back to "at byte N".
archive_position at_byte(std::uint64_t offset) {
    archive_position where;
    where.offset = offset;
    return where;
}

archive_position at_line(std::uint64_t line, std::uint64_t column) {
    archive_position where;
    where.offset = 99;  // a line is what a reader of text looks for; the offset is not shown
    where.line = line;
    where.column = column;
    return where;
}

// The fixed message is followed by ": " and then the parts that are present, joined by "; " in the
// order class, names, counts, position, note. An absent part leaves no separator behind, and a
// missing available count drops only its half of the phrase: "length 9 stored".
TEST(archive_exception, context_follows_the_fixed_message) {
    // Longer than the 160 characters of a name that the message shows; the expected text cuts it
    // there and puts "..." after the closing quote.
    const std::string long_name(200, 'n');
    struct Case {
        archive_exception::exception_code code;
        archive_error_context context;
        std::string message;
    };
    // In the escaping row, a quote and a backslash each gain a backslash, while newline, escape
    // and delete turn into the visible text \x0a, \x1b and \x7f. The printable "[2J" passes
    // unchanged.
    const Case cases[] = {
        {archive_exception::unregistered_class, archive_error_context().with_class("geo::circle"),
         "unregistered class: class \"geo::circle\""},
        {archive_exception::stream_error, archive_error_context().with_names("size", "count"),
         "stream error: expected \"size\"; found \"count\""},
        {archive_exception::array_size_too_short, archive_error_context().with_counts(3, 2),
         "array size too short: length 3 stored, 2 available"},
        {archive_exception::stream_error, archive_error_context().with_counts(9, std::nullopt),
         "stream error: length 9 stored"},
        {archive_exception::stream_error, archive_error_context().at(at_byte(40)),
         "stream error: at byte 40"},
        {archive_exception::stream_error, archive_error_context().at(at_line(3, 17)),
         "stream error: at line 3, column 17"},
        {archive_exception::pointer_conflict, archive_error_context().with_note("save it first"),
         "pointer conflict: save it first"},
        // A name from a hostile archive cannot put quotes, line breaks or escapes into a log.
        {archive_exception::unregistered_class,
         archive_error_context().with_class("a\"b\\c\n\x1b[2J\x7f"),
         "unregistered class: class \"a\\\"b\\\\c\\x0a\\x1b[2J\\x7f\""},
        {archive_exception::unregistered_class, archive_error_context().with_class(long_name),
         "unregistered class: class \"" + std::string(160, 'n') + "\"..."},
        {archive_exception::array_size_too_short,
         archive_error_context()
             .with_class("k")
             .with_names("a", "b")
             .with_counts(5, 4)
             .at(at_byte(7))
             .with_note("what to do"),
         "array size too short: class \"k\"; expected \"a\"; found \"b\"; length 5 stored, 4 "
         "available; at byte 7; what to do"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const archive_exception e(c.code, c.context);
        EXPECT_EQ(e.code, c.code);
        // One side is a `std::string`, so this compares the characters and not the pointers.
        EXPECT_EQ(e.what(), c.message);
    }
}

TEST(archive_exception, each_part_of_the_context_from_its_accessor) {
    const archive_exception bare(archive_exception::stream_error);
    // Accessors of an exception built from a code alone give empty or absent values.
    EXPECT_TRUE(bare.class_name().empty());
    EXPECT_FALSE(bare.stored_count());
    EXPECT_FALSE(bare.position());

    std::string key = "geo::circle";
    const archive_exception described(archive_exception::stream_error,
                                      archive_error_context()
                                          .with_class(key)
                                          .with_names("size", "count")
                                          .with_counts(std::nullopt, 12)
                                          .at(at_line(2, 5))
                                          .with_note("why"));
    // Overwrites the caller's string after construction; an exception that merely referred to it
    // would no longer report "geo::circle".
    key = "changed after the throw";
    EXPECT_EQ(described.class_name(), "geo::circle");
    EXPECT_EQ(described.expected_name(), "size");
    EXPECT_EQ(described.found_name(), "count");
    // The two counts are independent: here the stored one is absent while the available one is 12.
    EXPECT_FALSE(described.stored_count());
    EXPECT_EQ(described.available_count(), 12u);
    ASSERT_TRUE(described.position());
    // The offset stays readable here although a message with a line leaves it out.
    EXPECT_EQ(described.position()->offset, 99u);
    EXPECT_EQ(described.position()->line, 2u);
    EXPECT_EQ(described.position()->column, 5u);
    EXPECT_EQ(described.note(), "why");
}

TEST(archive_exception, context_survives_the_original_in_a_copy) {
    // Empty at first, so that the copy can be made inside the block and read after the original,
    // with its context, is gone.
    std::optional<archive_exception> copy;
    {
        const archive_exception original(archive_exception::unregistered_class,
                                         archive_error_context().with_class("geo::circle"));
        copy.emplace(original);
    }
    EXPECT_STREQ(copy->what(), "unregistered class: class \"geo::circle\"");
    EXPECT_EQ(copy->class_name(), "geo::circle");
}

// An empty expected name is left out, so the context starts at "found". The composed text takes
// precedence over the fixed XML message in `what()`, and reads the same through the base and the
// XML type.
TEST(archive_exception, xml_message_with_context_through_every_base) {
    try {
        lumox::throw_exception(xml_archive_exception(
            xml_archive_exception::xml_archive_tag_name_error,
            archive_error_context().with_names({}, "max-value").at(at_byte(157))));
    } catch (const archive_exception& e) {
        EXPECT_STREQ(e.what(), "Invalid XML tag name: found \"max-value\"; at byte 157");
        EXPECT_EQ(e.found_name(), "max-value");
        const auto* xml = dynamic_cast<const xml_archive_exception*>(&e);
        ASSERT_NE(xml, nullptr);
        EXPECT_STREQ(xml->what(), e.what());
    }
}

}  // namespace
