// Damaged archives load or throw a library exception, nothing else: valid archives of the rich
// graph in every format and header setting are cut at every byte, have every byte replaced by a
// few telling values, and go through thousands of seeded random edits. A crash, a foreign
// exception or (under the sanitizers) a leak or bad access fails the test.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive_pairs.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "rich_graph.hpp"

namespace {

using namespace lumox_test::rich;
using lumox::archive::check_end_tags;
using lumox::archive::compact_json;
using lumox::archive::omit_header;

/// One valid archive and the loader that reads it back.
struct format_case {
    const char* name;
    std::string (*save)(unsigned int flags);
    /// True when the graph loaded; then `whole`, unless null, tells whether it is the sample.
    bool (*load)(const std::string& data, unsigned int flags, bool* whole);
    unsigned int flags;
};

template <class IArchive>
bool load(const std::string& data, unsigned int flags, bool* whole) {
    return load_graph<IArchive>(data, flags, [&](const graph& g) {
        if (whole != nullptr) *whole = matches_sample(g);
    });
}

const format_case cases[] = {
    {"binary", &save_sample<lumox::archive::binary_oarchive>,
     &load<lumox::archive::binary_iarchive>, 0},
    {"binary, no header", &save_sample<lumox::archive::binary_oarchive>,
     &load<lumox::archive::binary_iarchive>, omit_header},
    {"portable binary", &save_sample<lumox::archive::portable_binary_oarchive>,
     &load<lumox::archive::portable_binary_iarchive>, 0},
    {"portable binary, no header", &save_sample<lumox::archive::portable_binary_oarchive>,
     &load<lumox::archive::portable_binary_iarchive>, omit_header},
    {"text", &save_sample<lumox::archive::text_oarchive>, &load<lumox::archive::text_iarchive>, 0},
    {"text, no header", &save_sample<lumox::archive::text_oarchive>,
     &load<lumox::archive::text_iarchive>, omit_header},
    {"xml", &save_sample<lumox::archive::xml_oarchive>, &load<lumox::archive::xml_iarchive>, 0},
    {"xml, no header, end tags checked", &save_sample<lumox::archive::xml_oarchive>,
     &load<lumox::archive::xml_iarchive>, omit_header | check_end_tags},
    {"json", &save_sample<lumox::archive::json_oarchive>, &load<lumox::archive::json_iarchive>, 0},
    {"json, compact, no header, names checked", &save_sample<lumox::archive::json_oarchive>,
     &load<lumox::archive::json_iarchive>, compact_json | omit_header | check_end_tags},
};

/// A generator whose sequence is the same on every host and with every standard library.
class xorshift32 {
public:
    explicit xorshift32(std::uint32_t seed) noexcept : state(seed) {}
    std::uint32_t next() noexcept {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    /// A value in [0, bound), bound > 0.
    std::size_t below(std::size_t bound) noexcept { return next() % bound; }

private:
    std::uint32_t state;
};

/// One to four edits of `data`: a byte replaced, inserted or erased, or a slice copied over
/// another place, which duplicates whole tokens, tags or length fields.
std::string mutate(std::string data, xorshift32& random) {
    const std::size_t edits = 1 + random.below(4);
    for (std::size_t e = 0; e < edits && !data.empty(); ++e) {
        const std::size_t at = random.below(data.size());
        switch (random.below(4)) {
            case 0:
                data[at] = static_cast<char>(random.next() & 0xFF);
                break;
            case 1:
                data.insert(at, 1, static_cast<char>(random.next() & 0xFF));
                break;
            case 2:
                data.erase(at, 1);
                break;
            default: {
                const std::size_t from = random.below(data.size());
                const std::size_t length = 1 + random.below(16);
                data.replace(at, length, data.substr(from, length));
            }
        }
    }
    return data;
}

class mutation_sweep_test : public ::testing::TestWithParam<format_case> {
protected:
    const format_case& format() const { return GetParam(); }
    std::string valid() const { return format().save(format().flags); }
    bool load(const std::string& data) const {
        return format().load(data, format().flags, nullptr);
    }
};

TEST_P(mutation_sweep_test, the_valid_archive_loads_the_whole_graph) {
    bool whole = false;
    ASSERT_TRUE(format().load(valid(), format().flags, &whole));
    EXPECT_TRUE(whole);
}

TEST_P(mutation_sweep_test, every_truncation_is_refused_or_loads) {
    const std::string data = valid();
    for (std::size_t cut = 0; cut < data.size(); ++cut) load(data.substr(0, cut));
}

TEST_P(mutation_sweep_test, every_byte_replaced_by_a_telling_value_is_refused_or_loads) {
    const std::string data = valid();
    for (const char value : {'\x00', '\xFF', '7', '<', '"', ' ', '{', '\\'}) {
        for (std::size_t at = 0; at < data.size(); ++at) {
            if (data[at] == value) continue;
            std::string damaged = data;
            damaged[at] = value;
            load(damaged);
        }
    }
}

TEST_P(mutation_sweep_test, seeded_random_edits_are_refused_or_load) {
    const std::string data = valid();
    xorshift32 random(0x9E3779B9u);
    for (int round = 0; round < 1500; ++round) load(mutate(data, random));
}

INSTANTIATE_TEST_SUITE_P(formats, mutation_sweep_test, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<format_case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

}  // namespace
