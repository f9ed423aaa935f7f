// The caster between a class and one of its direct bases, created once per pair so that
// pointers convert between the two knowing only their identity records.
#pragma once

#include <type_traits>
#include <utility>

#include "lumox/serialization/detail/is_detected.hpp"
#include "lumox/serialization/singleton.hpp"
#include "lumox/serialization/type_info_implementation.hpp"
#include "lumox/serialization/void_cast.hpp"

namespace lumox {
namespace serialization {

namespace detail {

template <class Derived, class Base>
using static_downcast_t = decltype(static_cast<const Derived*>(std::declval<const Base*>()));

}  // namespace detail

/// Converts between `Derived` and its base `Base` with the language's conversions; a virtual
/// base converts down with `dynamic_cast`, which needs `Base` to be polymorphic.
template <class Derived, class Base>
class void_caster_primitive final : public void_cast_detail::void_caster {
    static_assert(std::is_base_of_v<Base, Derived> && !std::is_same_v<Base, Derived>,
                  "a caster joins a class to one of its bases");

public:
    // Only a virtual base refuses the static conversion down.
    void_caster_primitive()
        : void_caster(type_info_of<Derived>(), type_info_of<Base>(),
                      !detail::is_detected_v<detail::static_downcast_t, Derived, Base>) {
        static_register(this);
    }
    ~void_caster_primitive() override = default;

private:
    const void* upcast(const void* t) const override {
        return static_cast<const Base*>(static_cast<const Derived*>(t));
    }
    const void* downcast(const void* t) const override {
        const Base* base = static_cast<const Base*>(t);
        if constexpr (detail::is_detected_v<detail::static_downcast_t, Derived, Base>) {
            return static_cast<const Derived*>(base);
        } else if constexpr (std::is_polymorphic_v<Base>) {
            return dynamic_cast<const Derived*>(base);
        } else {
            // A non-polymorphic virtual base gives no way back to the enclosing object.
            return nullptr;
        }
    }
};

/// Registers the conversion between `Derived` and `Base` (once per program, before main in any
/// program that names it) and returns its caster.
template <class Derived, class Base>
const void_cast_detail::void_caster& void_cast_register() {
    return singleton<void_caster_primitive<Derived, Base>>::get_const_instance();
}

}  // namespace serialization
}  // namespace lumox
