// Named values: a value together with the name under which XML archives write it as an element;
// binary and text archives ignore the name.
#pragma once

#include <memory>
#include <type_traits>

#include "lumox/serialization/wrapper.hpp"

namespace lumox {
namespace serialization {

/// Refers to `value` under `name`; passed to archives as a temporary, in both directions.
template <class T>
class nvp {
public:
    nvp(const char* name, T& value) noexcept : m_name(name), m_value(std::addressof(value)) {}

    const char* name() const noexcept { return m_name; }
    T& value() const noexcept { return *m_value; }

private:
    const char* m_name;
    T* m_value;
};

template <class T>
struct is_wrapper<nvp<T>> : std::true_type {};

template <class T>
struct is_nvp : std::false_type {};
template <class T>
struct is_nvp<nvp<T>> : std::true_type {};

/// `value` under `name`; the name must outlive the archive call (a string literal).
template <class T>
nvp<T> make_nvp(const char* name, T& value) noexcept {
    return nvp<T>(name, value);
}

}  // namespace serialization
}  // namespace lumox

/// The member or variable `name` under its own spelling.
#define LUMOX_NVP(name) ::lumox::serialization::make_nvp(#name, name)
