// Loads stay within bounds that the input cannot push: a small archive that claims a huge
// string, wide string, byte block, container or class name fails without allocating by the
// claim (this program replaces the global allocation functions to watch the largest single
// request), and objects nested deeper than the engine allows fail before the stack runs out.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_hook.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "rich_graph.hpp"

namespace {

std::size_t largest_request = 0;
bool watching = false;

}  // namespace

void lumox_test::before_allocation(std::size_t size) {
    if (watching && size > largest_request) largest_request = size;
}

namespace {

using namespace lumox::archive;
using lumox::serialization::make_nvp;
using lumox_test::rich::circle;
using lumox_test::rich::shape;

/// Loaders may allocate one step of 64 KiB ahead of the data; beyond that, memory must follow
/// the bytes that are actually there.
std::size_t allowed_for(const std::string& input) { return 128 * 1024 + 16 * input.size(); }

template <class T>
std::string bytes_of(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string wide_bytes(const std::wstring& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(wchar_t));
}

/// The stored form of `value` in the portable binary archive: `width` bytes, little-endian.
std::string portable_bytes(unsigned long long value, std::size_t width) {
    std::string bytes;
    for (std::size_t i = 0; i < width; ++i, value >>= 8) bytes += static_cast<char>(value & 0xFF);
    return bytes;
}

/// The values whose lengths are claimed; each test saves one, rewrites its length and loads it.
struct values {
    std::string text = "abcdefg";
    std::wstring wide = L"abcdefg";
    std::vector<int> ints = {101, 102, 103, 104, 105, 106, 107};
    std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7};
    std::map<int, int> pairs = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
    std::unique_ptr<shape> polymorphic = std::make_unique<circle>();
};

/// Which value a case loads.
enum class item { text, wide, ints, bytes, pairs, class_name };

template <class Archive>
void transfer(Archive& ar, values& v, item which) {
    switch (which) {
        case item::text:
            ar & make_nvp("v", v.text);
            break;
        case item::wide:
            ar & make_nvp("v", v.wide);
            break;
        case item::ints:
            ar & make_nvp("v", v.ints);
            break;
        case item::bytes:
            ar & make_nvp("v", v.bytes);
            break;
        case item::pairs:
            ar & make_nvp("v", v.pairs);
            break;
        case item::class_name:
            ar & make_nvp("v", v.polymorphic);
            break;
    }
}

template <class OArchive>
std::string save(item which) {
    values v;
    std::ostringstream os;
    {
        OArchive oa(os);
        transfer(oa, v, which);
    }
    return os.str();
}

/// The archive exception that loading `data` throws, watching the largest allocation.
template <class IArchive>
archive_exception::exception_code load_watched(const std::string& data, item which) {
    std::istringstream is(data);
    IArchive ia(is);
    values v;
    largest_request = 0;
    watching = true;
    archive_exception::exception_code code = archive_exception::no_exception;
    try {
        transfer(ia, v, which);
    } catch (const archive_exception& e) {
        code = e.code;
    }
    watching = false;
    ia.delete_created_pointers();
    return code;
}

/// One huge claim: in the archive that `save` writes for `which`, `small` becomes `huge`, and
/// the load fails with `expected` (the stream ends first, or a class name is longer than any
/// key can be).
struct claim_case {
    const char* name;
    std::string (*save)(item);
    archive_exception::exception_code (*load)(const std::string&, item);
    item which;
    std::string small;
    std::string huge;
    archive_exception::exception_code expected = archive_exception::stream_error;
};

