// How an archive class makes itself known to the export macros: each archive header declares
// one overload for its class, so that exporting a class creates its pointer records for every
// archive class whose header the program includes.
#pragma once

namespace lumox {
namespace archive {
namespace detail {

/// Brings this namespace into argument-dependent lookup of the export machinery.
struct adl_tag {};

/// Creates the pointer record of `Serializable` for `Archive` when its `type` is named; defined
/// with the export macros.
template <class Archive, class Serializable>
struct ptr_serialization_support;

/// The overload that is always there, so the call compiles when no archive header was included.
/// Overload resolution names the return types of the per-archive overloads below, which is what
/// creates the records; none of them is ever called.
template <class Serializable>
void instantiate_ptr_serialization(Serializable*, int, adl_tag) {}

}  // namespace detail
}  // namespace archive
}  // namespace lumox

/// Declares `Archive` to the export macros; written once in the header of each archive class,
/// at global namespace scope, after the class.
#define LUMOX_SERIALIZATION_REGISTER_ARCHIVE(Archive)                                              \
    namespace lumox {                                                                              \
    namespace archive {                                                                            \
    namespace detail {                                                                             \
    template <class Serializable>                                                                  \
    typename ptr_serialization_support<Archive, Serializable>::type instantiate_ptr_serialization( \
        Serializable*, Archive*, adl_tag);                                                         \
    }                                                                                              \
    }                                                                                              \
    }
