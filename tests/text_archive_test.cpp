// The text archives: the layout they write, the graph they load back, the header check, strings
// of both widths, binary data, and what damaged input gives.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <streambuf>
#include <string>

#include "chunked_buffer.hpp"
#include "class_records.hpp"
#include "engine_records.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::archive::text_iarchive;
using lumox::archive::text_oarchive;

using lumox_test::A;
using lumox_test::B;
using lumox_test::C;
using lumox_test::chunked_buffer;
using lumox_test::class_answers;
using lumox_test::int_object;
using lumox_test::load_by_value;
using lumox_test::load_through_pointer;
using lumox_test::save_by_value;
using lumox_test::save_through_pointer;

/// Polymorphic classes whose keys have 127 and 128 characters.
template <std::size_t KeyLength>
struct keyed : int_object<keyed<KeyLength>> {
    using int_object<keyed<KeyLength>>::int_object;
    static constexpr class_answers answers{true, true, 0, true};
    // The function-local static keeps the text alive for the whole program, so the returned
    // pointer stays valid however long a registry holds it. Each `KeyLength` has its own copy, and
    // the keys of two instantiations differ in length alone.
    static const char* key() {
        static const std::string text(KeyLength, 'k');
        return text.c_str();
    }
};

// The signature is stored like any other string: its length, a space, then its characters.
// `serialization::archive` has 22 characters, and the 3 after it is the library version.
const char header[] = "22 serialization::archive 3";

TEST(text_archive, worked_example_is_written_exactly_and_loads_back_as_the_same_graph) {
    std::ostringstream os;
    {
        // The inner block destroys the archive before the text is compared, so whatever its
        // destructor sends to the stream is part of the comparison.
        text_oarchive oa(os);
        const A a1(5), a2(6);
        const B b1(7);
        save_by_value(oa, a1);
        save_by_value(oa, a2);
        save_by_value(oa, a1);
        save_through_pointer(oa, &b1);
        save_through_pointer(oa, &b1);
        save_through_pointer<B>(oa, nullptr);
        save_through_pointer(oa, &a1);
    }
    // After the header, `1 1` is the class information of `A`, written once. Each object id starts
    // a line: 0 with value 5, 1 with value 6, then a bare 0 for the repeated `a1`. The first
    // pointer to `b1` gives class id 1, the key `B` with its length, class information `1 0`,
    // object id 2 and value 7. The second gives just class id 1 and object id 2. The null pointer
    // is -1, and the pointer to `a1` is class id 0 and object id 0.
    EXPECT_EQ(os.str(),
              "22 serialization::archive 3 1 1\n"
              "0 5\n"
              "1 6\n"
              "0 1 1 B 1 0\n"
              "2 7 1\n"
              "2 -1 0\n"
              "0");

    std::istringstream is(os.str());
    text_iarchive ia(is);
    A a1, a2;
    B* first = nullptr;
    B* second = nullptr;
    B placeholder;
    // Starts at a real object, so the check for null below passes only if the load itself stores a
    // null pointer.
    B* null = &placeholder;
    A* to_a1 = nullptr;
    load_by_value(ia, a1);
    load_by_value(ia, a2);
    load_by_value(ia, a1);  // a reference to a1, which only a1 itself can take
    load_through_pointer(ia, first);
    load_through_pointer(ia, second);
    load_through_pointer(ia, null);
    // The archive holds only a reference to object 0 here, so the result must be the address of
    // the local `a1`, not a new object.
    load_through_pointer(ia, to_a1);
    EXPECT_EQ(a1.value, 5);
    EXPECT_EQ(a2.value, 6);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(second, first);
    EXPECT_EQ(null, nullptr);
    EXPECT_EQ(to_a1, &a1);
    EXPECT_EQ(ia.get_library_version(), 3u);
    // One delete is enough: `second` is the same pointer, `null` is null, and `to_a1` points to a
    // local variable.
    delete first;
}

