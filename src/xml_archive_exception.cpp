// Messages of the XML archive exception; codes it does not know fall back to the base's.
#include "lumox/archive/xml_archive_exception.hpp"

#include "lumox/archive/detail/throw_archive_error.hpp"
#include "throw_described.hpp"

namespace lumox {
namespace archive {

namespace {

// Takes the stored code as a number: a code of the base is no value of the XML enumeration.
const char* fixed_message(int code) noexcept {
    switch (code) {
        case xml_archive_exception::xml_archive_parsing_error:
            return "unrecognized XML syntax";
        case xml_archive_exception::xml_archive_tag_mismatch:
            return "XML start/end tag mismatch";
        case xml_archive_exception::xml_archive_tag_name_error:
            return "Invalid XML tag name";
    }
    // Codes the XML exception does not know read as the base's.
    return archive_exception(static_cast<archive_exception::exception_code>(code)).what();
}

}  // namespace

// The XML code shares the inherited member, so it is stored as the base's enumeration type.
xml_archive_exception::xml_archive_exception(exception_code c) noexcept {
    code = static_cast<archive_exception::exception_code>(c);
}

xml_archive_exception::xml_archive_exception(exception_code c, const archive_error_context& context)
    : xml_archive_exception(c) {
    attach_context(fixed_message(c), context);
}

xml_archive_exception::xml_archive_exception(const xml_archive_exception& other) noexcept
    : std::exception(other), archive_exception(other) {}

xml_archive_exception::~xml_archive_exception() = default;

const char* xml_archive_exception::what() const noexcept {
    if (const char* const composed = message_with_context()) return composed;
    return fixed_message(static_cast<int>(code));
}

namespace detail {

void throw_archive_error(xml_archive_exception::exception_code code,
                         const archive_error_context& context) {
    throw_described<xml_archive_exception>(code, context);
}

}  // namespace detail

}  // namespace archive
}  // namespace lumox
