// Raw pointers through every archive format: null pointers, objects reached twice, cycles,
// pointers into objects saved by value, untracked classes, and classes created from construct
// data because they have no default constructor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/tracking.hpp"

namespace lumox_test::pointer {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

/// Does not own `next`.
struct node {
    int value = 0;
    // Null in a new node, so a chain ends unless a test links it. Deleting a node leaves its
    // `next` alone, and the tests delete each loaded node themselves.
    node* next = nullptr;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Following `next` serializes the node it points at from inside this call. In a cycle the
        // load comes back to a node whose own `next` is still being read, so that node's address
        // has to be known by then.
        ar & LUMOX_NVP(value) & LUMOX_NVP(next);
    }
};

// Inherits both members but replaces `serialize` with one that leaves out `next`: a link set here
// is not saved, and a loaded object keeps the null default.
struct untracked_node : node {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

/// Has no default constructor: its pointer loads build it from construct data.
class fixed_point {
public:
    fixed_point(int x, int y) : m_x(x), m_y(y) {}
    int x() const { return m_x; }
    int y() const { return m_y; }
    // Not a constructor argument: it starts at 0 and gets its saved value from `serialize`, once
    // the object exists.
    int label = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(label);
    }

private:
    // Absent from `serialize`, so the coordinates reach a loaded object only through the construct
    // data functions below.
    int m_x;
    int m_y;
};

// Writes the constructor arguments under the names and in the order in which `load_construct_data`
// reads them; change both together.
template <class Archive>
void save_construct_data(Archive& ar, const fixed_point* t, const unsigned int) {
    const int x = t->x();
    const int y = t->y();
    ar << make_nvp("x", x) << make_nvp("y", y);
}
// `t` is storage without an object in it yet, so the values go into locals first and the placement
// new comes last. If a read throws, no `fixed_point` has been built.
template <class Archive>
void load_construct_data(Archive& ar, fixed_point* t, const unsigned int) {
    int x = 0;
    int y = 0;
    ar >> make_nvp("x", x) >> make_nvp("y", y);
    ::new (t) fixed_point(x, y);
}

}  // namespace lumox_test::pointer

using namespace lumox_test::pointer;

// Applies to the derived class alone. `node` keeps its default tracking, on which the sharing and
// cycle tests rely.
LUMOX_CLASS_TRACKING(untracked_node, lumox::serialization::track_never)

namespace lumox_test::pointer {

template <class Pair>
class pointer_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(pointer_test);

TYPED_TEST_P(pointer_test, an_object_reached_twice_loads_once_and_null_stays_null) {
    node target;
    target.value = 7;
    node* first = &target;
    // Differs from `first` in constness only: the object's identity must count, not the pointer's
    // type.
    const node* second = &target;
    node* none = nullptr;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("first", first) << make_nvp("second", second) << make_nvp("none", none);
    });
    node* first_loaded = nullptr;
    const node* second_loaded = nullptr;
    // Starts non-null, so the check for null shows that the load wrote it.
    node* none_loaded = &target;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("first", first_loaded) >> make_nvp("second", second_loaded) >>
            make_nvp("none", none_loaded);
    });
    ASSERT_NE(first_loaded, nullptr);
    EXPECT_EQ(first_loaded->value, 7);
    EXPECT_EQ(second_loaded, first_loaded);
    EXPECT_EQ(none_loaded, nullptr);
    // Both loaded pointers name this one object; deleting the second as well would free it twice.
    delete first_loaded;
}

