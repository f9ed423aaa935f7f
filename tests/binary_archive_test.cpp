// The binary archive: header, stored form of every bookkeeping item, the layout of a whole
// archive, damaged headers and streams, and archives written on the other kind of host.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "binary_reference_layout.hpp"
#include "class_records.hpp"
#include "fixture_file.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::archive::binary_iarchive;
using lumox::archive::binary_oarchive;
using lumox_test::bytes;
using lumox_test::characters;
using lumox_test::native_bytes;
using lumox_test::native_format_bytes;
using lumox_test::number;
using lumox_test::to_hex;
namespace la = lumox::archive;
namespace ld = lumox::archive::detail;

using lumox_test::class_answers;
using lumox_test::int_object;
using lumox_test::loading;
using lumox_test::saving;

// Test classes: one int of data, class information written, tracked, of version `Version`.
template <unsigned int Version>
struct item : int_object<item<Version>> {
    using int_object<item<Version>>::int_object;
    // Because class information and tracking are both on, the first save of this class puts a
    // tracking byte and a version byte in front of the object number. Changing one of these
    // answers changes the bytes expected in `two_items_bytes`.
    static constexpr class_answers answers{true, true, Version, false};
};
/// Polymorphic, with the key "derived".
struct keyed_item : int_object<keyed_item> {
    using int_object::int_object;
    static constexpr class_answers answers{true, true, 0, true};
    // Seven characters, so the pointer test expects the length 00 00 00 07 in front of them.
    static const char* key() { return "derived"; }
};

// Turns a throw into a value that a table of cases can compare. Only `archive_exception` is
// caught; another exception leaves the helper and fails the test. `no_exception` therefore means
// that the action ran to its end.
template <class Action>
archive_exception::exception_code code_of(Action action) {
    try {
        action();
    } catch (const archive_exception& e) {
        return e.code;
    }
    return archive_exception::no_exception;
}

// With the default flags the result starts with the header. The inner scope destroys the archive
// before the text is taken, so whatever its destructor still does to the stream is included.
std::string saved(const std::function<void(binary_oarchive&)>& save, unsigned int flags = 0) {
    std::ostringstream os;
    {
        binary_oarchive oa(os, flags);
        save(oa);
    }
    return os.str();
}

// The layout is 4 bytes of length (0x16 = 22), 22 signature characters, 1 version byte and 8 bytes
// of native format: 4 + 22 + 1 + 8 = 35. So the version is at offset 26 and the first width at
// offset 27, the offsets that `damaged_headers` changes. Groups given to `number` are written most
// significant byte first here and have to match the host's own order in the archive.
std::string header_bytes() {
    return native_bytes(
               {number("00 00 00 16"), characters("serialization::archive"), bytes("03")}) +
           native_format_bytes();
}

// Two objects of a tracked class of version 0 holding 7 and 8: class information once, then an
// object number before each object's data.
void save_two_items(binary_oarchive& oa) {
    // Both objects are alive at the same time and so have different addresses; the expected bytes
    // number them 0 and 1.
    const item<0> first{7}, second{8};
    oa.save_object(&first, saving<item<0>, binary_oarchive>().save);
    oa.save_object(&second, saving<item<0>, binary_oarchive>().save);
}

// Loads must come in the order of the saves, since nothing in the bytes names the target. When the
// input is cut short a load throws, and the value checks below are not reached.
void load_two_items(binary_iarchive& ia) {
    item<0> first, second;
    ia.load_object(&first, loading<item<0>, binary_iarchive>().load);
    ia.load_object(&second, loading<item<0>, binary_iarchive>().load);
    EXPECT_EQ(first.value, 7);
    EXPECT_EQ(second.value, 8);
}

// Built by hand and not by the archive, so it is an independent answer for the writer and an input
// for the truncation test. After the 35 header bytes come 1 + 1 + 4 + 4 + 4 + 4 = 18 more, 53 in
// all.
std::string two_items_bytes() {
    return header_bytes() + native_bytes({
                                bytes("01"),            // tracking
                                bytes("00"),            // class version
                                number("00 00 00 00"),  // object id 0
                                number("00 00 00 07"),  // the member
                                number("00 00 00 01"),  // object id 1, no class information
                                number("00 00 00 08"),  // the member
                            });
}

