// `std::string` and `std::wstring` need nothing here: they are primitive values that every
// archive format writes itself. `std::u16string` and `std::u32string` are stored as their code
// units: the number of units, then the units, which binary archives write as one block of
// bytes. Units are kept as they are, unpaired surrogates included, so every string loads back
// exactly.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "lumox/serialization/array.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/backed_runs.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class CharT, class Traits, class Allocator>
struct serializer<
    std::basic_string<CharT, Traits, Allocator>,
    std::enable_if_t<std::is_same_v<CharT, char16_t> || std::is_same_v<CharT, char32_t>>> {
    using string_type = std::basic_string<CharT, Traits, Allocator>;

    template <class Archive>
    static void save(Archive& ar, const string_type& text, const unsigned int) {
        save_collection_size(ar, text.size());
        save_array(ar, text.data(), text.size());
    }

    template <class Archive>
    static void load(Archive& ar, string_type& text, const unsigned int) {
        const std::size_t count = load_collection_size(ar);
        text.clear();
        detail::load_in_backed_runs<CharT>(ar, count, [&](std::size_t first, std::size_t run) {
            text.resize(first + run);
            load_array(ar, &text[first], run);
        });
    }
};

}  // namespace serialization
}  // namespace lumox
