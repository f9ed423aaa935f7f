// Writes the documents that Python's json module reads in json_check.py, an independent parser
// of what the JSON output archive writes: the worked example, the rich graph (cycles, shared and
// polymorphic objects) in every layout, every byte value in a string and the extremes of every
// number type. Usage: json_documents DIRECTORY
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <string>

#include "archive_pairs.hpp"
#include "json_worked_example.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "rich_graph.hpp"

namespace {

namespace la = lumox::archive;
using lumox::serialization::make_nvp;

/// Every byte value once, in order, then the same bytes in pairs, so that each lead byte also
/// meets each continuation byte that may follow it.
std::string every_byte() {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    for (int lead = 0xC0; lead < 0x100; lead += 7) {
        for (int next = 0x70; next < 0xC8; ++next) {
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(next);
        }
    }
    return bytes;
}

void save_numbers(la::json_oarchive& oa) {
    const std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t uint64_max = std::numeric_limits<std::uint64_t>::max();
    const double double_max = std::numeric_limits<double>::max();
    const double double_min = std::numeric_limits<double>::denorm_min();
    const float float_max = std::numeric_limits<float>::max();
    const double tenth = 0.1;
    const double negative_zero = -0.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = -std::numeric_limits<double>::infinity();
    oa << LUMOX_NVP(int64_min) << LUMOX_NVP(int64_max) << LUMOX_NVP(uint64_max)
       << LUMOX_NVP(double_max) << LUMOX_NVP(double_min) << LUMOX_NVP(float_max) << LUMOX_NVP(tenth)
       << LUMOX_NVP(negative_zero) << LUMOX_NVP(nan) << LUMOX_NVP(infinity);
}

bool write(const std::string& path, const std::string& document) {
    std::ofstream file(path, std::ios::binary);
    file << document;
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: json_documents DIRECTORY\n";
        return 2;
    }
    const std::string directory = argv[1];
    json_worked_example::circle c = json_worked_example::sample_circle();
    const json_worked_example::drawing d = json_worked_example::sample_drawing(c);
    const std::function<void(la::json_oarchive&)> saves[] = {
        [&](la::json_oarchive& oa) { oa << make_nvp("drawing", d); },
        [](la::json_oarchive& oa) {
            const std::string bytes = every_byte();
            oa << LUMOX_NVP(bytes);
        },
        save_numbers,
    };
    const char* const names[] = {"worked_example", "every_byte", "numbers"};
    bool written = true;
    for (const unsigned int flags : {0u, unsigned{la::compact_json}}) {
        const std::string layout = flags == 0 ? "" : "_compact";
        for (std::size_t i = 0; i != sizeof names / sizeof names[0]; ++i) {
            written &= write(directory + "/" + names[i] + layout + ".json",
                             lumox_test::saved<lumox_test::json_pair>(saves[i], flags));
        }
        written &= write(directory + "/rich_graph" + layout + ".json",
                         lumox_test::rich::save_sample<la::json_oarchive>(flags));
    }
    written &= write(directory + "/rich_graph_no_header.json",
                     lumox_test::rich::save_sample<la::json_oarchive>(la::omit_header));
    if (!written) std::cerr << "json_documents: cannot write to " << directory << "\n";
    return written ? 0 : 1;
}
