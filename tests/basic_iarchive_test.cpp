// The load engine: numbering rebuilt from the items read, references, created objects,
// relocation of moved objects, and damaged input that must throw rather than misbehave.
#include "lumox/archive/detail/basic_iarchive.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine_records.hpp"

namespace {

using lumox::archive::archive_exception;
using namespace lumox_test;

// Every test must leave no test object alive.
class basic_iarchive : public ::testing::Test {
protected:
    // The locals of a test body are gone by the time this runs, so a count above zero means an
    // object that an archive created and nobody deleted, and a count below zero means one
    // destroyed twice.
    void TearDown() override {
        EXPECT_EQ(A::live, 0);
        EXPECT_EQ(B::live, 0);
        EXPECT_EQ(U::live, 0);
        EXPECT_EQ(Node::live, 0);
        EXPECT_EQ(Holder::live, 0);
        EXPECT_EQ(Owner::live, 0);
    }
};

// Loads the worked example. When `move_a1` is set the application moves a1 right after loading
// it, and the A * saved last must find it at its new place.
TEST_F(basic_iarchive, worked_example) {
    for (const bool move_a1 : {false, true}) {
        SCOPED_TRACE(move_a1 ? "a1 moved" : "a1 in place");
        // Loading uses up the items, so each pass needs an archive of its own. The order of the
        // loads below must follow the order in which the example was saved.
        recording_iarchive ia(worked_example_items());
        A a1, a2;
        auto moved = std::make_unique<A>();
        load_by_value(ia, a1);
        if (move_a1) {
            *moved = a1;
            // The new address comes first, the old one second. Without this call the archive would
            // still hold the address of a1, and the last pointer of the example would come back as
            // &a1 instead of the heap object.
            ia.reset_object_address(moved.get(), &a1);
        }
        load_by_value(ia, a2);
        // A reference to a1: loaded into a1 itself, wherever it is now, it changes nothing.
        load_by_value(ia, move_a1 ? *moved : a1);
        // load_through_pointer returns the pointer record that the engine used. These two
        // addresses are kept to compare with it, and for a null pointer the caller's own record is
        // expected back.
        const auto* b_record = &loading<B, recording_iarchive>().pointer_load;
        const auto* a_record = &loading<A, recording_iarchive>().pointer_load;
        B placeholder;
        // null_b starts at a real object, so that the null check further down proves that the load
        // cleared the pointer and did not merely leave it alone.
        B *pb = nullptr, *pb2 = nullptr, *null_b = &placeholder;
        EXPECT_EQ(load_through_pointer(ia, pb), b_record);
        load_through_pointer(ia, pb2);
        EXPECT_EQ(load_through_pointer(ia, null_b), b_record);
        A* pa = nullptr;
        EXPECT_EQ(load_through_pointer(ia, pa), a_record);
        EXPECT_EQ(ia.unread(), 0u);

        EXPECT_EQ(a1.value, 5);
        EXPECT_EQ(a2.value, 6);
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(pb->value, 7);
        EXPECT_EQ(pb2, pb);
        EXPECT_EQ(null_b, nullptr);
        EXPECT_EQ(pa, move_a1 ? moved.get() : &a1);

        // Two B objects exist: the local one and the single object that pb and pb2 share. A second
        // created object for pb2 would make this 3. Deleting what the archive created leaves only
        // the local one.
        EXPECT_EQ(B::live, 2);
        ia.delete_created_pointers();
        EXPECT_EQ(B::live, 1);
    }
}

// Another object cannot become the earlier one, and left as it is it would hold no saved value.
TEST_F(basic_iarchive, a_reference_loaded_by_value_into_another_object_throws) {
    recording_iarchive ia(worked_example_items());
    // The third value in the example is a reference to a1. Loading it into a1 would be accepted,
    // as the test above shows; other has a different address and is refused.
    A a1, a2, other(-1);
    load_by_value(ia, a1);
    load_by_value(ia, a2);
    expect_archive_error(archive_exception::pointer_conflict, [&] { load_by_value(ia, other); });
}

TEST_F(basic_iarchive, class_registered_beforehand_reads_no_key) {
    // Registration has already given B the number 0, so "class_id 0" names a known class and
    // "tracking 1" follows at once. An attempt to read a class name here would meet the wrong kind
    // of item.
    recording_iarchive ia({"class_id 0", "tracking 1", "version 0", "object_id 0", "int 7"});
    ia.register_basic_serializer(loading<B, recording_iarchive>().load);
    B* b = nullptr;
    load_through_pointer(ia, b);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 7);
    ia.delete_created_pointers();
}

