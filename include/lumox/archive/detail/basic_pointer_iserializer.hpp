// The load record of pointers to one class: it creates the objects.
#pragma once

#include <memory>

#include "lumox/archive/detail/basic_serializer.hpp"

namespace lumox {
namespace archive {
namespace detail {

class basic_iarchive;
class basic_iserializer;

/// The first owner of a created object, and the flag that its deleter reads: while it is true,
/// the deleter frees nothing (the archive has not handed the object over, or destroyed it after
/// a failed load).
struct shared_owner {
    std::shared_ptr<const void> owner;
    bool* destroyed_by_archive = nullptr;
};

/// Creates an object for a loaded pointer and loads it through the engine.
class LUMOX_API basic_pointer_iserializer : public basic_serializer {
public:
    /// The object record of the same class and archive class.
    virtual const basic_iserializer& get_basic_serializer() const = 0;
    /// Creates the object, stores its address in `x`, announces it with the archive's
    /// `next_object_pointer`, then loads it with `load_object(x, get_basic_serializer())`.
    virtual void load_object_ptr(basic_iarchive& ar, void*& x, unsigned int file_version) const = 0;
    /// The first owner of `object`, an object that this record created, as its actual class, so
    /// that the owner deletes it as that class and its `enable_shared_from_this` works; the
    /// flag starts true. An empty owner when this record cannot make shared owners.
    virtual shared_owner share(void* object) const;

protected:
    explicit basic_pointer_iserializer(const serialization::extended_type_info& eti) noexcept;
    virtual ~basic_pointer_iserializer();
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
