// The identity record of each serialized class: one typeid-scheme record per class, registered
// by type when it is created and by key when the class is exported.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "lumox/serialization/extended_type_info_typeid.hpp"
#include "lumox/serialization/singleton.hpp"

namespace lumox {
namespace serialization {

/// The record of class `T`; reach it through `type_info_of<T>()`, never build another.
template <class T>
class extended_type_info_typeid final : public detail::extended_type_info_typeid_0 {
public:
    extended_type_info_typeid() { self_register(); }
    ~extended_type_info_typeid() override = default;

    const std::type_info& get_eti() const override { return typeid(T); }

    /// The registered record of the class of `ti` (the most-derived class of an object reached
    /// through a base pointer), or null when that class never had a record.
    static const extended_type_info* find_derived(const std::type_info& ti) {
        return get_derived_extended_type_info(ti);
    }
};

/// Whether two identity records stand for the same class (equivalent, not necessarily one
/// object).
inline bool same_class(const extended_type_info& a, const extended_type_info& b) {
    return !(a < b) && !(b < a);
}

/// The one identity record of `T` (constness ignored).
template <class T>
const extended_type_info& type_info_of() {
    return singleton<extended_type_info_typeid<std::remove_cv_t<T>>>::get_const_instance();
}

}  // namespace serialization
}  // namespace lumox
