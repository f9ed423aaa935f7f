// The attribute names shared by the XML writer and the XML reader.
#include "lumox/archive/basic_xml_archive.hpp"

namespace lumox {
namespace archive {

const char* OBJECT_ID() noexcept { return "object_id"; }
const char* OBJECT_REFERENCE() noexcept { return "object_id_reference"; }
const char* CLASS_ID() noexcept { return "class_id"; }
const char* CLASS_ID_REFERENCE() noexcept { return "class_id_reference"; }
const char* CLASS_NAME() noexcept { return "class_name"; }
const char* TRACKING() noexcept { return "tracking_level"; }
const char* VERSION() noexcept { return "version"; }
const char* SIGNATURE() noexcept { return "signature"; }

}  // namespace archive
}  // namespace lumox
