// A cheap test of whether a stream's locale may have changed, so that the text archives check
// its numeric facets once per locale rather than once per number.
#pragma once

#include <ios>

#include "lumox/config.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Watches the locale of one stream. The stream carries a number (in one of its `iword` slots)
/// that a callback replaces with a new one at every `imbue` and `copyfmt`, so comparing that
/// number with the one seen last tells whether a locale check still holds. A stream has at most
/// one such callback, however many archives watch it.
class LUMOX_API locale_watch {
public:
    /// Watches `stream`, which must outlive the watch.
    explicit locale_watch(std::ios_base& stream) noexcept;

    /// Whether the stream's locale is still the one it had at the last `remember`; false before
    /// the first.
    LUMOX_ALWAYS_INLINE bool unchanged() const { return seen != 0 && stream.iword(slot) == seen; }
    /// Takes the stream's current locale as seen.
    void remember();

private:
    std::ios_base& stream;
    int slot;
    long seen = 0;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
