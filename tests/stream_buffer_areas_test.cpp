// Direct copies into a stream buffer's areas: what they copy, when they refuse, and that every
// archive writes and reads the same characters whether it copies straight into the buffer or
// goes through the stream's own calls.
#include "lumox/archive/detail/stream_buffer_areas.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "chunked_buffer.hpp"
#include "rich_graph.hpp"

namespace {

using areas = lumox::archive::detail::stream_buffer_areas<char>;
using namespace lumox_test::rich;

using lumox_test::chunked_buffer;

// A buffer without a put area: every character goes through `overflow` on its own.
class unbuffered_output : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
};

// A buffer whose put area holds `window` characters (at least one); each overflow moves them to
// `text`, so that as the window varies, tags and values meet the end of the area at every offset.
class windowed_output : public std::streambuf {
public:
    explicit windowed_output(std::size_t window) : area(window) { restart(); }
    std::string text;

protected:
    int_type overflow(int_type c) override {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        text.append(pbase(), pptr());
        restart();
        return 0;
    }

private:
    void restart() { setp(area.data(), area.data() + area.size()); }
    std::vector<char> area;
};

// Nested deeper than one copy of indentation covers, under names longer than one short copy.
template <int Levels>
struct nest {
    nest<Levels - 1> inner;
    int value = Levels;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("inner", inner) & make_nvp("a_value_under_a_name_of_many_characters", value);
    }
};
template <>
struct nest<0> {
    double value = 0.25;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("v", value);
    }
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

    unbuffered_output no_put_area;
    EXPECT_FALSE(areas::put(no_put_area, "a", 1));
    EXPECT_EQ(no_put_area.text, "");
    chunked_buffer no_get_area("xyz", 0);
    EXPECT_FALSE(areas::get(no_get_area, read, 1));
    EXPECT_EQ(no_get_area.sgetc(), 'x');
}

template <class Pair>
class direct_and_checked_ways : public ::testing::Test {};
TYPED_TEST_SUITE(direct_and_checked_ways, lumox_test::archive_pairs,
                 lumox_test::archive_pair_names);

template <class OArchive>
void save_to(std::ostream& os) {
    sample s;
    OArchive oa(os);
    oa << make_nvp("graph", s.g);
}

// The characters the archive writes through `buffer`, handed over once the archive is closed.
template <class OArchive>
void save_through(std::streambuf& buffer, const std::function<void(OArchive&)>& save) {
    std::ostream os(&buffer);
    {
        OArchive oa(os);
        save(oa);
    }
    buffer.pubsync();
}

TYPED_TEST(direct_and_checked_ways, write_the_same_characters_whatever_room_the_put_area_has) {
    using oarchive = typename TypeParam::oarchive;
    struct Case {
        const char* what;
        std::function<void(oarchive&)> save;
    };
    const sample s;
    const nest<20> deep;
    const Case cases[] = {
        {"sample graph", [&](oarchive& oa) { oa << make_nvp("graph", s.g); }},
        {"deep nest", [&](oarchive& oa) { oa << make_nvp("nest", deep); }},
    };
    for (const Case& c : cases) {
        unbuffered_output one_by_one;
        save_through<oarchive>(one_by_one, c.save);
        std::stringbuf whole;
        save_through<oarchive>(whole, c.save);
        EXPECT_EQ(whole.str(), one_by_one.text) << c.what;
        for (std::size_t window = 1; window <= 80; ++window) {
            windowed_output windowed(window);
            save_through<oarchive>(windowed, c.save);
            EXPECT_EQ(windowed.text, one_by_one.text) << c.what << ", window " << window;
        }
    }
}

TYPED_TEST(direct_and_checked_ways, write_and_read_the_same_characters) {
    using oarchive = typename TypeParam::oarchive;
    using iarchive = typename TypeParam::iarchive;

    const std::string direct = save_sample<oarchive>();

    unbuffered_output one_by_one;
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

    chunked_buffer source(direct, 0);
    std::istream is(&source);
    graph g;
    iarchive ia(is);
    ia >> make_nvp("graph", g);
    EXPECT_TRUE(matches_sample(g));
    ia.delete_created_pointers();
}

}  // namespace
