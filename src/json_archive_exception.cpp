// Messages of the JSON archive exception; codes it does not know fall back to the base's.
#include "lumox/archive/json_archive_exception.hpp"

#include <cstdio>
#include <cstring>

namespace lumox {
namespace archive {
namespace {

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
json_archive_exception::json_archive_exception(exception_code c) noexcept
    : json_archive_exception(c, 0, 0) {}

json_archive_exception::json_archive_exception(exception_code c, unsigned long line,
                                               unsigned long column) noexcept
    : m_line(line), m_column(column) {
    code = static_cast<archive_exception::exception_code>(c);
    const char* const message = message_of(c) != nullptr ? message_of(c) : "";
    if (line == 0) {
        std::snprintf(m_message, sizeof m_message, "%s", message);
    } else {
        std::snprintf(m_message, sizeof m_message, "%s at line %lu, column %lu", message, line,
                      column);
    }
}

json_archive_exception::json_archive_exception(const json_archive_exception& other) noexcept
    : std::exception(other),
      archive_exception(other),
      m_line(other.m_line),
      m_column(other.m_column) {
    std::memcpy(m_message, other.m_message, sizeof m_message);
}

json_archive_exception::~json_archive_exception() = default;

const char* json_archive_exception::what() const noexcept {
    return message_of(static_cast<int>(code)) != nullptr ? m_message : archive_exception::what();
}

}  // namespace archive
}  // namespace lumox
