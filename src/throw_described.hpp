// The body shared by the archive exceptions' throwers: the exception with its context, or by its
// code alone when no memory is left for the context.
#pragma once

#include <new>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/throw_exception.hpp"

namespace lumox {
namespace archive {
namespace detail {

template <class Exception, class Code>
[[noreturn]] void throw_described(Code code, const archive_error_context& context) {
    Exception described(code);
    try {
        described = Exception(code, context);
    } catch (const std::bad_alloc&) {
        // Without memory for the context the failure is still reported, by its code alone.
    }
    throw_exception(described);
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
