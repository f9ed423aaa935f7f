// The portable binary archive: the same bytes on every host for the header, the bookkeeping
// items and every number, a value that does not fit the loading host refused, and damaged
// headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "binary_reference_layout.hpp"
#include "class_records.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "lumox/serialization/std/string.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::archive::portable_binary_iarchive;
using lumox::archive::portable_binary_oarchive;
using lumox_test::from_hex;
using lumox_test::to_hex;
namespace la = lumox::archive;

using lumox_test::class_answers;
using lumox_test::int_object;
using lumox_test::loading;
using lumox_test::saving;

/// Tracked, with class information, of version 0; one int of data.
struct item : int_object<item> {
    using int_object::int_object;
    // These answers decide the bookkeeping bytes in `two_items_hex`: the tracking byte 01, the
    // four-byte version 0, and an object number before each int.
    static constexpr class_answers answers{true, true, 0, false};
};

// Runs `action` and turns an `archive_exception` into its code, so that tests can compare success
// and each kind of refusal as plain values. An exception of another type passes through and fails
// the test.
template <class Action>
archive_exception::exception_code code_of(Action action) {
    try {
        action();
    } catch (const archive_exception& e) {
        return e.code;
    }
    return archive_exception::no_exception;
}

template <class OArchive = portable_binary_oarchive, class Save>
std::string saved(Save save, unsigned int flags = 0) {
    std::ostringstream os;
    {
        // The inner scope ends the archive before the stream is read, so anything its destructor
        // still writes is part of the result.
        OArchive oa(os, flags);
        save(oa);
    }
    return os.str();
}

/// The stored form of `value` alone, without the header.
template <class T>
std::string stored(const T& value) {
    return saved([&](portable_binary_oarchive& oa) { oa << value; }, la::omit_header);
}

/// `T` loaded from `data`, which has no header.
template <class T>
T loaded(const std::string& data) {
    std::istringstream is(data);
    // The flag must match the one `stored` saves with; without it the constructor would take the
    // value's first bytes for a header.
    portable_binary_iarchive ia(is, la::omit_header);
    T value{};
    ia >> value;
    return value;
}

// Length 30, the signature, library version 3: every host writes these 38 bytes.
const char header_hex[] =
    "1e 00 00 00 73 65 72 69 61 6c 69 7a 61 74 69 6f 6e 3a 3a 70 6f 72 74 61 62 6c 65 5f 62 69 "
    "6e 61 72 79 03 00 00 00";

// Two objects of a tracked class holding 7 and 8, saved by value: the class information once,
// then an object number before each object's data.
void save_two_items(portable_binary_oarchive& oa) {
    // Both objects are alive during both saves, so they have different addresses and tracking
    // gives them the numbers 0 and 1.
    const item first(7), second(8);
    oa.save_object(&first, saving<item, portable_binary_oarchive>().save);
    oa.save_object(&second, saving<item, portable_binary_oarchive>().save);
}

// Loads in the order of `save_two_items`, through one archive: the class information stands only
// before the first object, so the second load relies on what the first has read.
void load_two_items(portable_binary_iarchive& ia) {
    item first, second;
    ia.load_object(&first, loading<item, portable_binary_iarchive>().load);
    ia.load_object(&second, loading<item, portable_binary_iarchive>().load);
    EXPECT_EQ(first.value, 7);
    EXPECT_EQ(second.value, 8);
}

// tracking, class version, object id 0, 7, object id 1, 8
const char two_items_hex[] = "01 00 00 00 00 00 00 00 00 07 00 00 00 01 00 00 00 08 00 00 00";

