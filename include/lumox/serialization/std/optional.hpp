// Serialization of `std::optional`: a mark named "initialized", then, for an engaged optional,
// the value named "value".
#pragma once

#include <optional>

#include "lumox/serialization/detail/flag.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T>
struct serializer<std::optional<T>> {
    template <class Archive>
    static void save(Archive& ar, const std::optional<T>& optional, const unsigned int) {
        detail::save_flag(ar, "initialized", optional.has_value());
        if (optional) ar << make_nvp("value", *optional);
    }

    template <class Archive>
    static void load(Archive& ar, std::optional<T>& optional, const unsigned int) {
        if (!detail::load_flag(ar, "initialized")) {
            optional.reset();
            return;
        }
        // Loaded in place: a tracked value keeps the address the archive records for it.
        if (!optional) optional.emplace();
        ar >> make_nvp("value", *optional);
    }
};

}  // namespace serialization
}  // namespace lumox
