// Serializer records ordered by class, and the pointer-record maps of each archive class.
#include <gtest/gtest.h>

#include "lumox/archive/detail/archive_pointer_iserializer.hpp"
#include "lumox/archive/detail/archive_pointer_oserializer.hpp"
#include "lumox/archive/detail/basic_serializer_map.hpp"
#include "lumox/archive/polymorphic_iarchive.hpp"
#include "lumox/archive/polymorphic_oarchive.hpp"
#include "test_type_info.hpp"

using namespace lumox::archive::detail;
using lumox::archive::polymorphic_iarchive;
using lumox::archive::polymorphic_oarchive;
using lumox_test::typeid_record;

namespace {

struct first_class {};
struct second_class {};

// Pointer records that serve only as map entries: the maps never call their operations.
class test_pointer_oserializer : public archive_pointer_oserializer<polymorphic_oarchive> {
public:
    explicit test_pointer_oserializer(const lumox::serialization::extended_type_info& eti)
        : archive_pointer_oserializer(eti) {}
    const basic_oserializer& get_basic_serializer() const override { std::abort(); }
    void save_object_ptr(basic_oarchive&, const void*) const override { std::abort(); }
};

class test_pointer_iserializer : public archive_pointer_iserializer<polymorphic_iarchive> {
public:
    explicit test_pointer_iserializer(const lumox::serialization::extended_type_info& eti)
        : archive_pointer_iserializer(eti) {}
    const basic_iserializer& get_basic_serializer() const override { std::abort(); }
    void load_object_ptr(basic_iarchive&, void*&, unsigned int) const override { std::abort(); }
};

TEST(serializer_map, one_record_per_class) {
    const typeid_record<first_class> first_eti;
    const typeid_record<second_class> second_eti;
    const basic_serializer_arg first(first_eti);
    const basic_serializer_arg first_again(first_eti);
    const basic_serializer_arg second(second_eti);

    basic_serializer_map map;
    EXPECT_EQ(map.tfind(first_eti), nullptr);
    EXPECT_TRUE(map.insert(&first));
    EXPECT_FALSE(map.insert(&first_again));
    EXPECT_TRUE(map.insert(&second));
    EXPECT_EQ(map.tfind(first_eti), &first);
    EXPECT_EQ(map.tfind(second_eti), &second);

    // An equivalent identity record that is not the registered one finds the same record.
    const typeid_record<first_class> equivalent_eti(nullptr, false);
    EXPECT_EQ(map.tfind(equivalent_eti), &first);
}

TEST(serializer_map, pointer_records_register_per_archive_class) {
    // Records live until exit, as an application's do: the maps keep plain pointers to them.
    static const typeid_record<first_class> eti;
    static const test_pointer_oserializer saver(eti);
    static const test_pointer_oserializer duplicate(eti);
    EXPECT_EQ(archive_pointer_oserializer<polymorphic_oarchive>::find(eti), &saver);
    // The load side keeps its own map: nothing was registered there for this class.
    EXPECT_EQ(archive_pointer_iserializer<polymorphic_iarchive>::find(eti), nullptr);

    static const test_pointer_iserializer loader(eti);
    EXPECT_EQ(archive_pointer_iserializer<polymorphic_iarchive>::find(eti), &loader);
}

}  // namespace