TEST_F(basic_iarchive, class_new_to_the_archive_is_found_by_key_without_a_caller_record) {
    recording_iarchive ia(
        {"class_id 0", "class_name B", "tracking 1", "version 0", "object_id 0", "int 7"});
    // The program's records exist before its loads, as static records of an application do.
    const auto* record = &loading<B, recording_iarchive>().pointer_load;
    void* address = nullptr;
    // With no record from the caller, the key "B" read from the archive is all that leads to the
    // class: the engine passes it to find and returns the record it got. The object comes back as
    // an untyped address, so the cast to B below is right only because that record is the one for
    // B.
    const auto* actual = ia.load_pointer(
        address, nullptr, &ld::archive_pointer_iserializer<recording_iarchive>::find);
    EXPECT_EQ(actual, record);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(static_cast<B*>(address)->value, 7);
    ia.delete_created_pointers();
}

TEST_F(basic_iarchive, record_without_pointer_record_keeps_the_known_one) {
    // This second record describes the same class as the usual one, but no pointer record is
    // attached to it.
    load_record<B, recording_iarchive> detached(identity<B>(), B::answers);
    recording_iarchive ia({"class_id 0", "tracking 1", "version 0", "object_id 0", "int 7"});
    ia.register_basic_serializer(loading<B, recording_iarchive>().load);
    // Registering the class again must neither give it a new number nor drop the pointer record
    // known from the first registration. Without that record, the pointer load below would have
    // nothing to create the B with.
    ia.register_basic_serializer(detached);
    B* b = nullptr;
    load_through_pointer(ia, b);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 7);
    ia.delete_created_pointers();
}

TEST_F(basic_iarchive, data_gets_the_version_of_the_archive) {
    struct versioned : A {
        // The load function reads no item and stores the version it is handed, so the value of the
        // object shows which version the engine passed on.
        void load(recording_iarchive&, unsigned int version) { value = int(version); }
    };
    typeid_record<versioned> identity(nullptr, false);
    // The two records differ only in the first answer, whether class information is stored. Both
    // name version 9, so a 4 can only have come from the archive.
    load_record<versioned, recording_iarchive> described(identity, {true, true, 9, false});
    load_record<versioned, recording_iarchive> undescribed(identity, {false, true, 9, false});
    versioned from_archive, from_record;
    recording_iarchive(entries{"tracking 1", "version 4", "object_id 0"})
        .load_object(&from_archive, described);
    // Without class information the archive has no version item, and the engine falls back on the
    // 9 of the record.
    recording_iarchive(entries{"object_id 0"}).load_object(&from_record, undescribed);
    EXPECT_EQ(from_archive.value, 4);
    EXPECT_EQ(from_record.value, 9);
}

TEST_F(basic_iarchive, self_references_resolve_to_the_object_being_loaded) {
    // The node is object 0, and the pointer inside its data refers to object 0 again. That
    // reference is read while the node is still being loaded, so its address must be on record
    // before its data is read, not after.
    const entries items{"class_id_optional 0", "tracking 1", "version 0",
                        "object_id 0",         "int 1",      "class_id_reference 0",
                        "object_reference 0"};
    Node by_value;
    recording_iarchive(items).load_object(&by_value, loading<Node, recording_iarchive>().load);
    EXPECT_EQ(by_value.next, &by_value);

    // The same cycle through a pointer: here the engine creates the node itself, and the reference
    // must give the address of that new object. The item is "class_id" instead of
    // "class_id_optional" because the class is first met through a pointer.
    recording_iarchive ia({"class_id 0", "tracking 1", "version 0", "object_id 0", "int 1",
                           "class_id_reference 0", "object_reference 0"});
    Node* created = nullptr;
    load_through_pointer(ia, created);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->next, created);
    ia.delete_created_pointers();
}

