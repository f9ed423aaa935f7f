// Writes the seed corpus of every fuzz target: real archives of its graph (the filled sample and
// an empty graph) for each flag setting the format reads, each behind its flags byte. The seeds
// depend on nothing but the library and the host, so writing them again gives the same files.
// Usage: make_corpus DIRECTORY  (creates DIRECTORY/<target>/<seed>)
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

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
#include "pointer_graph_io.hpp"
#include "pointer_graph_sample.hpp"
#include "rich_graph_io.hpp"

namespace {

namespace fs = std::filesystem;
using namespace lumox::archive;

template <class OArchive, class Graph>
std::string save_graph(const Graph& g, unsigned int flags) {
    std::ostringstream os;
    {
        OArchive oa(os, flags);
        oa << lumox::serialization::make_nvp("graph", g);
    }
    return os.str();
}

struct flag_setting {
    const char* name;
    unsigned int flags;
};

void write_seed(const fs::path& file, unsigned int flags, const std::string& archive) {
    std::ofstream out(file, std::ios::binary);
    out.put(static_cast<char>(flags));
    out << archive;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

/// The seeds of the target `name`: `Sample` filled and its graph empty, for each setting.
template <class OArchive, class Sample>
void write_target(const fs::path& root, const std::string& name,
                  std::initializer_list<flag_setting> settings) {
    const fs::path directory = root / name;
    fs::create_directories(directory);
    for (const flag_setting& setting : settings) {
        const Sample filled;
        write_seed(directory / (std::string("sample-") + setting.name), setting.flags,
                   save_graph<OArchive>(filled.g, setting.flags));
        write_seed(directory / (std::string("empty-") + setting.name), setting.flags,
                   save_graph<OArchive>(decltype(filled.g)(), setting.flags));
    }
}

/// The seeds of both targets of one format, named after its input archive `iarchive`.
template <class OArchive>
void write_format(const fs::path& root, const std::string& iarchive,
                  std::initializer_list<flag_setting> settings) {
    write_target<OArchive, lumox_test::rich::sample>(root, iarchive + "_fuzz", settings);
    write_target<OArchive, lumox_fuzz::pointer_graph::sample>(root, iarchive + "_pointer_fuzz",
                                                              settings);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_corpus DIRECTORY\n";
        return 2;
    }
    const fs::path root(argv[1]);
    try {
        write_format<binary_oarchive>(root, "binary_iarchive",
                                      {{"default", 0}, {"omit_header", omit_header}});
        write_format<text_oarchive>(root, "text_iarchive",
                                    {{"default", 0}, {"omit_header", omit_header}});
        write_format<portable_binary_oarchive>(root, "portable_binary_iarchive",
                                               {{"default", 0}, {"omit_header", omit_header}});
        write_format<json_oarchive>(root, "json_iarchive",
                                    {{"default", 0}, {"omit_header", omit_header}});
        write_format<xml_oarchive>(root, "xml_iarchive",
                                   {{"default", 0},
                                    {"check_end_tags", check_end_tags},
                                    {"omit_header", omit_header | check_end_tags}});
    } catch (const std::exception& e) {
        std::cerr << "make_corpus: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
