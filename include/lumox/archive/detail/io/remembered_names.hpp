// The names an XML reader read last for each name its caller loads, so that a tag repeating one
// is recognised by comparing whole words rather than by checking each character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lumox/archive/detail/io/cache_slot.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Names that the reader accepted, each remembered under the address of the name its caller
/// loaded that element by. A document repeats the same few names in the same places, so the
/// next tag read for the same caller's name most often holds the same name again. Only names
/// read from the input are remembered and the caller's name is never read, so an address reused
/// for another name, or a name that changed, costs a miss and never a wrong answer.
template <class CharType>
class remembered_names {
public:
    /// The length of the name remembered under `key` when [first, last) starts with it and with
    /// the character that followed it when it was remembered; 0 otherwise, and always for a
    /// null `key`. Only a view of at least two words is compared.
    std::size_t match(const void* key, const CharType* first, const CharType* last) const noexcept {
        const entry& e = m_entries[slot(key)];
        if (e.key != key || static_cast<std::size_t>(last - first) * sizeof(CharType) < 2 * word) {
            return 0;
        }
        // Equal words compare equal whatever the byte order; the masks, made from bytes, keep
        // the remembered bytes of each word on every host.
        const auto* const input = reinterpret_cast<const unsigned char*>(first);
        const std::uint64_t difference = ((load_word(input) ^ e.words[0]) & e.masks[0]) |
                                         ((load_word(input + word) ^ e.words[1]) & e.masks[1]);
        return difference == 0 ? e.length : 0;
    }

    /// Remembers the name [first, last) and the character at `last`, which must be readable,
    /// under `key`, in place of what its slot held. The character after the name is compared
    /// too, so that a name matches only where it ends as it ended here, and a longer name that
    /// starts with it is never taken for it. A name too long for two words with the character
    /// after it, or a null `key`, is not remembered.
    void remember(const void* key, const CharType* first, const CharType* last) noexcept {
        const std::size_t length = static_cast<std::size_t>(last - first);
        const std::size_t bytes = (length + 1) * sizeof(CharType);
        if (key == nullptr || bytes > 2 * word) return;
        entry& e = m_entries[slot(key)];
        unsigned char name[2 * word] = {};
        unsigned char mask[2 * word] = {};
        std::memcpy(name, first, bytes);
        std::memset(mask, 0xFF, bytes);
        std::memcpy(e.words, name, sizeof name);
        std::memcpy(e.masks, mask, sizeof mask);
        e.length = length;
        e.key = key;
    }

private:
    static constexpr std::size_t word = sizeof(std::uint64_t);

    struct entry {
        const void* key = nullptr;
        std::size_t length = 0;  // in characters, without the one after the name
        // The name's characters and the one after it, then zeros; each word's mask keeps the
        // bytes that are remembered.
        std::uint64_t words[2] = {};
        std::uint64_t masks[2] = {};
    };

    static std::uint64_t load_word(const unsigned char* bytes) noexcept {
        std::uint64_t value;
        std::memcpy(&value, bytes, word);
        return value;
    }

    // Names are string literals, laid out close together; the slot spreads their addresses.
    static constexpr std::size_t slots = 64;
    static std::size_t slot(const void* key) noexcept { return cache_slot<slots>(key); }

    entry m_entries[slots];
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
