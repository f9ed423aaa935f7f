// Test classes of the engine's tests, with the items their worked example writes.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "class_records.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "recording_archive.hpp"

namespace lumox_test {

/// Tracked, not polymorphic, version 1.
struct A : int_object<A> {
    using int_object::int_object;
    static constexpr class_answers answers{true, true, 1, false};
};

/// Polymorphic with the key "B", tracked, version 0.
struct B : int_object<B> {
    using int_object::int_object;
    static constexpr class_answers answers{true, true, 0, true};
    static const char* key() { return "B"; }
};

/// Tracked, not polymorphic, version 0.
struct C : int_object<C> {
    using int_object::int_object;
    static constexpr class_answers answers{true, true, 0, false};
};

/// Never tracked: written in full every time, created anew for every pointer.
struct U : int_object<U> {
    using int_object::int_object;
    static constexpr class_answers answers{true, false, 0, false};
};

/// A list link whose data holds a pointer of its own class, possibly to itself.
struct Node : test_object<Node> {
    static constexpr class_answers answers{true, true, 0, false};
    explicit Node(int v = 0) noexcept : value(v) {}
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;
    ~Node() {
        if (destroyed != nullptr) destroyed->push_back(value);
    }
    /// When set, every destroyed node appends its value here.
    static inline std::vector<int>* destroyed = nullptr;
    void save(recording_oarchive& ar) const {
        ar << value;
        save_through_pointer(ar, next);
    }
    void load(recording_iarchive& ar, unsigned int) {
        ar >> value;
        load_through_pointer(ar, next);
    }
    int value;
    Node* next = nullptr;
};

/// An object whose first member is a tracked object at the same address.
struct Holder : test_object<Holder> {
    static constexpr class_answers answers{true, true, 0, false};
    void save(recording_oarchive& ar) const {
        save_by_value(ar, first);
        ar << extra;
    }
    void load(recording_iarchive& ar, unsigned int) {
        load_by_value(ar, first);
        ar >> extra;
    }
    A first;
    int extra = 0;
};

/// Its pointer record writes a pointer of its own (what is needed to re-create the owner)
/// before the owner's object.
struct Owner : test_object<Owner> {
    static constexpr class_answers answers{true, true, 0, false};
    static void save_construct(recording_oarchive& ar, const Owner& owner) {
        save_through_pointer(ar, owner.part);
    }
    static void load_construct(recording_iarchive& ar, Owner& owner) {
        load_through_pointer(ar, owner.part);
    }
    void save(recording_oarchive& ar) const { ar << value; }
    void load(recording_iarchive& ar, unsigned int) { ar >> value; }
    A* part = nullptr;
    int value = 0;
};

/// The items that saving the engine's worked example writes: `a1` (5), `a2` (6), `a1` again by
/// value, a `B *` to `b1` (7) twice, a null pointer, an `A *` to `a1`.
inline const entries& worked_example_items() {
    static const entries items{
        // a1, a2, a1 again
        "class_id_optional 0",
        "tracking 1",
        "version 1",
        "object_id 0",
        "int 5",
        "object_id 1",
        "int 6",
        "object_reference 0",
        // B * to b1, twice
        "class_id 1",
        "class_name B",
        "tracking 1",
        "version 0",
        "object_id 2",
        "int 7",
        "class_id_reference 1",
        "object_reference 2",
        // null pointer, A * to a1
        "class_id -1",
        "class_id_reference 0",
        "object_reference 0",
    };
    return items;
}

/// Runs `action`, which must throw an `archive_exception` with `code`, naming `class_name` if
/// that is given.
template <class Action>
void expect_archive_error(lumox::archive::archive_exception::exception_code code, Action&& action,
                          std::string_view class_name = {}) {
    try {
        action();
        ADD_FAILURE() << "no archive_exception thrown, expected code " << code;
    } catch (const lumox::archive::archive_exception& e) {
        EXPECT_EQ(e.code, code) << e.what();
        if (!class_name.empty()) {
            EXPECT_EQ(e.class_name(), class_name) << e.what();
        }
    }
}

}  // namespace lumox_test
