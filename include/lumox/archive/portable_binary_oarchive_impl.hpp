// The portable binary output archive assembled over its most-derived class: the fixed-width
// primitives first, then the archive layer with the engine.
#pragma once

#include <ostream>

#include "lumox/archive/basic_portable_binary_oarchive.hpp"
#include "lumox/archive/basic_portable_binary_oprimitive.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Joins the portable binary primitives and archive layer for `Archive`, and writes the
/// header on construction unless `omit_header` is given.
template <class Archive>
class LUMOX_API portable_binary_oarchive_impl
    : public basic_portable_binary_oprimitive<Archive, std::ostream>,
      public basic_portable_binary_oarchive<Archive> {
public:
    /// Every value goes to the archive layer, which knows the stored forms.
    template <class T>
    void save_override(T& t, int) {
        basic_portable_binary_oarchive<Archive>::save_override(t, 0);
    }

    /// The whole header: signature and library version.
    void init() { basic_portable_binary_oarchive<Archive>::init(); }

    /// Flushes the stream and throws `archive_exception` `stream_error` if any write failed;
    /// then the archive is complete. Nothing may be saved after it.
    void close() { this->flush_checked(); }

protected:
    // The primitive base comes first, so the stream has the archive's locale before the header
    // is written.
    portable_binary_oarchive_impl(std::ostream& stream, unsigned int flags);
    ~portable_binary_oarchive_impl() override = default;
};

}  // namespace archive
}  // namespace lumox
