// The one definition of the circle's export, in the static library of shapes.
#include "linking/circle.hpp"

#include "lumox/serialization/export_definition.hpp"

LUMOX_CLASS_EXPORT_DEFINE(linked::circle)
