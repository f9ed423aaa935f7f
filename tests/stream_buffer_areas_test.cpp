// Direct copies into a stream buffer's areas: what they copy, when they refuse, and that every
// archive writes and reads the same characters whether it copies straight into the buffer or
// goes through the stream's own calls.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/detail/stream_buffer_areas.hpp"
#include "rich_graph.hpp"

namespace {

using areas = lumox::archive::detail::stream_buffer_areas<char>;
using namespace lumox_test::rich;

// A buffer without areas: every character goes through `overflow` or `uflow` one at a time.
class unbuffered : public std::streambuf {
public:
    explicit unbuffered(std::string input = {}) : text(std::move(input)) {}
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    int_type underflow() override {
        return next < text.size() ? traits_type::to_int_type(text[next]) : traits_type::eof();
    }
    int_type uflow() override {
        return next < text.size() ? traits_type::to_int_type(text[next++]) : traits_type::eof();
    }
    int_type pbackfail(int_type c) override {
        if (next == 0) return traits_type::eof();
        --next;
        return traits_type::not_eof(c);
    }

private:
    std::size_t next = 0;
};

TEST(stream_buffer_areas, copies_into_and_out_of_areas_with_room_and_refuses_otherwise) {
    std::stringbuf buffer(std::string(4, '.'));
    EXPECT_TRUE(areas::put(buffer, "ab", 2));
    EXPECT_TRUE(areas::put(buffer, "", 0));
    EXPECT_EQ(buffer.str(), "ab..");

    char read[4] = {};
    EXPECT_TRUE(areas::get(buffer, read, 3));
    EXPECT_EQ(std::string(read, 3), "ab.");
    EXPECT_FALSE(areas::get(buffer, read, 2));
    EXPECT_EQ(buffer.sgetc(), '.');  // a refused copy takes nothing

    unbuffered none("xyz");
    EXPECT_FALSE(areas::put(none, "a", 1));
    EXPECT_FALSE(areas::get(none, read, 1));
    EXPECT_EQ(none.text, "xyz");
}

template <class Pair>
class direct_and_checked_ways : public ::testing::Test {};
TYPED_TEST_SUITE(direct_and_checked_ways, lumox_test::archive_pairs, lumox_test::archive_pair_names);

template <class OArchive>
void save_to(std::ostream& os) {
    sample s;
    OArchive oa(os);
    oa << make_nvp("graph", s.g);
}

TYPED_TEST(direct_and_checked_ways, write_and_read_the_same_characters) {
    using oarchive = typename TypeParam::oarchive;
    using iarchive = typename TypeParam::iarchive;

    const std::string direct = save_sample<oarchive>();

    unbuffered one_by_one;
    {
        std::ostream os(&one_by_one);
        save_to<oarchive>(os);
    }
    EXPECT_EQ(one_by_one.text, direct);

    // A tied stream is flushed by every checked write, so the writers leave the buffer alone.
    std::ostringstream tie_target;
    std::ostringstream tied;
    tied.tie(&tie_target);
    save_to<oarchive>(tied);
    EXPECT_EQ(tied.str(), direct);

    unbuffered source(direct);
    std::istream is(&source);
    graph g;
    iarchive ia(is);
    ia >> make_nvp("graph", g);
    EXPECT_TRUE(matches_sample(g));
    ia.delete_created_pointers();
}

}  // namespace
