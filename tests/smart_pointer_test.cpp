// The standard smart pointers through every archive format: one loaded owner per object,
// shared owners that share one control block (also across a base and a derived class),
// weak pointers, the save-side keep-alive, and archives that would give an object two owners.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct item {
    // Has to be spelled out because the `int` constructor suppresses the implicit one, and a value
    // to load into, such as `item value;` further down, starts without arguments.
    item() = default;
    explicit item(int v) : value(v) {}
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

struct animal {
    // Being virtual, it lets a `unique_ptr<animal>` or the archive's cleanup destroy a whole `dog`
    // through its base, and it makes `dynamic_cast<dog*>` from an `animal*` possible.
    virtual ~animal() = default;
    std::string name;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(name);
    }
};

// First base of `dog`. Having a vtable and a member of its own, it takes up room ahead of the
// `animal` part, so converting a `dog*` to `animal*` changes the address.
struct owner_tag {
    virtual ~owner_tag() = default;
    int tag = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(tag);
    }
};

/// Its `animal` part is not at the start of the object.
struct dog : owner_tag, animal, std::enable_shared_from_this<dog> {
    int legs = 4;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // The same function saves and loads, so the order of the two bases and `legs` is the order
        // in the archive. Each base goes through `base_object`, which runs that base's own
        // `serialize`.
        ar & make_nvp("owner_tag", base_object<owner_tag>(*this));
        ar & make_nvp("animal", base_object<animal>(*this)) & LUMOX_NVP(legs);
    }
};

/// A tree of unique owners; counts its live nodes.
struct tree_node {
    // The one constructor there is: the `unique_ptr` member rules out copies and the declared
    // destructor suppresses the move, so no node can appear uncounted.
    tree_node() { ++live; }
    ~tree_node() { --live; }
    std::unique_ptr<tree_node> child;
    static inline int live = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(child);
    }
};

// `owner_before` orders by control block and not by stored address, so neither side coming first
// means one shared block. That holds for an `animal` and a `dog` pointer with different addresses,
// whereas `==` would also accept two separate blocks for one object. Two empty pointers count as
// sharing.
bool share_ownership(const std::shared_ptr<const void>& a, const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

// Makes `dog` known by name, which saving and loading it through an `animal` pointer relies on. It
// stands after the includes because the export creates pointer records for the archive classes
// already included, and outside the unnamed namespace, whose names remain visible here.
LUMOX_CLASS_EXPORT(dog)

namespace {

// Holds no state; it gives the typed tests a suite that is instantiated once for each archive
// pair.
template <class Pair>
class smart_pointer_test : public ::testing::Test {};
TYPED_TEST_SUITE(smart_pointer_test, lumox_test::archive_pairs, lumox_test::archive_pair_names);

TYPED_TEST(smart_pointer_test, unique_pointers_own_what_they_load) {
    auto plain = std::make_unique<item>(3);
    // Declared as `animal` but holding a `dog`, so the archive has to carry the real class for the
    // load to create the right object.
    std::unique_ptr<animal> base = std::make_unique<dog>();
    base->name = "rex";
    std::unique_ptr<item> none;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("plain", plain) << make_nvp("base", base) << make_nvp("none", none);
    });
    std::unique_ptr<item> loaded_plain;
    std::unique_ptr<animal> loaded_base;
    // Starts out owning an item, so the null check at the end proves that loading a null pointer
    // empties the target and does not just leave it alone.
    auto loaded_none = std::make_unique<item>(1);
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("plain", loaded_plain) >> make_nvp("base", loaded_base) >>
            make_nvp("none", loaded_none);
    });
    ASSERT_NE(loaded_plain, nullptr);
    EXPECT_EQ(loaded_plain->value, 3);
    ASSERT_NE(dynamic_cast<dog*>(loaded_base.get()), nullptr);
    EXPECT_EQ(loaded_base->name, "rex");
    EXPECT_EQ(loaded_none, nullptr);
}

