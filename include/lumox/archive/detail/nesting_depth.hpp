// How deeply class instances nest in one another while an archive saves or loads them. Both
// directions count the same levels against the same limit, so that an archive refuses to write
// what its reader would refuse to read.
#pragma once

#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// The deepest nesting of class instances that an archive saves or loads unless the program sets
/// another. Each level takes stack: measured in a release build (x86-64, GCC -O3) on a chain of
/// pointers, about 160 bytes to save and 500 to load in the binary and text formats, 300 and
/// 560 in XML and JSON, plus what the class's own serialize function takes. The default keeps a
/// load within about 600 KiB, which leaves room in the 1 MiB stack of a secondary thread.
inline constexpr unsigned int default_max_nesting_depth = 1024;

namespace detail {

/// The nesting of one archive: the levels entered and the limit.
class nesting_depth {
public:
    unsigned int limit() const noexcept { return m_limit; }
    void set_limit(unsigned int limit) noexcept { m_limit = limit; }

    /// Counts one level for as long as it lives; throws `nesting_too_deep` for the level beyond
    /// the limit.
    class level {
    public:
        explicit level(nesting_depth& depth) : m_depth(depth) {
            if (depth.m_current >= depth.m_limit) throw_too_deep();
            ++depth.m_current;
        }
        ~level() { --m_depth.m_current; }
        level(const level&) = delete;
        level& operator=(const level&) = delete;

    private:
        nesting_depth& m_depth;
    };

private:
    [[noreturn]] LUMOX_API static void throw_too_deep();

    unsigned int m_current = 0;
    unsigned int m_limit = default_max_nesting_depth;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