// The owner's pointer record loads a pointer before it hands the owner to the engine, which
// must still recognise the owner as the object just created.
TEST_F(basic_iarchive, pointer_record_may_load_a_pointer_before_its_object) {
    A part(5);
    Owner owner;
    owner.part = &part;
    owner.value = 9;
    // The saved order is what makes this case hard: the owner gets object number 0, then the whole
    // part follows with number 1 and "int 5", and only then comes the owner's own "int 9". The
    // second pointer to the part is only a reference.
    recording_oarchive oa;
    save_through_pointer(oa, &owner);
    save_through_pointer(oa, &part);

    recording_iarchive ia(oa.items());
    Owner* loaded = nullptr;
    A* loaded_part = nullptr;
    load_through_pointer(ia, loaded);
    load_through_pointer(ia, loaded_part);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->value, 9);
    ASSERT_NE(loaded->part, nullptr);
    EXPECT_EQ(loaded->part->value, 5);
    EXPECT_EQ(loaded_part, loaded->part);
    EXPECT_EQ(ia.unread(), 0u);
    // The owner and its part are two separate created objects, and the archive deletes both. An
    // Owner does not delete its part, as the one above points to a local variable.
    ia.delete_created_pointers();
}

TEST_F(basic_iarchive, created_objects_are_deleted_oldest_first_and_once) {
    Node third(3), second(2), first(1);
    first.next = &second;
    second.next = &third;
    const U untracked(4);
    recording_oarchive oa;
    save_through_pointer(oa, &first);
    save_through_pointer(oa, &untracked);

    // Each node is created before the pointer inside it is loaded, so the order of creation is 1,
    // 2, 3, the order in which the nodes are linked.
    recording_iarchive ia(oa.items());
    Node* list = nullptr;
    U* created_untracked = nullptr;
    load_through_pointer(ia, list);
    load_through_pointer(ia, created_untracked);
    ASSERT_NE(created_untracked, nullptr);
    EXPECT_EQ(created_untracked->value, 4);

    std::vector<int> destroyed;
    Node::destroyed = &destroyed;
    ia.delete_created_pointers();
    // The second call must find an empty list. Otherwise the nodes would be destroyed twice and
    // their numbers would appear again in the vector.
    ia.delete_created_pointers();
    // The local nodes are destroyed after the vector, because they were declared before it. With
    // the pointer still set, their destructors would write into a vector that no longer exists.
    Node::destroyed = nullptr;
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
    // Objects of untracked classes are listed too, so that a failed load can free them.
    EXPECT_EQ(U::live, 1);
}

TEST_F(basic_iarchive, released_objects_are_not_deleted) {
    B first(1), second(2);
    recording_oarchive oa;
    save_through_pointer(oa, &first);
    save_through_pointer(oa, &second);
    recording_iarchive ia(oa.items());
    B *b1 = nullptr, *b2 = nullptr;
    const auto& b_record = *load_through_pointer(ia, b1);
    load_through_pointer(ia, b2);
    std::unique_ptr<B> owner(b1);
    // A release succeeds once: it takes the object off the list, so the repeated call finds
    // nothing. From here on the unique_ptr alone is responsible for b1.
    EXPECT_TRUE(ia.release_created_pointer(b1, b_record));
    EXPECT_FALSE(ia.release_created_pointer(b1, b_record));
    EXPECT_FALSE(ia.release_created_pointer(&first, b_record));  // never created
    ia.delete_created_pointers();
    // Left are the two local objects and b1, which its owner still holds. Only b2 was deleted by
    // the archive.
    EXPECT_EQ(B::live, 3);
}

