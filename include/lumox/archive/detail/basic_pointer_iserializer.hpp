// The load record of pointers to one class: it creates the objects.
#pragma once

#include "lumox/archive/detail/basic_serializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

class basic_iarchive;
class basic_iserializer;

/// Creates an object for a loaded pointer and loads it through the engine.
class LUMOX_API basic_pointer_iserializer : public basic_serializer {
public:
    /// The object record of the same class and archive class.
    virtual const basic_iserializer& get_basic_serializer() const = 0;
    /// Creates the object, stores its address in `x`, announces it with the archive's
    /// `next_object_pointer`, then loads it with `load_object(x, get_basic_serializer())`.
    virtual void load_object_ptr(basic_iarchive& ar, void*& x, unsigned int file_version) const = 0;

protected:
    explicit basic_pointer_iserializer(const serialization::extended_type_info& eti) noexcept;
    virtual ~basic_pointer_iserializer();
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