TEST(text_archive, layout_of_values_strings_objects_and_binary_data) {
    struct Case {
        const char* what;
        unsigned int flags;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Text that
        // depends on the header therefore goes into `expected`, not into the writer.
        void (*write)(text_oarchive&);
        std::string expected;
    };
    const std::string h = header;
    const Case cases[] = {
        {"header only", 0, [](text_oarchive&) {}, h},
        {"an int", 0, [](text_oarchive& oa) { oa << 5; }, h + " 5"},
        {"no header", lumox::archive::omit_header, [](text_oarchive& oa) { oa << 5 << 6; }, "5 6"},
        {"strings with spaces and empty", 0,
         [](text_oarchive& oa) { oa << std::string("a b") << std::string() << 1; },
         h + " 3 a b 0  1"},
        {"raw line breaks in a string", 0, [](text_oarchive& oa) { oa << std::string("x\n y"); },
         h + " 4 x\n y"},
        {"C string", lumox::archive::omit_header,
         [](text_oarchive& oa) { oa.save(static_cast<const char*>("hi there")); }, "8 hi there"},
        {"two objects of one class", 0,
         [](text_oarchive& oa) {
             // Both objects are alive together and so have different addresses, which gives them
             // ids 0 and 1. The class information `1 0` comes before the first only.
             const C first(7), second(8);
             save_by_value(oa, first);
             save_by_value(oa, second);
         },
         h + " 1 0\n0 7\n1 8"},
        {"binary data after a token", 0,
         [](text_oarchive& oa) {
             oa << 1;
             // `YWJj` is base64 for the three bytes, and a `=` follows although they fill a base64
             // group exactly. No byte count is written, so the reader must already know it.
             oa.save_binary("abc", 3);
             oa << 2;
         },
         h + " 1\n\nYWJj=\n2"},
        {"empty binary data", lumox::archive::omit_header,
         [](text_oarchive& oa) {
             oa << 1;
             // With no bytes there is neither a data line nor a `=`, but the line breaks remain:
             // an empty line separates 1 from 2.
             oa.save_binary("", 0);
             oa << 2;
         },
         "1\n\n2"},
        {"application numbers and identifiers alike", lumox::archive::omit_header,
         [](text_oarchive& oa) {
             // Eight values give seven tokens: the optional class id 4 leaves nothing in the text.
             // The object id 9 begins a new line where the others follow a space, the character is
             // written as its number 65, and both true values are written as 1.
             oa << 3u << lumox::archive::version_type(3) << lumox::archive::class_id_type(-1)
                << lumox::archive::tracking_type(true) << lumox::archive::class_id_optional_type(4)
                << lumox::archive::object_id_type(9) << 'A' << true;
         },
         "3 3 -1 1\n9 65 1"},
    };
    for (const Case& c : cases) {
        std::ostringstream os;
        {
            text_oarchive oa(os, c.flags);
            c.write(oa);
        }
        EXPECT_EQ(os.str(), c.expected) << c.what;
    }
}

TEST(text_archive, values_of_every_kind_read_back) {
    // The explicit length keeps the string from ending at the embedded null. The 23 characters are
    // the 22 that are spelled out, embedded null included, and the literal's own terminator.
    const std::string text_with_everything("line one\nline two\t\0end", 23);
    const std::wstring wide = L"w \n\x20AC";
    const char bytes[] = "\x00\x01\xfe\xff binary";
    std::stringstream stream;
    {
        text_oarchive oa(stream);
        oa << text_with_everything << std::string() << wide << std::wstring() << -1.5
           << std::numeric_limits<double>::quiet_NaN() << -std::numeric_limits<float>::infinity()
           << static_cast<char>(-1) << std::numeric_limits<long long>::min() << false;
        oa.save_binary(bytes, sizeof(bytes));
        oa << 42u;
        oa.save(static_cast<const char*>("tail"));
    }
    text_iarchive ia(stream);
    // Targets start with values other than the saved ones. The two holding "old" show that loading
    // an empty string clears its target instead of leaving it alone.
    std::string s1, s2 = "old";
    std::wstring w1, w2 = L"old";
    double d = 0, nan = 0;
    float inf = 0;
    char c = 0;
    long long ll = 0;
    bool flag = true;
    char loaded_bytes[sizeof(bytes)] = {};
    unsigned int u = 0;
    char tail[8] = {};
    ia >> s1 >> s2 >> w1 >> w2 >> d >> nan >> inf >> c >> ll >> flag;
    // The size must equal the one given to `save_binary`, because the archive does not record it;
    // another size would leave the following tokens out of step.
    ia.load_binary(loaded_bytes, sizeof(loaded_bytes));
    ia >> u;
    ia.load(static_cast<char*>(tail));
    EXPECT_EQ(s1, text_with_everything);
    EXPECT_EQ(s2, "");
    EXPECT_EQ(w1, wide);
    EXPECT_EQ(w2, L"");
    EXPECT_EQ(d, -1.5);
    // NaN is unequal even to itself, so an equality check would fail on a correct load.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(inf, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(c, static_cast<char>(-1));
    EXPECT_EQ(ll, std::numeric_limits<long long>::min());
    EXPECT_FALSE(flag);
    EXPECT_EQ(std::memcmp(loaded_bytes, bytes, sizeof(bytes)), 0);
    EXPECT_EQ(u, 42u);
    EXPECT_STREQ(tail, "tail");
}

