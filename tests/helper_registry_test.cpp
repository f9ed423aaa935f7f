// The per-archive helper registry: first insertion wins, lookups share, helpers outlive it.
#include <gtest/gtest.h>

#include <memory>

#include "lumox/archive/detail/basic_archive_impl.hpp"
#include "test_type_info.hpp"

using lumox::archive::detail::basic_archive_impl;
using lumox_test::typeid_record;

namespace {

struct helped_class {};

TEST(helper_registry, lookup_on_empty_registry_resets) {
    const typeid_record<helped_class> eti;
    basic_archive_impl registry;
    // Starts non-null, so that null afterwards proves the lookup cleared it and did not just leave
    // it alone.
    std::shared_ptr<void> helper = std::make_shared<int>(1);
    registry.lookup_helper(&eti, helper);
    EXPECT_EQ(helper, nullptr);
}

TEST(helper_registry, first_insertion_wins) {
    const typeid_record<helped_class> eti;
    basic_archive_impl registry;
    std::shared_ptr<void> first = std::make_shared<int>(1);
    std::shared_ptr<void> second = std::make_shared<int>(2);
    // Watches without owning, so it expires as soon as the last shared_ptr to the second helper
    // goes.
    std::weak_ptr<void> second_watch = second;
    registry.insert_helper(&eti, first);
    registry.insert_helper(&eti, second);
    EXPECT_NE(second, nullptr);  // the caller's pointer is left as it was

    std::shared_ptr<void> found;
    registry.lookup_helper(&eti, found);
    EXPECT_EQ(found, first);
    second.reset();
    EXPECT_TRUE(second_watch.expired());  // the second helper was never stored
}

TEST(helper_registry, keyed_by_record_object) {
    const typeid_record<helped_class> eti;
    // Same class, different object: the key is the record's address, so a helper stored under eti
    // is not found under this one.
    const typeid_record<helped_class> equivalent_eti;
    basic_archive_impl registry;
    std::shared_ptr<void> helper = std::make_shared<int>(1);
    registry.insert_helper(&eti, helper);
    std::shared_ptr<void> found = helper;
    registry.lookup_helper(&equivalent_eti, found);
    EXPECT_EQ(found, nullptr);
}

TEST(helper_registry, per_archive_and_outlives_it) {
    const typeid_record<helped_class> eti;
    std::weak_ptr<void> watch;
    std::shared_ptr<void> kept;
    {
        basic_archive_impl registry;
        basic_archive_impl other_registry;
        std::shared_ptr<void> helper = std::make_shared<int>(7);
        watch = helper;
        registry.insert_helper(&eti, helper);
        // Drops the test's own share, so the object lives on only through the registry.
        helper.reset();
        EXPECT_FALSE(watch.expired());  // the registry holds a share

        std::shared_ptr<void> found;
        other_registry.lookup_helper(&eti, found);
        EXPECT_EQ(found, nullptr);
        // Takes a share before the closing brace destroys the registry; kept, declared outside the
        // block, is then the sole owner.
        registry.lookup_helper(&eti, kept);
    }
    // Asserted rather than expected, because the next check dereferences kept.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(*static_cast<int*>(kept.get()), 7);
    // The last share goes here; had the destroyed registry left its own behind, watch would not
    // expire.
    kept.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
