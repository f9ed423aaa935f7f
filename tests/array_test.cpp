// Contiguous elements go to an archive as one block exactly when its primitive layer says that
// it stores arrays of that element type as their bytes; every other archive gets them one by one.
#include "lumox/serialization/array.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"

namespace {

using lumox::serialization::load_array;
using lumox::serialization::nvp;
using lumox::serialization::save_array;
using lumox::serialization::saves_as_block_v;

/// Records what the array functions ask of an archive: "block N" for N raw bytes, "item" for
/// one element. It knows nothing of the element types a format stores as bytes.
struct recorder {
    std::vector<std::string> calls;

    void save_binary(const void*, std::size_t count) { calls.push_back(block(count)); }
    void load_binary(void*, std::size_t count) { calls.push_back(block(count)); }
    template <class T>
    recorder& operator<<(const nvp<T>&) {
        calls.push_back("item");
        return *this;
    }
    template <class T>
    recorder& operator>>(const nvp<T>&) {
        calls.push_back("item");
        return *this;
    }

    static std::string block(std::size_t count) { return "block " + std::to_string(count); }
};

/// A format that stores `int` arrays as their bytes and nothing else.
struct int_blocks : recorder {
    template <class T>
    static constexpr bool stores_array_as_raw_bytes = std::is_same_v<T, int>;
};

template <class Archive, class T>
std::vector<std::string> calls_for() {
    T items[3] = {};
    Archive saving, loading;
    save_array(saving, items, 3);
    load_array(loading, items, 3);
    EXPECT_EQ(saving.calls, loading.calls) << "save and load must agree";
    return saving.calls;
}

TEST(array, one_block_only_for_the_element_types_the_format_opts_in) {
    const std::vector<std::string> block = {"block " + std::to_string(3 * sizeof(int))};
    const std::vector<std::string> items = {"item", "item", "item"};
    EXPECT_EQ((calls_for<int_blocks, int>()), block);
    EXPECT_EQ((calls_for<int_blocks, double>()), items);
    EXPECT_EQ((calls_for<recorder, int>()), items);
}

// A damaged byte must not become a `bool` that holds neither 0 nor 1, so each `bool` is checked.
TEST(array, the_binary_archives_take_numbers_as_blocks_but_not_bools) {
    using lumox::archive::binary_iarchive;
    using lumox::archive::binary_oarchive;
    EXPECT_TRUE((saves_as_block_v<binary_oarchive, double>));
    EXPECT_TRUE((saves_as_block_v<binary_iarchive, unsigned char>));
    EXPECT_FALSE((saves_as_block_v<binary_oarchive, bool>));
    EXPECT_FALSE((saves_as_block_v<binary_iarchive, bool>));
    EXPECT_FALSE((saves_as_block_v<binary_iarchive, std::string>));
}

// The padding bytes of a long double on x86 hosts hold whatever the memory held before; an array
// of them must not carry those bytes into the archive as a block would. The values are computed,
// so that only their value bytes are stored.
TEST(array, equal_long_double_arrays_give_equal_archives_whatever_memory_held_before) {
    using lumox::archive::binary_iarchive;
    using lumox::archive::binary_oarchive;
    volatile int numerator = 2;  // keeps the compiler from storing whole constants
    const auto saved_from = [&](unsigned char previous) {
        alignas(long double) unsigned char storage[3 * sizeof(long double)];
        std::memset(storage, previous, sizeof storage);
        long double* const values = reinterpret_cast<long double*>(storage);
        for (int i = 0; i < 3; ++i)
            new (values + i) long double(static_cast<long double>(numerator + i) / 3);
        std::ostringstream os;
        binary_oarchive oa(os);
        save_array(oa, values, 3);
        return os.str();
    };
    const std::string written = saved_from(0x00);
    EXPECT_EQ(saved_from(0x5a), written);

    std::istringstream is(written);
    binary_iarchive ia(is);
    long double loaded[3] = {};
    load_array(ia, loaded, 3);
    EXPECT_EQ(loaded[2], 4.0L / 3);
}

}  // namespace
