// The archive header through every archive format: written and checked unless `omit_header` is
// given, whatever else the flags say, and a reader that expects one refuses an archive without.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"

namespace lumox_test::archive_header {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

/// A few values after the header: a class instance, a number and a string.
struct sample {
    int number = 0;
    std::string text;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(number) & LUMOX_NVP(text);
    }
};

template <class OArchive>
void save_sample(OArchive& oa) {
    const sample s{7, "after the header"};
    const int last = 8;
    oa << make_nvp("sample", s) << make_nvp("last", last);
}

/// Loads what `save_sample` saved and checks it.
template <class IArchive>
void load_sample(IArchive& ia) {
    sample s;
    int last = 0;
    ia >> make_nvp("sample", s) >> make_nvp("last", last);
    EXPECT_EQ(s.number, 7);
    EXPECT_EQ(s.text, "after the header");
    EXPECT_EQ(last, 8);
}

template <class Pair>
class archive_header_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(archive_header_test);

TYPED_TEST_P(archive_header_test, written_and_checked_unless_omitted) {
    namespace la = lumox::archive;
    const unsigned int flag_sets[] = {0, la::no_codecvt, la::omit_header,
                                      la::omit_header | la::no_codecvt, la::check_end_tags};
    // Each format has a header of its own, so its presence shows as the characters that the
    // same values written without one lack.
    const std::string bare = saved<TypeParam>([](auto& oa) { save_sample(oa); }, la::omit_header);
    for (const unsigned int flags : flag_sets) {
        const std::string data = saved<TypeParam>([](auto& oa) { save_sample(oa); }, flags);
        if ((flags & la::omit_header) == 0) {
            EXPECT_GT(data.size(), bare.size()) << flags;
        } else {
            EXPECT_EQ(data, bare) << flags;
        }
        load_from<TypeParam>(data, [](auto& ia) { load_sample(ia); }, flags);
    }
}

TYPED_TEST_P(archive_header_test, a_reader_that_expects_a_header_refuses_an_archive_without) {
    const std::string headerless =
        saved<TypeParam>([](auto& oa) { save_sample(oa); }, lumox::archive::omit_header);
    for (const std::string& data : {headerless, std::string()}) {
        EXPECT_THROW(load_from<TypeParam>(data, [](auto& ia) { load_sample(ia); }),
                     archive_exception)
            << data;
    }
}

REGISTER_TYPED_TEST_SUITE_P(archive_header_test, written_and_checked_unless_omitted,
                            a_reader_that_expects_a_header_refuses_an_archive_without);

}  // namespace lumox_test::archive_header
