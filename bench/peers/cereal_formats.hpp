// cereal as a peer: its binary, JSON and XML archives used as a program uses them, one archive
// per save or load with the data as one named value, as lumox's formats are.
#pragma once

#include <cereal/archives/binary.hpp>
#include <cereal/archives/json.hpp>
#include <cereal/archives/xml.hpp>
#include <istream>
#include <ostream>

#include "peers/cereal_workloads.hpp"

namespace lumox_bench {

/// A cereal format: its output and input archive classes with their default options.
template <class OArchive, class IArchive>
struct cereal_format {
    template <class Data>
    static void save(std::ostream& os, const Data& data) {
        OArchive oa(os);
        oa(cereal::make_nvp("data", data));
    }
    template <class Data>
    static void load(std::istream& is, Data& data) {
        IArchive ia(is);
        ia(cereal::make_nvp("data", data));
    }
};

using cereal_binary_format = cereal_format<cereal::BinaryOutputArchive, cereal::BinaryInputArchive>;
using cereal_json_format = cereal_format<cereal::JSONOutputArchive, cereal::JSONInputArchive>;
using cereal_xml_format = cereal_format<cereal::XMLOutputArchive, cereal::XMLInputArchive>;

}  // namespace lumox_bench
