// Build configuration shared by every public header: the export macro of the shared library,
// and the inlining of the few functions that every saved or loaded value passes through.
#pragma once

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
