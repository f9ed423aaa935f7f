// The exception that every archive throws, with its codes and fixed messages.
#pragma once

#include <exception>

#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Reports an archive failure; `what()` gives a fixed English message for `code`.
class LUMOX_API archive_exception : public virtual std::exception {
public:
    enum exception_code {
        no_exception,
        other_exception,
        unregistered_class,
        invalid_signature,
        unsupported_version,
        pointer_conflict,
        incompatible_native_format,
        array_size_too_short,
        stream_error,
        invalid_class_name,
        unregistered_cast,
        // A load nested class instances deeper than `basic_iarchive::max_nesting_depth`.
        nesting_too_deep,
    };

    exception_code code;

    explicit archive_exception(exception_code c) noexcept : code(c) {}
    archive_exception(const archive_exception& other) noexcept = default;
    ~archive_exception() override;

    /// A message of static storage; never throws.
    const char* what() const noexcept override;

protected:
    archive_exception() noexcept : code(no_exception) {}
};

}  // namespace archive
}  // namespace lumox
