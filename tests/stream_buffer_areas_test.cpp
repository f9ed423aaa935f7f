// Direct copies into a stream buffer's areas: what they copy and when they refuse. That every
// archive writes the same characters either way is tested in every_format/stream_buffer_areas.hpp.
#include "lumox/archive/detail/io/stream_buffer_areas.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chunked_buffer.hpp"
#include "output_buffers.hpp"

namespace {

using areas = lumox::archive::detail::stream_buffer_areas<char>;
using lumox_test::chunked_buffer;
using lumox_test::unbuffered_output;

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

}  // namespace