// The reference host has 4-byte big-endian wide characters; every host writes its own order.
TEST(text_archive, wide_string_is_its_length_a_space_and_raw_host_order_bytes) {
    static_assert(sizeof(wchar_t) == 4, "both hosts have 4-byte wide characters");
    // The three characters in big-endian order, four bytes each. The middle one holds the bytes
    // 0x20 and 0x0a, a space and a line break, so a reader that stopped at white space instead of
    // counting would cut the string short.
    const std::string reference_bytes("\0\0\0a\0\0\x20\x0a\0\0\0\x20", 12);
    const std::uint32_t probe = 1;
    const bool little_endian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    std::string native_bytes = reference_bytes;
    if (little_endian) {
        // Reverses each group of four bytes: 00 00 20 0a becomes 0a 20 00 00.
        for (std::size_t i = 0; i < native_bytes.size(); i += 4) {
            std::swap(native_bytes[i], native_bytes[i + 3]);
            std::swap(native_bytes[i + 1], native_bytes[i + 2]);
        }
    }
    std::ostringstream os;
    {
        text_oarchive oa(os, lumox::archive::omit_header);
        oa << std::wstring(L"a\x200a ");
        oa.save(static_cast<const wchar_t*>(L"a\x200a "));
    }
    EXPECT_EQ(os.str(), "3 " + native_bytes + " 3 " + native_bytes);

    std::istringstream is(os.str());
    text_iarchive ia(is, lumox::archive::omit_header);
    std::wstring ws;
    // Filled with a nonzero character so that the terminator has to come from the load: three
    // characters are read and the fourth element must become null for the comparison below to end
    // inside the array.
    wchar_t array[4] = {L'x', L'x', L'x', L'x'};
    ia >> ws;
    ia.load(static_cast<wchar_t*>(array));
    EXPECT_EQ(ws, L"a\x200a ");
    EXPECT_EQ(std::wstring(array), L"a\x200a ");
}

TEST(text_archive, header_check) {
    struct Case {
        std::string text;
        archive_exception::exception_code code;
    };
    // The signature is refused for a changed character, a shorter name, no text at all, or another
    // format's opening; the version is refused when it is above 3, up to the largest 32-bit value.
    // The last entry needs its explicit length of 26, four count bytes and 22 characters, because
    // it contains nulls.
    const Case cases[] = {
        {"22 serialization::archivX 3", archive_exception::invalid_signature},
        {"21 serialization::archiv 3", archive_exception::invalid_signature},
        {"22 serialization::archive 4", archive_exception::unsupported_version},
        {"22 serialization::archive 4294967295", archive_exception::unsupported_version},
        {"", archive_exception::invalid_signature},
        {"<?xml version=\"1.0\"?>", archive_exception::invalid_signature},
        {std::string("\x16\0\0\0serialization::archive", 26), archive_exception::invalid_signature},
    };
    for (const Case& c : cases) {
        std::istringstream is(c.text);
        try {
            // The check happens in the constructor, so a refused header never yields an archive
            // object.
            text_iarchive ia(is);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, c.code) << c.text;
        }
    }

    struct Accepted {
        const char* text;
        unsigned int flags;
        unsigned int library_version;
    };
    // Older versions are accepted and reported as stored; in `0 5` the version is 0 and the 5 is
    // not taken for it. Without a header nothing states a version, and the current one, 3, is
    // reported even for an empty stream.
    const Accepted accepted[] = {
        {"22 serialization::archive 3", 0, 3},
        {"22 serialization::archive 2", 0, 2},
        {"22 serialization::archive 0 5", 0, 0},
        {"", lumox::archive::omit_header, 3},
    };
    for (const Accepted& c : accepted) {
        std::istringstream is(c.text);
        text_iarchive ia(is, c.flags);
        EXPECT_EQ(ia.get_library_version(), c.library_version) << c.text;
    }
}

