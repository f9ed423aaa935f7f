// The slot of an address in one of the archives' small caches keyed by address: recently met
// records, and the tag names an XML reader read last.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumox {
namespace archive {
namespace detail {

/// The slot, among `Slots` (a power of two), of what is kept for `address`. The address is
/// multiplied by the golden ratio and its top bits kept, so that keys laid out at one stride
/// (records of one size, string literals, one after another) spread over every slot, where a
/// few low bits of the address could give all of them the same one.
template <std::size_t Slots>
std::size_t cache_slot(const void* address) noexcept {
    static_assert(Slots > 1 && (Slots & (Slots - 1)) == 0, "a power of two");
    constexpr unsigned int slot_bits = [] {
        unsigned int bits = 0;
        while ((std::size_t(1) << bits) != Slots) ++bits;
        return bits;
    }();
    const std::uint64_t product =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)) * 0x9e3779b97f4a7c15u;
    return static_cast<std::size_t>(product >> (64 - slot_bits));
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
