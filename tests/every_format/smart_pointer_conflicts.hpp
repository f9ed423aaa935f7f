// The standard smart pointers through every archive format where ownership could go wrong: the
// save-side keep-alive, archives that would give an object two owners or make one own itself,
// and rings of owners after a failed load.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "smart_pointer_classes.hpp"

namespace lumox_test::smart_pointer_conflicts {

using namespace lumox_test::smart_pointers;
using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

template <class Pair>
class smart_pointer_conflicts_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(smart_pointer_conflicts_test);

TYPED_TEST_P(smart_pointer_conflicts_test,
             an_object_freed_during_the_save_is_not_mistaken_for_a_new_one) {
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

TYPED_TEST_P(smart_pointer_conflicts_test, an_object_the_archive_gives_two_owners_is_a_conflict) {
    item by_value(5);
    std::shared_ptr<item> first = std::make_shared<item>(6);
    std::shared_ptr<item> second = first;
    // A shared pointer that does not own its object, as a program might build for one save.
    std::shared_ptr<item> into_value(&by_value, [](item*) {});
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("first", first) << make_nvp("second", second);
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
        ia.delete_created_pointers();
        ASSERT_NE(unique_first, nullptr);
        EXPECT_EQ(unique_first->value, 6);
        EXPECT_EQ(unique_second, nullptr);
    });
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
TYPED_TEST_P(smart_pointer_conflicts_test, a_unique_owner_of_an_enclosing_object_is_a_conflict) {
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        auto root = std::make_unique<tree_node>();
        root->child.reset(root.get());
        oa << make_nvp("root", root);
        root->child.release();
    });
    ASSERT_EQ(tree_node::live, 0);
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        std::unique_ptr<tree_node> root;
        try {
            ia >> make_nvp("root", root);
            ADD_FAILURE() << "a node owned itself";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
        ia.delete_created_pointers();
    });
    EXPECT_EQ(tree_node::live, 0);
}

/// Two nodes, the second leading back to the first, saved through a `Root` owner of the first.
template <class Pair, class Root>
std::string saved_ring() {
    return lumox_test::saved<Pair>([&](auto& oa) {
        Root root(new ring_node);
        root->next = std::make_shared<ring_node>();
        if constexpr (std::is_same_v<Root, std::shared_ptr<ring_node>>) {
            root->next->next = root;
        } else {
            // A shared pointer that owns nothing, as a program might build for one save.
            root->next->next = std::shared_ptr<ring_node>(std::shared_ptr<void>(), root.get());
        }
        oa << make_nvp("root", root);
        root->next->next.reset();
    });
}

// The nodes keep each other alive whatever holds them, so only the archive can free them after
// a failed load. A successful load keeps the ring: it is the program's data.
TYPED_TEST_P(smart_pointer_conflicts_test, a_failed_load_frees_a_ring_of_shared_owners) {
    const std::string data = saved_ring<TypeParam, std::shared_ptr<ring_node>>();
    ASSERT_EQ(ring_node::live, 0);
    for (std::size_t length = 0; length <= data.size(); ++length) {
        std::shared_ptr<ring_node> root;
        bool loaded = false;
        try {
            lumox_test::load_from<TypeParam>(data.substr(0, length), [&](auto& ia) {
                try {
                    ia >> make_nvp("root", root);
                    loaded = true;
                } catch (...) {
                    ia.delete_created_pointers();
                    throw;
                }
            });
        } catch (const archive_exception&) {
        } catch (const lumox::archive::iterators::dataflow_exception&) {
        }
        if (length == data.size()) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(root->next->next, root);
        }
        // After a failure the nodes are destroyed: the pointer is only dropped.
        if (loaded) root->next.reset();
        root.reset();
        EXPECT_EQ(ring_node::live, 0) << "cut after " << length << " of " << data.size();
    }
}

// The root's shared owner in the last node takes it before its unique owner can.
TYPED_TEST_P(smart_pointer_conflicts_test,
             a_ring_under_a_unique_owner_is_a_conflict_that_frees_all) {
    const std::string data = saved_ring<TypeParam, std::unique_ptr<ring_node>>();
    ASSERT_EQ(ring_node::live, 0);
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) {
        std::unique_ptr<ring_node> root;
        try {
            ia >> make_nvp("root", root);
            ADD_FAILURE() << "a unique owner took an object that shared owners own";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
        ia.delete_created_pointers();
        EXPECT_EQ(root, nullptr);
    });
    EXPECT_EQ(ring_node::live, 0);
}

/// Created through a raw pointer; its tracked first member lies at the object's own address.
struct outer {
    outer() { ++live; }
    ~outer() { --live; }
    item first;
    long more = 0;
    static inline int live = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(first) & LUMOX_NVP(more);
    }
};

/// Saves an `outer` through a raw pointer, then an `Owner` of its first member, as a program
/// might for one save with a non-owning smart pointer: loaded back, the owner must not take the
/// object, whose address it shares, and delete it as an `item`.
template <class Pair, class Owner>
void expect_no_owner_of_a_part() {
    SCOPED_TRACE(typeid(Owner).name());
    const std::string data = lumox_test::saved<Pair>([&](auto& oa) {
        const auto whole = std::make_unique<outer>();
        const outer* raw = whole.get();
        oa << make_nvp("whole", raw);
        if constexpr (std::is_same_v<Owner, std::unique_ptr<item>>) {
            Owner part(&whole->first);
            oa << make_nvp("part", part);
            part.release();
        } else {
            const Owner part(std::shared_ptr<void>(), &whole->first);
            oa << make_nvp("part", part);
        }
    });
    lumox_test::load_from<Pair>(data, [&](auto& ia) {
        outer* whole = nullptr;
        Owner part;
        ia >> make_nvp("whole", whole);
        try {
            ia >> make_nvp("part", part);
            ADD_FAILURE() << "a smart pointer took the object of which it names a part";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
        EXPECT_EQ(part, nullptr);
        ia.delete_created_pointers();
    });
    EXPECT_EQ(outer::live, 0);
}

TYPED_TEST_P(smart_pointer_conflicts_test, a_smart_pointer_never_owns_a_part_of_a_created_object) {
    expect_no_owner_of_a_part<TypeParam, std::shared_ptr<item>>();
    expect_no_owner_of_a_part<TypeParam, std::unique_ptr<item>>();
}

REGISTER_TYPED_TEST_SUITE_P(smart_pointer_conflicts_test,
                            a_smart_pointer_never_owns_a_part_of_a_created_object,
                            an_object_freed_during_the_save_is_not_mistaken_for_a_new_one,
                            an_object_the_archive_gives_two_owners_is_a_conflict,
                            a_unique_owner_of_an_enclosing_object_is_a_conflict,
                            a_failed_load_frees_a_ring_of_shared_owners,
                            a_ring_under_a_unique_owner_is_a_conflict_that_frees_all);

}  // namespace lumox_test::smart_pointer_conflicts