/// Three numbers that one top-level save writes.
struct three_numbers {
    int a = 1, b = 2, c = 3;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Three separate primitive writes inside one top-level save. If each write flushed, the
        // first count in the test below would be 3 and not 1.
        ar & a & b & c;
    }
};

/// Counts the flushes that reach it.
class sync_counter : public std::stringbuf {
public:
    int syncs = 0;

protected:
    // Counts the call and then hands it on, so the buffer otherwise behaves as a plain
    // `stringbuf`.
    int sync() override {
        ++syncs;
        return std::stringbuf::sync();
    }
};

// As around an `ostream::write`, a top-level save flushes the stream that the archive's stream
// is tied to before it, and with `unitbuf` the archive's stream after it: once for each save,
// however many values it writes.
TEST(binary_archive, a_top_level_save_flushes_as_one_ostream_write_would) {
    sync_counter tied_buffer, buffer;
    std::ostream tied(&tied_buffer), os(&buffer);
    binary_oarchive oa(os, la::omit_header);
    // Tied only after the archive is built, so that nothing done during construction can reach the
    // count of the tied buffer.
    os.tie(&tied);
    const three_numbers numbers;
    oa << numbers;
    EXPECT_EQ(tied_buffer.syncs, 1);
    // Without `unitbuf` the save must leave the archive's own stream unflushed.
    EXPECT_EQ(buffer.syncs, 0);
    os.setf(std::ios_base::unitbuf);
    // Two top-level saves, one of the struct and one of the int: the tied count goes from 1 to 3
    // and the archive's own count from 0 to 2.
    oa << numbers << 4;
    EXPECT_EQ(tied_buffer.syncs, 3);
    EXPECT_EQ(buffer.syncs, 2);
}

TEST(binary_archive, header_and_flags) {
    struct Case {
        unsigned int flags;
        std::string expected;
    };
    // Only `omit_header` changes the bytes. `no_codecvt` and the further bit 8 must leave the
    // header exactly as it is with no flags.
    const Case cases[] = {
        {0, header_bytes()},
        {la::no_codecvt, header_bytes()},
        {la::omit_header, ""},
        {8, header_bytes()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_hex(saved([](binary_oarchive&) {}, c.flags)), to_hex(c.expected)) << c.flags;
        std::istringstream is(c.expected);
        binary_iarchive ia(is, c.flags);
        // With `omit_header` no version is stored in the stream, yet the archive must still report
        // 3.
        EXPECT_EQ(ia.get_library_version(), 3u);
        // The constructor must stop right behind the header, at 35, or at 0 when there is none.
        // Reading further would swallow the first bytes of the data.
        EXPECT_EQ(is.tellg(), std::streamoff(c.expected.size())) << c.flags;
    }
    // Guards the fixed offsets and read counts in `damaged_headers`, which hold only for a header
    // of this size.
    EXPECT_EQ(header_bytes().size(), 35u);
}

TEST(binary_archive, whole_archive_layout_and_round_trip) {
    const std::string data = saved(save_two_items);
    // Comparing the bytes before loading matters: a mistake made in the same way by save and load
    // would survive a round trip alone.
    EXPECT_EQ(to_hex(data), to_hex(two_items_bytes()));
    std::istringstream is(data);
    binary_iarchive ia(is);
    load_two_items(ia);
    // Nothing may be left over, so the loads have consumed just what the saves wrote.
    EXPECT_EQ(is.peek(), std::char_traits<char>::eof());
}

