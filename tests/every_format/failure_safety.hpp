// Failed loads leak nothing and free nothing twice: a graph mixing raw pointers (with a cycle),
// unique and shared owners and a polymorphic owner is loaded from every prefix of its archive in
// every format, and after each failure `delete_created_pointers()` plus the end of scope must
// leave no object alive. Run under the sanitizers, a double free or leak fails too.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/tracking.hpp"

namespace lumox_test::failure_safety {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

/// Counts the objects of the graph that are alive.
struct counted {
    counted() noexcept { ++live; }
    counted(const counted&) noexcept { ++live; }
    virtual ~counted() { --live; }
    static inline int live = 0;
};

struct leaf : counted {
    int value = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

struct special_leaf : leaf {
    std::string note;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("leaf", base_object<leaf>(*this)) & LUMOX_NVP(note);
    }
};

/// Never tracked: every pointer to it loads a new object.
struct value_leaf : leaf {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("leaf", base_object<leaf>(*this));
    }
};

/// Owns `owned` and a share of `shared`; does not own `next`.
struct node : counted {
    int value = 0;
    node* next = nullptr;
    std::unique_ptr<leaf> owned;
    std::shared_ptr<leaf> shared;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(next) & LUMOX_NVP(owned) & LUMOX_NVP(shared);
    }
};

/// Loaded by value. After a successful load it owns `first` and `second`; after a failed one
/// the archive's `delete_created_pointers()` frees them.
struct graph {
    node* first = nullptr;
    node* second = nullptr;
    std::unique_ptr<node> owned;
    std::shared_ptr<leaf> shared;
    std::unique_ptr<leaf> polymorphic;
    value_leaf* loose = nullptr;
    std::unique_ptr<value_leaf> owned_value;
    /// Last, so that the archive ends with an object reference.
    std::shared_ptr<leaf> shared_last;

    void delete_raw_pointers() {
        delete first;
        delete second;
        delete loose;
    }
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(first) & LUMOX_NVP(second) & LUMOX_NVP(owned) & LUMOX_NVP(shared);
        ar & LUMOX_NVP(polymorphic) & LUMOX_NVP(loose) & LUMOX_NVP(owned_value);
        ar & LUMOX_NVP(shared_last);
    }
};

/// first <-> second through raw pointers, `owned` points into the cycle, one leaf shared four
/// ways (the last share ends the archive), a derived leaf owned through its base, and untracked
/// leaves, raw and owned.
template <class Pair>
std::string saved_graph() {
    graph g;
    g.first = new node;
    g.second = new node;
    g.owned = std::make_unique<node>();
    g.shared = std::make_shared<leaf>();
    g.first->value = 1, g.second->value = 2, g.owned->value = 3, g.shared->value = 4;
    g.first->next = g.second;
    g.second->next = g.first;
    g.owned->next = g.first;
    g.first->owned = std::make_unique<leaf>();
    g.second->shared = g.shared;
    g.owned->shared = g.shared;
    auto special = std::make_unique<special_leaf>();
    special->note = "derived";
    g.polymorphic = std::move(special);
    g.loose = new value_leaf;
    g.owned_value = std::make_unique<value_leaf>();
    g.shared_last = g.shared;
    const std::string data = lumox_test::saved<Pair>([&](auto& oa) { oa << make_nvp("graph", g); });
    g.delete_raw_pointers();
    return data;
}

/// Loads `g` from `data`; true when the load succeeded. After a failure the created objects
/// that no smart pointer owns are deleted, as the rule for users says; `free_created` deletes
/// them after a success too, for data whose graph may have any shape.
template <class Pair>
bool load_graph(const std::string& data, graph& g, bool free_created = false) {
    std::istringstream is(data);
    try {
        typename Pair::iarchive ia(is);
        try {
            ia >> make_nvp("graph", g);
            if (free_created) ia.delete_created_pointers();
            return true;
        } catch (const lumox::archive::archive_exception&) {
            ia.delete_created_pointers();
        } catch (const lumox::archive::iterators::dataflow_exception&) {
            ia.delete_created_pointers();
        }
    } catch (const lumox::archive::archive_exception&) {
        // The header could not be read: nothing was created.
    }
    return false;
}

}  // namespace lumox_test::failure_safety

