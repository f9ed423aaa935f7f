// Class versions through every archive format: a class at version 2 loads what its version-1
// definition wrote, by value and through a base pointer found by the shared export key, and
// refuses data written by a definition newer than its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/version.hpp"

namespace lumox_test::versioning {

using lumox::archive::archive_exception;
using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct shape {
    virtual ~shape() = default;
    int width = 0;
    unsigned int loaded_version = 99;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(width);
    }
};

/// The class as an older program defined it.
struct shape_v1 : shape {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        loaded_version = version;
        ar & make_nvp("shape", base_object<shape>(*this));
    }
};

/// The same class today: version 2 added a label.
struct shape_v2 : shape {
    std::string label = "unlabelled";
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        loaded_version = version;
        ar & make_nvp("shape", base_object<shape>(*this));
        if (version >= 2) ar & LUMOX_NVP(label);
    }
};

}  // namespace lumox_test::versioning

using namespace lumox_test::versioning;

LUMOX_CLASS_VERSION(shape_v1, 1)
LUMOX_CLASS_VERSION(shape_v2, 2)
// Both definitions live in this one program under one key; the one exported first is what the
// key finds, as in a program that only has the current definition.
LUMOX_CLASS_EXPORT_KEY(shape_v2, "shape")
LUMOX_CLASS_EXPORT_KEY(shape_v1, "shape")

namespace lumox_test::versioning {

template <class Pair>
class versioning_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(versioning_test);

TYPED_TEST_P(versioning_test, the_new_definition_loads_what_the_old_one_wrote) {
    shape_v1 old_value;
    old_value.width = 3;
    shape_v1 old_object;
    old_object.width = 4;
    shape* old_pointer = &old_object;
    const std::string data = lumox_test::saved<TypeParam>([&](auto& oa) {
        // The pointer first, so that the class is met through its key.
        oa << make_nvp("pointer", old_pointer) << make_nvp("value", old_value);
    });
    shape_v2 value;
    shape* pointer = nullptr;
    lumox_test::load_from<TypeParam>(
        data, [&](auto& ia) { ia >> make_nvp("pointer", pointer) >> make_nvp("value", value); });
    EXPECT_EQ(value.width, 3);
    EXPECT_EQ(value.loaded_version, 1u);
    EXPECT_EQ(value.label, "unlabelled");
    auto* current = dynamic_cast<shape_v2*>(pointer);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->width, 4);
    EXPECT_EQ(current->loaded_version, 1u);
    delete pointer;
}

TYPED_TEST_P(versioning_test, the_current_definition_reads_its_own_version) {
    shape_v2 saved_value;
    saved_value.width = 5;
    saved_value.label = "five";
    const std::string data =
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", saved_value); });
    shape_v2 loaded;
    lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("value", loaded); });
    EXPECT_EQ(loaded.loaded_version, 2u);
    EXPECT_EQ(loaded.label, "five");
}

TYPED_TEST_P(versioning_test, data_of_a_newer_definition_is_refused) {
    shape_v2 newer;
    const std::string data =
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", newer); });
    shape_v1 older;
    try {
        lumox_test::load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("value", older); });
        FAIL() << "version 2 data loaded by a version 1 class";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::unsupported_version);
    }
}

REGISTER_TYPED_TEST_SUITE_P(versioning_test, the_new_definition_loads_what_the_old_one_wrote,
                            the_current_definition_reads_its_own_version,
                            data_of_a_newer_definition_is_refused);

}  // namespace lumox_test::versioning