// Every case saves one kind of item without a header, compares the bytes, and then loads them
// again through `check`. The targets in `check` mostly start with a value other than the expected
// one, so a load that does nothing is noticed.
TEST(binary_archive, stored_form_of_each_item) {
    struct Case {
        const char* name;
        std::function<void(binary_oarchive&)> save;
        std::string expected;
        std::function<void(binary_iarchive&)> check;
    };
    const Case cases[] = {
        {"version keeps its low 8 bits", [](binary_oarchive& oa) { oa << la::version_type(300); },
         native_bytes({bytes("2c")}),
         [](binary_iarchive& ia) {
             // 300 is 0x12c; its low 8 bits are 0x2c, which is 44. Higher versions are cut without
             // an error.
             la::version_type v(0);
             ia >> v;
             EXPECT_EQ(v, 44u);
         }},
        {"class id -1", [](binary_oarchive& oa) { oa << la::class_id_type(-1); },
         native_bytes({number("ff ff")}),
         [](binary_iarchive& ia) {
             // -1 takes two bytes, ff ff, the same bytes that the pointer test expects for a null
             // pointer.
             la::class_id_type id(0);
             ia >> id;
             EXPECT_EQ(id, -1);
         }},
        {"class reference, read as a class id",
         [](binary_oarchive& oa) { oa << la::class_id_reference_type(0x1234); },
         native_bytes({number("12 34")}),
         [](binary_iarchive& ia) {
             // The loading type differs from the saved one on purpose: a reference has the same
             // two bytes as a class id, so a reader can take either form into a `class_id_type`.
             la::class_id_type id(0);
             ia >> id;
             EXPECT_EQ(id, 0x1234);
         }},
        {"object id", [](binary_oarchive& oa) { oa << la::object_id_type(0x01020304); },
         native_bytes({number("01 02 03 04")}),
         [](binary_iarchive& ia) {
             la::object_id_type id(0);
             ia >> id;
             EXPECT_EQ(id, 0x01020304u);
         }},
        {"object reference, read as an object id",
         [](binary_oarchive& oa) { oa << la::object_reference_type(0xfffffffe); },
         native_bytes({number("ff ff ff fe")}),
         [](binary_iarchive& ia) {
             // With the top bit set, this value also shows that object numbers are unsigned over
             // the full 32 bits.
             la::object_id_type id(0);
             ia >> id;
             EXPECT_EQ(id, 0xfffffffeu);
         }},
        {"tracking", [](binary_oarchive& oa) { oa << la::tracking_type(true); },
         native_bytes({bytes("01")}),
         [](binary_iarchive& ia) {
             la::tracking_type tracking(false);
             ia >> tracking;
             EXPECT_TRUE(tracking);
         }},
        {"optional class id", [](binary_oarchive& oa) { oa << la::class_id_optional_type(7); }, "",
         [](binary_iarchive& ia) {
             // This item is stored as no bytes at all. The position check after the loop's load
             // then expects 0, so reading even one byte fails.
             la::class_id_optional_type id(7);
             ia >> id;
         }},
        {"class name",
         [](binary_oarchive& oa) {
             oa << la::class_name_type(static_cast<const char*>("derived"));
         },
         native_bytes({number("00 00 00 07"), bytes("64 65 72 69 76 65 64")}),
         [](binary_iarchive& ia) {
             // Loading writes through the name into this caller-owned buffer, including the
             // terminator that `EXPECT_STREQ` needs and that the stored form does not contain.
             char buffer[la::class_name_buffer_size];
             la::class_name_type name(buffer);
             ia >> name;
             EXPECT_STREQ(buffer, "derived");
         }},
        {"application values",
         [](binary_oarchive& oa) { oa << short(0x1234) << std::string("abc"); },
         native_bytes({number("12 34"), number("00 00 00 03"), bytes("61 62 63")}),
         [](binary_iarchive& ia) {
             short s = 0;
             std::string text;
             ia >> s >> text;
             EXPECT_EQ(s, 0x1234);
             EXPECT_EQ(text, "abc");
         }},
    };
    for (const Case& c : cases) {
        const std::string data = saved(c.save, la::omit_header);
        EXPECT_EQ(to_hex(data), to_hex(c.expected)) << c.name;
        // The extra "end" gives an item that reads too much something to read. The position then
        // passes `data.size()` and the last check fails, where a bare end of input could hide the
        // mistake behind a stream error.
        std::istringstream is(data + "end");
        binary_iarchive ia(is, la::omit_header);
        c.check(ia);
        EXPECT_EQ(is.tellg(), std::streamoff(data.size())) << c.name;
    }
}

