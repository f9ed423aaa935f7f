// Serialization of `std::bitset`: the bits as a string of '0' and '1', most significant first,
// named "bits"; a string of another length or with other characters is a damaged archive.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <std::size_t N>
struct serializer<std::bitset<N>> {
    template <class Archive>
    static void save(Archive& ar, const std::bitset<N>& bits, const unsigned int) {
        const std::string text = bits.to_string();
        ar << make_nvp("bits", text);
    }

    template <class Archive>
    static void load(Archive& ar, std::bitset<N>& bits, const unsigned int) {
        std::string text;
        ar >> make_nvp("bits", text);
        if (text.size() != N || text.find_first_not_of("01") != std::string::npos) {
            archive::detail::throw_archive_error(
                ar, archive::archive_exception::stream_error,
                archive::archive_error_context().with_note("a bitset's text is not its bits"));
        }
        bits = std::bitset<N>(text);
    }
};

}  // namespace serialization
}  // namespace lumox
