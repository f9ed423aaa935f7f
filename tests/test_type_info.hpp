// Identity records for test classes, standing in for the per-class records of an application.
#pragma once

#include <typeinfo>

#include "lumox/serialization/extended_type_info_no_rtti.hpp"
#include "lumox/serialization/extended_type_info_typeid.hpp"

namespace lumox_test {

/// A typeid-scheme record for `T`, registered by type and, when `key` is given, by key.
template <class T>
class typeid_record : public lumox::serialization::detail::extended_type_info_typeid_0 {
public:
    explicit typeid_record(const char* key = nullptr, bool register_type = true) {
        if (register_type) self_register();
        key_register(key);
    }
    ~typeid_record() override = default;
    const std::type_info& get_eti() const override { return typeid(T); }

    using extended_type_info_typeid_0::get_derived_extended_type_info;
};

/// A key-scheme record, registered by its key and by type. The key comes first: the type
/// registry orders these records by key, which must not change once they are in it.
class no_rtti_record : public lumox::serialization::detail::extended_type_info_no_rtti_0 {
public:
    explicit no_rtti_record(const char* key, bool register_type = true) {
        key_register(key);
        if (register_type) self_register();
    }
    ~no_rtti_record() override = default;
};

}  // namespace lumox_test
