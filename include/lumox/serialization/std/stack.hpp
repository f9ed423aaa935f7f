// Serialization of `std::stack`: the container it wraps, named "container", bottom first.
#pragma once

#include <stack>

#include "lumox/serialization/detail/adapter.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/std/deque.hpp"

namespace lumox {
namespace serialization {

template <class T, class Container>
struct serializer<std::stack<T, Container>> : detail::adapter_serializer<std::stack<T, Container>> {
};

}  // namespace serialization
}  // namespace lumox
