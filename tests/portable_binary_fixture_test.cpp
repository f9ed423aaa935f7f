// The committed portable binary fixture, a varied graph that every host must write byte for byte
// and load back to the same values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "binary_reference_layout.hpp"
#include "fixture_file.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "portable_binary_graph.hpp"

namespace {

using lumox::archive::portable_binary_iarchive;
using lumox::archive::portable_binary_oarchive;
using lumox::serialization::make_nvp;
using lumox_test::to_hex;

// The fixture was written on x86-64; the 32-bit big-endian host runs the same two tests, so each
// host writes exactly its bytes and loads every value back.
TEST(portable_binary_fixture, this_host_writes_the_fixture_byte_for_byte) {
    const lumox_test::portable::graph sample;
    std::ostringstream os;
    {
        portable_binary_oarchive oa(os);
        oa << make_nvp("graph", sample);
    }
    const std::string written = os.str();
    EXPECT_EQ(to_hex(written), to_hex(lumox_test::fixture_file("portable_binary.bin")));
}

TEST(portable_binary_fixture, this_host_loads_the_fixture_to_the_same_values) {
    std::istringstream is(lumox_test::fixture_file("portable_binary.bin"));
    portable_binary_iarchive ia(is);
    lumox_test::portable::graph loaded;
    ia >> make_nvp("graph", loaded);
    lumox_test::portable::expect_sample(loaded);
    EXPECT_EQ(is.peek(), std::char_traits<char>::eof()) << "the whole fixture is read";
}

}  // namespace
