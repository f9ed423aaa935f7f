// Class instances through every archive format: each way a class can declare its serialization,
// the class traits (tracking, class information), enumerations, C arrays, raw bytes, and the
// exact text of a typical sequence of objects, references and pointers.
#include "lumox/serialization/serialization.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/class_info.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/tracking.hpp"
#include "lumox/serialization/version.hpp"

namespace declaration_forms {

using lumox::serialization::make_nvp;

class member_serialize {
public:
    int value = 0;

private:
    friend class lumox::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

class member_split {
public:
    int value = 0;

private:
    friend class lumox::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int) const {
        ar << make_nvp("value", value);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int) {
        ar >> make_nvp("value", value);
    }
};

struct free_serialize {
    int value = 0;
};
template <class Archive>
void serialize(Archive& ar, free_serialize& t, const unsigned int) {
    ar & make_nvp("value", t.value);
}

struct free_split {
    int value = 0;
};
template <class Archive>
void save(Archive& ar, const free_split& t, const unsigned int) {
    ar << make_nvp("value", t.value);
}
template <class Archive>
void load(Archive& ar, free_split& t, const unsigned int) {
    ar >> make_nvp("value", t.value);
}

/// Stands for a type that cannot be changed, served by a specialization.
struct non_intrusive {
    int value = 0;
};

}  // namespace declaration_forms

template <>
struct lumox::serialization::serializer<declaration_forms::non_intrusive> {
    template <class Archive>
    static void serialize(Archive& ar, declaration_forms::non_intrusive& t, const unsigned int) {
        ar & make_nvp("value", t.value);
    }
};

namespace {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

enum class colour : short { red = -3, green = 7 };
enum plain_enum { first, second, third };

struct inner {
    std::string text;
    double ratio = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(text) & LUMOX_NVP(ratio);
    }
    bool operator==(const inner& o) const { return text == o.text && ratio == o.ratio; }
};

/// Every kind of member a class may have, apart from pointers.
struct record {
    bool flag = false;
    char letter = 0;
    long number = 0;
    std::wstring wide;
    colour hue = colour::red;
    plain_enum rank = first;
    int numbers[3] = {};
    inner parts[2];
    inner nested;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(flag) & LUMOX_NVP(letter) & LUMOX_NVP(number) & LUMOX_NVP(wide);
        ar & LUMOX_NVP(hue) & LUMOX_NVP(rank) & LUMOX_NVP(numbers) & LUMOX_NVP(parts);
        ar & LUMOX_NVP(nested);
    }
};

struct untracked_by_choice {
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};
struct tracked_by_choice : untracked_by_choice {};
struct never_pointed_to : untracked_by_choice {};
struct pointed_to_elsewhere : untracked_by_choice {};
struct without_class_info : untracked_by_choice {};

/// Two classes of a typical archive: `example_a` at version 1, tracked because a
/// pointer to it is saved; `example_b` polymorphic and exported as "B".
struct example_a {
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};
struct example_b {
    virtual ~example_b() = default;
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

}  // namespace

LUMOX_CLASS_VERSION(example_a, 1)
LUMOX_CLASS_EXPORT_KEY(example_b, "B")

LUMOX_CLASS_TRACKING(untracked_by_choice, lumox::serialization::track_never)
LUMOX_CLASS_TRACKING(tracked_by_choice, lumox::serialization::track_always)
LUMOX_CLASS_INFO(without_class_info, false)

namespace {

template <class Pair>
class serialization_test : public ::testing::Test {};
TYPED_TEST_SUITE(serialization_test, lumox_test::archive_pairs, lumox_test::archive_pair_names);

TYPED_TEST(serialization_test, every_declaration_form_round_trips) {
    declaration_forms::member_serialize a;
    declaration_forms::member_split b;
    declaration_forms::free_serialize c;
    declaration_forms::free_split d;
    declaration_forms::non_intrusive e;
    a.value = 1, b.value = 2, c.value = 3, d.value = 4, e.value = 5;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("a", a) << make_nvp("b", b) << make_nvp("c", c) << make_nvp("d", d)
           << make_nvp("e", e);
    });
    declaration_forms::member_serialize a2;
    declaration_forms::member_split b2;
    declaration_forms::free_serialize c2;
    declaration_forms::free_split d2;
    declaration_forms::non_intrusive e2;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("a", a2) >> make_nvp("b", b2) >> make_nvp("c", c2) >> make_nvp("d", d2) >>
            make_nvp("e", e2);
    });
    EXPECT_EQ(a2.value, 1);
    EXPECT_EQ(b2.value, 2);
    EXPECT_EQ(c2.value, 3);
    EXPECT_EQ(d2.value, 4);
    EXPECT_EQ(e2.value, 5);
}

