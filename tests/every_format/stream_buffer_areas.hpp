// Every archive writes and reads the same characters whether it copies straight into the stream
// buffer's areas or goes through the stream's own calls, whatever room the areas have.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>

#include "archive_pairs.hpp"
#include "chunked_buffer.hpp"
#include "output_buffers.hpp"
#include "rich_graph.hpp"

namespace lumox_test::stream_buffer_areas {

using namespace lumox_test::rich;
using lumox_test::chunked_buffer;
using lumox_test::unbuffered_output;
using lumox_test::windowed_output;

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

// Sets every value of `n` apart from what a default nest holds.
template <int Levels>
void clear_values(nest<Levels>& n) {
    n.value = 0;
    if constexpr (Levels > 0) clear_values(n.inner);
}

template <class Pair>
class stream_buffer_areas_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(stream_buffer_areas_test);

// Runs `save` on a stream over `buffer` and hands the characters over once it has returned.
inline void save_through(std::streambuf& buffer, const std::function<void(std::ostream&)>& save) {
    std::ostream os(&buffer);
    save(os);
    buffer.pubsync();
}

TYPED_TEST_P(stream_buffer_areas_test, write_the_same_characters_whatever_room_the_put_area_has) {
    using oarchive = typename TypeParam::oarchive;
    struct Case {
        const char* what;
        std::function<void(std::ostream&)> save;
    };
    const nest<20> deep;
    const Case cases[] = {
        {"sample graph", [](std::ostream& os) { save_sample_to<oarchive>(os); }},
        {"deep nest",
         [&](std::ostream& os) {
             oarchive oa(os);
             oa << make_nvp("nest", deep);
         }},
    };
    for (const Case& c : cases) {
        unbuffered_output one_by_one;
        save_through(one_by_one, c.save);
        std::stringbuf whole;
        save_through(whole, c.save);
        EXPECT_EQ(whole.str(), one_by_one.text) << c.what;
        for (std::size_t window = 1; window <= 80; ++window) {
            windowed_output windowed(window);
            save_through(windowed, c.save);
            EXPECT_EQ(windowed.text, one_by_one.text) << c.what << ", window " << window;
        }
    }
}

TYPED_TEST_P(stream_buffer_areas_test, write_and_read_the_same_characters) {
    using oarchive = typename TypeParam::oarchive;
    using iarchive = typename TypeParam::iarchive;

    const std::string direct = save_sample<oarchive>();

    unbuffered_output one_by_one;
    {
        std::ostream os(&one_by_one);
        save_sample_to<oarchive>(os);
    }
    EXPECT_EQ(one_by_one.text, direct);

    // A tied stream is flushed by every checked write, so the writers leave the buffer alone.
    std::ostringstream tie_target;
    std::ostringstream tied;
    tied.tie(&tie_target);
    save_sample_to<oarchive>(tied);
    EXPECT_EQ(tied.str(), direct);

    // Values and tags cross the end of the get area at every offset, and the buffer gives back
    // no character already read.
    for (const std::size_t chunk : {0, 1, 2, 3, 7, 64}) {
        chunked_buffer source(direct, chunk);
        std::istream is(&source);
        bool matched = false;
        EXPECT_TRUE(
            load_graph_from<iarchive>(is, 0, [&](const graph& g) { matched = matches_sample(g); }))
            << "chunks of " << chunk;
        EXPECT_TRUE(matched) << "chunks of " << chunk;
    }

    // Indentation deeper than a word, cut by the end of the get area at every offset.
    const auto saved_nest = [](const nest<20>& n) {
        std::ostringstream os;
        {
            oarchive oa(os);
            oa << make_nvp("nest", n);
        }
        return os.str();
    };
    const std::string deep_text = saved_nest(nest<20>{});
    for (const std::size_t chunk : {0, 1, 2, 3, 7, 64}) {
        chunked_buffer source(deep_text, chunk);
        std::istream is(&source);
        nest<20> loaded;
        clear_values(loaded);
        {
            iarchive ia(is);
            ia >> make_nvp("nest", loaded);
        }
        EXPECT_EQ(saved_nest(loaded), deep_text) << "chunks of " << chunk;
    }
}

REGISTER_TYPED_TEST_SUITE_P(stream_buffer_areas_test,
                            write_the_same_characters_whatever_room_the_put_area_has,
                            write_and_read_the_same_characters);

}  // namespace lumox_test::stream_buffer_areas
