// The order of exported keys, shared by the key registry and the key-only identity scheme.
#pragma once

#include <cstring>

namespace lumox {
namespace serialization {
namespace detail {

// Null keys come first; two identical pointers (both null included) are equal.
inline bool key_less(const char* l, const char* r) noexcept {
    if (l == r) return false;
    if (l == nullptr) return true;
    if (r == nullptr) return false;
    return std::strcmp(l, r) < 0;
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
