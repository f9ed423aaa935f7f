// The pointer records of one archive class, which find each other through that class's map.
#pragma once

#include "lumox/archive/detail/basic_pointer_oserializer.hpp"
#include "lumox/archive/detail/basic_serializer_map.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// The map of the pointer records registered for `Archive`, created on first use; null once it
/// was destroyed at exit. The library instantiates it for each of its archive classes.
template <class Archive>
LUMOX_API basic_serializer_map* oserializer_map();

/// Base of the application's pointer records for `Archive`; registers itself in the map of
/// `Archive` and leaves it when destroyed (a module that exported the class is unloaded). A
/// second record for the same class is silently not entered.
template <class Archive>
class archive_pointer_oserializer : public basic_pointer_oserializer {
public:
    /// The pointer record registered for the class of `eti` with `Archive`, or null.
    static const basic_pointer_oserializer* find(const serialization::extended_type_info& eti) {
        const basic_serializer_map* map = oserializer_map<Archive>();
        return map == nullptr ? nullptr
                              : static_cast<const basic_pointer_oserializer*>(map->tfind(eti));
    }

protected:
    explicit archive_pointer_oserializer(const serialization::extended_type_info& eti)
        : basic_pointer_oserializer(eti) {
        if (basic_serializer_map* map = oserializer_map<Archive>()) map->insert(this);
    }
    ~archive_pointer_oserializer() override {
        if (basic_serializer_map* map = oserializer_map<Archive>()) map->erase(this);
    }
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
