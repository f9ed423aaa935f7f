// The export of the unarchived shape, in a file of the program without any archive header.
#include "linking/unarchived.hpp"

#include "lumox/serialization/export.hpp"

LUMOX_CLASS_EXPORT_KEY(linked::unarchived, "linked.unarchived")
