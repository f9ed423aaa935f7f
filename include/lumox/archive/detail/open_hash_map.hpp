// A hash map with open addressing for the archives' lookup tables whose order nothing observes:
// one flat array of slots, no allocation per entry, and a mixing hash so that aligned
// addresses spread over the whole table.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "lumox/archive/detail/prefetch.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Spreads every bit of `value` over the whole word (the finaliser of splitmix64): addresses
/// that differ only in a few middle bits still land far apart.
inline std::size_t mix_bits(std::uint64_t value) noexcept {
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9u;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebu;
    return static_cast<std::size_t>(value ^ (value >> 31));
}

/// The mixed bits of an address.
inline std::size_t address_hash(const void* address) noexcept {
    return mix_bits(reinterpret_cast<std::uintptr_t>(address));
}

/// The bits of an address for a table of many objects: the addresses of one 4 KiB page land
/// in one run of 512 slots, in their order, and the pages spread like mixed bits. Objects
/// created one after another then share the table's cache lines and pages instead of each
/// costing a miss, while no layout of memory makes pages collide more often than random ones.
inline std::size_t clustered_address_hash(const void* address) noexcept {
    const auto bits = reinterpret_cast<std::uintptr_t>(address);
    return (mix_bits(bits >> 12) << 9) | ((bits >> 3) & 511);
}

/// Two addresses as one key: a record or a run-time type, and the scope it was found for.
struct address_pair {
    const void* first;
    const void* second;

    bool operator==(const address_pair& rhs) const noexcept {
        return first == rhs.first && second == rhs.second;
    }
};

/// The mixed bits of both addresses of a pair.
struct address_pair_hash {
    std::size_t operator()(const address_pair& key) const noexcept {
        return mix_bits(reinterpret_cast<std::uintptr_t>(key.first) ^
                        (reinterpret_cast<std::uintptr_t>(key.second) << 1));
    }
};

/// Maps `Key` to `Value` with linear probing in a power-of-two array that is never more than
/// half full. `Key` and `Value` are default-constructible and movable, `Key` has `==`, and
/// `Hash()(key)` gives well-mixed bits. The default `Key{}` marks a free slot and is never
/// stored (the engines' keys hold an address that is never null), so a slot is no larger than
/// its key and value. Entries are never removed.
template <class Key, class Value, class Hash>
class open_hash_map {
public:
    /// Where a lookup ended: the stored value (valid until the next insertion), which the caller
    /// may update, and whether this call put it there.
    struct entry {
        Value* value;
        bool inserted;
    };

    /// The value stored under `key`, after storing `value` under it if there was none.
    entry find_or_insert(const Key& key, const Value& value) {
        assert(!(key == Key{}));
        if (2 * (count + 1) > slots.size()) grow();
        slot& s = probe(key);
        if (occupied(s)) return entry{&s.value, false};
        s = slot{key, value};
        ++count;
        return entry{&s.value, true};
    }

    /// Stores `value` under `key`, replacing what was stored there.
    void assign(const Key& key, const Value& value) {
        assert(!(key == Key{}));
        if (2 * (count + 1) > slots.size()) grow();
        slot& s = probe(key);
        if (!occupied(s)) ++count;
        s = slot{key, value};
    }

    /// Makes room for `more` entries beyond those stored, so that storing them allocates
    /// nothing.
    void reserve_more(std::size_t more) {
        while (2 * (count + more) > slots.size()) grow();
    }

    /// The value stored under `key`, or null.
    const Value* find(const Key& key) const noexcept {
        if (slots.empty()) return nullptr;
        const slot& s = const_cast<open_hash_map*>(this)->probe(key);
        return occupied(s) ? &s.value : nullptr;
    }

    /// Asks the processor to bring the slot where a search for `key` starts into its caches, so
    /// that a search made a little later finds it there; changes nothing.
    void prefetch(const Key& key) const noexcept {
        if (!slots.empty()) prefetch_line(&slots[Hash()(key) & mask]);
    }

    std::size_t size() const noexcept { return count; }

private:
    struct slot {
        Key key{};
        Value value{};
    };

    static bool occupied(const slot& s) noexcept { return !(s.key == Key{}); }

    // The slot that holds `key`, or the free slot where it belongs; the table has a free slot.
    slot& probe(const Key& key) noexcept {
        for (std::size_t i = Hash()(key) & mask;; i = (i + 1) & mask) {
            slot& s = slots[i];
            if (!occupied(s) || s.key == key) return s;
        }
    }

    void grow() {
        std::vector<slot> old(slots.empty() ? std::size_t{16} : 2 * slots.size());
        old.swap(slots);
        mask = slots.size() - 1;
        for (slot& s : old) {
            if (occupied(s)) probe(s.key) = std::move(s);
        }
    }

    std::vector<slot> slots;
    // Kept beside the slots: deriving it from their count costs a division on every lookup.
    std::size_t mask = 0;
    std::size_t count = 0;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