TYPED_TEST(serialization_test, members_of_every_kind_round_trip) {
    record saved_record;
    saved_record.flag = true;
    saved_record.letter = 'q';
    saved_record.number = -123456;
    saved_record.wide = L"wide text";
    saved_record.hue = colour::green;
    saved_record.rank = third;
    saved_record.numbers[0] = 4, saved_record.numbers[1] = -5, saved_record.numbers[2] = 6;
    saved_record.parts[0] = {"zero", 0.5};
    saved_record.parts[1] = {"one two", -1.25};
    saved_record.nested = {"", 1e300};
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

TYPED_TEST(serialization_test, a_stored_array_longer_than_its_target_is_refused) {
    const int four[4] = {1, 2, 3, 4};
    const std::string data =
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("numbers", four); });
    int three[3] = {};
    try {
        lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("numbers", three); });
        FAIL() << "a four-element array loaded into three elements";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::array_size_too_short);
    }
    int five[5] = {0, 0, 0, 0, 9};
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("numbers", five); });
    EXPECT_EQ(five[3], 4);
    EXPECT_EQ(five[4], 9);
}

TYPED_TEST(serialization_test, raw_bytes_round_trip) {
    char bytes[7] = {'\0', '\n', ' ', 'x', '\x7f', '\xff', '<'};
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("bytes", lumox::serialization::make_binary_object(bytes, sizeof bytes));
    });
    char loaded[7] = {};
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("bytes", lumox::serialization::make_binary_object(loaded, sizeof loaded));
    });
    EXPECT_EQ(std::memcmp(bytes, loaded, sizeof bytes), 0);
}

/// Saves `value` twice by value and reports whether the second load read it again (untracked)
/// or only a reference to the first (tracked), which leaves the second target untouched.
template <class Pair, class T>
bool second_copy_is_written(int sentinel = -1) {
    T value;
    value.value = 42;
    const std::string data = lumox_test::saved<Pair>(
        [&](auto& oa) { oa << make_nvp("first", value) << make_nvp("second", value); });
    T first, second;
    second.value = sentinel;
    lumox_test::load_from<Pair>(
        data, [&](auto& ia) { ia >> make_nvp("first", first) >> make_nvp("second", second); });
    EXPECT_EQ(first.value, 42);
    return second.value == 42;
}

TYPED_TEST(serialization_test, tracking_decides_whether_an_object_is_written_again) {
    EXPECT_TRUE((second_copy_is_written<TypeParam, untracked_by_choice>()));
    EXPECT_FALSE((second_copy_is_written<TypeParam, tracked_by_choice>()));
    EXPECT_TRUE((second_copy_is_written<TypeParam, never_pointed_to>()));
    EXPECT_FALSE((second_copy_is_written<TypeParam, pointed_to_elsewhere>()));
    EXPECT_TRUE((second_copy_is_written<TypeParam, without_class_info>()));
    if (false) {
        // Never runs: a pointer save anywhere in the program tracks the class from the start.
        const pointed_to_elsewhere* pointer = nullptr;
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("pointer", pointer); });
    }
}

TEST(serialization_layout_test, a_class_without_class_information_writes_only_its_data) {
    // Binary archives make the bookkeeping countable: a class description is the tracking flag
    // (one byte) and the version (one byte).
    untracked_by_choice described;
    without_class_info bare;
    const auto size_of = [](const auto& value) {
        return lumox_test::saved<lumox_test::binary_pair>([&](auto& oa) { oa << value << value; },
                                                          lumox::archive::omit_header)
            .size();
    };
    EXPECT_EQ(size_of(described), 2 + 2 * sizeof(int));
    EXPECT_EQ(size_of(bare), 2 * sizeof(int));
}

TEST(serialization_text_layout_test, objects_references_and_pointers_write_the_expected_text) {
    example_a a1, a2;
    a1.value = 5, a2.value = 6;
    example_b b1;
    b1.value = 7;
    example_b* pb = &b1;
    example_b* none = nullptr;
    example_a* pa = &a1;
    std::ostringstream os;
    {
        lumox::archive::text_oarchive oa(os);
        oa << a1 << a2 << a1 << pb << pb << none << pa;
        try {
            oa << b1;
            ADD_FAILURE() << "b1 was saved by value after a pointer to it";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
    }
    EXPECT_EQ(os.str(), "22 serialization::archive 3 1 1\n0 5\n1 6\n0 1 1 B 1 0\n2 7 1\n2 -1 0\n0");

    std::istringstream is(os.str());
    lumox::archive::text_iarchive ia(is);
    example_a l1, l2, x;
    x.value = -1;
    example_b* lb = nullptr;
    example_b* lb2 = nullptr;
    example_b* lnone = &b1;
    example_a* la = nullptr;
    ia >> l1 >> l2 >> x >> lb >> lb2 >> lnone >> la;
    EXPECT_EQ(l1.value, 5);
    EXPECT_EQ(l2.value, 6);
    EXPECT_EQ(x.value, -1);
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->value, 7);
    EXPECT_EQ(lb2, lb);
    EXPECT_EQ(lnone, nullptr);
    EXPECT_EQ(la, &l1);
    delete lb;
}

}  // namespace
