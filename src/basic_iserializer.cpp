// Construction and destruction of the object record base, and its refusal of newer versions.
#include "lumox/archive/detail/basic_iserializer.hpp"

#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/basic_iarchive.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/extended_type_info_typeid.hpp"

namespace lumox {
namespace archive {
namespace detail {

// Builds the base of an object record, with its identity passed to basic_serializer and no pointer
// record linked yet, and reports a class version that loading cannot accept as an archive error.
basic_iserializer::basic_iserializer(const serialization::extended_type_info& eti) noexcept
    : basic_serializer(eti), m_bpis(nullptr) {}

basic_iserializer::~basic_iserializer() = default;

// Compares nothing itself: a call reports a refusal even for equal versions, so the caller must
// first decide that file_version is unacceptable. With file_version 5 and version() 3, the note
// says the archive holds version 5 and this program's class is version 3.
void basic_iserializer::refuse_version(const basic_iarchive& ar, unsigned int file_version) const {
    const std::string note = "the archive holds version " + std::to_string(file_version) +
                             ", this program's class is version " + std::to_string(version());
    throw_archive_error(ar, archive_exception::unsupported_version,
                        archive_error_context()
                            .with_class(serialization::class_name_of(get_eti()))
                            .with_note(note));
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
