// Identity records and their registries: order, lookups by type and by key, and the lifecycle
// of records and registries, down to program exit.
#include "lumox/serialization/extended_type_info.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "test_type_info.hpp"

using lumox::serialization::extended_type_info;
using lumox_test::no_rtti_record;
using lumox_test::typeid_record;

namespace {

// Each N makes a distinct type with its own typeid, so records in different tests do not compare
// equivalent by type.
template <int N>
struct tag {};

// The virtual destructor makes typeid on a base reference yield the type of the object behind it.
struct polymorphic_base {
    virtual ~polymorphic_base() = default;
};
struct polymorphic_derived : polymorphic_base {};

TEST(extended_type_info, find_by_key_misses) {
    EXPECT_EQ(extended_type_info::find("no record has this key"), nullptr);
    EXPECT_EQ(extended_type_info::find(static_cast<const char*>(nullptr)), nullptr);
}

TEST(extended_type_info, key_registration) {
    typeid_record<tag<1>> record("tag1");
    EXPECT_STREQ(record.get_key(), "tag1");
    EXPECT_EQ(extended_type_info::find("tag1"), &record);
    EXPECT_EQ(extended_type_info::find(std::string("tag1").c_str()), &record);

    typeid_record<tag<2>> unkeyed;
    unkeyed.key_register(nullptr);
    EXPECT_EQ(unkeyed.get_key(), nullptr);
}

TEST(extended_type_info, equal_keys_earliest_wins_until_destroyed) {
    // Two strings hold equal text at different addresses, so the lookup can only succeed by
    // comparing characters, not pointers.
    const std::string first_key = "shared key";
    const std::string second_key = "shared key";
    auto first = std::make_unique<typeid_record<tag<3>>>(first_key.c_str());
    typeid_record<tag<4>> second(second_key.c_str());
    EXPECT_EQ(extended_type_info::find("shared key"), first.get());
    // Destroying the first record must remove only its own entry; the key then falls to the second
    // one.
    first.reset();
    EXPECT_EQ(extended_type_info::find("shared key"), &second);
}

TEST(extended_type_info, changing_the_key_drops_the_old_entry) {
    typeid_record<tag<5>> record("old name");
    record.key_register("new name");
    EXPECT_EQ(extended_type_info::find("old name"), nullptr);
    EXPECT_EQ(extended_type_info::find("new name"), &record);
}

TEST(extended_type_info, double_registration_is_purged_whole) {
    // The false argument keeps the probe out of the registry: it serves as a search value and is
    // never itself the result.
    typeid_record<tag<6>> probe(nullptr, false);
    {
        typeid_record<tag<6>> twice("twice");
        twice.self_register();
        EXPECT_EQ(extended_type_info::find(&probe), &twice);
    }
    // The destructor has to remove both entries of the record. One left behind would make this
    // lookup return a dangling pointer.
    EXPECT_EQ(extended_type_info::find(&probe), nullptr);
    EXPECT_EQ(extended_type_info::find("twice"), nullptr);
}

// Two records of one type are equivalent in order, neither less than the other, yet == holds only
// for the same object. A lookup returns the one registered first.
TEST(extended_type_info, equivalent_records_are_not_identical) {
    typeid_record<tag<7>> first;
    typeid_record<tag<7>> second;
    EXPECT_FALSE(first < second);
    EXPECT_FALSE(second < first);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first != second);
    EXPECT_TRUE(first == first);
    EXPECT_EQ(extended_type_info::find(&second), &first);
}

TEST(extended_type_info, schemes_never_meet) {
    typeid_record<tag<8>> by_type("same key");
    no_rtti_record by_key("same key");
    // Exactly one of the two comparisons must be true, so records of different schemes are ordered
    // and never equivalent, even under one key.
    EXPECT_NE((by_type < by_key), (by_key < by_type));
    EXPECT_EQ(extended_type_info::find(&by_key), &by_key);
    EXPECT_EQ(extended_type_info::find(&by_type), &by_type);
}

TEST(extended_type_info, no_rtti_order_is_the_key_order) {
    const std::string key = "beta";
    no_rtti_record alpha("alpha");
    no_rtti_record beta(key.c_str());
    no_rtti_record beta_again("beta");
    // A record without a key sorts before every keyed one here.
    no_rtti_record unkeyed(nullptr, false);
    EXPECT_TRUE(alpha < beta);
    EXPECT_FALSE(beta < alpha);
    EXPECT_FALSE(beta < beta_again);
    EXPECT_FALSE(beta_again < beta);
    EXPECT_TRUE(unkeyed < alpha);
    EXPECT_FALSE(alpha < unkeyed);
    EXPECT_EQ(extended_type_info::find(&beta_again), &beta);
}

TEST(extended_type_info, derived_record_from_runtime_type) {
    using record = typeid_record<polymorphic_derived>;
    EXPECT_EQ(record::get_derived_extended_type_info(typeid(polymorphic_derived)), nullptr);

    record first("derived");
    record second;
    // The const reference keeps the temporary alive to the end of the test, and typeid then sees
    // polymorphic_derived, not the base.
    const polymorphic_base& through_base = polymorphic_derived();
    EXPECT_EQ(record::get_derived_extended_type_info(typeid(through_base)), &first);
    // The probe leaves both registries as they were.
    EXPECT_EQ(extended_type_info::find("derived"), &first);
    EXPECT_EQ(extended_type_info::find(&second), &first);
}

// The order of type_info::before is up to the implementation, so the test compares against it
// instead of expecting a fixed result.
TEST(extended_type_info, typeid_order_follows_type_info_before) {
    typeid_record<tag<9>> nine;
    typeid_record<tag<10>> ten;
    EXPECT_EQ(nine < ten, typeid(tag<9>).before(typeid(tag<10>)));
    EXPECT_EQ(ten < nine, typeid(tag<10>).before(typeid(tag<9>)));
}

// A record constructed before any registry exists and registered later outlives the registries
// at exit; its destructor must then leave them alone.
typeid_record<tag<11>> outliving_record(nullptr, false);

TEST(extended_type_info, record_destroyed_after_the_registries) {
    // The block runs in a child process, so the test program's own registries stay unchanged. A
    // crash in a static destructor, or status 3 from register_after_exit, fails the match with 0.
    EXPECT_EXIT(
        {
            outliving_record.self_register();
            outliving_record.key_register("outliving");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Runs at exit after the registries are gone (it is registered before they are created): a
// registration then is ignored and lookups find nothing.
void register_after_exit() {
    typeid_record<tag<12>> late("registered after exit");
    // Test assertions are over by this time, so a failure shows as exit status 3; _Exit ends the
    // process without running further handlers.
    if (extended_type_info::find("registered after exit") != nullptr) std::_Exit(3);
}
// Exit handlers and static destructors run in reverse order of registration, so this one,
// registered during static initialization, runs after the destructors of registries created later.
const int at_exit_registered = std::atexit(register_after_exit);

}  // namespace