// An archive with nothing saved is the header alone: 4 bytes of length, 30 of signature and 4 of
// version. The two items add 1 + 4 + 2 * (4 + 4) = 21 bytes. Loading uses default flags, so the
// header is read back as well.
TEST(portable_binary_archive, header_and_objects_have_the_same_bytes_on_every_host) {
    EXPECT_EQ(to_hex(saved([](portable_binary_oarchive&) {})), header_hex);
    const std::string data = saved(save_two_items);
    EXPECT_EQ(to_hex(data), std::string(header_hex) + " " + two_items_hex);
    std::istringstream is(data);
    portable_binary_iarchive ia(is);
    load_two_items(ia);
    EXPECT_EQ(unsigned(ia.get_library_version()), 3u);
}

// The values are picked so that a narrower field would show: 300 is 0x012c and needs a second
// byte, which gives 2c 01 00 00.
TEST(portable_binary_archive, bookkeeping_items_keep_every_bit) {
    EXPECT_EQ(to_hex(stored(la::version_type(300))), "2c 01 00 00");
    EXPECT_EQ(loaded<la::version_type>(stored(la::version_type(300))).t, 300u);
    EXPECT_EQ(to_hex(stored(la::class_id_type(-1))), "ff ff ff ff");
    EXPECT_EQ(int(loaded<la::class_id_type>(stored(la::class_id_type(-1)))), -1);
    // 40000 is 0x9c40, above 32767, so a class id squeezed into a signed 16-bit number would come
    // back as -25536.
    EXPECT_EQ(to_hex(stored(la::class_id_type(40000))), "40 9c 00 00");
    EXPECT_EQ(int(loaded<la::class_id_type>(stored(la::class_id_type(40000)))), 40000);
    EXPECT_EQ(to_hex(stored(la::object_id_type(0x01020304))), "04 03 02 01");
    EXPECT_EQ(to_hex(stored(la::tracking_type(true))), "01");
    // The optional class id leaves no bytes at all, so a reader must not expect any.
    EXPECT_EQ(stored(la::class_id_optional_type(7)), "");
    // A class name is a four-byte count, here 6, followed by its characters without a terminating
    // zero.
    EXPECT_EQ(to_hex(stored(la::class_name_type("circle"))), "06 00 00 00 63 69 72 63 6c 65");
}

/// `value` is stored as `hex` and loads back with the same bits.
template <class T>
void expect_stored(const T& value, const char* hex) {
    // The loaded value is stored again and the bytes are compared, because `==` is too weak here:
    // -0.0 equals 0.0, yet their last stored bytes are 80 and 00.
    const std::string data = stored(value);
    EXPECT_EQ(to_hex(data), hex);
    EXPECT_EQ(stored(loaded<T>(data)), data) << hex;
}

TEST(portable_binary_archive, every_number_has_the_width_of_its_type_least_significant_byte_first) {
    expect_stored(true, "01");
    expect_stored('A', "41");
    expect_stored(static_cast<signed char>(-2), "fe");
    expect_stored(static_cast<unsigned char>(0xF0), "f0");
    expect_stored(static_cast<short>(0x1234), "34 12");
    expect_stored(static_cast<unsigned short>(0xFFFE), "fe ff");
    expect_stored(-2, "fe ff ff ff");
    expect_stored(0x01020304u, "04 03 02 01");
    // The three `long` values all fit a four-byte `long`, yet take 8 bytes in the archive; the
    // negative one is filled up with ff, the others with 00.
    expect_stored(-2L, "fe ff ff ff ff ff ff ff");
    expect_stored(0x7FFFFFFFL, "ff ff ff 7f 00 00 00 00");
    expect_stored(0xFFFFFFFFUL, "ff ff ff ff 00 00 00 00");
    expect_stored(0x0102030405060708LL, "08 07 06 05 04 03 02 01");
    expect_stored(0xFFFFFFFFFFFFFFFFULL, "ff ff ff ff ff ff ff ff");
    // A `wchar_t` takes 4 bytes whatever its size on the host, whereas `char16_t` keeps its 2.
    expect_stored(L'\u20AC', "ac 20 00 00");
    expect_stored(u'\u20AC', "ac 20");
    expect_stored(U'\U0001F600', "00 f6 01 00");
    expect_stored(1.5f, "00 00 c0 3f");
    expect_stored(-0.0, "00 00 00 00 00 00 00 80");
    expect_stored(std::numeric_limits<double>::denorm_min(), "01 00 00 00 00 00 00 00");
    // The count in front of a string is in characters, not bytes: the wide string below also
    // starts with 2, though 8 bytes of text follow.
    expect_stored(std::string("ab", 2), "02 00 00 00 61 62");
    expect_stored(std::wstring(L"a\u00E9"), "02 00 00 00 61 00 00 00 e9 00 00 00");
}