TEST(text_archive, class_keys_up_to_127_characters_load) {
    std::stringstream stream;
    {
        text_oarchive oa(stream);
        const keyed<127> k127(1);
        const keyed<128> k128(2);
        save_through_pointer(oa, &k127);
        // Saving the 128-character key succeeds; the limit shows only on loading.
        save_through_pointer(oa, &k128);
    }
    text_iarchive ia(stream);
    keyed<127>* k127 = nullptr;
    keyed<128>* k128 = nullptr;
    load_through_pointer(ia, k127);
    ASSERT_NE(k127, nullptr);
    EXPECT_EQ(k127->value, 1);
    try {
        load_through_pointer(ia, k128);
        ADD_FAILURE() << "a 128-character key was read";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::invalid_class_name);
    }
    // Frees the objects the archive created through pointers, so `k127` has no delete of its own
    // and must not be used afterwards.
    ia.delete_created_pointers();
}

// A damaged archive fails with `stream_error` on the operation that meets the damage or, for a
// token that does not parse, on the next one; it never reserves what a length claims.
TEST(text_archive, damaged_input_fails_by_the_next_operation) {
    struct Case {
        const char* what;
        std::string text;
        void (*load)(text_iarchive&);
    };
    // The claimed lengths probe different limits: 4000000000 fits 32 unsigned bits but not signed
    // ones, 1073741823 wide characters of four bytes come to 4294967292 bytes, just under 2^32,
    // and 4 is a single character more than `abc` supplies.
    const Case cases[] = {
        {"string longer than the stream", "4000000000 abc",
         [](text_iarchive& ia) {
             std::string s;
             ia >> s;
         }},
        {"string length just past the end", "4 abc",
         [](text_iarchive& ia) {
             std::string s;
             ia >> s;
         }},
        {"wide string longer than the stream", "1073741823 abcdefgh",
         [](text_iarchive& ia) {
             std::wstring ws;
             ia >> ws;
         }},
        {"class key longer than the stream", "0 4000000000 B",
         [](text_iarchive& ia) {
             B* p = nullptr;
             load_through_pointer(ia, p);
         }},
        {"length that is not a number", "x 1",
         [](text_iarchive& ia) {
             std::string s;
             ia >> s;
         }},
        {"negative length", "-5 abc",
         [](text_iarchive& ia) {
             std::string s;
             ia >> s;
         }},
        {"length too large for its type", "99999999999999999999 abc",
         [](text_iarchive& ia) {
             std::string s;
             ia >> s;
         }},
        {"number that is not a number", "x",
         [](text_iarchive& ia) {
             int i = 0;
             ia >> i;
         }},
        {"end of the stream", "",
         [](text_iarchive& ia) {
             int i = 0;
             ia >> i;
         }},
        {"string at the end of the stream", "",
         [](text_iarchive& ia) {
             std::string s = "old";
             ia >> s;
             // Reached only if the extraction returns without throwing; the old content must then
             // be gone even though nothing was read.
             EXPECT_EQ(s, "");
         }},
    };
    for (const Case& c : cases) {
        std::istringstream is(c.text);
        text_iarchive ia(is, lumox::archive::omit_header);
        try {
            c.load(ia);
            int next = 0;
            // Gives a failure that was only noted during the load its chance to throw. If the load
            // already threw, this is skipped.
            ia >> next;
            ADD_FAILURE() << "no failure for " << c.what;
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::stream_error) << c.what;
        }
    }
}