// The tracked first member of a created object shares its address: an owner of the member must
// not take the object, which it would delete as the member's class.
TEST_F(basic_iarchive, only_the_whole_created_object_is_released) {
    Holder holder;
    recording_oarchive oa;
    save_through_pointer(oa, &holder);
    save_through_pointer(oa, &holder.first);
    recording_iarchive ia(oa.items());
    Holder* created = nullptr;
    A* member = nullptr;
    const auto& holder_record = *load_through_pointer(ia, created);
    const auto& member_record = *load_through_pointer(ia, member);
    // Precondition of the test: both pointers hold the same address, so the address alone cannot
    // tell the Holder from its first member.
    ASSERT_EQ(static_cast<void*>(member), static_cast<void*>(created));
    // The record names class A, but the object created at this address is a Holder, so the request
    // is refused and the Holder stays on the archive's list.
    EXPECT_FALSE(ia.release_created_pointer(member, member_record));
    const std::unique_ptr<Holder> owner(created);
    EXPECT_TRUE(ia.release_created_pointer(created, holder_record));
    // Nothing is left to delete. Had the release not taken effect, the Holder would be deleted
    // here and once more by its owner.
    ia.delete_created_pointers();
}

TEST_F(basic_iarchive, moving_a_loaded_object_moves_its_tracked_members) {
    Holder holder;
    holder.first.value = 4;
    recording_oarchive oa;
    save_by_value(oa, holder);
    save_through_pointer(oa, &holder.first);

    recording_iarchive ia(oa.items());
    Holder loaded;
    load_by_value(ia, loaded);
    auto moved = std::make_unique<Holder>(loaded);
    // One call for the whole Holder must also carry over the A that was recorded inside it while
    // the Holder was loaded. Otherwise the pointer loaded next would lead into the old object.
    ia.reset_object_address(moved.get(), &loaded);
    A* first = nullptr;
    load_through_pointer(ia, first);
    EXPECT_EQ(first, &moved->first);
}

TEST_F(basic_iarchive, moving_another_object_relocates_nothing_loaded_before) {
    A a(1);
    recording_oarchive oa;
    save_by_value(oa, a);
    save_through_pointer(oa, &a);

    recording_iarchive ia(oa.items());
    A loaded, unrelated;
    load_by_value(ia, loaded);
    // The old address given here is one the archive has loaded nothing into. The call must
    // therefore change nothing, and the later pointer still finds the loaded object and not a.
    ia.reset_object_address(&a, &unrelated);
    A* pointer = nullptr;
    load_through_pointer(ia, pointer);
    EXPECT_EQ(pointer, &loaded);
}

// A pointer load between a by-value load and its move must not let the move reach the objects
// loaded by value inside the created object.
TEST_F(basic_iarchive, objects_inside_created_objects_never_move) {
    A a(1);
    Holder holder;
    recording_oarchive oa;
    save_by_value(oa, a);
    save_through_pointer(oa, &holder);
    save_through_pointer(oa, &holder.first);
    save_through_pointer(oa, &a);

    // The numbers are 0 for a, 1 for the Holder and 2 for the A inside it. The last two pointers
    // are references to 2 and 0.
    recording_iarchive ia(oa.items());
    A loaded;
    Holder* created = nullptr;
    A *inner = nullptr, *outer = nullptr;
    load_by_value(ia, loaded);
    load_through_pointer(ia, created);
    auto moved = std::make_unique<A>(loaded);
    // The move concerns object 0 alone. Object 2 was loaded later, but it lives inside the created
    // Holder, which stays where it is; shifting it as well would make inner point outside that
    // Holder.
    ia.reset_object_address(moved.get(), &loaded);
    load_through_pointer(ia, inner);
    load_through_pointer(ia, outer);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(inner, &created->first);
    EXPECT_EQ(outer, moved.get());
    ia.delete_created_pointers();
}

TEST_F(basic_iarchive, reports_the_library_version_it_was_given_and_its_flags) {
    // The 8 is none of the three named flags. The archive must hand back the whole value
    // unchanged, here 1 | 8 = 9.
    recording_iarchive ia({}, lumox::archive::omit_header | 8);
    EXPECT_EQ(ia.get_library_version(), 3u);
    ia.set_library_version(2);
    EXPECT_EQ(ia.get_library_version(), 2u);
    EXPECT_EQ(ia.get_flags(), lumox::archive::omit_header | 8u);
}

