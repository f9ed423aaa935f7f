// Messages of the dataflow exception.
#include "lumox/archive/iterators/dataflow_exception.hpp"

namespace lumox {
namespace archive {
namespace iterators {

// Maps the exception's code to a fixed message; the messages are string literals, so the pointer
// that what() returns stays valid after the exception is destroyed.
dataflow_exception::~dataflow_exception() = default;

const char* dataflow_exception::what() const noexcept {
    switch (code) {
        case invalid_6_bitcode:
            return "attempt to encode a value > 6 bits";
        case invalid_base64_character:
            return "attempt to decode a value not in base64 char set";
        case invalid_xml_escape_sequence:
            return "invalid xml escape_sequence";
        case comparison_not_permitted:
            return "cannot invoke iterator comparison now";
        case invalid_conversion:
            return "invalid multbyte/wide char conversion";
        // Catches a code that has no case above, so that what() still returns a readable string
        // instead of running off the end.
        default:
            return "unknown exception code";
    }
}

}  // namespace iterators
}  // namespace archive
}  // namespace lumox
