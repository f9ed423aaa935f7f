// The streams every benchmark writes to and reads from: a `std::stringstream` whose buffer holds
// the whole archive before the clock starts, so that no run measures the buffer's growth.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

namespace lumox_bench {

/// A `std::stringstream` constructed from a string of `capacity` characters. `rewind()` puts
/// the write position back to the start (`seekp(0)`), so every save overwrites the same
/// characters in place and the buffer is never reallocated while it fits. `contents()` gives
/// what the last save wrote.
class reserved_stream {
public:
    explicit reserved_stream(std::size_t capacity) : stream(std::string(capacity, '\0')) {}

    /// The stream cleared of errors and positioned at its start for the next save.
    std::stringstream& rewind() {
        stream.clear();
        stream.seekp(0);
        return stream;
    }
    /// The characters written since the last `rewind()`.
    std::size_t written() { return static_cast<std::size_t>(stream.tellp()); }
    /// What the last save wrote, without the reserved characters beyond it.
    std::string contents() { return stream.str().substr(0, written()); }

private:
    std::stringstream stream;
};

/// A `std::stringstream` that holds `contents`; `rewind()` puts the read position back to the
/// start for the next load.
class loaded_stream {
public:
    explicit loaded_stream(const std::string& contents) : stream(contents) {}

    std::stringstream& rewind() {
        stream.clear();
        stream.seekg(0);
        return stream;
    }

private:
    std::stringstream stream;
};

}  // namespace lumox_bench
