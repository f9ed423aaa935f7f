// Replaces the global `operator new` and `operator delete` of the benchmark program (the
// library's calls included) by ones that count, per thread, so the count costs no atomics.
#include "allocation_count.hpp"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t allocation_total = 0;

}  // namespace

namespace lumox_bench {

std::size_t allocations_so_far() noexcept { return allocation_total; }

}  // namespace lumox_bench

void* operator new(std::size_t size) {
    ++allocation_total;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
