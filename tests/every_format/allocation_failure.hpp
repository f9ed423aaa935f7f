// Running out of memory in the middle of a load: the rich graph is loaded in every format with
// the n-th allocation throwing `std::bad_alloc`, for every n until a load no longer meets the
// failure. Each load must end in that `bad_alloc` or a library exception, never in a crash or a
// swallowed failure; the leak check of the sanitizer build sees what it left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "rich_graph.hpp"

namespace lumox_test::allocation_failure {

/// Arms the program's allocation hook (in allocation_failure_test.cpp): the `n`-th allocation
/// from now, `n` > 0, throws `std::bad_alloc`.
void arm_allocation_failure(std::size_t n);
/// No allocation fails from now on.
void disarm_allocation_failure();
/// Whether the allocation armed last has failed.
bool allocation_failed();

using lumox::serialization::make_nvp;
using lumox_test::rich::graph;

/// How a load ended. `loaded` with the failure met only afterwards (the XML archive reads its
/// closing tag in its destructor, which must not throw) is fine; `swallowed` is not.
enum class outcome { loaded, out_of_memory, refused, swallowed };

/// Loads `target` from `data` with allocation number `n` failing, cleaning up as an
/// application does after a failed load.
template <class IArchive, class Target>
outcome load_failing_at(const std::string& data, std::size_t n, Target& target) {
    std::istringstream is(data);
    arm_allocation_failure(n);
    outcome result = outcome::loaded;
    try {
        IArchive ia(is);
        try {
            ia >> make_nvp("graph", target);
            if (allocation_failed()) result = outcome::swallowed;
        } catch (const std::bad_alloc&) {
            result = outcome::out_of_memory;
        } catch (const lumox::archive::archive_exception&) {
            result = outcome::refused;
        } catch (const lumox::archive::iterators::dataflow_exception&) {
            result = outcome::refused;
        }
        ia.delete_created_pointers();
    } catch (const std::bad_alloc&) {
        result = outcome::out_of_memory;
    } catch (const lumox::archive::archive_exception&) {
        // A stream turns a failure of its own allocation into its fail state, which the
        // archive reports as damaged input.
        result = outcome::refused;
    }
    disarm_allocation_failure();
    return result;
}

template <class Pair>
class allocation_failure_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(allocation_failure_test);

TYPED_TEST_P(allocation_failure_test, every_failed_allocation_ends_the_load_cleanly) {
    using iarchive = typename TypeParam::iarchive;
    const std::string data = lumox_test::rich::save_sample<typename TypeParam::oarchive>();
    std::size_t n = 1;
    for (;; ++n) {
        graph g;
        const outcome result = load_failing_at<iarchive>(data, n, g);
        if (!allocation_failed()) {
            ASSERT_EQ(result, outcome::loaded);
            break;
        }
        ASSERT_NE(result, outcome::swallowed) << "allocation " << n << " failed unnoticed";
    }
    // The graph takes many allocations; a count this low would mean the hook saw none.
    EXPECT_GT(n, 20u);
}

/// Counts its live objects, so that a test sees a leak on every host.
struct counted {
    counted() { ++live; }
    counted(const counted&) = delete;
    ~counted() { --live; }
    int value = 0;
    static inline int live = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
};

// More objects than the archive's list of created objects holds at first, so that some
// allocation fails while the list grows: each object created must be freed after the failure.
TYPED_TEST_P(allocation_failure_test, no_failed_allocation_leaks_a_created_object) {
    std::vector<std::unique_ptr<counted>> owned(100);
    for (auto& o : owned) o = std::make_unique<counted>();
    std::vector<const counted*> originals;
    for (const auto& o : owned) originals.push_back(o.get());
    const std::string data =
        saved<TypeParam>([&](auto& oa) { oa << make_nvp("graph", originals); });
    owned.clear();
    for (std::size_t n = 1;; ++n) {
        std::vector<counted*> loaded;
        // The raw pointers own nothing: the archive's cleanup frees what the load created.
        load_failing_at<typename TypeParam::iarchive>(data, n, loaded);
        ASSERT_EQ(counted::live, 0) << "allocation " << n;
        if (!allocation_failed()) break;
    }
}

REGISTER_TYPED_TEST_SUITE_P(allocation_failure_test, every_failed_allocation_ends_the_load_cleanly,
                            no_failed_allocation_leaks_a_created_object);

}  // namespace lumox_test::allocation_failure