/// A stored value, and whether this host's `T` holds it: then it loads as `expected`, else the
/// load throws `stream_error`.
template <class T>
void expect_loaded_if_it_fits(const char* hex, long long expected, bool fits) {
    const std::string data = from_hex(hex);
    T value{};
    // When the load throws, the assignment never happens, so `value` is compared only in the
    // branch where a load is expected to succeed.
    const auto code = code_of([&] { value = loaded<T>(data); });
    if (fits) {
        EXPECT_EQ(code, archive_exception::no_exception) << hex;
        EXPECT_EQ(static_cast<long long>(value), expected) << hex;
    } else {
        EXPECT_EQ(code, archive_exception::stream_error) << hex;
    }
}

TEST(portable_binary_archive, a_value_this_host_cannot_hold_is_refused_never_cut) {
    // The limits are widened so that the comparisons below are exact on every host. With a
    // four-byte `long`, `long_max` is 2147483647 and 0x80000000LL <= `long_max` is false, so a
    // refusal is expected.
    const long long long_max = std::numeric_limits<long>::max();
    const long long long_min = std::numeric_limits<long>::min();
    const unsigned long long ulong_max = std::numeric_limits<unsigned long>::max();
    const long long wchar_max = std::numeric_limits<wchar_t>::max();
    // Where `long` has 8 bytes these load; where it has 4 (the 32-bit host) the ones beyond
    // 32 bits are refused.
    expect_loaded_if_it_fits<long>("ff ff ff 7f 00 00 00 00", 0x7FFFFFFF, true);
    // The lowest four-byte `long`, which must still load; the value one below it, -0x80000001, is
    // tried further down.
    expect_loaded_if_it_fits<long>("00 00 00 80 ff ff ff ff", -0x80000000LL, true);
    expect_loaded_if_it_fits<long>("00 00 00 80 00 00 00 00", 0x80000000LL,
                                   0x80000000LL <= long_max);
    expect_loaded_if_it_fits<long>("ff ff ff 7f ff ff ff ff", -0x80000001LL,
                                   -0x80000001LL >= long_min);
    // The low four bytes are zero, so a reader that cut the value to 32 bits would return 0
    // instead of failing.
    expect_loaded_if_it_fits<long>("00 00 00 00 00 01 00 00", 1LL << 40, (1LL << 40) <= long_max);
    expect_loaded_if_it_fits<unsigned long>("00 00 00 00 01 00 00 00", 1LL << 32,
                                            (1ULL << 32) <= ulong_max);
    // A `wchar_t` holds a code point up to the host's largest `wchar_t`.
    expect_loaded_if_it_fits<wchar_t>("ff ff 10 00", 0x10FFFF, 0x10FFFF <= wchar_max);
    expect_loaded_if_it_fits<wchar_t>("00 00 01 00", 0x10000, 0x10000 <= wchar_max);
    // The limit is the range of the host's type, not that of Unicode: an unsigned 32-bit `wchar_t`
    // accepts this value, a signed one refuses it.
    expect_loaded_if_it_fits<wchar_t>("00 00 00 80", 0x80000000LL, 0x80000000LL <= wchar_max);
    // A `bool` is 0 or 1 on every host.
    expect_loaded_if_it_fits<bool>("01", 1, true);
    // The expected value 0 is not looked at, since `fits` is false.
    expect_loaded_if_it_fits<bool>("02", 0, false);
}

