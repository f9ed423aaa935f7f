// The orphan's export, complete with its archive headers, in a file of the static library that
// no other file refers to.
#include "linking/orphan.hpp"

#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/export.hpp"

LUMOX_CLASS_EXPORT_KEY(linked::orphan, "linked.orphan")