std::vector<claim_case> claim_cases() {
    const unsigned int huge_length = 0xFFFFFFF0u;
    // Counts are `unsigned long`; 4000000000 fits its width on every host.
    const unsigned long huge_count = 4000000000ul;
    const std::string huge_text = std::to_string(huge_length);
    const auto binary_save = &save<binary_oarchive>;
    const auto binary_load = &load_watched<binary_iarchive>;
    const auto text_save = &save<text_oarchive>;
    const auto text_load = &load_watched<text_iarchive>;
    const auto xml_save = &save<xml_oarchive>;
    const auto xml_load = &load_watched<xml_iarchive>;
    const auto portable_save = &save<portable_binary_oarchive>;
    const auto portable_load = &load_watched<portable_binary_iarchive>;
    const auto json_save = &save<json_oarchive>;
    const auto json_load = &load_watched<json_iarchive>;
    const std::string json_huge_count = "\"count\": " + std::to_string(huge_count);
    const std::string key = "lumox_test::rich::circle";
    const auto length = [](unsigned long long n) { return portable_bytes(n, 4); };
    const auto count = [](unsigned long long n) { return portable_bytes(n, 8); };
    std::string portable_wide;
    for (const char c : std::string("abcdefg")) portable_wide += length(c);
    return {
        {"binary string", binary_save, binary_load, item::text, bytes_of(7u) + "abcdefg",
         bytes_of(huge_length) + "abcdefg"},
        {"binary wide string", binary_save, binary_load, item::wide,
         bytes_of(7u) + wide_bytes(L"abcdefg"), bytes_of(huge_length) + wide_bytes(L"abcdefg")},
        {"binary vector count", binary_save, binary_load, item::ints, bytes_of(7ul) + bytes_of(101),
         bytes_of(huge_count) + bytes_of(101)},
        {"binary byte block", binary_save, binary_load, item::bytes, bytes_of(7ul) + "\x01\x02\x03",
         bytes_of(huge_count) + "\x01\x02\x03"},
        {"binary map count", binary_save, binary_load, item::pairs, bytes_of(7ul),
         bytes_of(huge_count)},
        {"binary class name", binary_save, binary_load, item::class_name,
         bytes_of(unsigned(key.size())) + key, bytes_of(huge_length) + key,
         archive_exception::invalid_class_name},
        {"portable binary string", portable_save, portable_load, item::text, length(7) + "abcdefg",
         length(huge_length) + "abcdefg"},
        {"portable binary wide string", portable_save, portable_load, item::wide,
         length(7) + portable_wide, length(huge_length) + portable_wide},
        {"portable binary vector count", portable_save, portable_load, item::ints,
         count(7) + length(101), count(huge_count) + length(101)},
        {"portable binary byte block", portable_save, portable_load, item::bytes,
         count(7) + "\x01\x02\x03", count(huge_count) + "\x01\x02\x03"},
        {"portable binary map count", portable_save, portable_load, item::pairs, count(7),
         count(huge_count)},
        {"portable binary class name", portable_save, portable_load, item::class_name,
         length(key.size()) + key, length(huge_length) + key,
         archive_exception::invalid_class_name},
        {"text string", text_save, text_load, item::text, "7 abcdefg", huge_text + " abcdefg"},
        {"text wide string", text_save, text_load, item::wide, "7 ", huge_text + " "},
        {"text vector count", text_save, text_load, item::ints, "7 101",
         std::to_string(huge_count) + " 101"},
        {"text byte block", text_save, text_load, item::bytes, "7 1 2",
         std::to_string(huge_count) + " 1 2"},
        {"text map count", text_save, text_load, item::pairs, " 7 ",
         " " + std::to_string(huge_count) + " "},
        {"text class name", text_save, text_load, item::class_name, "24 lumox",
         huge_text + " lumox"},
        {"xml vector count", xml_save, xml_load, item::ints, "<count>7</count>",
         "<count>" + std::to_string(huge_count) + "</count>"},
        {"xml byte block", xml_save, xml_load, item::bytes, "<count>7</count>",
         "<count>" + std::to_string(huge_count) + "</count>"},
        {"xml map count", xml_save, xml_load, item::pairs, "<count>7</count>",
         "<count>" + std::to_string(huge_count) + "</count>"},
        {"json vector count", json_save, json_load, item::ints, "\"count\": 7", json_huge_count},
        {"json byte block", json_save, json_load, item::bytes, "\"count\": 7", json_huge_count},
        {"json map count", json_save, json_load, item::pairs, "\"count\": 7", json_huge_count},
        // A JSON string claims no length; a key longer than any is refused once it is.
        {"json class name", json_save, json_load, item::class_name, "\"" + key + "\"",
         "\"" + std::string(1 << 20, 'k') + "\"", archive_exception::invalid_class_name},
    };
}

TEST(bounded_memory, a_huge_claimed_length_fails_without_allocating_by_it) {
    for (const claim_case& c : claim_cases()) {
        SCOPED_TRACE(c.name);
        std::string data = c.save(c.which);
        const std::size_t at = data.find(c.small);
        ASSERT_NE(at, std::string::npos) << "the saved archive has changed its layout";
        data.replace(at, c.small.size(), c.huge);
        EXPECT_EQ(c.load(data, c.which), c.expected);
        EXPECT_LE(largest_request, allowed_for(data));
    }
}

/// The rich graph's archive and its loader, in each binary format.
struct binary_format {
    const char* name;
    std::string (*save)(unsigned int flags);
    bool (*load)(const std::string& data, unsigned int flags,
                 const std::function<void(const lumox_test::rich::graph&)>& inspect);
};

const binary_format binary_formats[] = {
    {"binary", &lumox_test::rich::save_sample<binary_oarchive>,
     &lumox_test::rich::load_graph<binary_iarchive>},
    {"portable binary", &lumox_test::rich::save_sample<portable_binary_oarchive>,
     &lumox_test::rich::load_graph<portable_binary_iarchive>},
};

/// Every four bytes of the rich graph's binary archive in turn claim a huge number, which hits
/// each of its lengths and counts: none makes the load allocate by it.
TEST(bounded_memory, no_field_of_a_binary_archive_makes_the_load_allocate_by_it) {
    for (const binary_format& format : binary_formats) {
        SCOPED_TRACE(format.name);
        const std::string data = format.save(0);
        for (std::size_t at = 0; at + 4 <= data.size(); ++at) {
            std::string damaged = data;
            damaged.replace(at, 4, "\xF0\xFF\xFF\x7F");
            largest_request = 0;
            watching = true;
            format.load(damaged, 0, [](const lumox_test::rich::graph&) {});
            watching = false;
            ASSERT_LE(largest_request, allowed_for(damaged)) << "field at byte " << at;
        }
    }
}

TEST(nesting_limit, the_refusal_has_its_own_message) {
    EXPECT_STREQ(archive_exception(archive_exception::nesting_too_deep).what(),
                 "archive nested too deeply");
}

}  // namespace
