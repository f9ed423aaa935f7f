// Class instances through every archive format: each way a class can declare its serialization,
// the call syntax, the class traits (tracking, class information), enumerations, C arrays and
// raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <sstream>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "serialization_classes.hpp"

namespace lumox_test::serialization {

// Writes values to a string through one archive of a pair, reads them back through the other into
// fresh objects, and compares the two. Loads repeat the names and the order used when saving. Most
// of the classes come from the included header; `called` and `chained` exist here to compare two
// ways of writing the same members. Beyond plain round trips, the tests check that a stored array
// too long for its target is refused, and `second_copy_is_written` uses a refused load to learn
// whether a class is tracked.
template <class Pair>
class serialization_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(serialization_test);

TYPED_TEST_P(serialization_test, every_declaration_form_round_trips) {
    declaration_forms::member_serialize a;
    declaration_forms::member_split b;
    declaration_forms::free_serialize c;
    declaration_forms::free_split d;
    declaration_forms::non_intrusive e;
    declaration_forms::split_over_inherited_serialize f;
    // Distinct values, so that a form which loaded its neighbour's data would show. `f` carries
    // two, 6 and 7, to prove that neither of its members is lost.
    a.value = 1, b.value = 2, c.value = 3, d.value = 4, e.value = 5, f.value = 6, f.extra = 7;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("a", a) << make_nvp("b", b) << make_nvp("c", c) << make_nvp("d", d)
           << make_nvp("e", e) << make_nvp("f", f);
    });
    declaration_forms::member_serialize a2;
    declaration_forms::member_split b2;
    declaration_forms::free_serialize c2;
    declaration_forms::free_split d2;
    declaration_forms::non_intrusive e2;
    declaration_forms::split_over_inherited_serialize f2;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("a", a2) >> make_nvp("b", b2) >> make_nvp("c", c2) >> make_nvp("d", d2) >>
            make_nvp("e", e2) >> make_nvp("f", f2);
    });
    EXPECT_EQ(a2.value, 1);
    EXPECT_EQ(b2.value, 2);
    EXPECT_EQ(c2.value, 3);
    EXPECT_EQ(d2.value, 4);
    EXPECT_EQ(e2.value, 5);
    EXPECT_EQ(f2.value, 6);
    EXPECT_EQ(f2.extra, 7);
}

/// The same three members, written with the call syntax by one class and with `&` by the other.
struct called {
    int number = 0;
    std::string text;
    double fraction = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Names and order must stay the same as in `chained`, because the test compares the
        // archives of both classes as whole strings.
        ar(LUMOX_NVP(number), LUMOX_NVP(text), LUMOX_NVP(fraction));
    }
};
struct chained {
    int number = 0;
    std::string text;
    double fraction = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(number) & LUMOX_NVP(text) & LUMOX_NVP(fraction);
    }
};

TYPED_TEST_P(serialization_test, the_call_syntax_is_the_chain_of_ampersands) {
    const called by_call{7, "seven", 0.5};
    const chained by_chain{7, "seven", 0.5};
    // A second top-level value, so that the call on the archive itself also takes more than one
    // argument.
    const int count = 3;
    const std::string by_call_data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa(make_nvp("count", count), make_nvp("value", by_call)); });
    const std::string by_chain_data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa& make_nvp("count", count) & make_nvp("value", by_chain); });
    // Equality of the whole strings also requires that nothing in the archive depends on which of
    // the two classes was written.
    EXPECT_EQ(by_call_data, by_chain_data);

    int loaded_count = 0;
    called loaded;
    // Crosses the two forms on purpose: data written with `&` from a `chained` is read with calls
    // into a `called`.
    lumox_test::load_from<TypeParam>(by_chain_data, [&](auto& ia) {
        ia(make_nvp("count", loaded_count), make_nvp("value", loaded));
    });
    EXPECT_EQ(loaded_count, 3);
    EXPECT_EQ(loaded.number, 7);
    EXPECT_EQ(loaded.text, "seven");
    EXPECT_EQ(loaded.fraction, 0.5);
}

