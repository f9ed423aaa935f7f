// The load record of the objects of one class for one archive class: it reads an object through
// the class's own serialization and deletes the objects that pointer loads created. A number,
// enumeration or string that a smart pointer owns is read as its one member "value".
#pragma once

#include <type_traits>

#include "lumox/archive/detail/basic_iserializer.hpp"
#include "lumox/serialization/access.hpp"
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
class object_iserializer final : public basic_iserializer {
public:
    object_iserializer() : basic_iserializer(serialization::type_info_of<T>()) {}
    ~object_iserializer() override = default;

    /// Refuses data of a version newer than this program's class: its layout is unknown here.
    void load_object_data(basic_iarchive& ar, void* x, unsigned int file_version) const override {
        if (file_version > version()) refuse_version(ar, file_version);
        T& t = *static_cast<T*>(x);
        if constexpr (is_value_object_v<T>) {
            static_cast<Archive&>(ar) >> serialization::make_nvp("value", t);
        } else {
            serialization::load_adl(static_cast<Archive&>(ar), t, file_version);
        }
    }
    bool class_info() const override { return serialization::class_info<T>::value; }
    bool tracking(unsigned int) const override {
        return serialization::is_tracked(serialization::tracking_level<T>::value,
                                         serialized_as_pointer());
    }
    unsigned int version() const override { return serialization::version<T>::value; }
    bool is_polymorphic() const override { return std::is_polymorphic_v<T>; }
    void destroy(void* address) const override {
        serialization::access::destroy(static_cast<T*>(address));
    }
};

/// The load record of `T` objects in `Archive`.
template <class Archive, class T>
const basic_iserializer& object_iserializer_of() {
    return serialization::singleton<object_iserializer<Archive, T>>::get_const_instance();
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
