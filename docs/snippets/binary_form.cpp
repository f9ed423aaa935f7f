// The binary format: the bytes of a small archive as the writing host lays them out, and the
// refusal of an archive whose native-format bytes come from another kind of host.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"

struct Point {
    int x = 0;
    int y = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & x & y;
    }
};

// The archive of Point{1, -2} on a 64-bit little-endian host (x86-64 Linux) ...
const char* const little_endian_64 = R"(
16 00 00 00 73 65 72 69 61 6c 69 7a 61 74 69 6f
6e 3a 3a 61 72 63 68 69 76 65 03 04 08 04 08 01
00 00 00 00 00 01 00 00 00 fe ff ff ff
)";
// ... and on a 32-bit big-endian host.
const char* const big_endian_32 = R"(
00 00 00 16 73 65 72 69 61 6c 69 7a 61 74 69 6f
6e 3a 3a 61 72 63 68 69 76 65 03 04 04 04 08 00
00 00 01 00 00 00 00 00 01 ff ff ff fe
)";

std::string hex_dump(const std::string& bytes) {
    std::string dump = "\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        dump += hex;
        dump += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return dump;
}

int main() {
    std::stringstream stream;
    {
        lumox::archive::binary_oarchive oa(stream);
        const Point point{1, -2};
        oa << point;
    }
    const std::string bytes = stream.str();

    const std::uint32_t one = 1;
    unsigned char first_byte = 0;
    std::memcpy(&first_byte, &one, 1);
    const bool little_endian = first_byte == 1;
    if (little_endian && sizeof(long) == 8 && hex_dump(bytes) != little_endian_64) return 1;
    if (!little_endian && sizeof(long) == 4 && hex_dump(bytes) != big_endian_32) return 1;

    // The same archive as a host of the other byte order would have written it: the int 1 of the
    // native-format check (bytes 31 to 34) reversed.
    std::string foreign = bytes;
    std::swap(foreign[31], foreign[34]);
    std::swap(foreign[32], foreign[33]);
    std::istringstream in(foreign);
    try {
        lumox::archive::binary_iarchive ia(in);
        return 1;
    } catch (const lumox::archive::archive_exception& e) {
        // "incompatible native format"
        return e.code == lumox::archive::archive_exception::incompatible_native_format ? 0 : 1;
    }
}