TEST(text_archive, damaged_binary_data_throws_the_dataflow_exception) {
    // `YW` is two of the four base64 characters that three bytes need, so the data ends in the
    // middle of a group.
    std::istringstream is("1\n\nYW");
    text_iarchive ia(is, lumox::archive::omit_header);
    int before = 0;
    ia >> before;
    char bytes[3];
    EXPECT_THROW(ia.load_binary(bytes, 3), lumox::archive::iterators::dataflow_exception);
}

struct digit_grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // The character with value 3 asks for groups of three digits, which turns 1000 into 1,000.
    std::string do_grouping() const override { return "\3"; }
};

TEST(text_archive, numbers_ignore_the_stream_s_locale_unless_no_codecvt) {
    // The locale owns the facet and deletes it with its last copy, so there is no matching delete.
    const std::locale grouping(std::locale::classic(), new digit_grouping);
    struct Case {
        unsigned int flags;
        const char* expected;
    };
    const Case cases[] = {
        {lumox::archive::omit_header, "1000"},
        {lumox::archive::omit_header | lumox::archive::no_codecvt, "1,000"},
    };
    for (const Case& c : cases) {
        std::ostringstream os;
        os.imbue(grouping);
        {
            text_oarchive oa(os, c.flags);
            oa << 1000;
        }
        EXPECT_EQ(os.str(), c.expected);
        // Checked after the archive is gone: the stream must be left with the locale its owner
        // gave it, whichever flags were used.
        EXPECT_TRUE(os.getloc() == grouping);
    }
}

/// Loads what `write_strings` writes and tells what came back, up to the first exception.
std::string load_strings(std::istream& is) {
    std::ostringstream loaded;
    try {
        text_iarchive ia(is, lumox::archive::omit_header);
        std::string narrow, empty = "old", longer;
        std::wstring wide;
        // These loads are given no array size, so the arrays must have room for the text and a
        // terminator: `array` needs 6 of 16 elements and `xy` 3 of 4. A truncated archive cannot
        // claim more, as both lengths are single digits.
        char array[16] = {};
        wchar_t wide_array[4] = {};
        int number = 0;
        ia >> narrow >> number >> empty >> wide >> longer;
        ia.load(static_cast<char*>(array));
        ia.load(static_cast<wchar_t*>(wide_array));
        ia >> number;
        // Written only once every load has succeeded, so after an exception the result holds just
        // its code and the stream state. `number` shows the last value, -3, which has replaced the
        // earlier 12.
        loaded << narrow << '|' << empty << '|' << wide.size() << '|' << longer << '|' << array
               << '|' << std::wstring(wide_array).size() << '|' << number;
    } catch (const archive_exception& e) {
        loaded << "exception " << e.code;
    }
    loaded << " state " << static_cast<int>(is.rdstate());
    return loaded.str();
}

// A string is taken from the stream buffer at once when all of it is there; when it is not, or
// the stream ends inside it, the string and the failure are the same as ever.
TEST(text_archive, strings_read_alike_from_every_buffer_and_every_truncation) {
    std::ostringstream os;
    {
        text_oarchive oa(os, lumox::archive::omit_header);
        oa << std::string("a b\nc") << 12 << std::string() << std::wstring(L"w \x20AC")
           << std::string(70, 'z');
        oa.save(static_cast<const char*>("array"));
        oa.save(static_cast<const wchar_t*>(L"xy"));
        oa << -3;
    }
    const std::string text = os.str();
    // Runs from the empty stream to the full text, both included, so the cut falls once at every
    // position: inside lengths, separators and string contents.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const std::string cut = text.substr(0, length);
        std::istringstream whole(cut);
        const std::string expected = load_strings(whole);
        if (length == text.size()) {
            // The final number runs up to the end of the stream, so reading it sets `eofbit` and
            // no failure bit.
            EXPECT_EQ(expected, "a b\nc||3|" + std::string(70, 'z') + "|array|2|-3 state " +
                                    std::to_string(static_cast<int>(std::ios_base::eofbit)));
        }
        // Even the largest chunk, 64, is shorter than the 70-character string, so that string can
        // never lie in the buffer whole.
        for (std::size_t chunk : {1, 2, 3, 7, 64}) {
            chunked_buffer buffer(cut, chunk);
            std::istream chunked(&buffer);
            EXPECT_EQ(load_strings(chunked), expected)
                << length << " characters in chunks of " << chunk;
        }
    }
}

