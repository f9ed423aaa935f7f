// The exception for failures that only the XML archives can meet.
#pragma once

#include "lumox/archive/archive_exception.hpp"

namespace lumox {
namespace archive {

/// Carries an XML code in the inherited `code`; `what()` answers with the XML message, followed
/// by the context as for `archive_exception`.
class LUMOX_API xml_archive_exception : public virtual archive_exception {
public:
    enum exception_code {
        xml_archive_parsing_error,
        xml_archive_tag_mismatch,
        xml_archive_tag_name_error,
    };

    explicit xml_archive_exception(exception_code c) noexcept;
    xml_archive_exception(exception_code c, const archive_error_context& context);
    xml_archive_exception(const xml_archive_exception& other) noexcept;
    xml_archive_exception& operator=(const xml_archive_exception& other) noexcept = default;
    ~xml_archive_exception() override;

    const char* what() const noexcept override;
};

}  // namespace archive
}  // namespace lumox
