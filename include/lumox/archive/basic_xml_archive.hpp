// The attribute names of the XML archives. The writer and the reader's grammar both take them from
// here, so the two sides agree by construction.
#pragma once

#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// "object_id": the number of a tracked object written for the first time.
LUMOX_API const char* OBJECT_ID() noexcept;
/// "object_id_reference": the number of a tracked object already in the archive.
LUMOX_API const char* OBJECT_REFERENCE() noexcept;
/// "class_id": the number of a class.
LUMOX_API const char* CLASS_ID() noexcept;
/// "class_id_reference": the number of a class already described in the archive.
LUMOX_API const char* CLASS_ID_REFERENCE() noexcept;
/// "class_name": the exported key of a class.
LUMOX_API const char* CLASS_NAME() noexcept;
/// "tracking_level": whether the objects of a class are tracked.
LUMOX_API const char* TRACKING() noexcept;
/// "version": the version of a class, or the library version on the root element.
LUMOX_API const char* VERSION() noexcept;
/// "signature": the archive signature on the root element.
LUMOX_API const char* SIGNATURE() noexcept;

}  // namespace archive
}  // namespace lumox
