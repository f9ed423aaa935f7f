// The standard smart pointers through every archive format: one loaded owner per object, shared
// owners that share one control block (also across a base and a derived class), weak pointers,
// and containers of smart pointers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "smart_pointer_classes.hpp"

namespace lumox_test::smart_pointer {

using namespace lumox_test::smart_pointers;
using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

// Round-trips smart pointers and checks what comes back. A test builds objects, writes them to a
// string through `saved`, and reads that string into other pointers through `load_from`, repeating
// the names and the order of the writes. It then compares values, addresses and ownership.
// `TypeParam` carries the archive pair, so one test body serves every pair the suite is
// instantiated with, and the fixture holds no state. Use counts are checked after `load_from` has
// returned, so that they count the test's own pointers alone.
template <class Pair>
class smart_pointer_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(smart_pointer_test);

// Covers three cases in one archive: an object of the pointer's own class, a derived object behind
// a base pointer, and a null pointer.
TYPED_TEST_P(smart_pointer_test, unique_pointers_own_what_they_load) {
    auto plain = std::make_unique<item>(3);
    std::unique_ptr<animal> base = std::make_unique<dog>();
    base->name = "rex";
    std::unique_ptr<item> none;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("plain", plain) << make_nvp("base", base) << make_nvp("none", none);
    });
    std::unique_ptr<item> loaded_plain;
    std::unique_ptr<animal> loaded_base;
    // Starts out owning an item, so the null check at the end passes only if loading a null
    // pointer clears what the target held.
    auto loaded_none = std::make_unique<item>(1);
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("plain", loaded_plain) >> make_nvp("base", loaded_base) >>
            make_nvp("none", loaded_none);
    });
    ASSERT_NE(loaded_plain, nullptr);
    EXPECT_EQ(loaded_plain->value, 3);
    // The declared type is `animal`, so the cast succeeds only if the archive recorded the dynamic
    // class and created a `dog` from it.
    ASSERT_NE(dynamic_cast<dog*>(loaded_base.get()), nullptr);
    EXPECT_EQ(loaded_base->name, "rex");
    EXPECT_EQ(loaded_none, nullptr);
}

TYPED_TEST_P(smart_pointer_test, shared_owners_of_one_object_load_as_owners_of_one_object) {
    auto shared = std::make_shared<dog>();
    shared->name = "fido";
    shared->legs = 3;
    std::shared_ptr<animal> as_animal = shared;
    std::shared_ptr<const dog> as_const = shared;
    std::weak_ptr<animal> watcher = shared;
    // The temporary `shared_ptr` dies at the end of this statement, so the weak pointer has
    // already expired when it is saved.
    std::weak_ptr<item> expired = std::make_shared<item>(1);
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        // The dog is first written through its base class and then through its own class, so the
        // later entries must be matched to an object that was first met as an `animal`.
        oa << make_nvp("animal", as_animal) << make_nvp("dog", shared)
           << make_nvp("const", as_const) << make_nvp("watcher", watcher)
           << make_nvp("expired", expired);
    });
    std::shared_ptr<animal> loaded_animal;
    std::shared_ptr<dog> loaded_dog;
    std::shared_ptr<const dog> loaded_const;
    std::weak_ptr<animal> loaded_watcher;
    std::weak_ptr<item> loaded_expired = std::make_shared<item>(2);
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("animal", loaded_animal) >> make_nvp("dog", loaded_dog) >>
            make_nvp("const", loaded_const) >> make_nvp("watcher", loaded_watcher) >>
            make_nvp("expired", loaded_expired);
    });
    ASSERT_NE(loaded_dog, nullptr);
    EXPECT_EQ(loaded_dog->name, "fido");
    EXPECT_EQ(loaded_dog->legs, 3);
    // The cast applies any offset between the dog and its `animal` part, so both sides are
    // addresses of the same base part.
    EXPECT_EQ(loaded_animal.get(), static_cast<animal*>(loaded_dog.get()));
    EXPECT_EQ(loaded_const, loaded_dog);
    // Equal addresses do not prove shared ownership. Two separate control blocks for one dog would
    // each delete it, so ownership is checked apart from the pointer values.
    EXPECT_TRUE(share_ownership(loaded_animal, loaded_dog));
    EXPECT_TRUE(share_ownership(loaded_const, loaded_dog));
    // The three owners are `loaded_animal`, `loaded_dog` and `loaded_const`. The weak pointer adds
    // nothing to the count, and a higher number would mean that something else still held the dog.
    EXPECT_EQ(loaded_dog.use_count(), 3);
    EXPECT_EQ(loaded_watcher.lock(), loaded_animal);
    EXPECT_TRUE(loaded_expired.expired());
    // `shared_from_this` throws `std::bad_weak_ptr` unless a `shared_ptr` has taken the object in
    // the usual way, so this also shows that loading set up the object's internal weak reference.
    EXPECT_EQ(loaded_dog->shared_from_this(), loaded_dog);
}

