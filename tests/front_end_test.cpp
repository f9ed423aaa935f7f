// The front-end layer: operators that chain, `&` in both directions, wrappers on input, engine
// items taking the route of application values, and the generic primitive route.
#include <gtest/gtest.h>

#include <memory>

#include "engine_records.hpp"
#include "lumox/archive/detail/common_iarchive.hpp"
#include "lumox/archive/detail/common_oarchive.hpp"
#include "lumox/serialization/detail/iserializer.hpp"
#include "lumox/serialization/detail/oserializer.hpp"

namespace {

namespace la = lumox::archive;
using namespace lumox_test;

TEST(front_end, operators_chain_and_ampersand_follows_the_direction) {
    recording_oarchive oa;
    const int constant = 3;
    // In C++ shift binds tighter than `&`, so this groups as (((oa << 1) << 2) & constant) &
    // wrapper, which works only because each operator returns the archive itself.
    recording_oarchive& result = oa << 1 << 2 & constant & named<const int>{"n", constant};
    EXPECT_EQ(&result, &oa);
    EXPECT_EQ(oa.items(), (entries{"int 1", "int 2", "int 3", "int 3"}));

    // The input is the record just written; its last two entries are equal because the wrapper
    // passes on its value and nothing of its name.
    recording_iarchive ia(oa.items());
    int x = 0, y = 0, z = 0, w = 0;
    recording_iarchive& loaded = ia >> x >> y & z & named<int>{"w", w};
    EXPECT_EQ(&loaded, &ia);
    EXPECT_EQ((std::vector<int>{x, y, z, w}), (std::vector<int>{1, 2, 3, 3}));
}

TEST(front_end, input_accepts_wrappers_as_temporaries_and_constants) {
    recording_iarchive ia({"int 1", "int 2", "int 3"});
    int a = 0, b = 0, c = 0;
    const named<int> constant{"c", c};
    named<int> modifiable{"b", b};
    // A temporary and a constant cannot bind to a plain non-const reference, so the operator must
    // take all three forms. Loading through `constant` still changes c, since const covers the
    // wrapper and not the variable it refers to.
    ia >> named<int>{"a", a} >> modifiable >> constant;
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));
}

TEST(front_end, engine_items_take_the_route_of_application_values) {
    recording_oarchive oa;
    oa << la::version_type(4) << la::class_id_optional_type(2) << la::tracking_type(true);
    // The engine's slots arrive at the same overloads.
    const A a(5);
    // The direct inserts account for the first three entries below; this call adds the other five,
    // from class number 0 to the value 5.
    save_by_value(oa, a);
    EXPECT_EQ(oa.items(),
              (entries{"version 4", "class_id_optional 2", "tracking 1", "class_id_optional 0",
                       "tracking 1", "version 1", "object_id 0", "int 5"}));
}

TEST(front_end, optional_class_number_is_answered_without_reading) {
    recording_iarchive ia({"int 5"});
    la::class_id_optional_type optional(7);
    int value = 0;
    // The input holds a single item: had the optional number consumed it, nothing would be left
    // for value.
    ia >> optional >> value;
    EXPECT_EQ(optional, 7);
    EXPECT_EQ(value, 5);
}

TEST(front_end, primitive_closes_the_preamble_first_and_identifiers_do_not) {
    recording_oarchive oa;
    // Makes the record show where the preamble closes: after the object number and before the 5.
    oa.record_preamble_ends = true;
    oa << la::object_id_type(0) << 5;
    EXPECT_EQ(oa.items(), (entries{"object_id 0", "end_preamble", "int 5"}));
}

TEST(front_end, name_hooks_of_the_common_layer_do_nothing) {
    recording_oarchive oa;
    la::save_access::save_start(oa, "a");
    la::save_access::save_end(oa, "a");
    EXPECT_TRUE(oa.items().empty());
    recording_iarchive ia({"int 1"});
    la::load_access::load_start(ia, "a");
    la::load_access::load_end(ia, "a");
    EXPECT_EQ(ia.unread(), 1u);
}

TEST(front_end, helpers_pass_through_to_the_engine) {
    const auto& eti = identity<A>();
    std::shared_ptr<void> stored = std::make_shared<int>(1), found;
    recording_oarchive oa;
    oa.insert_helper(&eti, stored);
    oa.lookup_helper(&eti, found);
    EXPECT_EQ(found, stored);
    recording_iarchive ia({});
    // found still holds the helper from the output archive, so null afterwards shows that a failed
    // lookup clears the caller's pointer and that the two archives share no helpers.
    ia.lookup_helper(&eti, found);
    EXPECT_EQ(found, nullptr);
    ia.insert_helper(&eti, stored);
    ia.lookup_helper(&eti, found);
    EXPECT_EQ(found, stored);
}

}  // namespace
