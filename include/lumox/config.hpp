// Build configuration shared by every public header: the export macro of the shared library.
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
