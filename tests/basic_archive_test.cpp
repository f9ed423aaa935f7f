// The archive vocabulary: identifier types, signature, library version and flag values.
#include "lumox/archive/basic_archive.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <type_traits>

using namespace lumox::archive;

namespace {

// Identifier types are distinct: none can be made from another, only from its wrapped integer.
static_assert(!std::is_constructible_v<object_id_type, object_reference_type>);
static_assert(!std::is_constructible_v<class_id_type, class_id_reference_type>);
static_assert(!std::is_constructible_v<class_id_type, class_id_optional_type>);
static_assert(!std::is_constructible_v<version_type, object_id_type>);
static_assert(!std::is_constructible_v<tracking_type, version_type>);
static_assert(!std::is_assignable_v<object_id_type&, object_reference_type>);
static_assert(!std::is_assignable_v<class_id_type&, class_id_optional_type>);
// The wrapped integer is the one way in. For version_type the conversion is even implicit, so a
// plain unsigned value can be passed where a version is expected.
static_assert(std::is_constructible_v<class_id_type, int>);
static_assert(std::is_convertible_v<unsigned int, version_type>);
// The name wrapper can be neither copied nor assigned, so a second wrapper on the same characters
// has to be made from the pointer again.
static_assert(!std::is_copy_constructible_v<class_name_type>);
static_assert(!std::is_copy_assignable_v<class_name_type>);

TEST(basic_archive, signature_and_version) {
    EXPECT_STREQ(ARCHIVE_SIGNATURE(), "serialization::archive");
    // The length leaves out the terminating zero: 13 characters for the first word, 2 for the
    // colons and 7 for the last word make 22.
    EXPECT_EQ(std::strlen(ARCHIVE_SIGNATURE()), 22u);
    EXPECT_EQ(ARCHIVE_VERSION(), 3);
}

TEST(basic_archive, flag_values) {
    // Each flag is a bit of its own, so flags can be combined with a bitwise or and told apart
    // again: 1 | 4 gives 5.
    EXPECT_EQ(omit_header, 1u);
    EXPECT_EQ(no_codecvt, 2u);
    EXPECT_EQ(check_end_tags, 4u);
}

TEST(basic_archive, class_numbers_compare_signed) {
    // The engine tests expect "class_id -1" for a null pointer. Compared as unsigned, -1 would
    // become the largest value and sort above class 0 instead of below it.
    const class_id_type null_class(-1);
    EXPECT_TRUE(null_class == -1);
    EXPECT_TRUE(-1 == null_class);
    EXPECT_TRUE(null_class < class_id_type(0));
    EXPECT_TRUE(null_class < 0);
    EXPECT_TRUE(class_id_type(0) > null_class);
    EXPECT_TRUE(null_class <= class_id_type(-1));
    EXPECT_TRUE(null_class != class_id_type(0));
    EXPECT_TRUE(class_id_reference_type(-1) < class_id_reference_type(0));
    EXPECT_TRUE(class_id_optional_type(-1) < 0);
}

TEST(basic_archive, object_numbers_compare_unsigned) {
    // With a 32-bit int this is 4294967295. Compared as signed, the same bits would mean -1 and
    // sort below object 0.
    const object_id_type largest(std::numeric_limits<unsigned int>::max());
    EXPECT_TRUE(largest > object_id_type(0));
    EXPECT_TRUE(object_id_type(0) < largest);
    EXPECT_TRUE(largest >= 0u);
    EXPECT_TRUE(object_reference_type(4294967295u) > object_reference_type(1));
    EXPECT_TRUE(version_type(7) == 7u);
    EXPECT_FALSE(version_type(7) != version_type(7));
}

TEST(basic_archive, identifiers_expose_their_integer) {
    class_id_type cid(3);
    int& raw = cid;  // a format reads straight into the wrapped integer
    raw = 9;
    EXPECT_EQ(cid.t, 9);
    cid = 4;
    const int& view = cid;
    EXPECT_EQ(view, 4);
    version_type copy(version_type(12));
    copy = version_type(13);
    EXPECT_EQ(static_cast<unsigned int>(copy), 13u);
}

TEST(basic_archive, tracking_type_is_a_bool) {
    tracking_type tracked(true);
    EXPECT_TRUE(static_cast<bool>(tracked));
    EXPECT_TRUE(tracked == true);
    EXPECT_TRUE(tracked == tracking_type(true));
    EXPECT_TRUE(tracked != false);
    // The reference is bound to the wrapped bool itself, so writing through it changes what the
    // comparison on the next lines sees.
    bool& raw = tracked;
    raw = false;
    EXPECT_TRUE(tracked == false);
    tracked = tracking_type(true);
    EXPECT_TRUE(tracked);
}

TEST(basic_archive, class_name_type_points_without_owning) {
    const char* key = "derived";
    const class_name_type saved(key);
    // EXPECT_EQ on two const char pointers compares addresses, not text, which is what shows that
    // no copy of the name was made.
    EXPECT_EQ(static_cast<const char*>(saved), key);

    // The buffer belongs to the caller and must outlive the wrapper. A format that reads a name
    // writes through the wrapper into this memory, so its size limits the length of the name.
    char buffer[class_name_buffer_size] = "";
    class_name_type loaded(buffer);
    char* writable = loaded;
    std::strcpy(writable, "B");
    EXPECT_STREQ(buffer, "B");
}

}  // namespace
