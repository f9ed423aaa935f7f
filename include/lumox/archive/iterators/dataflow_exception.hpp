// The exception of the dataflow adaptors: bad base64 text, failed wide-character conversions.
#pragma once

#include <exception>

#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace iterators {

/// Reports a failure found while data flows through an adaptor; `what()` gives a fixed message.
class LUMOX_API dataflow_exception : public std::exception {
public:
    enum exception_code {
        invalid_6_bitcode,
        invalid_base64_character,
        invalid_xml_escape_sequence,
        comparison_not_permitted,
        invalid_conversion,
        other_exception,
    };

    exception_code code;

    explicit dataflow_exception(exception_code c) noexcept : code(c) {}
    dataflow_exception(const dataflow_exception& other) noexcept = default;
    ~dataflow_exception() override;

    /// A message of static storage; never throws.
    const char* what() const noexcept override;
};

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
