// The save engine: numbering, preambles, references, pointer conflicts and the pending-object
// handshake, observed as the exact sequence of items a format receives.
#include "lumox/archive/detail/basic_oarchive.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_records.hpp"

namespace {

using lumox::archive::archive_exception;
using namespace lumox_test;

TEST(basic_oarchive, worked_example_and_pointer_conflict) {
    const A a1(5), a2(6);
    const B b1(7);
    recording_oarchive oa;
    // Objects of all classes share one sequence of numbers: a1 becomes 0, a2 becomes 1 and b1
    // becomes 2. The repeated saves of a1 and b1 therefore write only references to 0 and 2.
    save_by_value(oa, a1);
    save_by_value(oa, a2);
    save_by_value(oa, a1);
    save_through_pointer(oa, &b1);
    save_through_pointer(oa, &b1);
    // The class has to be named here, since a bare nullptr gives the template nothing to deduce it
    // from.
    save_through_pointer<B>(oa, nullptr);
    save_through_pointer(oa, &a1);
    EXPECT_EQ(oa.items(), worked_example_items());

    // b1 went out through a pointer: a loader could not also place it by value.
    expect_archive_error(archive_exception::pointer_conflict, [&] { save_by_value(oa, b1); });
    // The list is unchanged after the exception: the conflict is noticed before any item of the
    // refused value is written.
    EXPECT_EQ(oa.items(), worked_example_items());
}

// One class whose records give the answers of the case, and the operations of the case on two
// of its objects (7 and 8): "v0" saves object 0 by value, "p1" a pointer to object 1, "r"
// registers the class, "n" saves a null pointer.
TEST(basic_oarchive, preamble_by_situation) {
    struct Case {
        const char* situation;
        // The answers are, in order: whether class information is stored, whether objects are
        // tracked, the version, and whether the class is polymorphic.
        class_answers answers;
        const char* operations;
        entries expected;
    };
    // A class first met by value is announced with "class_id_optional", one first met through a
    // pointer with "class_id", and later pointers write "class_id_reference". The key follows only
    // when a polymorphic class is new to the archive at its first pointer. A value saved without
    // class information gives the class a number but writes none, which is why the first pointer
    // after it still writes "class_id 0", though no key.
    const Case cases[] = {
        {"by value, tracked",
         {true, true, 3, false},
         "v0 v0",
         {"class_id_optional 0", "tracking 1", "version 3", "object_id 0", "int 7",
          "object_reference 0"}},
        {"by value, untracked: written in full every time",
         {true, false, 3, false},
         "v0 v0",
         {"class_id_optional 0", "tracking 0", "version 3", "int 7", "int 7"}},
        {"by value, no class information, tracked",
         {false, true, 3, false},
         "v0 v1 v0",
         {"object_id 0", "int 7", "object_id 1", "int 8", "object_reference 0"}},
        {"by value, no class information, untracked",
         {false, false, 3, false},
         "v0 v0",
         {"int 7", "int 7"}},
        {"pointers meet a polymorphic class",
         {true, true, 3, true},
         "p0 p1 p0",
         {"class_id 0", "class_name K", "tracking 1", "version 3", "object_id 0", "int 7",
          "class_id_reference 0", "object_id 1", "int 8", "class_id_reference 0",
          "object_reference 0"}},
        {"pointers of an untracked class without class information",
         {false, false, 3, true},
         "p0 p0",
         {"class_id 0", "class_name K", "int 7", "class_id_reference 0", "int 7"}},
        {"an untracked class met through a pointer, then by value",
         {true, false, 3, true},
         "p0 v0 v1 p1",
         {"class_id 0", "class_name K", "tracking 0", "version 3", "int 7", "int 7", "int 8",
          "class_id_reference 0", "int 8"}},
        {"an untracked class described by value, then through a pointer",
         {true, false, 3, true},
         "v0 v1 p0",
         {"class_id_optional 0", "tracking 0", "version 3", "int 7", "int 8",
          "class_id_reference 0", "int 7"}},
        {"pointer after registration writes no key",
         {true, true, 3, true},
         "r p0",
         {"class_id 0", "tracking 1", "version 3", "object_id 0", "int 7"}},
        {"pointer after a value that described the class",
         {true, true, 3, true},
         "v0 p0 p1",
         {"class_id_optional 0", "tracking 1", "version 3", "object_id 0", "int 7",
          "class_id_reference 0", "object_reference 0", "class_id_reference 0", "object_id 1",
          "int 8"}},
        {"pointer after a value that did not describe the class",
         {false, true, 3, true},
         "v0 p0 p1",
         {"object_id 0", "int 7", "class_id 0", "object_reference 0", "class_id_reference 0",
          "object_id 1", "int 8"}},
        {"null pointer", {true, true, 3, true}, "n", {"class_id -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // The data comes from A objects, but the class identity is that of this empty struct. The
        // preamble thus follows the answers of the case and not those of A. The records are built
        // anew for each case because the answers differ.
        struct table_class {};
        typeid_record<table_class> identity("K", false);
        save_record<A, recording_oarchive> object_record(identity, c.answers);
        pointer_save_record<A, recording_oarchive> pointer_record(object_record);
        const A objects[] = {A(7), A(8)};

        recording_oarchive oa;
        std::istringstream operations(c.operations);
        for (std::string op; operations >> op;) {
            // The digit after the letter picks the object: in "p1", '1' - '0' is 1, which selects
            // the A with value 8. "r" and "n" have no digit and need no target.
            const A* target = op.size() > 1 ? &objects[op[1] - '0'] : nullptr;
            switch (op[0]) {
                case 'v':
                    // The engine is called directly, not through save_by_value, so that it gets
                    // the records of this case.
                    oa.save_object(target, object_record);
                    break;
                case 'p':
                    oa.save_pointer(target, &pointer_record);
                    break;
                case 'r':
                    oa.register_basic_serializer(object_record);
                    break;
                default:
                    oa.save_null_pointer();
                    break;
            }
        }
        EXPECT_EQ(oa.items(), c.expected);
    }
}

TEST(basic_oarchive, classes_are_numbered_in_order_of_registration) {
    const A a(1);
    const B b(2);
    recording_oarchive oa;
    // Registration writes no item, but it takes number 0 for B, so A gets 1 although it is saved
    // first. Object numbers are counted separately: a is 0 and b is 1.
    oa.register_basic_serializer(saving<B, recording_oarchive>().save);
    save_by_value(oa, a);
    save_through_pointer(oa, &b);
    EXPECT_EQ(oa.items(),
              (entries{"class_id_optional 1", "tracking 1", "version 1", "object_id 0", "int 1",
                       "class_id 0", "tracking 1", "version 0", "object_id 1", "int 2"}));
}

TEST(basic_oarchive, two_records_of_one_class_share_its_number) {
    save_record<A, recording_oarchive> second_record(identity<A>(), A::answers);
    const A a1(1), a2(2);
    recording_oarchive oa;
    save_by_value(oa, a1);
    // A class is recognised by its identity and not by the address of its record. The second
    // record therefore writes no new description, and a2 simply continues with "object_id 1".
    oa.save_object(&a2, second_record);
    // The same holds for objects: a1 was saved with the first record and is still found, as object
    // 0, with the second.
    oa.save_object(&a1, second_record);
    EXPECT_EQ(oa.items(), (entries{"class_id_optional 0", "tracking 1", "version 1", "object_id 0",
                                   "int 1", "object_id 1", "int 2", "object_reference 0"}));
}

TEST(basic_oarchive, first_member_at_the_same_address_is_another_object) {
    Holder holder;
    holder.first.value = 4;
    holder.extra = 9;
    recording_oarchive oa;
    save_by_value(oa, holder);
    // The Holder is object 0 and its first member object 1, both at one address. Looking up the
    // address alone could return 0 here; the class decides that the pointer means object 1.
    save_through_pointer(oa, &holder.first);
    EXPECT_EQ(oa.items(),
              (entries{"class_id_optional 0", "tracking 1", "version 0", "object_id 0",
                       "class_id_optional 1", "tracking 1", "version 1", "object_id 1", "int 4",
                       "int 9", "class_id_reference 1", "object_reference 1"}));
}

// Holds a `Holder`, whose first member is an `A`: three classes at one address.
struct Nest : test_object<Nest> {
    static constexpr class_answers answers{true, true, 0, false};
    // A Nest has no data of its own, so its "object_id" is followed directly by the preamble of
    // the Holder, which in turn leads to the A. The load must take the same path.
    void save(recording_oarchive& ar) const { save_by_value(ar, inner); }
    void load(recording_iarchive& ar, unsigned int) { load_by_value(ar, inner); }
    Holder inner;
};

// Each class at one address keeps the number it got when it was met first, whether it is met
// right after another class there, after other objects, or as the third class there. Every
// class gets the same number as its object here, so that a pointer to each of the three comes
// back as "class_id_reference n", "object_reference n".
TEST(basic_oarchive, every_class_at_one_address_keeps_its_own_number) {
    Nest nest;
    nest.inner.first.value = 4;
    nest.inner.extra = 9;
    // In the first case this object is saved between the A and the Nest, so that the address of
    // the A is not the latest one the engine has seen when it comes back to it.
    const C other(6);
    struct Case {
        const char* order;
        bool innermost_first;
        entries by_value;
        int numbers[3];  // of the A, the Holder and the Nest
    };
    // Traced for the first case: the A gets 0, the C gets 1, the Nest 2 and the Holder inside it
    // 3. The A has been saved before, so inside the Holder it appears as "object_reference 0" and
    // its value is not repeated.
    const Case cases[] = {
        {"innermost first, then another object",
         true,
         {"class_id_optional 0",
          "tracking 1",
          "version 1",
          "object_id 0",
          "int 4",
          "class_id_optional 1",
          "tracking 1",
          "version 0",
          "object_id 1",
          "int 6",
          "class_id_optional 2",
          "tracking 1",
          "version 0",
          "object_id 2",
          "class_id_optional 3",
          "tracking 1",
          "version 0",
          "object_id 3",
          "object_reference 0",
          "int 9"},
         {0, 3, 2}},
        {"outermost first",
         false,
         {"class_id_optional 0", "tracking 1", "version 0", "object_id 0", "class_id_optional 1",
          "tracking 1", "version 0", "object_id 1", "class_id_optional 2", "tracking 1",
          "version 1", "object_id 2", "int 4", "int 9"},
         {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        recording_oarchive oa;
        if (c.innermost_first) {
            save_by_value(oa, nest.inner.first);
            save_by_value(oa, other);
        }
        save_by_value(oa, nest);
        EXPECT_EQ(oa.items(), c.by_value);

        // The pointers go into the same archive, whose item list keeps growing, so the expectation
        // starts with what the values have already written.
        entries expected = c.by_value;
        // The numbers are listed as A, Holder, Nest, and the three pointer saves below must keep
        // that order. In the first case they add the references 0, 3 and 2.
        for (const int number : c.numbers) {
            expected.push_back("class_id_reference " + std::to_string(number));
            expected.push_back("object_reference " + std::to_string(number));
        }
        save_through_pointer(oa, &nest.inner.first);
        save_through_pointer(oa, &nest.inner);
        save_through_pointer(oa, &nest);
        EXPECT_EQ(oa.items(), expected);
    }
}

TEST(basic_oarchive, self_reference_is_written_as_a_reference) {
    Node node(1);
    // The node must have its number before its data is saved. Otherwise the pointer to itself
    // would start saving the same node again, without end.
    node.next = &node;
    recording_oarchive oa;
    save_by_value(oa, node);
    EXPECT_EQ(oa.items(), (entries{"class_id_optional 0", "tracking 1", "version 0", "object_id 0",
                                   "int 1", "class_id_reference 0", "object_reference 0"}));
}

TEST(basic_oarchive, pointers_nest_inside_pointed_objects) {
    Node second(2), first(1);
    first.next = &second;
    recording_oarchive oa;
    save_through_pointer(oa, &first);
    // The second node is written in full within the data of the first, right after "int 1". Its
    // class is known by then, so only a class reference precedes it, and the null pointer at its
    // end closes the list with "class_id -1".
    EXPECT_EQ(oa.items(), (entries{"class_id 0", "tracking 1", "version 0", "object_id 0", "int 1",
                                   "class_id_reference 0", "object_id 1", "int 2", "class_id -1"}));
}

// The owner's pointer record saves another pointer before handing the owner back to the engine,
// which must still recognise the owner as the pending object.
TEST(basic_oarchive, pointer_record_may_save_a_pointer_before_its_object) {
    A part(5);
    Owner owner;
    owner.part = &part;
    owner.value = 9;
    recording_oarchive oa;
    save_through_pointer(oa, &owner);
    // The second pointer shows that the owner kept number 0 although the part was saved, as object
    // 1, between the owner's preamble and its data "int 9".
    save_through_pointer(oa, &owner);
    EXPECT_EQ(oa.items(), (entries{"class_id 0", "tracking 1", "version 0", "object_id 0",
                                   "class_id 1", "tracking 1", "version 1", "object_id 1", "int 5",
                                   "int 9", "class_id_reference 0", "object_reference 0"}));
}

TEST(basic_oarchive, polymorphic_class_without_key_is_unregistered) {
    struct keyless {};
    typeid_record<keyless> identity(nullptr, false);
    // The answers of B are used because they make the engine ask for a key at the first pointer,
    // and this identity has none to offer.
    save_record<A, recording_oarchive> object_record(identity, B::answers);
    pointer_save_record<A, recording_oarchive> pointer_record(object_record);
    const A a(1);
    recording_oarchive oa;
    expect_archive_error(archive_exception::unregistered_class,
                         [&] { oa.save_pointer(&a, &pointer_record); });
    // The class number goes out before the missing key is noticed, so this item stays in the
    // archive after the exception.
    EXPECT_EQ(oa.items(), (entries{"class_id 0"}));
}

TEST(basic_oarchive, failing_pointer_record_leaves_no_pending_object) {
    const A a(3);
    recording_oarchive oa;
    // Items count from 0: the class, tracking, version and object entries are 0 to 3.
    oa.fail_at = 4;  // the data of a
    expect_archive_error(archive_exception::stream_error, [&] { save_through_pointer(oa, &a); });
    // The largest size_t value is a position no list reaches, which turns the failure off again.
    oa.fail_at = static_cast<std::size_t>(-1);
    // Still pending, the object would have its data written again without a preamble.
    save_by_value(oa, a);
    // The number given before the failure stays in force, so the object is written as a reference
    // even though its data never reached the archive.
    EXPECT_EQ(oa.items(), (entries{"class_id 0", "tracking 1", "version 1", "object_id 0",
                                   "object_reference 0"}));
}

TEST(basic_oarchive, reports_version_three_and_its_flags) {
    // As with the input archive, the unnamed bit 8 must survive: 2 | 8 = 10.
    recording_oarchive oa(lumox::archive::no_codecvt | 8);
    EXPECT_EQ(oa.get_library_version(), 3u);
    EXPECT_EQ(oa.get_flags(), lumox::archive::no_codecvt | 8u);
}

TEST(basic_oarchive, helpers_belong_to_one_archive) {
    const auto& eti = identity<A>();
    auto helper = std::make_shared<int>(1);
    std::shared_ptr<void> stored = helper, second = std::make_shared<int>(2), found;
    recording_oarchive oa, other;
    oa.insert_basic_helper(&eti, stored);
    // A second helper for the same type does not replace the first: the lookup below still finds
    // stored. Code that shares a helper can rely on the one inserted first.
    oa.insert_basic_helper(&eti, second);
    oa.lookup_basic_helper(&eti, found);
    EXPECT_EQ(found, stored);
    // found still holds the helper of the first archive at this point, so the null expected below
    // shows that a failed lookup resets it.
    other.lookup_basic_helper(&eti, found);
    EXPECT_EQ(found, nullptr);
}

}  // namespace
