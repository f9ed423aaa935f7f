// Serialization of `std::variant`: the index of the held alternative, named "which", then the
// alternative's value, named "value"; also `std::monostate`, which stores nothing.
#pragma once

#include <cstddef>
#include <utility>
#include <variant>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <>
struct serializer<std::monostate> {
    template <class Archive>
    static void serialize(Archive&, std::monostate&, const unsigned int) {}
};

template <class... Alternatives>
struct serializer<std::variant<Alternatives...>> {
    using variant_type = std::variant<Alternatives...>;

    /// A variant left valueless by a failed assignment holds nothing that could be loaded back,
    /// so saving one throws `other_exception` instead of writing an index no reader accepts.
    template <class Archive>
    static void save(Archive& ar, const variant_type& variant, const unsigned int) {
        if (variant.valueless_by_exception()) {
            archive::detail::throw_archive_error(
                ar, archive::archive_exception::other_exception,
                archive::archive_error_context().with_note(
                    "a variant left valueless by a failed assignment cannot be saved"));
        }
        const unsigned int which = static_cast<unsigned int>(variant.index());
        ar << make_nvp("which", which);
        std::visit([&ar](const auto& value) { ar << make_nvp("value", value); }, variant);
    }

    template <class Archive>
    static void load(Archive& ar, variant_type& variant, const unsigned int) {
        unsigned int which = 0;
        ar >> make_nvp("which", which);
        if (which >= sizeof...(Alternatives)) {
            archive::detail::throw_archive_error(
                ar, archive::archive_exception::stream_error,
                archive::archive_error_context().with_note("a variant index beyond its types"));
        }
        load_alternative<Archive>(ar, variant, which, std::index_sequence_for<Alternatives...>{});
    }

private:
    template <class Archive, std::size_t Index>
    static void emplace_and_load(Archive& ar, variant_type& variant) {
        // Loaded in place: a tracked value keeps the address the archive records for it.
        ar >> make_nvp("value", variant.template emplace<Index>());
    }

    template <class Archive, std::size_t... Index>
    static void load_alternative(Archive& ar, variant_type& variant, unsigned int which,
                                 std::index_sequence<Index...>) {
        using loader = void (*)(Archive&, variant_type&);
        static constexpr loader loaders[] = {&emplace_and_load<Archive, Index>...};
        loaders[which](ar, variant);
    }
};

}  // namespace serialization
}  // namespace lumox
