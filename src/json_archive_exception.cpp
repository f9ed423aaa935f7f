// Messages of the JSON archive exception; codes it does not know fall back to the base's.
#include "lumox/archive/json_archive_exception.hpp"

#include <optional>

#include "lumox/archive/detail/throw_archive_error.hpp"
#include "throw_described.hpp"

namespace lumox {
namespace archive {
namespace {

// Keeps a JSON error as one integer code plus an optional context, and derives the text and
// position from them on request. The constructors store the code first and then attach the
// context. Later, `what` maps the code back through this switch, where null means the code is not
// a JSON one.
const char* message_of(int code) noexcept {
    switch (code) {
        case json_archive_exception::json_archive_syntax_error:
            return "invalid JSON";
        case json_archive_exception::json_archive_unexpected_end:
            return "unexpected end of JSON input";
        case json_archive_exception::json_archive_unexpected_value:
            return "unexpected JSON member or value";
        case json_archive_exception::json_archive_name_error:
            return "invalid JSON member name";
        default:
            return nullptr;
    }
}

}  // namespace

// The JSON code shares the inherited member, so it is stored as the base's enumeration type.
json_archive_exception::json_archive_exception(exception_code c) noexcept {
    code = static_cast<archive_exception::exception_code>(c);
}

json_archive_exception::json_archive_exception(exception_code c,
                                               const archive_error_context& context)
    : json_archive_exception(c) {
    attach_context(message_of(c), context);
}

// A virtual base missing from this list would be default-constructed, not copied, hence the
// explicit `std::exception(other)`.
json_archive_exception::json_archive_exception(const json_archive_exception& other) noexcept
    : std::exception(other), archive_exception(other) {}

json_archive_exception::~json_archive_exception() = default;

const char* json_archive_exception::what() const noexcept {
    const char* const fixed = message_of(static_cast<int>(code));
    if (fixed == nullptr) return archive_exception::what();
    const char* const composed = message_with_context();
    // Without a composed message the literal serves, so a JSON code still yields text.
    return composed != nullptr ? composed : fixed;
}

// Returns 0 when no position was attached.
unsigned long json_archive_exception::line() const noexcept {
    const std::optional<archive_position> where = position();
    return where ? static_cast<unsigned long>(where->line) : 0;
}

// The scanner counts columns from 1, so 0 can only mean no position: offset 12 on a line starting
// at 10 gives column 3.
unsigned long json_archive_exception::column() const noexcept {
    const std::optional<archive_position> where = position();
    return where ? static_cast<unsigned long>(where->column) : 0;
}

namespace detail {

// `json_scanner::fail` ends here, with its current position already in `context`.
void throw_archive_error(json_archive_exception::exception_code code,
                         const archive_error_context& context) {
    throw_described<json_archive_exception>(code, context);
}

}  // namespace detail

}  // namespace archive
}  // namespace lumox
