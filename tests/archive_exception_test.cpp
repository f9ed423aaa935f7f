// The archive exceptions: every code's message, and the XML messages seen through the bases.
#include "lumox/archive/archive_exception.hpp"

#include <gtest/gtest.h>

#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/throw_exception.hpp"

using lumox::archive::archive_exception;
using lumox::archive::xml_archive_exception;

namespace {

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
        EXPECT_EQ(static_cast<int>(c.code), expected_value++);
        const archive_exception e(c.code);
        EXPECT_STREQ(e.what(), c.message);
        const archive_exception copy(e);
        EXPECT_EQ(copy.code, c.code);
        EXPECT_STREQ(copy.what(), c.message);
    }
}

TEST(archive_exception, message_of_every_xml_code_through_every_base) {
    struct Case {
        xml_archive_exception::exception_code code;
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
            ASSERT_NE(base, nullptr);
            EXPECT_EQ(static_cast<int>(base->code), c.value);
            EXPECT_STREQ(base->what(), c.message);
        }
        const xml_archive_exception original(c.code);
        const xml_archive_exception copy(original);
        EXPECT_STREQ(copy.what(), c.message);
    }
}

TEST(archive_exception, thrown_as_a_copy_and_caught_by_base) {
    try {
        const archive_exception local(archive_exception::pointer_conflict);
        lumox::throw_exception(local);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "pointer conflict");
    }
}

TEST(archive_exception, message_outlives_the_exception) {
    const char* message = nullptr;
    {
        const archive_exception e(archive_exception::stream_error);
        message = e.what();
    }
    EXPECT_STREQ(message, "stream error");
}

}  // namespace
