// The exception for failures that only the JSON archives meet: a document that is not JSON, or
// not the JSON that the load expects, and a name that the writer cannot write.
#pragma once

#include "lumox/archive/archive_exception.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Carries a JSON code in the inherited `code`; `what()` answers with the JSON message, followed
/// by the context as for `archive_exception`, which for input holds where reading stopped.
class LUMOX_API json_archive_exception : public virtual archive_exception {
public:
    /// Numbered after the base's codes, so that a JSON code never reads as one of them, and
    /// within the range of the base's enumeration, which holds them in the inherited `code`.
    enum exception_code {
        /// The input is not JSON at this place.
        json_archive_syntax_error = archive_exception::nesting_too_deep + 1,
        /// The input ends inside the document.
        json_archive_unexpected_end,
        /// Well-formed JSON, but not the member or value that the load reads here: another
        /// member, a value of another kind, or a number out of the range of its type.
        json_archive_unexpected_value,
        /// A name the writer refuses: empty, with a character other than letters, digits, `_`
        /// and UTF-8, written twice in one object, or a value saved without any name.
        json_archive_name_error,
    };

    /// Without context: `what()` is the code's message.
    explicit json_archive_exception(exception_code c) noexcept;
    /// `what()` is the code's message followed by `context`: for a failure of the reader the
    /// place where reading stopped, "invalid JSON: at line 3, column 7".
    json_archive_exception(exception_code c, const archive_error_context& context);
    json_archive_exception(const json_archive_exception& other) noexcept;
    json_archive_exception& operator=(const json_archive_exception& other) noexcept = default;
    ~json_archive_exception() override;

    const char* what() const noexcept override;

    /// The line of the input where reading stopped, from 1; 0 for a failure of the writer.
    unsigned long line() const noexcept;
    /// The column (in bytes, from 1) of that line where reading stopped; 0 for a failure of the
    /// writer.
    unsigned long column() const noexcept;
};

}  // namespace archive
}  // namespace lumox
