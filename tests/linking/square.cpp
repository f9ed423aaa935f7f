// The one definition of the square's export: a source file of the program that saves and loads
// nothing, and includes no archive header of its own.
#include "linking/square.hpp"

#include "lumox/serialization/export_definition.hpp"

LUMOX_CLASS_EXPORT_DEFINE(linked::square)
