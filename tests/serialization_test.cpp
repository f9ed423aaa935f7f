// The exact bytes of class descriptions and the exact text of a typical sequence of objects,
// references and pointers. The round trips over every format are in every_format/serialization.hpp.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "serialization_classes.hpp"

namespace lumox_test::serialization {

TEST(serialization_layout_test, a_class_without_class_information_writes_only_its_data) {
    // Binary archives make the bookkeeping countable: a class description is the tracking flag
    // (one byte) and the version (one byte).
    untracked_by_choice described;
    without_class_info bare;
    const auto size_of = [](const auto& value) {
        return lumox_test::saved<lumox_test::binary_pair>([&](auto& oa) { oa << value << value; },
                                                          lumox::archive::omit_header)
            .size();
    };
    EXPECT_EQ(size_of(described), 2 + 2 * sizeof(int));
    EXPECT_EQ(size_of(bare), 2 * sizeof(int));
}

TEST(serialization_text_layout_test, objects_references_and_pointers_write_the_expected_text) {
    example_a a1, a2;
    a1.value = 5, a2.value = 6;
    example_b b1;
    b1.value = 7;
    example_b* pb = &b1;
    example_b* none = nullptr;
    example_a* pa = &a1;
    std::ostringstream os;
    {
        lumox::archive::text_oarchive oa(os);
        oa << a1 << a2 << a1 << pb << pb << none << pa;
        try {
            oa << b1;
            ADD_FAILURE() << "b1 was saved by value after a pointer to it";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::pointer_conflict);
        }
    }
    EXPECT_EQ(os.str(), "22 serialization::archive 3 1 1\n0 5\n1 6\n0 1 1 B 1 0\n2 7 1\n2 -1 0\n0");

    std::istringstream is(os.str());
    lumox::archive::text_iarchive ia(is);
    example_a l1, l2;
    example_b* lb = nullptr;
    example_b* lb2 = nullptr;
    example_b* lnone = &b1;
    example_a* la = nullptr;
    // The third value is a reference to the first, which only the first object can take.
    ia >> l1 >> l2 >> l1 >> lb >> lb2 >> lnone >> la;
    EXPECT_EQ(l1.value, 5);
    EXPECT_EQ(l2.value, 6);
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->value, 7);
    EXPECT_EQ(lb2, lb);
    EXPECT_EQ(lnone, nullptr);
    EXPECT_EQ(la, &l1);
    delete lb;
}

}  // namespace lumox_test::serialization