using namespace lumox_test::failure_safety;

LUMOX_CLASS_EXPORT(leaf)
LUMOX_CLASS_EXPORT(special_leaf)
LUMOX_CLASS_EXPORT(node)
LUMOX_CLASS_EXPORT(value_leaf)
LUMOX_CLASS_TRACKING(value_leaf, lumox::serialization::track_never)

namespace lumox_test::failure_safety {

template <class Pair>
class failure_safety_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(failure_safety_test);

// Checks the shape of a completely loaded graph, sharing and cycles included.
inline void expect_whole_graph(const graph& g) {
    ASSERT_NE(g.first, nullptr);
    ASSERT_NE(g.second, nullptr);
    ASSERT_NE(g.owned, nullptr);
    EXPECT_EQ(g.first->next, g.second);
    EXPECT_EQ(g.second->next, g.first);
    EXPECT_EQ(g.owned->next, g.first);
    ASSERT_NE(g.first->owned, nullptr);
    EXPECT_EQ(g.second->shared, g.shared);
    EXPECT_EQ(g.owned->shared, g.shared);
    ASSERT_NE(g.shared, nullptr);
    EXPECT_EQ(g.shared->value, 4);
    EXPECT_EQ(g.shared_last, g.shared);
    EXPECT_EQ(g.shared.use_count(), 4);
    auto* special = dynamic_cast<special_leaf*>(g.polymorphic.get());
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->note, "derived");
    EXPECT_NE(g.loose, nullptr);
    EXPECT_NE(g.owned_value, nullptr);
}

TYPED_TEST_P(failure_safety_test, the_whole_graph_loads_with_its_shape) {
    const std::string data = saved_graph<TypeParam>();
    ASSERT_EQ(counted::live, 0);
    {
        graph g;
        ASSERT_TRUE(load_graph<TypeParam>(data, g));
        expect_whole_graph(g);
        g.delete_raw_pointers();
    }
    EXPECT_EQ(counted::live, 0);
}

TYPED_TEST_P(failure_safety_test, a_load_cut_off_anywhere_leaks_nothing) {
    const std::string data = saved_graph<TypeParam>();
    for (std::size_t cut = 0; cut < data.size(); ++cut) {
        {
            graph g;
            if (load_graph<TypeParam>(data.substr(0, cut), g)) {
                // Only what follows the last value may be missing (the XML root end tag): a
                // value that was not read must never be taken for one that was.
                SCOPED_TRACE("archive cut after " + std::to_string(cut));
                expect_whole_graph(g);
                g.delete_raw_pointers();
            }
        }
        ASSERT_EQ(counted::live, 0) << "archive cut after " << cut << " of " << data.size();
    }
}

TYPED_TEST_P(failure_safety_test, a_damaged_archive_fails_cleanly) {
    const std::string data = saved_graph<TypeParam>();
    for (std::size_t at = 0; at < data.size(); ++at) {
        for (const char damage : {'\x01', '\x5a', '\x80'}) {
            std::string damaged = data;
            damaged[at] = static_cast<char>(damaged[at] ^ damage);
            {
                // A damaged archive may load a graph of another shape, whose raw pointers the
                // caller cannot sort out; the archive's list of created objects can.
                graph g;
                load_graph<TypeParam>(damaged, g, true);
            }
            ASSERT_EQ(counted::live, 0) << "byte " << at << " damaged with " << int(damage);
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(failure_safety_test, the_whole_graph_loads_with_its_shape,
                            a_load_cut_off_anywhere_leaks_nothing, a_damaged_archive_fails_cleanly);

}  // namespace lumox_test::failure_safety