TYPED_TEST(smart_pointer_test, shared_owners_of_one_object_load_as_owners_of_one_object) {
    auto shared = std::make_shared<dog>();
    shared->name = "fido";
    shared->legs = 3;
    // Saved ahead of `shared`, so on loading the object is first met through its base, and the
    // later `dog` pointers have to join the ownership that began there.
    std::shared_ptr<animal> as_animal = shared;
    std::shared_ptr<const dog> as_const = shared;
    std::weak_ptr<animal> watcher = shared;
    // The sole owner is a temporary that dies at the end of this statement, so the pointer has
    // already expired when it is saved.
    std::weak_ptr<item> expired = std::make_shared<item>(1);
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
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
    // The cast moves to the `animal` part inside the `dog`; the two pointers differ in address
    // although they belong to one object.
    EXPECT_EQ(loaded_animal.get(), static_cast<animal*>(loaded_dog.get()));
    EXPECT_EQ(loaded_const, loaded_dog);
    EXPECT_TRUE(share_ownership(loaded_animal, loaded_dog));
    EXPECT_TRUE(share_ownership(loaded_const, loaded_dog));
    // The three are `loaded_animal`, `loaded_dog` and `loaded_const`. The weak pointer adds
    // nothing, and any owner the load held for itself has to be gone by now.
    EXPECT_EQ(loaded_dog.use_count(), 3);
    EXPECT_EQ(loaded_watcher.lock(), loaded_animal);
    EXPECT_TRUE(loaded_expired.expired());
    // Works only if the weak pointer inside the `dog` was set up when its first owner was made. An
    // owner made from a bare `animal*` would not do that, as `animal` has no such base, and the
    // call would throw `bad_weak_ptr`.
    EXPECT_EQ(loaded_dog->shared_from_this(), loaded_dog);
}

// Many objects of one class whose base part lies inside the object, reached through pointers
// of two declared classes and interleaved with another class: every pointer finds its own object.
TYPED_TEST(smart_pointer_test, many_objects_keep_their_own_owner_and_base_part) {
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
    // Walks backwards so that positions differ from the first pass: with four animals, `dogs[0]`
    // is `animals[3]`. A load that merely matched objects by order would be caught.
    for (auto it = animals.rbegin(); it != animals.rend(); ++it) {
        dogs.push_back(std::dynamic_pointer_cast<dog>(*it));
        // A plain pointer to the other base part, which owns nothing; the loaded counterparts
        // likewise point into objects held by the shared pointers and must not be deleted.
        tags.push_back(dogs.back().get());
    }
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        for (std::size_t i = 0; i != animals.size(); ++i) {
            oa << make_nvp("animal", animals[i]) << make_nvp("item", items[i]);
        }
        oa << make_nvp("dogs", dogs) << make_nvp("tags", tags);
    });
    // Sized beforehand because the loop below loads into existing elements; `loaded_dogs` and
    // `loaded_tags` get their size from the archive.
    std::vector<std::shared_ptr<animal>> loaded_animals(animals.size());
    std::vector<std::shared_ptr<item>> loaded_items(items.size());
    std::vector<std::shared_ptr<dog>> loaded_dogs;
    std::vector<owner_tag*> loaded_tags;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        for (std::size_t i = 0; i != loaded_animals.size(); ++i) {
            ia >> make_nvp("animal", loaded_animals[i]) >> make_nvp("item", loaded_items[i]);
        }
        ia >> make_nvp("dogs", loaded_dogs) >> make_nvp("tags", loaded_tags);
    });
    ASSERT_EQ(loaded_dogs.size(), animals.size());
    ASSERT_EQ(loaded_tags.size(), animals.size());
    for (std::size_t i = 0; i != animals.size(); ++i) {
        SCOPED_TRACE(i);
        // Undoes the reversal: for `i` = 0 of four, the matching dog is at index 3.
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

// Objects already saved are recognized by address. Were item 0 really gone when item 1 took over
// its address, item 1 would be written as a reference to it and load with value 0, so the archive
// has to keep saved objects alive until it is done.
TYPED_TEST(smart_pointer_test, an_object_freed_during_the_save_is_not_mistaken_for_a_new_one) {
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        for (int i = 0; i != 4; ++i) {
            // Freed after each save, so the next one may get the same address.
            const auto fresh = std::make_shared<item>(i);
            oa << make_nvp("item", fresh);
        }
    });
    std::shared_ptr<item> loaded[4];
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        for (auto& l : loaded) ia >> make_nvp("item", l);
    });
    for (int i = 0; i != 4; ++i) {
        ASSERT_NE(loaded[i], nullptr);
        EXPECT_EQ(loaded[i]->value, i);
    }
}

