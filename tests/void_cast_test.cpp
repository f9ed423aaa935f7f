// The void-cast registry: direct and chained conversions, the caching of chains, the purges that
// follow the destruction of records and casters, and the registry's end at program exit.
#include "lumox/serialization/void_cast.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "test_type_info.hpp"

namespace {

using lumox::serialization::extended_type_info;
using lumox::serialization::void_downcast;
using lumox::serialization::void_upcast;
using lumox::serialization::void_cast_detail::null_deleter;
using lumox::serialization::void_cast_detail::void_caster;
using lumox::serialization::void_cast_detail::void_caster_argument;
using lumox::serialization::void_cast_detail::void_caster_registry;
using lumox_test::typeid_record;

// Every base that is not the first puts its part at a nonzero offset, so a conversion that
// forgot a step or applied one twice gives a wrong address.
struct Root {
    int root = 0;
};
struct Pad {
    double pad = 0;
};
struct Middle : Pad, Root {
    int middle = 0;
};
struct Tag {
    char tag[12] = {};
};
struct Leaf : Tag, Middle {
    int leaf = 0;
};
struct Unrelated {
    int unrelated = 0;
};

/// What an application-side caster does: the language's conversions between two real classes.
template <class Derived, class Base>
class static_caster : public void_caster {
public:
    static_caster(const extended_type_info& derived_type, const extended_type_info& base_type)
        : void_caster(derived_type, base_type) {
        static_register(this);
    }

private:
    const void* upcast(const void* t) const override {
        return static_cast<const Base*>(static_cast<const Derived*>(t));
    }
    const void* downcast(const void* t) const override {
        return static_cast<const Derived*>(static_cast<const Base*>(t));
    }
};

/// A caster between records whose classes share addresses; enough to build any graph of pairs.
class same_address_caster : public void_caster {
public:
    same_address_caster(const extended_type_info& derived_type, const extended_type_info& base_type)
        : void_caster(derived_type, base_type) {
        static_register(this);
    }

private:
    const void* upcast(const void* t) const override { return t; }
    const void* downcast(const void* t) const override { return t; }
};

/// A caster for a base that gives no way back to its derived class: both conversions fail.
class refusing_caster : public void_caster {
public:
    refusing_caster(const extended_type_info& derived_type, const extended_type_info& base_type)
        : void_caster(derived_type, base_type) {
        static_register(this);
    }

private:
    const void* upcast(const void*) const override { return nullptr; }
    const void* downcast(const void*) const override { return nullptr; }
};

std::size_t registry_size() {
    return static_cast<std::size_t>(
        std::distance(void_caster_registry::begin(), void_caster_registry::end()));
}

/// The caster held for the pair of classes (by equivalence), or null.
const void_caster* held_caster(const extended_type_info& derived_type,
                               const extended_type_info& base_type) {
    const void_caster_argument probe(derived_type, base_type);
    const auto it = void_caster_registry::find(&probe);
    return it == void_caster_registry::end() ? nullptr : it->get();
}

const void* root_part(const Leaf& leaf) { return static_cast<const Root*>(&leaf); }

/// Leaf derives from Middle, Middle from Root; nothing is registered for (Leaf, Root). The records
/// live as long as the test, so no test sees the casters or the cache of another.
class void_cast : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's casters are the ones held for its classes: nothing is left over.
        ASSERT_EQ(held(), 2u);
        ASSERT_EQ(held_caster(leaf, middle), &leaf_to_middle);
        ASSERT_EQ(held_caster(middle, root), &middle_to_root);
        ASSERT_NE(static_cast<const void*>(&leaf_object), root_part(leaf_object));
    }

    /// The casters this test added to the registry.
    std::size_t held() const { return registry_size() - held_before; }

    // Casters of records that outlive every test (see the exit check below) stay held.
    const std::size_t held_before = registry_size();
    typeid_record<Leaf> leaf;
    typeid_record<Middle> middle;
    typeid_record<Root> root;
    static_caster<Leaf, Middle> leaf_to_middle{leaf, middle};
    static_caster<Middle, Root> middle_to_root{middle, root};
    Leaf leaf_object;
};

TEST_F(void_cast, direct_conversions_follow_the_language) {
    const Middle object;
    const void* root_address = static_cast<const Root*>(&object);
    ASSERT_NE(static_cast<const void*>(&object), root_address);

    EXPECT_EQ(void_upcast(middle, root, &object), root_address);
    EXPECT_EQ(void_downcast(middle, root, root_address), &object);
    EXPECT_EQ(held(), 2u);
}

