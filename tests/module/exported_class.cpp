// The module library that the unload test opens and closes: it exports one class, whose pointer
// records enter the library's maps when the module is opened and must leave when it is closed.
#include "lumox/serialization/export.hpp"
#include "module/module_classes.hpp"
#include "module/round_trip.hpp"

LUMOX_CLASS_EXPORT_KEY(lumox_test::module::module_square, "module_square")

extern "C" __attribute__((visibility("default"))) bool lumox_test_module_round_trip() {
    return lumox_test::module::round_trip<lumox_test::module::module_square>();
}
