// The save engine's numbers of tracked objects. An object and its tracked parts that share its
// address (a base part, a first member) are objects of different classes, each with its own
// number, but they are found with one search by their address.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/open_hash_map.hpp"

namespace lumox {
namespace archive {
namespace detail {

class object_numbers {
public:
    /// The number of the object of `class_id` at `address`, and whether this call gave it.
    struct numbered {
        object_id_type object_id;
        bool is_new;
    };

    numbered find_or_add(const void* address, class_id_type class_id) {
        assert(nullptr != address);
        const auto found = by_address.find_or_insert(address_key(address), classes_at());
        classes_at& at = *found.value;
        if (!found.inserted) {
            object_id_type known(0);
            if (at.find(class_id, known)) return numbered{known, false};
            if (const object_id_type* other = others.find(aobject(address, class_id))) {
                return numbered{*other, false};
            }
        }
        const object_id_type next(static_cast<unsigned int>(count));
        const bool held =
            found.inserted ? at.hold_first(class_id, next) : at.hold_second(class_id, next);
        if (!held) others.find_or_insert(aobject(address, class_id), next);
        // Counted once stored, so that a failed allocation hands out no number.
        ++count;
        return numbered{next, true};
    }

    /// Starts bringing the entry of `address` into the caches, for a search soon after.
    void prefetch(const void* address) const noexcept { by_address.prefetch(address_key(address)); }

    /// How many objects have numbers.
    std::size_t size() const noexcept { return count; }

private:
    // The address is held as 32-bit words, so that an entry fills 16 bytes rather than 24:
    // references search the table at random, and a smaller table misses the caches less often.
    struct address_key {
        address_key() noexcept = default;
        explicit address_key(const void* address) noexcept {
            const auto bits = reinterpret_cast<std::uintptr_t>(address);
            std::memcpy(words, &bits, sizeof bits);
        }
        const void* address() const noexcept {
            std::uintptr_t bits = 0;
            std::memcpy(&bits, words, sizeof bits);
            return reinterpret_cast<const void*>(bits);
        }
        bool operator==(const address_key& rhs) const noexcept {
            return std::memcmp(words, rhs.words, sizeof words) == 0;
        }

        std::uint32_t words[sizeof(std::uintptr_t) / sizeof(std::uint32_t)] = {};
    };
    // Saved objects lie as densely as the application keeps them (the items of a vector, the
    // members of a class), so the addresses are mixed whole: a hash that kept a page's objects
    // together would fill its run of slots, and where two runs met, every insertion would walk
    // the whole of the other.
    struct address_key_hash {
        std::size_t operator()(const address_key& key) const noexcept {
            return address_hash(key.address());
        }
    };

    // The first class numbered at an address and the one numbered right after it there: an
    // object saved through a pointer or by value and the base part that its data saves first.
    // Classes whose numbers do not fit, and any further part, are kept in `others`.
    struct classes_at {
        static constexpr std::uint16_t none = 0xffff;

        bool find(class_id_type class_id, object_id_type& id) const noexcept {
            if (first_class == none) return false;
            if (class_id.t == first_class) {
                id = first_id;
                return true;
            }
            if (class_id.t == second_class) {
                id = object_id_type(first_id.t + 1);
                return true;
            }
            return false;
        }
        bool hold_first(class_id_type class_id, object_id_type id) noexcept {
            if (!fits(class_id)) return false;
            first_class = static_cast<std::uint16_t>(class_id.t);
            first_id = id;
            return true;
        }
        bool hold_second(class_id_type class_id, object_id_type id) noexcept {
            if (first_class == none || second_class != none || !fits(class_id) ||
                id.t != first_id.t + 1) {
                return false;
            }
            second_class = static_cast<std::uint16_t>(class_id.t);
            return true;
        }
        static bool fits(class_id_type class_id) noexcept {
            return class_id.t >= 0 && class_id.t < none;
        }

        object_id_type first_id{0};
        std::uint16_t first_class = none;
        std::uint16_t second_class = none;
    };

    // An object that its address's entry does not hold: its address and class.
    struct aobject {
        address_key key;
        std::int32_t class_id = 0;

        aobject() noexcept = default;
        aobject(const void* address, class_id_type id) noexcept : key(address), class_id(id.t) {}
        bool operator==(const aobject& rhs) const noexcept {
            return key == rhs.key && class_id == rhs.class_id;
        }
    };
    struct aobject_hash {
        std::size_t operator()(const aobject& o) const noexcept {
            return address_hash(o.key.address()) ^ static_cast<std::size_t>(o.class_id);
        }
    };

    open_hash_map<address_key, classes_at, address_key_hash> by_address;
    open_hash_map<aobject, object_id_type, aobject_hash> others;
    std::size_t count = 0;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