TEST_F(void_cast, same_record_and_null_address_need_no_caster) {
    const typeid_record<Unrelated> unrelated;
    const Unrelated object;
    EXPECT_EQ(void_upcast(unrelated, unrelated, &object), &object);
    EXPECT_EQ(void_downcast(unrelated, unrelated, &object), &object);
    EXPECT_EQ(void_upcast(middle, root, nullptr), nullptr);
    EXPECT_EQ(void_downcast(middle, root, nullptr), nullptr);
    EXPECT_EQ(void_upcast(leaf, root, nullptr), nullptr);
    EXPECT_EQ(held_caster(leaf, root), nullptr);
}

TEST_F(void_cast, only_the_outermost_call_caches_a_chain) {
    EXPECT_EQ(void_upcast(leaf, root, &leaf_object, false), root_part(leaf_object));
    EXPECT_EQ(void_downcast(leaf, root, root_part(leaf_object), false), &leaf_object);
    EXPECT_EQ(held_caster(leaf, root), nullptr);
    EXPECT_EQ(held(), 2u);

    EXPECT_EQ(void_upcast(leaf, root, &leaf_object), root_part(leaf_object));
    EXPECT_NE(held_caster(leaf, root), nullptr);
    EXPECT_EQ(held(), 3u);
}

// Whichever direction caches the chain, the cached offset serves both directions and every
// object of the class, and later conversions add nothing more.
class void_cast_cache : public void_cast, public ::testing::WithParamInterface<bool> {};

TEST_P(void_cast_cache, cached_chain_serves_both_directions) {
    const bool up_first = GetParam();
    if (up_first) {
        EXPECT_EQ(void_upcast(leaf, root, &leaf_object), root_part(leaf_object));
    } else {
        EXPECT_EQ(void_downcast(leaf, root, root_part(leaf_object)), &leaf_object);
    }
    ASSERT_EQ(held(), 3u);

    const Leaf other;
    EXPECT_EQ(void_upcast(leaf, root, &other), root_part(other));
    EXPECT_EQ(void_downcast(leaf, root, root_part(other)), &other);
    EXPECT_EQ(held(), 3u);
}

INSTANTIATE_TEST_SUITE_P(first_direction, void_cast_cache, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "upcast" : "downcast");
                         });

// A virtual base lies at an offset that depends on the most-derived class of the object: a
// chain through it measured on a whole `Whole` would give the wrong part of a `Whole` inside
// an `Outer`, so such a chain is found again for every conversion and never cached.
struct VirtualRoot {
    virtual ~VirtualRoot() = default;
    int virtual_root = 0;
};
struct Shared : virtual VirtualRoot {
    int shared = 0;
};
struct Whole : Tag, Shared {
    int whole = 0;
};
struct Outer : Unrelated, Whole {
    int outer[4] = {};
};

/// The language's conversions to and from a virtual base, as an application-side caster has
/// them: down only through `dynamic_cast`.
template <class Derived, class Base>
class virtual_base_caster : public void_caster {
public:
    virtual_base_caster(const extended_type_info& derived_type, const extended_type_info& base_type)
        : void_caster(derived_type, base_type, true) {
        static_register(this);
    }

private:
    const void* upcast(const void* t) const override {
        return static_cast<const Base*>(static_cast<const Derived*>(t));
    }
    const void* downcast(const void* t) const override {
        return dynamic_cast<const Derived*>(static_cast<const Base*>(t));
    }
};

TEST(void_cast_virtual_base, chain_through_a_virtual_base_is_never_cached) {
    const typeid_record<Whole> whole;
    const typeid_record<Shared> shared;
    const typeid_record<VirtualRoot> root;
    const static_caster<Whole, Shared> whole_to_shared{whole, shared};
    const virtual_base_caster<Shared, VirtualRoot> shared_to_root{shared, root};

    const Whole alone;
    const Outer outer;
    const Whole* inner = &outer;
    const auto root_of = [](const Whole* w) { return static_cast<const VirtualRoot*>(w); };
    const auto root_offset = [&](const Whole* w) {
        return reinterpret_cast<const char*>(root_of(w)) - reinterpret_cast<const char*>(w);
    };
    ASSERT_NE(root_offset(&alone), root_offset(inner));

    for (const Whole* object : {&alone, inner, &alone}) {
        EXPECT_EQ(void_upcast(whole, root, object), root_of(object));
        EXPECT_EQ(void_downcast(whole, root, root_of(object)), object);
    }
    EXPECT_EQ(held_caster(whole, root), nullptr);
}

