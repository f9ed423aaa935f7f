// Replaces the global allocation functions of the test program that includes it, so that a test
// can watch every allocation's size or refuse one. Include it in exactly one file per program,
// which defines `lumox_test::before_allocation`.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace lumox_test {

/// Called with the size of every allocation before it happens; may throw `std::bad_alloc`.
void before_allocation(std::size_t size);

namespace detail {

// Kept out of line, so that the compiler does not pair a malloc with a delete it can see.
[[gnu::noinline]] inline void* allocate(std::size_t size, std::size_t alignment) {
    before_allocation(size);
    if (size == 0) size = 1;
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// Out of line for the same reason: a `free` inlined where the compiler sees a `new` is reported
// as a mismatched pair, although this file replaces both.
[[gnu::noinline]] inline void release(void* p) noexcept { std::free(p); }

}  // namespace detail
}  // namespace lumox_test

void* operator new(std::size_t size) { return lumox_test::detail::allocate(size, 0); }
void* operator new[](std::size_t size) { return lumox_test::detail::allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return lumox_test::detail::allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return lumox_test::detail::allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { lumox_test::detail::release(p); }
void operator delete[](void* p) noexcept { lumox_test::detail::release(p); }
void operator delete(void* p, std::size_t) noexcept { lumox_test::detail::release(p); }
void operator delete[](void* p, std::size_t) noexcept { lumox_test::detail::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { lumox_test::detail::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { lumox_test::detail::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    lumox_test::detail::release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    lumox_test::detail::release(p);
}
