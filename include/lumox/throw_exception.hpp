// The single throwing function through which every exception of the library leaves.
#pragma once

namespace lumox {

/// Throws a copy of `e`; callers build the exception object on their own frame.
template <class E>
[[noreturn]] void throw_exception(const E& e) {
    throw e;
}

}  // namespace lumox