TEST(binary_archive, any_non_zero_tracking_byte_means_tracked) {
    // Wider than the rule for a plain bool, where the primitive layer refuses a byte of 2.
    for (const char byte : {'\x01', '\x02', '\xff'}) {
        std::istringstream is(std::string(1, byte));
        binary_iarchive ia(is, la::omit_header);
        la::tracking_type tracking(false);
        ia >> tracking;
        EXPECT_TRUE(tracking) << int(byte);
    }
}

TEST(binary_archive, class_names_are_read_up_to_127_characters) {
    // The last accepted length and the first refused one. The limit belongs to loading alone:
    // saving writes 4 length bytes and all 128 characters without complaint, and the load then
    // reports `invalid_class_name`.
    for (const std::size_t length : {std::size_t(127), std::size_t(128)}) {
        const std::string key(length, 'k');
        const std::string data = saved(
            [&](binary_oarchive& oa) { oa << la::class_name_type(key.c_str()); }, la::omit_header);
        EXPECT_EQ(data.size(), 4 + length);
        std::istringstream is(data);
        binary_iarchive ia(is, la::omit_header);
        char buffer[la::class_name_buffer_size];
        la::class_name_type name(buffer);
        const auto code = code_of([&] { ia >> name; });
        if (length == 127) {
            EXPECT_EQ(code, archive_exception::no_exception);
            EXPECT_EQ(std::string(buffer), key);
        } else {
            EXPECT_EQ(code, archive_exception::invalid_class_name);
        }
    }
}

TEST(binary_archive, pointer_of_a_keyed_class_found_by_its_key) {
    const keyed_item original{42};
    const std::string data = saved([&](binary_oarchive& oa) {
        // The second argument is the saving record of the class. It leads the archive to write the
        // key after the class id, so that a reader which does not know the class in advance can
        // look it up.
        oa.save_pointer(&original, &saving<keyed_item, binary_oarchive>().pointer_save);
        oa.save_null_pointer();
    });
    const std::string expected = header_bytes() + native_bytes({
                                                      number("00 00"),        // class id 0
                                                      number("00 00 00 07"),  // the key
                                                      characters("derived"),
                                                      bytes("01"),            // tracking
                                                      bytes("00"),            // version
                                                      number("00 00 00 00"),  // object id 0
                                                      number("00 00 00 2a"),  // the member
                                                      number("ff ff"),        // null pointer
                                                  });
    EXPECT_EQ(to_hex(data), to_hex(expected));
    std::istringstream is(data);
    binary_iarchive ia(is);
    // Passed to `load_pointer` together with a null record: the caller names no expected class, so
    // the record has to be found through the key in the stream.
    const auto find = &ld::archive_pointer_iserializer<binary_iarchive>::find;
    // The program's records exist before its loads, as static records of an application do.
    const auto* record = &loading<keyed_item, binary_iarchive>().pointer_load;
    void* loaded = nullptr;
    // The returned record shows which class was found, and must be the very one registered for
    // `keyed_item`.
    EXPECT_EQ(ia.load_pointer(loaded, nullptr, find), record);
    // An ASSERT and not an EXPECT, since the next line dereferences the pointer.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<keyed_item*>(loaded)->value, 42);
    // Starts as a non-null address, so that the check below proves the load really stored null.
    void* null_pointer = &is;
    ia.load_pointer(null_pointer, nullptr, find);
    EXPECT_EQ(null_pointer, nullptr);
    // The test does not delete `loaded` itself, so this call has to stay behind the last use of
    // the object.
    ia.delete_created_pointers();
}

