// The container that a standard container adapter (`queue`, `stack`, `priority_queue`) wraps,
// reached from outside: the adapters keep it as the protected member `c`.
#pragma once

#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// The container and the ordering of an adapter of type `Adapter`, through a class derived from
/// it: a derived class may name the protected members, and a pointer to member formed there
/// applies to every `Adapter`.
template <class Adapter>
struct adapter_parts : Adapter {
    static const typename Adapter::container_type& container(const Adapter& adapter) {
        return adapter.*(&adapter_parts::c);
    }
    static typename Adapter::container_type& container(Adapter& adapter) {
        return adapter.*(&adapter_parts::c);
    }
    static const auto& ordering(const Adapter& adapter) { return adapter.*(&adapter_parts::comp); }
};

/// Saves and loads an adapter as the container it wraps, named "container".
template <class Adapter>
struct adapter_serializer {
    template <class Archive>
    static void save(Archive& ar, const Adapter& adapter, const unsigned int) {
        ar << make_nvp("container", adapter_parts<Adapter>::container(adapter));
    }

    template <class Archive>
    static void load(Archive& ar, Adapter& adapter, const unsigned int) {
        ar >> make_nvp("container", adapter_parts<Adapter>::container(adapter));
    }
};

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
