// A module library that exported a class is opened, used and closed, and opened again: the
// pointer records it registered leave the library's maps when it closes, so that neither a class
// whose key sorts next to its class nor the reopened module meets a record that is gone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "lumox/serialization/export.hpp"
#include "module/module_classes.hpp"
#include "module/round_trip.hpp"

LUMOX_CLASS_EXPORT_KEY(lumox_test::module::module_squares, "module_squares")

namespace {

using namespace lumox_test::module;

/// Opens the module, runs its round trip and closes it again.
void use_module_once() {
    void* handle = dlopen(LUMOX_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto run = reinterpret_cast<round_trip_function>(dlsym(handle, round_trip_symbol));
    ASSERT_NE(run, nullptr) << dlerror();
    EXPECT_TRUE(run());
    ASSERT_EQ(dlclose(handle), 0) << dlerror();
    // Still loaded, the module would show nothing: its records would still exist.
    ASSERT_EQ(dlopen(LUMOX_TEST_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed";
}

TEST(module_unload, a_closed_module_leaves_no_pointer_records_behind) {
    use_module_once();
    EXPECT_TRUE(round_trip<module_squares>());
    use_module_once();
    EXPECT_TRUE(round_trip<module_squares>());
}

}  // namespace