TEST_F(void_cast, no_chain_gives_null_and_caches_nothing) {
    const typeid_record<Unrelated> unrelated;
    const Unrelated object;
    struct Case {
        const char* name;
        const void* result;
    };
    const Case cases[] = {
        {"upcast with the classes swapped", void_upcast(root, leaf, &leaf_object)},
        {"downcast with the classes swapped", void_downcast(root, leaf, &leaf_object)},
        {"upcast from an unrelated class", void_upcast(unrelated, root, &object)},
        {"upcast to an unrelated class", void_upcast(leaf, unrelated, &leaf_object)},
        {"downcast from an unrelated class", void_downcast(leaf, unrelated, &object)},
        {"downcast to an unrelated class", void_downcast(unrelated, root, &leaf_object)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, nullptr) << c.name;
    EXPECT_EQ(held(), 2u);
}

TEST_F(void_cast, second_caster_for_a_pair_is_ignored) {
    std::optional<static_caster<Middle, Root>> duplicate(std::in_place, middle, root);
    EXPECT_EQ(held_caster(middle, root), &middle_to_root);
    EXPECT_EQ(held(), 2u);

    duplicate.reset();  // was never held, so its end removes nothing
    EXPECT_EQ(held_caster(middle, root), &middle_to_root);
}

TEST_F(void_cast, destroyed_caster_leaves_the_registry) {
    {
        const typeid_record<Unrelated> unrelated;
        const same_address_caster scoped(unrelated, root);
        EXPECT_EQ(held(), 3u);
    }
    EXPECT_EQ(held(), 2u);
    EXPECT_EQ(held_caster(leaf, middle), &leaf_to_middle);
}

// A record's end takes every caster that names that very record, registered or cached, and
// nothing else; the casters that it purged then end without touching the registry.
TEST(void_cast_purge, destroyed_record_takes_its_casters) {
    const std::size_t before = registry_size();
    std::optional<typeid_record<Leaf>> leaf(std::in_place);
    std::optional<typeid_record<Middle>> middle(std::in_place);
    const typeid_record<Root> root;
    const static_caster<Leaf, Middle> leaf_to_middle(*leaf, *middle);
    const static_caster<Middle, Root> middle_to_root(*middle, root);
    const Leaf object;
    ASSERT_EQ(void_upcast(*leaf, root, &object), root_part(object));
    ASSERT_EQ(registry_size() - before, 3u);

    middle.reset();
    EXPECT_EQ(registry_size() - before, 1u);
    EXPECT_EQ(void_upcast(*leaf, root, &object), root_part(object));
    EXPECT_EQ(void_downcast(*leaf, root, root_part(object)), &object);

    leaf.reset();
    EXPECT_EQ(registry_size(), before);
}

// The direct lookup finds a caster for any equivalent pair of records; the walk only follows a
// caster whose end record is the very record asked for, and the rest of the chain is again
// found by equivalence.
TEST_F(void_cast, walk_compares_records_by_identity) {
    const typeid_record<Leaf> leaf_twin(nullptr, false);
    const typeid_record<Root> root_twin(nullptr, false);
    const Middle middle_object;
    const void* middle_root = static_cast<const Root*>(&middle_object);
    struct Case {
        const char* name;
        const void* result;
        const void* expected;
    };
    const Case cases[] = {
        {"direct upcast to the twin", void_upcast(middle, root_twin, &middle_object, false),
         middle_root},
        {"direct downcast from the twin", void_downcast(middle, root_twin, middle_root, false),
         &middle_object},
        {"upcast walk into the twin", void_upcast(leaf, root_twin, &leaf_object, false), nullptr},
        {"upcast walk from the twin", void_upcast(leaf_twin, root, &leaf_object, false),
         root_part(leaf_object)},
        {"downcast walk out of the twin",
         void_downcast(leaf_twin, root, root_part(leaf_object), false), nullptr},
        {"downcast walk into the twin",
         void_downcast(leaf, root_twin, root_part(leaf_object), false), &leaf_object},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
    EXPECT_EQ(held(), 2u);
}

TEST(void_cast_cycle, pairs_forming_a_cycle_end_the_search) {
    const std::size_t before = registry_size();
    struct A {};
    struct B {};
    struct C {};
    const typeid_record<A> a;
    const typeid_record<B> b;
    const typeid_record<C> c;
    const same_address_caster a_to_b(a, b);
    const same_address_caster b_to_a(b, a);
    const int object = 0;

    EXPECT_EQ(void_upcast(c, b, &object), nullptr);
    EXPECT_EQ(void_downcast(a, c, &object), nullptr);
    EXPECT_EQ(registry_size() - before, 2u);

    const same_address_caster c_to_a(c, a);
    EXPECT_EQ(void_upcast(c, b, &object), &object);
    EXPECT_EQ(void_downcast(c, b, &object), &object);
}

// A caster that gives null is a dead end, whether it is the last caster of the walk (upcast
// here) or a step inside it (downcast): no address and no cached offset come from it, and another
// chain still gets through.
TEST(void_cast_dead_end, caster_giving_null_ends_only_its_chain) {
    const std::size_t before = registry_size();
    struct D {};
    struct M {};
    struct N {};
    struct R {};
    const typeid_record<D> d;
    const typeid_record<M> m;
    const typeid_record<N> n;
    const typeid_record<R> r;
    const same_address_caster d_to_m(d, m);
    const refusing_caster m_to_r(m, r);
    const int object = 0;

    EXPECT_EQ(void_upcast(d, r, &object), nullptr);
    EXPECT_EQ(void_downcast(d, r, &object), nullptr);
    EXPECT_EQ(registry_size() - before, 2u);

    const same_address_caster d_to_n(d, n);
    const same_address_caster n_to_r(n, r);
    EXPECT_EQ(void_upcast(d, r, &object, false), &object);
    EXPECT_EQ(void_downcast(d, r, &object, false), &object);
}

// Threads that meet a chain for the first time at once each get the right address, and the
// registry ends up with a single cached caster for the pair.
TEST_F(void_cast, concurrent_first_conversions_cache_one_caster) {
    constexpr int thread_count = 8;
    const std::vector<Leaf> objects(thread_count);
    std::vector<const void*> results(thread_count);
    std::vector<std::thread> threads;
    for (int i = 0; i < thread_count; ++i) {
        threads.emplace_back([&, i] {
            results[i] = i % 2 == 0 ? void_upcast(leaf, root, &objects[i])
                                    : void_downcast(leaf, root, root_part(objects[i]));
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int i = 0; i < thread_count; ++i) {
        EXPECT_EQ(results[i], i % 2 == 0 ? root_part(objects[i]) : &objects[i]) << i;
    }
    EXPECT_EQ(held(), 3u);
}

// Records and casters that outlive the registry, as static objects built before it do. The
// check runs in this object's destructor: it was built before any test created the registry,
// so it ends after the registry at exit, once the test results are reported. A failure there
// ends the program with a failing status.
class after_registry_check {
public:
    /// Registers a caster that outlives the registry; true when it converts meanwhile.
    bool arm() {
        derived = std::make_unique<typeid_record<Early>>();
        base = std::make_unique<typeid_record<Ancestor>>();
        caster = std::make_unique<same_address_caster>(*derived, *base);
        return void_upcast(*derived, *base, &object) == &object;
    }

    ~after_registry_check() {
        if (!caster) return;
        const typeid_record<Late> late;
        const same_address_caster late_caster(late, *derived);
        const std::shared_ptr<const void_caster> late_entry(&late_caster, null_deleter());
        const bool sound = void_upcast(*derived, *base, &object) == nullptr &&
                           void_downcast(late, *base, &object) == nullptr &&
                           void_caster_registry::empty() &&
                           void_caster_registry::begin() == void_caster_registry::end() &&
                           !void_caster_registry::insert(late_entry).second;
        caster.reset();
        derived.reset();
        base.reset();
        if (!sound) {
            std::fputs("void-cast registry still answered after its destruction\n", stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }

private:
    struct Early {};
    struct Ancestor {};
    struct Late {};

    std::unique_ptr<typeid_record<Early>> derived;
    std::unique_ptr<typeid_record<Ancestor>> base;
    std::unique_ptr<same_address_caster> caster;
    int object = 0;
};

after_registry_check after_registry;

TEST(void_cast_exit, registry_ends_before_the_records_and_casters_that_outlive_it) {
    EXPECT_TRUE(after_registry.arm());
}

}  // namespace
