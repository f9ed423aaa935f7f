// Every archive reads back what it wrote on a stream with a sign, a field width or a digit-grouping
// locale of the user's, given a reading stream with the same settings. (A base other than decimal
// writes negative numbers in a form that no extraction reads back, so values need a decimal
// stream; the XML tests show that attributes ignore the base as well.)
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ios>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "rich_graph.hpp"

namespace lumox_test::stream_settings {

using namespace lumox_test::rich;

/// Groups digits in threes with '.', so that 1000 formats as "1.000".
struct grouping_numpunct : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

/// The rich graph and more than a thousand shared objects, the last a second owner of one of
/// them, so that object numbers and references reach four digits.
struct many_objects {
    graph g;
    std::vector<std::shared_ptr<leaf>> leaves;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(g) & LUMOX_NVP(leaves);
    }
};

struct stream_setting {
    const char* what;
    std::function<void(std::ios&)> apply;
    unsigned int flags;
};

inline const std::vector<stream_setting>& stream_settings() {
    static const std::vector<stream_setting> settings = {
        {"showpos", [](std::ios& s) { s.setf(std::ios_base::showpos); }, 0},
        {"uppercase and showbase",
         [](std::ios& s) { s.setf(std::ios_base::uppercase | std::ios_base::showbase); }, 0},
        {"field width", [](std::ios& s) { s.width(9); }, 0},
        {"digit grouping without the archive's codecvt",
         [](std::ios& s) { s.imbue(std::locale(std::locale::classic(), new grouping_numpunct)); },
         lumox::archive::no_codecvt},
    };
    return settings;
}

template <class Pair>
class stream_settings_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(stream_settings_test);

TYPED_TEST_P(stream_settings_test, archives_load_back_on_a_stream_with_the_writers_settings) {
    using oarchive = typename TypeParam::oarchive;
    using iarchive = typename TypeParam::iarchive;
    for (const stream_setting& setting : stream_settings()) {
        std::ostringstream os;
        {
            sample s;
            many_objects saved;
            saved.g = std::move(s.g);
            for (int i = 0; i < 1100; ++i)
                saved.leaves.push_back(std::make_shared<leaf>(leaf{i, ""}));
            saved.leaves.push_back(saved.leaves[1050]);
            setting.apply(os);
            oarchive oa(os, setting.flags);
            oa << make_nvp("objects", saved);
            s.g = std::move(saved.g);  // the sample frees the ring it built
        }
        std::istringstream is(os.str());
        setting.apply(is);
        many_objects loaded;
        iarchive ia(is, setting.flags);
        try {
            ia >> make_nvp("objects", loaded);
        } catch (const std::exception& e) {
            ADD_FAILURE() << setting.what << ": " << e.what();
        }
        EXPECT_TRUE(matches_sample(loaded.g)) << setting.what;
        ASSERT_EQ(loaded.leaves.size(), 1101u) << setting.what;
        EXPECT_EQ(loaded.leaves[1099]->value, 1099) << setting.what;
        EXPECT_EQ(loaded.leaves[1100], loaded.leaves[1050]) << setting.what;
        ia.delete_created_pointers();  // the ring, reached through raw pointers only
    }
}

REGISTER_TYPED_TEST_SUITE_P(stream_settings_test,
                            archives_load_back_on_a_stream_with_the_writers_settings);

}  // namespace lumox_test::stream_settings