TEST(binary_archive, damaged_headers) {
    const std::string good = header_bytes();
    // Works on a copy, so `good` stays intact and each case differs from a valid header in one
    // byte only.
    const auto changed = [&](std::size_t offset, char byte) {
        std::string header = good;
        header[offset] = byte;
        return header;
    };
    std::string other_byte_order_check = good;
    // The last 4 bytes, offsets 31 to 34, are the check number. The four widths in front of it
    // stay right, so all 35 bytes are read before the refusal.
    std::reverse(other_byte_order_check.end() - 4, other_byte_order_check.end());
    std::string other_byte_order_length = good;
    // Read in the host's order, the reversed length is 0x16000000 instead of 22. This is how an
    // archive from a host of the other byte order first shows itself.
    std::reverse(other_byte_order_length.begin(), other_byte_order_length.begin() + 4);
    struct Case {
        const char* name;
        std::string header;
        archive_exception::exception_code code;
        std::streamoff bytes_read;  // when the header was accepted or refused by its content
    };
    // Each refusal comes right after the field that is wrong: 4 bytes for the length, 26 for the
    // signature, 27 for the version, 28 for the first width. A wrong length has two outcomes: 22
    // with its bytes reversed reports a foreign format, while 21 reports a bad signature. The low
    // byte of the length is at offset 0 on a little-endian host and at 3 otherwise.
    const Case cases[] = {
        {"version 02 is accepted", changed(26, 2), archive_exception::no_exception, 35},
        {"version 04", changed(26, 4), archive_exception::unsupported_version, 27},
        {"first width 08", changed(27, 8), archive_exception::incompatible_native_format, 28},
        {"check in the other byte order", other_byte_order_check,
         archive_exception::incompatible_native_format, 35},
        {"signature changed", changed(4, 'S'), archive_exception::invalid_signature, 26},
        {"signature length changed", changed(lumox_test::host_is_little_endian() ? 0 : 3, 21),
         archive_exception::invalid_signature, 4},
        {"written in the other byte order", other_byte_order_length,
         archive_exception::incompatible_native_format, 4},
        {"empty stream", "", archive_exception::stream_error, -1},
    };
    for (const Case& c : cases) {
        std::istringstream is(c.header);
        unsigned int version = 0;
        const auto code = code_of([&] {
            binary_iarchive ia(is);
            version = ia.get_library_version();
        });
        EXPECT_EQ(code, c.code) << c.name;
        // `tellg` gives -1 on a failed stream, which is what the empty input expects.
        EXPECT_EQ(is.tellg(), c.bytes_read) << c.name;
        if (code == archive_exception::no_exception) {
            // The one accepted case stores version 2, so the archive must report the stored
            // version and not the 3 that it writes itself.
            EXPECT_EQ(version, 2u) << c.name;
        }
    }
}

TEST(binary_archive, stream_ending_anywhere_fails_with_stream_error) {
    const std::string data = two_items_bytes();
    // Covers cuts from 0 to 52 of the 53 bytes; the last one lacks a single byte of the second
    // value.
    for (std::size_t cut = 0; cut < data.size(); ++cut) {
        std::istringstream is(data.substr(0, cut));
        // The archive is built inside the action because cuts below 35 already fail in its
        // constructor, the later ones in a load.
        EXPECT_EQ(code_of([&] {
                      binary_iarchive ia(is);
                      load_two_items(ia);
                  }),
                  archive_exception::stream_error)
            << "cut at " << cut;
    }
}

// The same two items, written by this library on x86-64 Linux and on the 32-bit big-endian
// reference host. Each host must load its own file and refuse the other's.
TEST(binary_archive, archives_of_the_other_kind_of_host_are_refused) {
    const bool on_reference_host = !lumox_test::host_is_little_endian() && sizeof(long) == 4;
    const std::string own =
        lumox_test::fixture_file(on_reference_host ? "binary_mips.bin" : "binary_x86_64.bin");
    const std::string other =
        lumox_test::fixture_file(on_reference_host ? "binary_x86_64.bin" : "binary_mips.bin");
    // Ties the stored file to the present writer: a change of the format shows up here even if
    // save and load still agree with each other.
    EXPECT_EQ(to_hex(own), to_hex(saved(save_two_items)));
    std::istringstream own_stream(own);
    binary_iarchive ia(own_stream);
    load_two_items(ia);
    std::istringstream other_stream(other);
    // Building the archive is enough; the refusal must come from the header, before any object is
    // loaded.
    EXPECT_EQ(code_of([&] { binary_iarchive refused(other_stream); }),
              archive_exception::incompatible_native_format);
}

}  // namespace
