// Writes the seed corpus of every fuzz target: real archives of the rich graph (the filled
// sample and an empty graph) for each flag setting the format reads, each behind its flags byte.
// Usage: make_corpus DIRECTORY  (creates DIRECTORY/<target>/<seed>)
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fuzz_input.hpp"

namespace {

namespace fs = std::filesystem;
using namespace lumox::archive;
using lumox_test::rich::graph;
using lumox_test::rich::save_sample;

template <class OArchive>
std::string save_graph(const graph& g, unsigned int flags) {
    std::ostringstream os;
    {
        OArchive oa(os, flags);
        oa << lumox::serialization::make_nvp("graph", g);
    }
    return os.str();
}

template <class OArchive>
std::string save_empty(unsigned int flags) {
    return save_graph<OArchive>(graph(), flags);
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

template <class OArchive>
void write_target(const fs::path& directory, std::initializer_list<flag_setting> settings) {
    fs::create_directories(directory);
    for (const flag_setting& setting : settings) {
        write_seed(directory / (std::string("sample-") + setting.name), setting.flags,
                   save_sample<OArchive>(setting.flags));
        write_seed(directory / (std::string("empty-") + setting.name), setting.flags,
                   save_empty<OArchive>(setting.flags));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_corpus DIRECTORY\n";
        return 2;
    }
    const fs::path root(argv[1]);
    try {
        write_target<binary_oarchive>(root / "binary_iarchive_fuzz",
                                      {{"default", 0}, {"omit_header", omit_header}});
        write_target<text_oarchive>(root / "text_iarchive_fuzz",
                                    {{"default", 0}, {"omit_header", omit_header}});
        write_target<xml_oarchive>(root / "xml_iarchive_fuzz",
                                   {{"default", 0},
                                    {"check_end_tags", check_end_tags},
                                    {"omit_header", omit_header | check_end_tags}});
    } catch (const std::exception& e) {
        std::cerr << "make_corpus: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
