// The save record of the objects of one class for one archive class: it answers the engine's
// questions from the class traits and writes an object through the class's own serialization.
// A number, enumeration or string that a smart pointer owns is an object too, written as its
// one member "value", so that it is tracked and shared like an object of a class.
#pragma once

#include <type_traits>

#include "lumox/archive/detail/basic_oserializer.hpp"
#include "lumox/serialization/class_info.hpp"
#include "lumox/serialization/detail/value_object.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/singleton.hpp"
#include "lumox/serialization/tracking.hpp"
#include "lumox/serialization/type_info_implementation.hpp"
#include "lumox/serialization/version.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// One per (Archive, T), reached through `singleton`.
template <class Archive, class T>
class object_oserializer final : public basic_oserializer {
public:
    object_oserializer() : basic_oserializer(serialization::type_info_of<T>()) {}
    ~object_oserializer() override = default;

    void save_object_data(basic_oarchive& ar, const void* x) const override {
        const T& t = *static_cast<const T*>(x);
        if constexpr (is_value_object_v<T>) {
            static_cast<Archive&>(ar) << serialization::make_nvp("value", t);
        } else {
            serialization::save_adl(static_cast<Archive&>(ar), t, version());
        }
    }
    bool class_info() const override { return serialization::class_info<T>::value; }
    bool tracking(unsigned int) const override {
        return serialization::is_tracked(serialization::tracking_level<T>::value,
                                         serialized_as_pointer());
    }
    unsigned int version() const override { return serialization::version<T>::value; }
    bool is_polymorphic() const override { return std::is_polymorphic_v<T>; }
};

/// The save record of `T` objects in `Archive`.
template <class Archive, class T>
const basic_oserializer& object_oserializer_of() {
    return serialization::singleton<object_oserializer<Archive, T>>::get_const_instance();
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
