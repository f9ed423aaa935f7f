// Runs a piece of a test on a thread with a stack of a chosen size, as a program's secondary
// threads have: std::thread cannot set the size, so the thread is made with pthread attributes.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <stdexcept>

namespace lumox_test {

#if defined(__SANITIZE_ADDRESS__)
#define LUMOX_TEST_STACK_SCALE 8
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMOX_TEST_STACK_SCALE 8
#endif
#endif
#ifndef LUMOX_TEST_STACK_SCALE
#define LUMOX_TEST_STACK_SCALE 1
#endif

/// The stack of a program's secondary thread, 1 MiB, as many thread libraries and programs give
/// one. AddressSanitizer surrounds every local of every frame with guard bytes, and clang's
/// unoptimized frames with them take more than four times the stack, so a sanitizer build gets
/// eight times as much: the size itself is held to in every other build, the reference host's
/// included.
inline constexpr std::size_t secondary_thread_stack =
    (std::size_t{1} << 20) * LUMOX_TEST_STACK_SCALE;

/// Runs `body()` on a new thread with a stack of `bytes` and waits for it; rethrows here what
/// `body` threw there.
template <class Body>
void run_with_stack(std::size_t bytes, Body body) {
    struct task {
        Body& body;
        std::exception_ptr failure;
    } t{body, nullptr};
    const auto entry = [](void* argument) -> void* {
        task& running = *static_cast<task*>(argument);
        try {
            running.body();
        } catch (...) {
            running.failure = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                         pthread_create(&thread, &attributes, entry, &t) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) throw std::runtime_error("no thread with the stack size asked for");
    pthread_join(thread, nullptr);
    if (t.failure) std::rethrow_exception(t.failure);
}

}  // namespace lumox_test
