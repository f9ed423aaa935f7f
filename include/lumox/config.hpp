// Build configuration shared by every public header: the export macro of the shared library,
// and the inlining of the few functions that every saved or loaded value passes through.
#pragma once

// The package flags leave the language standard to the program's build, so that a C++20 program
// stays C++20; a build older than C++17 learns what it needs here, not from template errors.
#if __cplusplus < 201703L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#error "lumox needs C++17 or newer: compile with -std=c++17 or a later standard"
#endif

/// Marks a declaration as part of the library's binary interface; everything else stays hidden.
#if defined(_WIN32)
#if defined(LUMOX_BUILDING_LIBRARY)
#define LUMOX_API __declspec(dllexport)
#else
#define LUMOX_API __declspec(dllimport)
#endif
#else
#define LUMOX_API __attribute__((visibility("default")))
#endif

/// Inlines a function whatever the compiler's size estimate says: for the per-value fast paths,
/// whose size shrinks to a few instructions only once the value's width is known.
#if defined(__GNUC__)
#define LUMOX_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define LUMOX_ALWAYS_INLINE __forceinline
#else
#define LUMOX_ALWAYS_INLINE inline
#endif
