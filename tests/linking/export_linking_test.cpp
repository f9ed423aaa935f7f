// Exports declared in the classes' headers and defined in one source file each survive linking:
// the circle's definition sits in a static library that nothing but its header refers to, the
// square's in another file of this program. Shapes of both classes, saved and loaded through
// pointers to their base, come back as what they were in every format. The short export,
// LUMOX_CLASS_EXPORT_KEY in one file, fails in both places, each with its own code and a message
// that names the class and the macro that mends it.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "archive_pairs.hpp"
#include "linking/circle.hpp"
#include "linking/orphan.hpp"
#include "linking/square.hpp"
#include "linking/unarchived.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace lumox_test::export_linking {

using shapes = std::vector<std::unique_ptr<linked::shape>>;

shapes sample() {
    shapes saved;
    auto sun = std::make_unique<linked::circle>();
    sun->name = "sun";
    sun->radius = 2;
    auto window = std::make_unique<linked::square>();
    window->name = "window";
    window->side = 1.5;
    saved.push_back(std::move(sun));
    saved.push_back(std::move(window));
    return saved;
}

template <class Pair>
class export_linking_test : public ::testing::Test {};

using formats = ::testing::Types<text_pair, binary_pair, xml_pair, portable_binary_pair, json_pair>;
TYPED_TEST_SUITE(export_linking_test, formats);

TYPED_TEST(export_linking_test, shapes_load_back_as_their_own_classes) {
    const shapes original = sample();
    const std::string data = saved<TypeParam>(
        [&](auto& oa) { oa << lumox::serialization::make_nvp("shapes", original); });
    shapes loaded;
    load_from<TypeParam>(data,
                         [&](auto& ia) { ia >> lumox::serialization::make_nvp("shapes", loaded); });
    ASSERT_EQ(loaded.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        const auto& loaded_shape = *loaded[i];
        const auto& original_shape = *original[i];
        EXPECT_EQ(typeid(loaded_shape), typeid(original_shape)) << original[i]->name;
        EXPECT_EQ(loaded[i]->name, original[i]->name);
        EXPECT_EQ(loaded[i]->area(), original[i]->area()) << original[i]->name;
    }
}

using lumox::archive::archive_exception;

/// One way the short export fails across files: the code the save gives, the class its message
/// names and the remedy it points to.
struct short_export_failure {
    const char* what_went_wrong;
    std::unique_ptr<linked::shape> (*make)();
    archive_exception::exception_code code;
    const char* class_name;
    const char* remedy;
};

TEST(short_export, fails_to_save_through_the_base) {
    const short_export_failure failures[] = {
        {"its file of the static library was left out by the linker",
         [] { return std::unique_ptr<linked::shape>(new linked::orphan); },
         archive_exception::unregistered_class, "linked::orphan", "LUMOX_CLASS_EXPORT_DECLARE"},
        {"its file includes no archive header",
         [] { return std::unique_ptr<linked::shape>(new linked::unarchived); },
         archive_exception::unregistered_cast, "linked.unarchived", "LUMOX_CLASS_EXPORT_DEFINE"},
    };
    for (const short_export_failure& failure : failures) {
        const std::unique_ptr<linked::shape> shape = failure.make();
        try {
            saved<text_pair>(
                [&](auto& oa) { oa << lumox::serialization::make_nvp("shape", shape); });
            ADD_FAILURE() << failure.what_went_wrong << ": saved";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, failure.code) << failure.what_went_wrong << ": " << e.what();
            EXPECT_EQ(e.class_name(), failure.class_name) << e.what();
            EXPECT_NE(e.note().find(failure.remedy), std::string_view::npos) << e.what();
        }
    }
}

TEST(short_export, fails_to_load_a_key_left_out_of_the_library) {
    const shapes original = sample();
    std::string data = saved<text_pair>(
        [&](auto& oa) { oa << lumox::serialization::make_nvp("shapes", original); });
    // The two keys are of one length, so the archive stays well formed.
    const std::string::size_type key = data.find("linked.circle");
    ASSERT_NE(key, std::string::npos);
    data.replace(key, 13, "linked.orphan");
    shapes loaded;
    try {
        load_from<text_pair>(
            data, [&](auto& ia) { ia >> lumox::serialization::make_nvp("shapes", loaded); });
        ADD_FAILURE() << "loaded a class that the linker left out";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::unregistered_class) << e.what();
        EXPECT_EQ(e.class_name(), "linked.orphan") << e.what();
        EXPECT_NE(e.note().find("LUMOX_CLASS_EXPORT_DECLARE"), std::string_view::npos) << e.what();
    }
}

}  // namespace lumox_test::export_linking
