// The identity scheme based on the language's run-time type information.
#pragma once

#include <string>
#include <typeinfo>

#include "lumox/serialization/extended_type_info.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// Base of the per-class records that are ordered by `std::type_info::before`.
class LUMOX_API extended_type_info_typeid_0 : public extended_type_info {
public:
    /// The run-time type record of the class this record stands for.
    virtual const std::type_info& get_eti() const = 0;

protected:
    extended_type_info_typeid_0() noexcept;
    ~extended_type_info_typeid_0() override;

    /// The earliest registered record for the class of `ti` (for example the most-derived class
    /// of an object reached through a base pointer), or null.
    static const extended_type_info* get_derived_extended_type_info(const std::type_info& ti);

private:
    bool less_than(const extended_type_info& rhs) const override;
};

/// A temporary record wrapping a `std::type_info`, used only as a search key.
class LUMOX_API extended_type_info_typeid_arg : public extended_type_info_typeid_0 {
public:
    explicit extended_type_info_typeid_arg(const std::type_info& ti) noexcept : m_ti(ti) {}
    ~extended_type_info_typeid_arg() override;
    const std::type_info& get_eti() const override { return m_ti; }

private:
    const std::type_info& m_ti;
};

/// The name of the type of `ti` as a program spells it where the compiler's runtime can tell
/// (`geo::circle`), else as the runtime names it; for messages.
LUMOX_API std::string type_name(const std::type_info& ti);

}  // namespace detail

/// How messages name the class of `eti`: its exported key, else its type name, else nothing.
LUMOX_API std::string class_name_of(const extended_type_info& eti);

}  // namespace serialization
}  // namespace lumox