// Many objects of one class whose base part lies inside the object, reached through pointers
// of two declared classes and interleaved with another class: every pointer finds its own object.
TYPED_TEST_P(smart_pointer_test, many_objects_keep_their_own_owner_and_base_part) {
    std::vector<std::shared_ptr<animal>> animals;
    std::vector<std::shared_ptr<item>> items;
    for (int i = 0; i < 4; ++i) {
        auto d = std::make_shared<dog>();
        d->name = "dog" + std::to_string(i);
        d->legs = i;
        animals.push_back(d);
        items.push_back(std::make_shared<item>(i));
    }
    std::vector<std::shared_ptr<dog>> dogs;
    std::vector<owner_tag*> tags;
    // Walks backwards so that the later pointers meet the objects in another order than the one
    // they were first saved in: `dogs[0]` is "dog3" and `dogs[3]` is "dog0". A match by position
    // alone would therefore fail.
    for (auto it = animals.rbegin(); it != animals.rend(); ++it) {
        dogs.push_back(std::dynamic_pointer_cast<dog>(*it));
        // A raw pointer to the `owner_tag` base part, which owns nothing. It is valid only while
        // one of the shared owners keeps the dog alive.
        tags.push_back(dogs.back().get());
    }
    // A name of its own for each, as a JSON object holds every name once.
    const char* const animal_names[] = {"animal_0", "animal_1", "animal_2", "animal_3"};
    const char* const item_names[] = {"item_0", "item_1", "item_2", "item_3"};
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        for (std::size_t i = 0; i != animals.size(); ++i) {
            oa << make_nvp(animal_names[i], animals[i]) << make_nvp(item_names[i], items[i]);
        }
        oa << make_nvp("dogs", dogs) << make_nvp("tags", tags);
    });
    // Sized in advance because the loop below loads into existing elements one by one.
    // `loaded_dogs` and `loaded_tags` can start empty, as they are loaded as whole vectors.
    std::vector<std::shared_ptr<animal>> loaded_animals(animals.size());
    std::vector<std::shared_ptr<item>> loaded_items(items.size());
    std::vector<std::shared_ptr<dog>> loaded_dogs;
    std::vector<owner_tag*> loaded_tags;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        for (std::size_t i = 0; i != loaded_animals.size(); ++i) {
            ia >> make_nvp(animal_names[i], loaded_animals[i]) >>
                make_nvp(item_names[i], loaded_items[i]);
        }
        ia >> make_nvp("dogs", loaded_dogs) >> make_nvp("tags", loaded_tags);
    });
    ASSERT_EQ(loaded_dogs.size(), animals.size());
    ASSERT_EQ(loaded_tags.size(), animals.size());
    for (std::size_t i = 0; i != animals.size(); ++i) {
        SCOPED_TRACE(i);
        // Undoes the reversal: with four animals, `i` = 0 picks `loaded_dogs[3]` and `i` = 3 picks
        // `loaded_dogs[0]`. The tags below use the same index.
        const std::shared_ptr<dog>& d = loaded_dogs[animals.size() - 1 - i];
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, animals[i]->name);
        EXPECT_EQ(d->legs, static_cast<int>(i));
        EXPECT_EQ(loaded_animals[i].get(), static_cast<animal*>(d.get()));
        EXPECT_TRUE(share_ownership(loaded_animals[i], d));
        EXPECT_EQ(loaded_tags[animals.size() - 1 - i], static_cast<owner_tag*>(d.get()));
        EXPECT_EQ(loaded_items[i]->value, static_cast<int>(i));
    }
}

