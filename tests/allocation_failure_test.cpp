// The allocation hook of the allocation-failure tests, which run over every format in
// every_format/allocation_failure.hpp: it fails the allocation that the running test armed.
#include <cstddef>
#include <new>

#include "allocation_hook.hpp"

namespace lumox_test::allocation_failure {
namespace {

// The allocation to fail, counted down from the arming; 0 when none is to fail.
std::size_t countdown = 0;
bool failed = false;

}  // namespace

void arm_allocation_failure(std::size_t n) {
    failed = false;
    countdown = n;
}

void disarm_allocation_failure() { countdown = 0; }

bool allocation_failed() { return failed; }

}  // namespace lumox_test::allocation_failure

void lumox_test::before_allocation(std::size_t) {
    using namespace lumox_test::allocation_failure;
    if (countdown != 0 && --countdown == 0) {
        failed = true;
        throw std::bad_alloc();
    }
}
