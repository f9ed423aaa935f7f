// The save record of pointers to one class.
#pragma once

#include "lumox/archive/detail/basic_serializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

class basic_oarchive;
class basic_oserializer;

/// Writes what re-creates an object on load, then the object itself through the engine.
class LUMOX_API basic_pointer_oserializer : public basic_serializer {
public:
    /// The object record of the same class and archive class.
    virtual const basic_oserializer& get_basic_serializer() const = 0;
    /// Writes the object at `x`; ends with the engine's `save_object(x, get_basic_serializer())`.
    virtual void save_object_ptr(basic_oarchive& ar, const void* x) const = 0;

protected:
    explicit basic_pointer_oserializer(const serialization::extended_type_info& eti) noexcept;
    virtual ~basic_pointer_oserializer();
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
