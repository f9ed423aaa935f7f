// The binary primitive layers on their own: bytes of every value, strings, the native-format
// check, stream failures, damaged lengths, the destructor's flush and the stream's locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <locale>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "allocation_hook.hpp"
#include "binary_reference_layout.hpp"
#include "lumox/archive/codecvt_null.hpp"
#include "lumox/archive/impl/basic_binary_iprimitive.ipp"
#include "lumox/archive/impl/basic_binary_oprimitive.ipp"

// The largest single allocation, so that a test can show that a damaged length is not
// allocated up front.
static std::size_t largest_allocation = 0;

// Keeps the maximum since a test last set it to 0. It only compares and assigns, so it makes no
// allocation of its own that would call it again.
void lumox_test::before_allocation(std::size_t size) {
    if (size > largest_allocation) largest_allocation = size;
}

namespace {

using lumox::archive::archive_exception;
using lumox_test::bytes;
using lumox_test::characters;
using lumox_test::native_bytes;
using lumox_test::native_format_bytes;
using lumox_test::number;
using lumox_test::to_hex;

// The expected bytes of wide strings below spell each character as a 4-byte number, such as 00 00
// 00 61 for L'a'.
static_assert(sizeof(wchar_t) == 4, "both test hosts store wide characters in 4 bytes");

// Passes itself to the base as the archive type and adds nothing else, so the tests see the
// primitive layer without header, class information or tracking. The native-format bytes appear
// only when a test calls `init()` itself.
class raw_oarchive : public lumox::archive::basic_binary_oprimitive<raw_oarchive, std::ostream> {
public:
    explicit raw_oarchive(std::ostream& os, bool no_codecvt = false)
        : basic_binary_oprimitive(os, no_codecvt) {}
};

// Loading counterpart; it too leaves `init()` to the test, so a stream may start directly with a
// value.
class raw_iarchive : public lumox::archive::basic_binary_iprimitive<raw_iarchive, std::istream> {
public:
    explicit raw_iarchive(std::istream& is, bool no_codecvt = false)
        : basic_binary_iprimitive(is, no_codecvt) {}
};

std::string saved(const std::function<void(raw_oarchive&)>& save) {
    std::ostringstream os;
    {
        // Lives in its own scope, so the layer's closing flush and the return of the stream's
        // locale are over before the text is read.
        raw_oarchive oa(os);
        save(oa);
    }
    return os.str();
}

// An allocation failure or another foreign exception is not caught, so a damaged length that ended
// in `bad_alloc` would fail the test instead of passing as an archive error.
template <class Operation>
archive_exception::exception_code code_of(Operation operation) {
    try {
        operation();
    } catch (const archive_exception& e) {
        return e.code;
    }
    return archive_exception::no_exception;
}

TEST(binary_primitive, bytes_of_every_value) {
    struct Case {
        const char* name;
        std::function<void(raw_oarchive&)> save;
        std::string expected;
    };
    // String lengths count characters and not bytes: L"ab" stores 2 and then two 4-byte
    // characters, 12 bytes in all. Character pointers are stored like strings, without their
    // terminator. The floating-point cases pin the IEEE form: -2.5 is -1.25 times 2, giving the
    // sign bit, a stored exponent of 128 and the fraction .25, so c0 20 00 00.
    const Case cases[] = {
        {"short", [](raw_oarchive& oa) { oa.save(short(0x1234)); },
         native_bytes({number("12 34")})},
        {"int", [](raw_oarchive& oa) { oa.save(5); }, native_bytes({number("00 00 00 05")})},
        {"unsigned char", [](raw_oarchive& oa) { oa.save(static_cast<unsigned char>(0xab)); },
         native_bytes({bytes("ab")})},
        {"char", [](raw_oarchive& oa) { oa.save('x'); }, native_bytes({characters("x")})},
        {"bool", [](raw_oarchive& oa) { oa.save(true); }, native_bytes({bytes("01")})},
        {"long long", [](raw_oarchive& oa) { oa.save(0x0102030405060708LL); },
         native_bytes({number("01 02 03 04 05 06 07 08")})},
        {"float", [](raw_oarchive& oa) { oa.save(-2.5f); }, native_bytes({number("c0 20 00 00")})},
        {"double", [](raw_oarchive& oa) { oa.save(1.0); },
         native_bytes({number("3f f0 00 00 00 00 00 00")})},
        {"string", [](raw_oarchive& oa) { oa.save(std::string("abc")); },
         native_bytes({number("00 00 00 03"), bytes("61 62 63")})},
        {"empty string", [](raw_oarchive& oa) { oa.save(std::string()); },
         native_bytes({number("00 00 00 00")})},
        {"char pointer", [](raw_oarchive& oa) { oa.save("abc"); },
         native_bytes({number("00 00 00 03"), bytes("61 62 63")})},
        {"wide string", [](raw_oarchive& oa) { oa.save(std::wstring(L"ab")); },
         native_bytes({number("00 00 00 02"), number("00 00 00 61"), number("00 00 00 62")})},
        {"wide pointer", [](raw_oarchive& oa) { oa.save(L"ab"); },
         native_bytes({number("00 00 00 02"), number("00 00 00 61"), number("00 00 00 62")})},
        {"native format", [](raw_oarchive& oa) { oa.init(); }, native_format_bytes()},
    };
    for (const Case& c : cases) EXPECT_EQ(to_hex(saved(c.save)), to_hex(c.expected)) << c.name;
}

// On x86 hosts a long double fills only 10 of the bytes it occupies; the others keep what the
// memory held before. The value is computed, so that only its value bytes are stored, in memory
// first filled with different bytes. On the reference host every byte is part of the value, and
// the test checks that equal values still give equal bytes that read back.
TEST(binary_primitive, equal_long_doubles_give_equal_bytes_whatever_memory_held_before) {
    volatile int numerator = 1;  // keeps the compiler from storing a whole constant
    const auto saved_from = [&](unsigned char previous) {
        // Raw storage, so that the test decides what the bytes hold before the number is placed
        // there.
        alignas(long double) unsigned char storage[sizeof(long double)];
        std::memset(storage, previous, sizeof storage);
        // Without an initializer the new object writes nothing, and the filling stays in place
        // until the assignment stores the value bytes. Writing `long double()` here would zero the
        // object first.
        long double* const value = new (storage) long double;
        *value = static_cast<long double>(numerator) / 3;
        return saved([&](raw_oarchive& oa) { oa.save(*value); });
    };
    const std::string written = saved_from(0x00);
    // Compared with the zero-filled run: if unused bytes were copied from memory, a5 or ff would
    // show up here.
    EXPECT_EQ(to_hex(saved_from(0xa5)), to_hex(written));
    EXPECT_EQ(to_hex(saved_from(0xff)), to_hex(written));

    std::istringstream is(written);
    raw_iarchive ia(is);
    long double loaded = 0;
    ia.load(loaded);
    EXPECT_EQ(loaded, 1.0L / 3);
}

TEST(binary_primitive, values_read_back) {
    // Longer than one read step, so that a damaged-length guard cannot break long strings.
    const std::string long_text(200000, 'q');
    // The explicit length is needed, as the constructor would otherwise stop at the embedded NUL
    // and keep only "a".
    const std::string with_nul("a\0b", 3);
    // 70000 characters of 4 bytes are 280000 bytes, so the wide path also has to handle a long
    // string.
    const std::wstring wide(70000, L'\x263a');
    std::stringstream stream;
    {
        raw_oarchive oa(stream);
        oa.save(std::numeric_limits<long long>::min());
        oa.save(std::numeric_limits<unsigned int>::max());
        oa.save(static_cast<signed char>(-1));
        oa.save(-0.0);
        oa.save(std::numeric_limits<double>::infinity());
        oa.save(false);
        oa.save(with_nul);
        oa.save(long_text);
        oa.save(wide);
    }
    raw_iarchive ia(stream);
    // The targets start with values other than the saved ones, so a load that leaves its target
    // alone is caught. `text1` also shows that old contents are replaced and not appended to.
    long long ll = 0;
    unsigned int ui = 0;
    signed char sc = 0;
    double negative_zero = 1;
    double infinity = 0;
    bool flag = true;
    std::string text1 = "old contents", text2;
    std::wstring wide_back;
    ia.load(ll);
    ia.load(ui);
    ia.load(sc);
    ia.load(negative_zero);
    ia.load(infinity);
    ia.load(flag);
    ia.load(text1);
    ia.load(text2);
    ia.load(wide_back);
    EXPECT_EQ(ll, std::numeric_limits<long long>::min());
    EXPECT_EQ(ui, std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(sc, -1);
    // -0.0 compares equal to 0.0, so only the sign bit tells whether it survived.
    EXPECT_TRUE(negative_zero == 0.0 && std::signbit(negative_zero));
    EXPECT_EQ(infinity, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(flag);
    EXPECT_EQ(text1, with_nul);
    EXPECT_EQ(text2, long_text);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 70000
    // characters.
    EXPECT_TRUE(wide_back == wide);
    EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());
}

TEST(binary_primitive, character_arrays_take_what_fits_with_the_terminator) {
    std::stringstream stream(saved([](raw_oarchive& oa) {
        oa.save(L"ab");
        oa.save(L"ab");
        oa.save("abc");
        oa.save("abc");
    }));
    raw_iarchive ia(stream);
    // Two characters and the terminator fill this array exactly, the smallest size that must be
    // accepted.
    wchar_t exact[3] = {L'x', L'x', L'x'};
    // Index 2 starts as 'x', so the comparison below holds only if the load writes the terminator
    // itself.
    wchar_t roomy[8] = {L'x', L'x', L'x', L'x'};
    ia.load(exact);
    ia.load(roomy);
    EXPECT_EQ(std::wstring(exact), L"ab");
    EXPECT_EQ(std::wstring(roomy), L"ab");
    char narrow[4];
    ia.load(narrow);
    EXPECT_STREQ(narrow, "abc");
    // "abc" needs 4 places with its terminator and there are 3. The load must refuse instead of
    // cutting the text short, and leave the array as it was.
    char too_short[3] = {'x', 'x', 'x'};
    EXPECT_EQ(code_of([&] { ia.load(too_short); }), archive_exception::array_size_too_short);
    EXPECT_EQ(too_short[0], 'x');
}

TEST(binary_primitive, native_format_check_stops_at_the_first_difference) {
    const std::string own = native_format_bytes();
    std::string other_long_width = own;
    // Byte 1 holds the width of `long`. The test swaps 8 for 4 or 4 for 8, so the value is wrong
    // on either kind of host.
    other_long_width[1] = sizeof(long) == 8 ? 4 : 8;
    std::string other_byte_order = own;
    // The first 4 bytes are widths and stay as they are; only the 4-byte check number behind them
    // is turned round.
    std::reverse(other_byte_order.begin() + 4, other_byte_order.end());
    struct Case {
        const char* name;
        std::string header;
        archive_exception::exception_code code;
        std::streamoff bytes_read;
    };
    // The count tells where reading stopped: after 1 byte for the first width, after 2 for the
    // second, and after all 8 when only the check number differs.
    const Case cases[] = {
        {"own host", own, archive_exception::no_exception, 8},
        {"first width 08", "\x08" + own.substr(1), archive_exception::incompatible_native_format,
         1},
        {"other width of long", other_long_width, archive_exception::incompatible_native_format, 2},
        {"other byte order", other_byte_order, archive_exception::incompatible_native_format, 8},
    };
    for (const Case& c : cases) {
        // The added text gives the check bytes to overrun into, so a position of 8 means that it
        // stopped by itself.
        std::istringstream stream(c.header + "tail");
        raw_iarchive ia(stream);
        EXPECT_EQ(code_of([&] { ia.init(); }), c.code) << c.name;
        EXPECT_EQ(stream.tellg(), c.bytes_read) << c.name;
    }
    // Four good widths and half of the check number: missing bytes are a stream error and not a
    // foreign format.
    std::istringstream truncated(own.substr(0, 6));
    raw_iarchive ia(truncated);
    EXPECT_EQ(code_of([&] { ia.init(); }), archive_exception::stream_error);
}

TEST(binary_primitive, failed_stream_is_reported_before_any_byte_moves) {
    std::ostringstream os;
    raw_oarchive oa(os);
    os.setstate(std::ios_base::failbit);
    // The zero-length write must fail as well, so the state of the stream is tested before the
    // size is looked at.
    const std::function<void()> saves[] = {
        [&] { oa.save_binary("x", 0); },
        [&] { oa.save(1); },
        [&] { oa.save(std::string("abc")); },
    };
    for (const auto& save : saves) EXPECT_EQ(code_of(save), archive_exception::stream_error);
    os.clear();
    EXPECT_EQ(os.str(), "");

    std::istringstream is("0123456789");
    raw_iarchive ia(is);
    is.setstate(std::ios_base::failbit);
    int value = 7;
    char byte = 'x';
    EXPECT_EQ(code_of([&] { ia.load_binary(&byte, 0); }), archive_exception::stream_error);
    EXPECT_EQ(code_of([&] { ia.load(value); }), archive_exception::stream_error);
    // A failed load must not touch its target.
    EXPECT_EQ(value, 7);
    // Needed before the position is asked for, since `tellg` returns -1 while the stream is in a
    // failed state.
    is.clear();
    EXPECT_EQ(is.tellg(), 0);
}

// Gives every type the same plain function signature, so that the table can hold loads of an int,
// a string and a wide string side by side.
template <class T>
void load_one(raw_iarchive& ia) {
    T value;
    ia.load(value);
}

TEST(binary_primitive, input_ending_inside_a_value_fails_at_once) {
    const std::string five = native_bytes({number("00 00 00 05")});
    // As a length this is 4294967280 characters: about 4 GiB for a string and 16 GiB for a wide
    // one.
    const std::string huge_length = native_bytes({number("ff ff ff f0")});
    struct Case {
        const char* name;
        std::string data;
        void (*load)(raw_iarchive&);
        // A length that the stream can tell it does not hold is refused before any character
        // is read; a value cut short is read up to the end.
        bool reads_to_the_end;
    };
    // The int has 3 of its 4 bytes and the string 2 of its 5 characters, so both run into the end
    // of the input. The huge lengths must fail without reaching it.
    const Case cases[] = {
        {"int", five.substr(0, 3), &load_one<int>, true},
        {"string", five + "ab", &load_one<std::string>, true},
        {"damaged string length", huge_length + "abc", &load_one<std::string>, false},
        {"damaged wide length", huge_length + "abcdefgh", &load_one<std::wstring>, false},
    };
    for (const Case& c : cases) {
        std::istringstream stream(c.data);
        raw_iarchive ia(stream);
        // Reset only after the stream and the layer exist, so that their own allocations do not
        // count.
        largest_allocation = 0;
        EXPECT_EQ(code_of([&] { c.load(ia); }), archive_exception::stream_error) << c.name;
        EXPECT_TRUE(stream.fail()) << c.name;
        EXPECT_EQ(stream.eof(), c.reads_to_the_end) << c.name;
        // The limit of 1 MiB lies far above what the small inputs need and far below the claimed
        // sizes, so allocating the stored length up front would fail here.
        EXPECT_LE(largest_allocation, std::size_t(1) << 20) << c.name;
    }
}

// A bool holds 0 or 1: any other byte is damage, refused instead of becoming an invalid bool.
TEST(binary_primitive, bool_byte_other_than_zero_or_one_is_refused) {
    // The length 3 is given because a plain literal would end at the zero byte.
    std::istringstream stream(std::string("\x01\x00\x02", 3));
    raw_iarchive ia(stream);
    // Starts false, so the first load has to turn it on and the second has to turn it off again.
    bool flag = false;
    ia.load(flag);
    EXPECT_TRUE(flag);
    ia.load(flag);
    EXPECT_FALSE(flag);
    EXPECT_EQ(code_of([&] { ia.load(flag); }), archive_exception::stream_error);
}

// Takes `capacity` bytes, then refuses; throws instead when `throw_on_write` is set.
class small_buffer : public std::streambuf {
public:
    explicit small_buffer(bool throw_on_write) : m_throw(throw_on_write) {
        // `overflow` is not overridden, and the base version refuses, so a write stops once these
        // 3 bytes are full.
        setp(m_storage, m_storage + sizeof m_storage);
    }

protected:
    // The throw comes before anything is stored, as from a device that fails outright. Otherwise
    // the base version copies what fits and returns a smaller count.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (m_throw) throw std::runtime_error("device lost");
        return std::streambuf::xsputn(s, n);
    }

private:
    bool m_throw;
    // One byte less than the 4-byte int the test saves: three bytes are taken and the fourth is
    // refused.
    char m_storage[3];
};

TEST(binary_primitive, refused_write_fails_at_once_and_leaves_the_stream_bad) {
    struct Case {
        const char* name;
        bool buffer_throws;
        std::ios_base::iostate exceptions;
        bool expect_buffer_exception;
    };
    // A throwing buffer has two outcomes. With no exceptions enabled the save must report
    // `stream_error`; with `badbit` enabled the buffer's own `runtime_error` must come through
    // instead.
    const Case cases[] = {
        {"short write", false, std::ios_base::goodbit, false},
        {"throwing buffer", true, std::ios_base::goodbit, false},
        {"throwing buffer, exceptions on badbit", true, std::ios_base::badbit, true},
    };
    for (const Case& c : cases) {
        small_buffer buffer(c.buffer_throws);
        std::ostream os(&buffer);
        raw_oarchive oa(os, true);
        // Set after the layer is built, so the chosen mask is in force for the save that follows.
        os.exceptions(c.exceptions);
        bool buffer_exception = false;
        archive_exception::exception_code code = archive_exception::no_exception;
        try {
            oa.save(0x01020304);
        } catch (const archive_exception& e) {
            code = e.code;
        } catch (const std::runtime_error&) {
            buffer_exception = true;
        }
        EXPECT_EQ(buffer_exception, c.expect_buffer_exception) << c.name;
        EXPECT_EQ(code, c.expect_buffer_exception ? archive_exception::no_exception
                                                  : archive_exception::stream_error)
            << c.name;
        // Holds in all three cases: whichever exception was thrown, the stream itself must also
        // remember the failure.
        EXPECT_TRUE(os.bad()) << c.name;
        // Takes the mask away before `oa` is destroyed at the end of the loop body, so the
        // destructor meets a bad stream that no longer throws.
        os.exceptions(std::ios_base::goodbit);
    }
}

// Counts flushes; a failing flush makes the stream bad.
class flush_counting_buffer : public std::stringbuf {
public:
    explicit flush_counting_buffer(bool fail) : m_fail(fail) {}
    int flushes = 0;

protected:
    // A result of -1 makes `ostream::flush` set `badbit`. The characters stay in the string buffer
    // either way, so the text can be checked after a failed flush.
    int sync() override {
        ++flushes;
        return m_fail ? -1 : 0;
    }

private:
    bool m_fail;
};

TEST(binary_primitive, destructor_flushes_and_swallows_flush_errors) {
    for (const bool fail : {false, true}) {
        flush_counting_buffer buffer(fail);
        std::ostream os(&buffer);
        // With this mask a failing flush throws inside the destructor of the layer. Destructors
        // are `noexcept` by default, so an exception that got out would end the program.
        os.exceptions(std::ios_base::badbit);
        {
            raw_oarchive oa(os);
            oa.save('z');
        }
        // Exactly one flush for the whole life of the layer: neither building it nor saving a
        // value may add another.
        EXPECT_EQ(buffer.flushes, 1);
        // Swallowing the exception must not hide the failure; the caller can still see it in the
        // stream state.
        EXPECT_EQ(os.bad(), fail);
        EXPECT_EQ(buffer.str(), "z");
    }
}

// A locale that differs from every other one, so that identity shows which locale is imbued.
std::locale distinct_locale() {
    // A locale made from another one plus a facet has no name, so it equals only its own copies.
    // The locale owns the facet and deletes it, hence no matching `delete`.
    return std::locale(std::locale::classic(), new std::numpunct<char>);
}

TEST(binary_primitive, archive_locale_lives_as_long_as_the_layer) {
    using lumox::archive::codecvt_null;
    for (const bool no_codecvt : {false, true}) {
        std::stringstream stream;
        const std::locale before = distinct_locale();
        stream.imbue(before);
        {
            raw_oarchive oa(stream, no_codecvt);
            // By default the layer puts its own conversion facet into the stream; with
            // `no_codecvt` the locale must stay the very one imbued before.
            EXPECT_EQ(std::has_facet<codecvt_null<char>>(stream.getloc()), !no_codecvt);
            EXPECT_EQ(stream.getloc() == before, no_codecvt);
            // Changes the locale while the layer is alive. The destructor must put back the locale
            // found at construction, also with `no_codecvt`, and not keep the one set here.
            stream.imbue(distinct_locale());
        }
        EXPECT_TRUE(stream.getloc() == before);
        {
            // The same stream is used again for loading, which shows that the input layer sets and
            // restores the locale by the same rule.
            raw_iarchive ia(stream, no_codecvt);
            EXPECT_EQ(std::has_facet<codecvt_null<char>>(stream.getloc()), !no_codecvt);
        }
        EXPECT_TRUE(stream.getloc() == before);
    }
}

}  // namespace