TYPED_TEST(smart_pointer_test, an_object_the_archive_gives_two_owners_is_a_conflict) {
    item by_value(5);
    std::shared_ptr<item> first = std::make_shared<item>(6);
    // Shares the item with `first`, so the archive holds the object once and then a reference to
    // it.
    std::shared_ptr<item> second = first;
    // A shared pointer that does not own its object, as a program might build for one save.
    std::shared_ptr<item> into_value(&by_value, [](item*) {});
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("first", first) << make_nvp("second", second);
        // The value goes before the pointer to it, since saving an object by value after a pointer
        // to it is itself a `pointer_conflict`.
        oa << make_nvp("value", by_value) << make_nvp("into", into_value);
    });
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        // Read back as unique pointers, the two shared owners of one object are a conflict.
        std::unique_ptr<item> unique_first;
        std::unique_ptr<item> unique_second;
        ia >> make_nvp("first", unique_first);
        try {
            ia >> make_nvp("second", unique_second);
            ADD_FAILURE() << "two unique owners of one object";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
        // Cleans up what the archive created without touching the item that `unique_first` already
        // owns, which the next checks still read.
        ia.delete_created_pointers();
        ASSERT_NE(unique_first, nullptr);
        EXPECT_EQ(unique_first->value, 6);
        EXPECT_EQ(unique_second, nullptr);
    });
    // Reads the same data again from the start, now with shared pointers: the first two may share,
    // and the conflict moves to `into`.
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        std::shared_ptr<item> shared_first, shared_second, into;
        item value;
        ia >> make_nvp("first", shared_first) >> make_nvp("second", shared_second);
        ia >> make_nvp("value", value);
        try {
            // An owner of an object that its enclosing scope owns would free it twice.
            ia >> make_nvp("into", into);
            ADD_FAILURE() << "a shared pointer took an object loaded by value";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
        EXPECT_EQ(value.value, 5);
        EXPECT_EQ(into, nullptr);
    });
}

// A damaged archive can make a node's own unique pointer refer back to the node while it loads;
// owning it would make the node own itself, and nothing could free it.
TYPED_TEST(smart_pointer_test, a_unique_owner_of_an_enclosing_object_is_a_conflict) {
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        auto root = std::make_unique<tree_node>();
        // Makes the node own itself for the duration of the save, so that its child is written as
        // a reference to the enclosing node.
        root->child.reset(root.get());
        oa << make_nvp("root", root);
        // Must come before `root` goes out of scope; otherwise destroying the node would destroy
        // `child`, which would delete the same node again.
        root->child.release();
    });
    // The saved node is gone, so the count after the load concerns loaded nodes alone.
    ASSERT_EQ(tree_node::live, 0);
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        std::unique_ptr<tree_node> root;
        try {
            ia >> make_nvp("root", root);
            ADD_FAILURE() << "a node owned itself";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
        // The exception came while the node was still loading, so `root` never received it and the
        // archive is left to free it.
        ia.delete_created_pointers();
    });
    // A leaked node would leave 1 here, and one destroyed twice would leave -1.
    EXPECT_EQ(tree_node::live, 0);
}

TYPED_TEST(smart_pointer_test, containers_of_smart_pointers_keep_sharing_and_ownership) {
    auto shared = std::make_shared<item>(8);
    // The null in the middle checks that an empty element keeps its place and does not disturb the
    // sharing between its neighbours.
    std::vector<std::shared_ptr<item>> shares{shared, nullptr, shared};
    std::vector<std::unique_ptr<item>> owners;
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
    // Elements 0 and 2 are the two owners; a higher count would mean that the load still held one.
    EXPECT_EQ(loaded_shares[0].use_count(), 2);
    ASSERT_EQ(loaded_owners.size(), 2u);
    EXPECT_EQ(loaded_owners[0]->value, 1);
    EXPECT_EQ(loaded_owners[1]->value, 2);
}

}  // namespace
