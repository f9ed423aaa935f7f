// A block of raw bytes saved as it lies in memory: one block in binary archives, base64 text in
// text and XML archives.
#pragma once

#include <cstddef>
#include <type_traits>

#include "lumox/serialization/wrapper.hpp"

namespace lumox {
namespace serialization {

/// Refers to `count` bytes at `address`; loading fills exactly that many bytes there.
class binary_object {
public:
    binary_object(void* address, std::size_t count) noexcept : m_address(address), m_count(count) {}

    void* address() const noexcept { return m_address; }
    std::size_t count() const noexcept { return m_count; }

private:
    void* m_address;
    std::size_t m_count;
};

template <>
struct is_wrapper<binary_object> : std::true_type {};

/// The `count` bytes at `address`, for `ar & make_binary_object(p, n)`. Constant, so that a
/// temporary can also be named: `make_nvp("data", make_binary_object(p, n))`.
inline const binary_object make_binary_object(void* address, std::size_t count) noexcept {
    return binary_object(address, count);
}

}  // namespace serialization
}  // namespace lumox
