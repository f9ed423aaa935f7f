// The one definition of an export that a class's header declares: its key enters the key
// registry and its pointer records are created for every archive class of the library, so that
// which records exist never depends on the archive headers that the defining file includes.
#pragma once

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/export.hpp"

/// Defines the export that `LUMOX_CLASS_EXPORT_DECLARE(T, K)` declares in `T`'s header; written
/// in exactly one source file of the program or library, at global namespace scope, after the
/// header. Registers the key and creates the records before `main`.
#define LUMOX_CLASS_EXPORT_DEFINE(T)                                                              \
    namespace lumox {                                                                             \
    namespace serialization {                                                                     \
    namespace detail {                                                                            \
    const bool export_registration<T>::registered = export_class<T>(export_registration<T>::key); \
    bool export_registration<T>::anchor() noexcept { return export_registration<T>::registered; } \
    }                                                                                             \
    }                                                                                             \
    }