TYPED_TEST_P(serialization_test, members_of_every_kind_round_trip) {
    record saved_record;
    saved_record.flag = true;
    saved_record.letter = 'q';
    saved_record.number = -123456;
    saved_record.wide = L"wide text";
    saved_record.hue = colour::green;
    saved_record.rank = third;
    saved_record.numbers[0] = 4, saved_record.numbers[1] = -5, saved_record.numbers[2] = 6;
    saved_record.parts[0] = {"zero", 0.5};
    // The space inside the text matters to formats that separate values by white space: the string
    // must come back as one value.
    saved_record.parts[1] = {"one two", -1.25};
    // An empty string, which must not vanish or swallow the next value, and a number of very large
    // magnitude that a binary `double` holds only approximately, so text formats need enough
    // digits.
    saved_record.nested = {"", 1e300};
    // Saving goes through a const reference, so this also checks at compile time that a const
    // object can be saved.
    const record& constant = saved_record;
    const std::string data =
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("record", constant); });

    record loaded;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("record", loaded); });
    EXPECT_TRUE(loaded.flag);
    EXPECT_EQ(loaded.letter, 'q');
    EXPECT_EQ(loaded.number, -123456);
    EXPECT_EQ(loaded.wide, L"wide text");
    EXPECT_EQ(loaded.hue, colour::green);
    EXPECT_EQ(loaded.rank, third);
    EXPECT_EQ(loaded.numbers[1], -5);
    EXPECT_EQ(loaded.numbers[2], 6);
    EXPECT_EQ(loaded.parts[0], saved_record.parts[0]);
    EXPECT_EQ(loaded.parts[1], saved_record.parts[1]);
    EXPECT_EQ(loaded.nested, saved_record.nested);
}

TYPED_TEST_P(serialization_test, every_character_type_round_trips_at_its_extremes) {
    // The zero would end a C string, so the arrays must be stored by element count and not as
    // terminated text.
    const char16_t utf16[] = {u'\0', u'A', u'\xffff'};
    // The middle value is the last Unicode code point and the last one lies far beyond it, so
    // elements must travel as plain numbers; encoding them as text could not represent them all.
    const char32_t utf32[] = {U'\0', U'\x10ffff', U'\xffffffff'};
    // `WCHAR_MAX` differs between platforms, so the test covers the upper limit of whichever one
    // it is built on.
    const wchar_t wide[] = {L'\0', L'z', WCHAR_MAX};
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("utf16", utf16) << make_nvp("utf32", utf32) << make_nvp("wide", wide);
    });
    char16_t utf16_loaded[3] = {};
    char32_t utf32_loaded[3] = {};
    wchar_t wide_loaded[3] = {};
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("utf16", utf16_loaded) >> make_nvp("utf32", utf32_loaded) >>
            make_nvp("wide", wide_loaded);
    });
    EXPECT_TRUE(std::equal(std::begin(utf16), std::end(utf16), utf16_loaded));
    EXPECT_TRUE(std::equal(std::begin(utf32), std::end(utf32), utf32_loaded));
    EXPECT_TRUE(std::equal(std::begin(wide), std::end(wide), wide_loaded));
}

TYPED_TEST_P(serialization_test, a_stored_array_longer_than_its_target_is_refused) {
    const int four[4] = {1, 2, 3, 4};
    const std::string data =
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("numbers", four); });
    // One element fewer than stored. The load has to notice from the stored count, 4 against 3,
    // and throw instead of writing past the end.
    int three[3] = {};
    try {
        lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("numbers", three); });
        FAIL() << "a four-element array loaded into three elements";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::array_size_too_short);
    }
    // The opposite case is allowed: four stored values fill the first four elements, so `five[3]`
    // becomes 4, while the 9 marks the fifth element and must survive.
    int five[5] = {0, 0, 0, 0, 9};
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("numbers", five); });
    EXPECT_EQ(five[3], 4);
    EXPECT_EQ(five[4], 9);
}

