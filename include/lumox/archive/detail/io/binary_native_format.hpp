// What the native-format check at the start of a binary archive compares: the widths of four
// fundamental types and the bytes of an `int` 1, which reveal the writer's byte order.
#pragma once

namespace lumox {
namespace archive {
namespace detail {

/// Widths of `int`, `long`, `float` and `double`, written and compared in this order.
inline constexpr unsigned char binary_native_widths[] = {sizeof(int), sizeof(long), sizeof(float),
                                                         sizeof(double)};

/// The last item of the check; a reader of another byte order or `int` width sees another value.
inline constexpr int binary_native_one = 1;

}  // namespace detail
}  // namespace archive
}  // namespace lumox
