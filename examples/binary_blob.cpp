// Binary blobs: raw bytes saved as one block with make_binary_object, and a vector of bytes,
// which a binary archive also writes as one block (a text archive writes the blob as base64 text
// and the vector as one number per byte, which the sizes printed here show).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/vector.hpp"

struct Image {
    unsigned char magic[8] = {'L', 'X', 'I', 'M', 'A', 'G', 'E', 0};  // a fixed-size header
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height grey values

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // The archive stores exactly sizeof magic bytes and reads exactly as many back.
        ar & lumox::serialization::make_nvp(
            "magic", lumox::serialization::make_binary_object(magic, sizeof magic));
        ar & LUMOX_NVP(width) & LUMOX_NVP(height) & LUMOX_NVP(pixels);
    }
};

template <class OArchive, class IArchive>
bool round_trip(const Image& saved, const char* format) {
    std::stringstream stream;
    {
        OArchive oa(stream);
        oa << LUMOX_NVP(saved);
    }
    std::cout << format << " archive: " << stream.str().size() << " bytes\n";
    Image loaded;
    std::memset(loaded.magic, 0, sizeof loaded.magic);
    IArchive ia(stream);
    ia >> LUMOX_NVP(loaded);
    return std::memcmp(loaded.magic, saved.magic, sizeof saved.magic) == 0 &&
           loaded.width == saved.width && loaded.pixels == saved.pixels;
}

int main() {
    Image image;
    image.width = 256;
    image.height = 256;
    image.pixels.resize(std::size_t{image.width} * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    using namespace lumox::archive;
    const bool ok = round_trip<binary_oarchive, binary_iarchive>(image, "binary") &&
                    round_trip<text_oarchive, text_iarchive>(image, "text");
    return ok ? 0 : 1;
}
