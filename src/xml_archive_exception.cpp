// Messages of the XML archive exception; codes it does not know fall back to the base's.
#include "lumox/archive/xml_archive_exception.hpp"

namespace lumox {
namespace archive {

// The XML code shares the inherited member, so it is stored as the base's enumeration type.
xml_archive_exception::xml_archive_exception(exception_code c) noexcept {
    code = static_cast<archive_exception::exception_code>(c);
}

xml_archive_exception::xml_archive_exception(const xml_archive_exception& other) noexcept
    : std::exception(other), archive_exception(other) {}

xml_archive_exception::~xml_archive_exception() = default;

const char* xml_archive_exception::what() const noexcept {
    switch (static_cast<int>(code)) {
        case xml_archive_parsing_error:
            return "unrecognized XML syntax";
        case xml_archive_tag_mismatch:
            return "XML start/end tag mismatch";
        case xml_archive_tag_name_error:
            return "Invalid XML tag name";
        default:
            return archive_exception::what();
    }
}

}  // namespace archive
}  // namespace lumox
