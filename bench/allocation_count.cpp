// Replaces the C allocator's entry points of the benchmark program by ones that count, per
// thread, so the count costs no atomics: `operator new` of the library and of the peers ends
// here, and so do the peers' own calls of `malloc`. The bytes are the blocks' usable sizes,
// which the allocator knows on both sides of a block's life.
#include "allocation_count.hpp"

#include <malloc.h>

#include <cerrno>
#include <cstddef>

// glibc's own allocator under its public names, which the replacements below call.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}

namespace {

thread_local std::size_t allocation_total = 0;
// Signed: a block that came from elsewhere (the loader) may be freed here without having been
// counted.
thread_local long long bytes_in_use = 0;
thread_local long long bytes_peak = 0;

void* counted(void* memory) noexcept {
    if (memory != nullptr) {
        ++allocation_total;
        bytes_in_use += static_cast<long long>(malloc_usable_size(memory));
        if (bytes_in_use > bytes_peak) bytes_peak = bytes_in_use;
    }
    return memory;
}

void uncount(void* memory) noexcept {
    if (memory != nullptr) bytes_in_use -= static_cast<long long>(malloc_usable_size(memory));
}

std::size_t clamped(long long bytes) noexcept {
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

}  // namespace

namespace lumox_bench {

std::size_t allocations_so_far() noexcept { return allocation_total; }

std::size_t heap_in_use() noexcept { return clamped(bytes_in_use); }

std::size_t heap_peak() noexcept { return clamped(bytes_peak); }

void restart_heap_peak() noexcept { bytes_peak = bytes_in_use; }

}  // namespace lumox_bench

extern "C" {

void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* memory, std::size_t size) {
    const long long before = bytes_in_use;
    uncount(memory);
    void* moved = __libc_realloc(memory, size);
    if (moved == nullptr && size != 0) {
        bytes_in_use = before;  // the old block stays as it was
        return nullptr;
    }
    return counted(moved);
}

void free(void* memory) {
    uncount(memory);
    __libc_free(memory);
}

void* memalign(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
    void* block = memalign(alignment, size);
    if (block == nullptr) return ENOMEM;
    *memory = block;
    return 0;
}

}  // extern "C"
