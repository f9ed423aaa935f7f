// How deeply class instances nest in one another, through every archive format: saving refuses
// exactly where loading would, the limit is a setting of each archive, and the default fits the
// stack of a secondary thread.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/nesting_depth.hpp"
#include "lumox/serialization/nvp.hpp"
#include "thread_stack.hpp"

namespace lumox_test::nesting_limit {

using lumox::archive::archive_exception;
using lumox::archive::default_max_nesting_depth;
using lumox::serialization::make_nvp;

/// Each link is one class instance deeper than the one before.
struct link {
    int value = 0;
    link* next = nullptr;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(next);
    }
};

/// The code of the archive exception that `run()` throws, or `no_exception`.
template <class Run>
archive_exception::exception_code code_of(Run run) {
    try {
        run();
    } catch (const archive_exception& e) {
        return e.code;
    }
    return archive_exception::no_exception;
}

/// Saves a chain of `length` links through an archive limited to `limit` levels into `data`.
template <class Pair>
archive_exception::exception_code save_chain(std::string& data, unsigned int length,
                                             unsigned int limit) {
    std::vector<link> links(length);
    for (std::size_t i = 0; i + 1 < links.size(); ++i) links[i].next = &links[i + 1];
    link* head = &links[0];
    return code_of([&] {
        data = lumox_test::saved<Pair>([&](auto& oa) {
            oa.set_max_nesting_depth(limit);
            oa << make_nvp("head", head);
        });
    });
}

/// Loads a chain from `data` through an archive limited to `limit` levels.
template <class Pair>
archive_exception::exception_code load_chain(const std::string& data, unsigned int limit) {
    archive_exception::exception_code code = archive_exception::no_exception;
    lumox_test::load_from<Pair>(data, [&](auto& ia) {
        ia.set_max_nesting_depth(limit);
        link* head = nullptr;
        code = code_of([&] { ia >> make_nvp("head", head); });
        ia.delete_created_pointers();
    });
    return code;
}

/// A chain as deep as `limit` saves and loads back; one link more neither saves, nor loads
/// where another archive saved it under a higher limit.
template <class Pair>
void expect_limit_shared_by_save_and_load(unsigned int limit) {
    SCOPED_TRACE(limit);
    std::string data;
    ASSERT_EQ(save_chain<Pair>(data, limit, limit), archive_exception::no_exception);
    EXPECT_EQ(load_chain<Pair>(data, limit), archive_exception::no_exception);
    std::string refused;
    EXPECT_EQ(save_chain<Pair>(refused, limit + 1, limit), archive_exception::nesting_too_deep);
    ASSERT_EQ(save_chain<Pair>(data, limit + 1, limit + 1), archive_exception::no_exception);
    EXPECT_EQ(load_chain<Pair>(data, limit), archive_exception::nesting_too_deep);
    EXPECT_EQ(load_chain<Pair>(data, limit + 1), archive_exception::no_exception);
}

template <class Pair>
class nesting_limit_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(nesting_limit_test);

TYPED_TEST_P(nesting_limit_test, saving_refuses_exactly_where_loading_would) {
    for (const unsigned int limit : {1U, 7U})
        expect_limit_shared_by_save_and_load<TypeParam>(limit);
}

// A program's secondary threads often have 1 MiB of stack, against 8 MiB for the main thread.
TYPED_TEST_P(nesting_limit_test, the_default_limit_fits_the_stack_of_a_secondary_thread) {
    lumox_test::run_with_stack(lumox_test::secondary_thread_stack, [] {
        expect_limit_shared_by_save_and_load<TypeParam>(default_max_nesting_depth);
    });
}

REGISTER_TYPED_TEST_SUITE_P(nesting_limit_test, saving_refuses_exactly_where_loading_would,
                            the_default_limit_fits_the_stack_of_a_secondary_thread);

}  // namespace lumox_test::nesting_limit