TEST_F(basic_iarchive, helpers_belong_to_one_archive) {
    const auto& eti = identity<A>();
    // found starts out equal to stored, so the lookup in the other archive has to clear it
    // actively for the null check to pass.
    std::shared_ptr<void> stored = std::make_shared<int>(1), found = stored;
    recording_iarchive ia({}), other({});
    other.lookup_basic_helper(&eti, found);
    EXPECT_EQ(found, nullptr);
    ia.insert_basic_helper(&eti, stored);
    ia.lookup_basic_helper(&eti, found);
    EXPECT_EQ(found, stored);
}

// A class that can be named by key but has no pointer record for the recording archive, and
// a load record that no pointer record is attached to.
struct Orphan : test_object<Orphan> {
    void load(recording_iarchive&, unsigned int) {}
};

// These loads are plain functions so that a case can list them as function pointers. Their targets
// are locals that vanish when the load throws, after which only the archive still knows the
// objects it created.
void a_by_value(recording_iarchive& ia) {
    A a;
    load_by_value(ia, a);
}
void b_by_value(recording_iarchive& ia) {
    B b;
    load_by_value(ia, b);
}
void a_pointer(recording_iarchive& ia) {
    A* a = nullptr;
    load_through_pointer(ia, a);
}
void b_pointer(recording_iarchive& ia) {
    B* b = nullptr;
    load_through_pointer(ia, b);
}
void node_pointer(recording_iarchive& ia) {
    Node* node = nullptr;
    load_through_pointer(ia, node);
}
void register_b(recording_iarchive& ia) {
    ia.register_basic_serializer(loading<B, recording_iarchive>().load);
}
void register_orphan(recording_iarchive& ia) {
    // Both records are static: they are built once, at the first call, and outlive each archive
    // they are registered in. The identity must come first, since the load record is built from
    // it.
    static typeid_record<Orphan> identity("Orphan");
    static load_record<Orphan, recording_iarchive> record(identity, {true, true, 0, false});
    ia.register_basic_serializer(record);
}

