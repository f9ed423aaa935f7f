// Running out of memory in the middle of a load: the rich graph is loaded in every format with
// the n-th allocation throwing `std::bad_alloc`, for every n until a load no longer meets the
// failure. Each load must end in that `bad_alloc` or a library exception, never in a crash or a
// swallowed failure; the leak check of the sanitizer build sees what it left behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "allocation_hook.hpp"
#include "archive_pairs.hpp"
#include "rich_graph.hpp"

namespace {

// The allocation to fail, counted from the arming; 0 when none is to fail.
std::size_t countdown = 0;
bool failed = false;

}  // namespace

void lumox_test::before_allocation(std::size_t) {
    if (countdown != 0 && --countdown == 0) {
        failed = true;
        throw std::bad_alloc();
    }
}

namespace {

using lumox::serialization::make_nvp;
using lumox_test::rich::graph;

/// How a load ended. `loaded` with the failure met only afterwards (the XML archive reads its
/// closing tag in its destructor, which must not throw) is fine; `swallowed` is not.
enum class outcome { loaded, out_of_memory, refused, swallowed };

/// Loads the graph from `data` with allocation number `n` failing, cleaning up as an
/// application does after a failed load.
template <class IArchive>
outcome load_failing_at(const std::string& data, std::size_t n) {
    graph g;
    std::istringstream is(data);
    failed = false;
    countdown = n;
    outcome result = outcome::loaded;
    try {
        IArchive ia(is);
        try {
            ia >> make_nvp("graph", g);
            if (failed) result = outcome::swallowed;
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
    countdown = 0;
    return result;
}

template <class Pair>
class allocation_failure_test : public ::testing::Test {};
TYPED_TEST_SUITE(allocation_failure_test, lumox_test::archive_pairs,
                 lumox_test::archive_pair_names);

TYPED_TEST(allocation_failure_test, every_failed_allocation_ends_the_load_cleanly) {
    using iarchive = typename TypeParam::iarchive;
    const std::string data = lumox_test::rich::save_sample<typename TypeParam::oarchive>();
    std::size_t n = 1;
    for (;; ++n) {
        const outcome result = load_failing_at<iarchive>(data, n);
        if (!failed) {
            ASSERT_EQ(result, outcome::loaded);
            break;
        }
        ASSERT_NE(result, outcome::swallowed) << "allocation " << n << " failed unnoticed";
    }
    // The graph takes many allocations; a count this low would mean the hook saw none.
    EXPECT_GT(n, 20u);
}

}  // namespace