TYPED_TEST_P(pointer_test, cycles_load_with_their_shape) {
    node a, b, self;
    a.value = 1, b.value = 2, self.value = 3;
    // Two shapes: a cycle of two nodes, 1 to 2 and back to 1, and a node that is its own
    // successor.
    a.next = &b, b.next = &a, self.next = &self;
    node* pa = &a;
    node* pself = &self;
    const std::string data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa << make_nvp("pair", pa) << make_nvp("self", pself); });
    node* loaded_a = nullptr;
    node* loaded_self = nullptr;
    lumox_test::load_from<TypeParam>(
        data, [&](auto& ia) { ia >> make_nvp("pair", loaded_a) >> make_nvp("self", loaded_self); });
    ASSERT_NE(loaded_a, nullptr);
    ASSERT_NE(loaded_a->next, nullptr);
    EXPECT_EQ(loaded_a->value, 1);
    EXPECT_EQ(loaded_a->next->value, 2);
    EXPECT_EQ(loaded_a->next->next, loaded_a);
    ASSERT_NE(loaded_self, nullptr);
    EXPECT_EQ(loaded_self->value, 3);
    EXPECT_EQ(loaded_self->next, loaded_self);
    // The neighbour goes first, because `loaded_a->next` can't be read once `loaded_a` is gone.
    delete loaded_a->next;
    delete loaded_a;
    delete loaded_self;
}

TYPED_TEST_P(pointer_test, a_pointer_into_an_object_saved_by_value_points_at_the_loaded_object) {
    node holder;
    holder.value = 5;
    node* pointer = &holder;
    const std::string data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa << make_nvp("holder", holder) << make_nvp("pointer", pointer); });
    // Must stay in place until the pointer is loaded, since the pointer resolves to this address.
    // It is a local, so nothing is deleted at the end.
    node loaded;
    node* loaded_pointer = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("holder", loaded) >> make_nvp("pointer", loaded_pointer);
    });
    EXPECT_EQ(loaded_pointer, &loaded);
    EXPECT_EQ(loaded.value, 5);
}

// The reverse order of the test above. Loading the pointer first would create an object of its
// own, and the value read later would land at another address, so the save is refused.
TYPED_TEST_P(pointer_test, saving_by_value_an_object_saved_through_a_pointer_is_a_conflict) {
    node target;
    node* pointer = &target;
    try {
        lumox_test::saved<TypeParam>(
            [&](auto& oa) { oa << make_nvp("pointer", pointer) << make_nvp("target", target); });
        // Reached only when the save throws nothing; it records the failure and returns.
        FAIL() << "no pointer_conflict";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::pointer_conflict);
    }
}

TYPED_TEST_P(pointer_test, pointers_to_an_untracked_class_load_as_separate_objects) {
    untracked_node target;
    target.value = 9;
    untracked_node* first = &target;
    untracked_node* second = &target;
    const std::string data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa << make_nvp("first", first) << make_nvp("second", second); });
    untracked_node* first_loaded = nullptr;
    untracked_node* second_loaded = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("first", first_loaded) >> make_nvp("second", second_loaded);
    });
    ASSERT_NE(first_loaded, nullptr);
    ASSERT_NE(second_loaded, nullptr);
    // The value 9 arrives twice, in two objects, so each needs its own delete below.
    EXPECT_NE(first_loaded, second_loaded);
    EXPECT_EQ(first_loaded->value, 9);
    EXPECT_EQ(second_loaded->value, 9);
    delete first_loaded;
    delete second_loaded;
}

TYPED_TEST_P(pointer_test, a_class_without_default_constructor_loads_from_construct_data) {
    // The two routes carry different values: 3 and -4 go through the construct data, 11 through
    // `serialize`. The constructor leaves `label` at 0, so finding 11 shows that the members were
    // loaded after construction.
    fixed_point point(3, -4);
    point.label = 11;
    fixed_point* pointer = &point;
    const std::string data =
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("point", pointer); });
    fixed_point* loaded = nullptr;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("point", loaded); });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->x(), 3);
    EXPECT_EQ(loaded->y(), -4);
    EXPECT_EQ(loaded->label, 11);
    delete loaded;
}

// GoogleTest compares this list with the tests defined above, so adding or renaming a test means
// changing it here too.
REGISTER_TYPED_TEST_SUITE_P(pointer_test, an_object_reached_twice_loads_once_and_null_stays_null,
                            cycles_load_with_their_shape,
                            a_pointer_into_an_object_saved_by_value_points_at_the_loaded_object,
                            saving_by_value_an_object_saved_through_a_pointer_is_a_conflict,
                            pointers_to_an_untracked_class_load_as_separate_objects,
                            a_class_without_default_constructor_loads_from_construct_data);

}  // namespace lumox_test::pointer