TEST_F(basic_iarchive, damaged_input_throws_and_leaks_nothing) {
    using operation = void (*)(recording_iarchive&);
    // The operations of a case run in order on one archive, so that earlier ones can set up the
    // state in which the damaged item is met.
    struct Case {
        const char* damage;
        entries items;
        std::vector<operation> operations;
        archive_exception::exception_code code;
        const char* class_name = "";  // the class the message names, if it names one
    };
    const entries b_described{"class_id 0", "class_name B", "tracking 1", "version 0"};
    // The list is taken by value and extended as a copy, so b_described stays as it is for the
    // other cases.
    const auto with = [](entries items, std::initializer_list<const char*> more) {
        items.insert(items.end(), more.begin(), more.end());
        return items;
    };
    // A new class or object number must be exactly the count of those known so far. After one
    // class, number 0, the next new one is 1, so "class_id 2" is refused. A number already given
    // must also agree with the class: once object 0 is an A, it cannot be loaded as a B.
    const Case cases[] = {
        {"class number below -1", {"class_id -2"}, {b_pointer}, archive_exception::stream_error},
        {"class number past the next new one",
         {"class_id 1"},
         {b_pointer},
         archive_exception::stream_error},
        {"class number past the next new one after a known class",
         with(b_described, {"object_id 0", "int 7", "class_id 2"}),
         {b_pointer, a_pointer},
         archive_exception::stream_error},
        {"unknown key",
         {"class_id 0", "class_name Nope"},
         {b_pointer},
         archive_exception::unregistered_class,
         "Nope"},
        {"empty key",
         {"class_id 0", "class_name "},
         {b_pointer},
         archive_exception::unregistered_class},
        {"key of a class without a pointer record",
         {"class_id 0", "class_name Orphan"},
         {b_pointer},
         archive_exception::unregistered_class,
         "Orphan"},
        {"known class without a pointer record",
         {"class_id 0"},
         {register_orphan, b_pointer},
         archive_exception::unregistered_class,
         "Orphan"},
        {"key of a class that has another number",
         {"class_id 1", "class_name B"},
         {register_b, b_pointer},
         archive_exception::stream_error},
        {"object number past the next new one, by value",
         {"class_id_optional 0", "tracking 1", "version 1", "object_id 1"},
         {a_by_value},
         archive_exception::stream_error},
        {"object number past the next new one, through a pointer",
         with(b_described, {"object_id 1"}),
         {b_pointer},
         archive_exception::stream_error},
        {"pointer to an earlier object of another class",
         {"class_id_optional 0", "tracking 1", "version 1", "object_id 0", "int 5", "class_id 1",
          "class_name B", "tracking 1", "version 0", "object_id 0"},
         {a_by_value, b_pointer},
         archive_exception::stream_error},
        {"value referring to an earlier object of another class",
         {"class_id_optional 0", "tracking 1", "version 1", "object_id 0", "int 5",
          "class_id_optional 1", "tracking 1", "version 0", "object_id 0"},
         {a_by_value, b_by_value},
         archive_exception::stream_error},
        {"entry of another kind inside a created object",
         with(b_described, {"object_id 0", "version 1"}),
         {b_pointer},
         archive_exception::stream_error},
        {"list cut off inside its last link",
         {"class_id 0", "tracking 1", "version 0", "object_id 0", "int 1", "class_id_reference 0",
          "object_id 1", "int 2", "class_id_reference 0", "object_id 2"},
         {node_pointer},
         archive_exception::stream_error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        recording_iarchive ia(c.items);
        expect_archive_error(
            c.code,
            [&] {
                for (const operation op : c.operations) op(ia);
            },
            c.class_name);
        // After a throw the created objects are still on the archive's list, whether complete or
        // not. The list that is cut off, for example, leaves nodes 0, 1 and 2, the last without
        // its data.
        ia.delete_created_pointers();
        EXPECT_EQ(B::live, 0);
        EXPECT_EQ(Node::live, 0);
    }
}

// A graph of raw pointers, tracked values and an untracked value, loaded from every prefix of
// its items: each cut either loads or throws, and deleting the created objects frees them all.
TEST_F(basic_iarchive, every_cut_of_a_graph_throws_and_frees_what_it_created) {
    // The two nodes point at each other, so a deletion that followed the links would destroy them
    // twice. The archive's own list holds each node once.
    Node second(2), first(1);
    first.next = &second;
    second.next = &first;
    A part(5);
    Owner owner;
    owner.part = &part;
    const U untracked(6);
    // The loads further down must name the same types in the same order. The final pointer to part
    // becomes a reference, because the owner has already brought the part along.
    const auto save = [&](recording_oarchive& oa) {
        save_through_pointer(oa, &first);
        save_through_pointer(oa, &owner);
        save_by_value(oa, untracked);
        save_through_pointer(oa, &part);
    };
    recording_oarchive oa;
    save(oa);
    const entries& items = oa.items();
    // The end is included: n items give n + 1 runs, from the empty archive up to the complete one.
    for (std::size_t cut = 0; cut <= items.size(); ++cut) {
        SCOPED_TRACE(cut);
        // The archive gets the first cut items only. Targets and archive are new for each cut, so
        // nothing from an earlier failure carries over.
        recording_iarchive ia(entries(items.begin(), items.begin() + std::ptrdiff_t(cut)));
        Node* list = nullptr;
        Owner* loaded_owner = nullptr;
        U loaded_untracked;
        A* loaded_part = nullptr;
        const auto load = [&] {
            load_through_pointer(ia, list);
            load_through_pointer(ia, loaded_owner);
            load_by_value(ia, loaded_untracked);
            load_through_pointer(ia, loaded_part);
        };
        // Every item is needed by some load, so a shorter list must run out during one of them and
        // throw; only the full list gets to the checks here.
        if (cut == items.size()) {
            load();
            EXPECT_EQ(list->next->next, list);
            EXPECT_EQ(loaded_part, loaded_owner->part);
            EXPECT_EQ(loaded_untracked.value, 6);
        } else {
            expect_archive_error(archive_exception::stream_error, load);
        }
        ia.delete_created_pointers();
        // What remains are the objects of the saving side: first and second, the one owner and
        // part. A higher count would mean that a created object was left behind at this cut.
        EXPECT_EQ(Node::live, 2);
        EXPECT_EQ(Owner::live, 1);
        EXPECT_EQ(A::live, 1);
    }
}

}  // namespace
