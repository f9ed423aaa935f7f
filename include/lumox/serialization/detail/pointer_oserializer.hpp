// The save record of pointers to one class for one archive class: it attaches itself to the
// class's object record (which makes the class tracked by default) and writes the construct data.
#pragma once

#include "lumox/archive/detail/archive_pointer_oserializer.hpp"
#include "lumox/archive/detail/basic_oarchive.hpp"
#include "lumox/serialization/detail/object_oserializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// One per (Archive, T), created before main wherever the program saves a `T *`.
template <class Archive, class T>
class pointer_oserializer final : public archive_pointer_oserializer<Archive> {
public:
    pointer_oserializer() : archive_pointer_oserializer<Archive>(serialization::type_info_of<T>()) {
        serialization::singleton<object_oserializer<Archive, T>>::get_mutable_instance().set_bpos(
            this);
    }
    ~pointer_oserializer() override = default;

    const basic_oserializer& get_basic_serializer() const override {
        return object_oserializer_of<Archive, T>();
    }
    void save_object_ptr(basic_oarchive& ar, const void* x) const override {
        serialization::save_construct_data_adl(static_cast<Archive&>(ar), static_cast<const T*>(x),
                                               serialization::version<T>::value);
        ar.save_object(x, get_basic_serializer());
    }
};

/// The pointer save record of `T` in `Archive`.
template <class Archive, class T>
const basic_pointer_oserializer& pointer_oserializer_of() {
    return serialization::singleton<pointer_oserializer<Archive, T>>::get_const_instance();
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