/// A get area of more than 2^31 characters of white space followed by `tail`, the whole input
/// at once, as a buffer over a mapped file would show it. One megabyte of spaces is mapped over
/// and over, so it takes little memory.
class huge_white_space : public std::streambuf {
public:
    static constexpr std::size_t block = std::size_t(1) << 20;
    static constexpr std::size_t repeated_blocks = 2048;  // 2^31 characters
    // 2048 blocks of 2^20 characters make 2^31, and one more block for the tail brings the total
    // to 2148532224, above the largest `int`, 2147483647.
    static constexpr std::size_t size = (repeated_blocks + 1) * block;

    explicit huge_white_space(const std::string& tail) {
        // Reserves one contiguous range of addresses without access or memory behind it. The fixed
        // mappings that follow replace parts of this range only, so they cannot land on anything
        // else in the process.
        void* const reserved =
            mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) return;
        area = static_cast<char*>(reserved);
        const int spaces = memfd_create("spaces", 0);
        if (spaces < 0) return;
        // The descriptor can be closed right after this, whether or not it succeeded, since
        // existing mappings keep the file's memory alive.
        const bool mapped = map_spaces(spaces);
        ::close(spaces);
        // The last block stays private memory. The tail cannot go into a repeated block, where one
        // write would appear in every copy. It must also be no longer than one block.
        char* const last = area + repeated_blocks * block;
        if (!mapped || mprotect(last, block, PROT_READ | PROT_WRITE) != 0) return;
        std::memset(last, ' ', block);
        std::memcpy(last + block - tail.size(), tail.data(), tail.size());
        setg(area, area, area + size);
        ready = true;
    }
    ~huge_white_space() override {
        // One call releases the whole range, shared blocks included. It also runs when the
        // constructor gave up after reserving, as that is an ordinary return and not an exception.
        if (area != nullptr) munmap(area, size);
    }

    // Set as the constructor's last step; while it is false the get area is empty, so callers must
    // check it before reading.
    bool ready = false;

private:
    // Maps the block of spaces that `spaces` holds over the first `repeated_blocks` blocks.
    bool map_spaces(int spaces) {
        // The new file is empty, and touching a mapped page beyond a file's end raises a signal,
        // so it gets its size before the block is filled.
        if (ftruncate(spaces, block) != 0) return false;
        if (mmap(area, block, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, spaces, 0) ==
            MAP_FAILED)
            return false;
        std::memset(area, ' ', block);
        // Starts at 1 because block 0 is already mapped and filled. Each mapping uses offset 0 of
        // the same file, so all show the same spaces, and read-only access keeps them unchanged.
        for (std::size_t i = 1; i < repeated_blocks; ++i) {
            if (mmap(area + i * block, block, PROT_READ, MAP_SHARED | MAP_FIXED, spaces, 0) ==
                MAP_FAILED)
                return false;
        }
        return true;
    }

    char* area = nullptr;
};

// The reader skips white space where it lies in the get area and then advances past it; a
// stream buffer advances by an `int` at a time, so a run of 2^31 characters or more must be
// taken in several steps.
TEST(text_archive, white_space_of_any_length_before_a_number_is_skipped) {
    if (sizeof(void*) < 8) {
        GTEST_SKIP() << "a 32-bit host has no room for a get area of 2^31 characters, and "
                        "pointer differences there never exceed what an int holds";
    }
    // The 5 is preceded by 2148532220 white-space characters, more than an `int` can count. The
    // closing line break ends the 6 before the get area does.
    huge_white_space buffer(" 5 6\n");
    ASSERT_TRUE(buffer.ready) << "could not map the white space";
    std::istream is(&buffer);
    text_iarchive ia(is, lumox::archive::omit_header);
    int a = 0, b = 0;
    ia >> a >> b;
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
}

}  // namespace