// Owners that die right after their save: each object stays alive while the archive lives, so
// the next one cannot take its address and be written as a reference to it.
// A program may forget the created objects after a load that succeeded and go on loading: a
// later shared owner of an object loaded before still shares its first owner.
TYPED_TEST_P(smart_pointer_test, owners_after_delete_created_pointers_share_the_first_owner) {
    // Both entries are saved from this one owner, so the archive holds one item that is named
    // twice.
    const auto shared = std::make_shared<item>(4);
    const std::string data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa << make_nvp("first", shared) << make_nvp("second", shared); });
    std::shared_ptr<item> first, second;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("first", first);
        // `first` already owns the item here, so this call must not free it. The archive must also
        // still know the item and its owner, or the next read could not join them.
        ia.delete_created_pointers();
        ia >> make_nvp("second", second);
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 4);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(share_ownership(first, second));
    // Only `first` and `second` are counted, so the archive has given up any share it held while
    // loading.
    EXPECT_EQ(first.use_count(), 2);
}

TYPED_TEST_P(smart_pointer_test, objects_whose_owners_die_during_the_save_stay_distinct) {
    std::vector<std::weak_ptr<item>> watchers;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        for (int i = 0; i != 3; ++i) {
            // The only owner in the test goes out of scope at the end of each pass. Without a
            // share kept by the archive, the next item could be allocated at the same address.
            auto temporary = std::make_shared<item>(i);
            watchers.push_back(temporary);
            oa << make_nvp("item", temporary);
        }
        // Has to run inside the callback, while the archive still exists. The temporaries are gone
        // by now, so a live watcher proves that the archive holds a share.
        for (const auto& watcher : watchers) EXPECT_FALSE(watcher.expired());
    });
    std::shared_ptr<item> loaded[3];
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        for (auto& one : loaded) ia >> make_nvp("item", one);
    });
    for (int i = 0; i != 3; ++i) {
        ASSERT_NE(loaded[i], nullptr);
        // The values 0, 1 and 2 tell the items apart. Had the second been written as a reference
        // to the first, it would load as 0 instead of 1.
        EXPECT_EQ(loaded[i]->value, i);
    }
}

TYPED_TEST_P(smart_pointer_test, containers_of_smart_pointers_keep_sharing_and_ownership) {
    auto shared = std::make_shared<item>(8);
    // The null in the middle checks that an empty element keeps its place and does not disturb the
    // link between the elements around it.
    std::vector<std::shared_ptr<item>> shares{shared, nullptr, shared};
    std::vector<std::unique_ptr<item>> owners;
    // Added one at a time because an initializer list would have to copy its elements, and a
    // `unique_ptr` cannot be copied.
    owners.push_back(std::make_unique<item>(1));
    owners.push_back(std::make_unique<item>(2));
    const std::string data = lumox_test::saved<TypeParam>(
        [&](auto& oa) { oa << make_nvp("shares", shares) << make_nvp("owners", owners); });
    std::vector<std::shared_ptr<item>> loaded_shares;
    std::vector<std::unique_ptr<item>> loaded_owners;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("shares", loaded_shares) >> make_nvp("owners", loaded_owners);
    });
    ASSERT_EQ(loaded_shares.size(), 3u);
    ASSERT_NE(loaded_shares[0], nullptr);
    EXPECT_EQ(loaded_shares[0]->value, 8);
    EXPECT_EQ(loaded_shares[1], nullptr);
    EXPECT_EQ(loaded_shares[2], loaded_shares[0]);
    // Elements 0 and 2 are the two owners.
    EXPECT_EQ(loaded_shares[0].use_count(), 2);
    ASSERT_EQ(loaded_owners.size(), 2u);
    EXPECT_EQ(loaded_owners[0]->value, 1);
    EXPECT_EQ(loaded_owners[1]->value, 2);
}

// Every `TYPED_TEST_P` above must be named here. Googletest rejects a suite that defines a test
// missing from this list, so a new test needs an entry too.
REGISTER_TYPED_TEST_SUITE_P(smart_pointer_test, unique_pointers_own_what_they_load,
                            shared_owners_of_one_object_load_as_owners_of_one_object,
                            many_objects_keep_their_own_owner_and_base_part,
                            objects_whose_owners_die_during_the_save_stay_distinct,
                            owners_after_delete_created_pointers_share_the_first_owner,
                            containers_of_smart_pointers_keep_sharing_and_ownership);

}  // namespace lumox_test::smart_pointer
