// The portable binary format: the bytes of a small archive, the same on every host, and the
// refusal of a stored value that the loading host's type cannot hold.
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "lumox/serialization/std/string.hpp"

struct Reading {
    int sensor = 0;
    long count = 0;
    double value = 0;
    std::string unit;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & sensor & count & value & unit;
    }
};

// The archive of Reading{7, -2, 0.5, "mV"} on every host.
const char* const every_host = R"(
1e 00 00 00 73 65 72 69 61 6c 69 7a 61 74 69 6f
6e 3a 3a 70 6f 72 74 61 62 6c 65 5f 62 69 6e 61
72 79 03 00 00 00 00 00 00 00 00 07 00 00 00 fe
ff ff ff ff ff ff ff 00 00 00 00 00 00 e0 3f 02
00 00 00 6d 56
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

// Loads a `long` stored as 2^40: it fits a 64-bit `long`, and is refused where `long` has 32 bits.
bool long_of_2_to_the_40_loads_as_it_should() {
    std::stringstream stream;
    {
        lumox::archive::portable_binary_oarchive oa(stream);
        oa << (1LL << 40);  // a long long is stored in 8 bytes, as a long is
    }
    lumox::archive::portable_binary_iarchive ia(stream);
    long count = 0;
    try {
        ia >> count;
        return count == (1LL << 40);
    } catch (const lumox::archive::archive_exception& e) {
        // "stream error": the value does not fit, and is never cut to fit
        return e.code == lumox::archive::archive_exception::stream_error &&
               std::numeric_limits<long>::max() < (1LL << 40);
    }
}

int main() {
    std::stringstream stream;
    {
        lumox::archive::portable_binary_oarchive oa(stream);
        const Reading reading{7, -2, 0.5, "mV"};
        oa << reading;
    }
    if (hex_dump(stream.str()) != every_host) {
        std::fputs(hex_dump(stream.str()).c_str(), stderr);
        return 1;
    }
    return long_of_2_to_the_40_loads_as_it_should() ? 0 : 1;
}