TYPED_TEST_P(serialization_test, raw_bytes_round_trip) {
    // Bytes that a text or markup format could mistake for its own syntax or drop: a terminator,
    // white space, a control character, a byte with the high bit set and an opening angle bracket.
    char bytes[7] = {'\0', '\n', ' ', 'x', '\x7f', '\xff', '<'};
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        // The wrapper gets an address and a length, so the bytes are taken as they are, without a
        // terminator or a conversion per element. The load below passes the same length of 7.
        oa << make_nvp("bytes", lumox::serialization::make_binary_object(bytes, sizeof bytes));
    });
    char loaded[7] = {};
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("bytes", lumox::serialization::make_binary_object(loaded, sizeof loaded));
    });
    // Compared by length, because a string comparison would stop at the leading zero byte.
    EXPECT_EQ(std::memcmp(bytes, loaded, sizeof bytes), 0);
}

/// Saves `value` twice by value and reports whether the second save wrote it again (untracked)
/// or only a reference to the first (tracked). An object loaded by value cannot become the
/// earlier object, so loading that reference into it fails with `pointer_conflict` rather than
/// leaving it untouched.
template <class Pair, class T>
bool second_copy_is_written() {
    T value;
    value.value = 42;
    const std::string data = lumox_test::saved<Pair>(
        [&](auto& oa) { oa << make_nvp("first", value) << make_nvp("second", value); });
    // Two separate objects, so a reference to the first cannot be satisfied by `second`, which has
    // its own address.
    T first, second;
    // Assumed until the second load throws: a value written again loads normally, and only a
    // reference is refused.
    bool written = true;
    lumox_test::load_from<Pair>(data, [&](auto& ia) {
        ia >> make_nvp("first", first);
        try {
            ia >> make_nvp("second", second);
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
            written = false;
        }
    });
    // Non-fatal checks are used in this function because GoogleTest's fatal ones need a function
    // that returns nothing.
    EXPECT_EQ(first.value, 42);
    // After a refusal `second` received no value, so its content is only checked when the save
    // wrote it again.
    if (written) {
        EXPECT_EQ(second.value, 42);
    }
    return written;
}

TYPED_TEST_P(serialization_test, tracking_decides_whether_an_object_is_written_again) {
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // between the template arguments.
    EXPECT_TRUE((second_copy_is_written<TypeParam, untracked_by_choice>()));
    EXPECT_FALSE((second_copy_is_written<TypeParam, tracked_by_choice>()));
    EXPECT_TRUE((second_copy_is_written<TypeParam, never_pointed_to>()));
    // Nothing in the helper saves a pointer to this class; the pointer save in the branch below is
    // what makes it tracked, so the two belong together.
    EXPECT_FALSE((second_copy_is_written<TypeParam, pointed_to_elsewhere>()));
    EXPECT_TRUE((second_copy_is_written<TypeParam, without_class_info>()));
    if (false) {
        // Never runs: a pointer save anywhere in the program tracks the class from the start.
        const pointed_to_elsewhere* pointer = nullptr;
        // A null pointer is enough, since compiling this save is what counts and the statement is
        // not executed.
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("pointer", pointer); });
    }
}

REGISTER_TYPED_TEST_SUITE_P(serialization_test, every_declaration_form_round_trips,
                            the_call_syntax_is_the_chain_of_ampersands,
                            members_of_every_kind_round_trip,
                            every_character_type_round_trips_at_its_extremes,
                            a_stored_array_longer_than_its_target_is_refused, raw_bytes_round_trip,
                            tracking_decides_whether_an_object_is_written_again);

}  // namespace lumox_test::serialization