TEST(portable_binary_archive, a_code_point_beyond_the_host_is_refused_inside_a_wide_string) {
    // Count 2, then 'a', then 0x80000000. The first character fits, so the refusal has to come
    // from checking the later one too, and it fails the whole load.
    const std::string data = from_hex("02 00 00 00 61 00 00 00 00 00 00 80");
    const long long wchar_max = std::numeric_limits<wchar_t>::max();
    if (wchar_max >= 0x80000000LL) {
        EXPECT_EQ(loaded<std::wstring>(data).size(), 2u);
    } else {
        EXPECT_EQ(code_of([&] { loaded<std::wstring>(data); }), archive_exception::stream_error);
    }
}

TEST(portable_binary_archive, a_wide_character_is_saved_only_as_a_code_point) {
    // Where `wchar_t` is signed, its negative values are no code points; where it is not, its
    // largest value is one.
    const wchar_t lowest = std::numeric_limits<wchar_t>::min();
    // The sign of the lowest value tells whether `wchar_t` is signed, and so whether the cast of
    // -1 below gives a negative value or the largest one.
    const auto expected =
        lowest < 0 ? archive_exception::stream_error : archive_exception::no_exception;
    EXPECT_EQ(code_of([&] { stored(static_cast<wchar_t>(-1)); }), expected);
    EXPECT_EQ(code_of([&] { stored(std::wstring(1, static_cast<wchar_t>(-1))); }), expected);
}

TEST(portable_binary_archive, damaged_headers_are_refused) {
    const std::string good = from_hex(header_hex);
    // Works on a copy, so each case differs from the good header in one byte. Offsets 0 to 3 hold
    // the length, 4 to 33 the signature and 34 to 37 the version.
    const auto changed = [&](std::size_t offset, char byte) {
        std::string header = good;
        header[offset] = byte;
        return header;
    };
    std::string other_byte_order = good;
    // Read least significant byte first, these bytes are 0x1e000000 rather than 30, so the length
    // no longer matches.
    other_byte_order.replace(0, 4, from_hex("00 00 00 1e"));
    const std::string native = saved<la::binary_oarchive>([](la::binary_oarchive&) {});
    struct Case {
        const char* name;
        std::string header;
        archive_exception::exception_code code;
    };
    // Setting offset 35 to 1 makes the version 3 + 256 = 259, which a reader looking at the lowest
    // byte alone would accept as 3. The cut at 36 leaves two of the four version bytes.
    const Case cases[] = {
        {"version 2 is accepted", changed(34, 2), archive_exception::no_exception},
        {"version 4", changed(34, 4), archive_exception::unsupported_version},
        {"version beyond one byte", changed(35, 1), archive_exception::unsupported_version},
        {"signature changed", changed(4, 'S'), archive_exception::invalid_signature},
        {"signature length changed", changed(0, 0x1d), archive_exception::invalid_signature},
        {"signature length in the other byte order", other_byte_order,
         archive_exception::invalid_signature},
        {"a native binary archive", native, archive_exception::invalid_signature},
        {"cut inside the version", good.substr(0, 36), archive_exception::stream_error},
        {"empty stream", "", archive_exception::stream_error},
    };
    for (const Case& c : cases) {
        std::istringstream is(c.header);
        // Constructing the archive is enough, because the header is checked there, before any
        // value is loaded.
        EXPECT_EQ(code_of([&] { portable_binary_iarchive ia(is); }), c.code) << c.name;
    }
}

// The reverse of the native archive case above: neither reader accepts the other format, even when
// complete objects follow the header.
TEST(portable_binary_archive, the_native_binary_reader_refuses_a_portable_archive) {
    std::istringstream is(saved(save_two_items));
    EXPECT_EQ(code_of([&] { la::binary_iarchive ia(is); }), archive_exception::invalid_signature);
}

}  // namespace
