// The binary output archive assembled over its most-derived class: the raw-byte primitives
// first, then the archive layer with the engine.
#pragma once

#include <ostream>

#include "lumox/archive/basic_binary_oarchive.hpp"
#include "lumox/archive/basic_binary_oprimitive.hpp"
#include "lumox/archive/detail/state_saver.hpp"
#include "lumox/config.hpp"

namespace lumox {
namespace archive {

/// Joins the binary primitives and the binary archive layer for `Archive`, and writes the
/// header on construction unless `omit_header` is given.
template <class Archive>
class LUMOX_API binary_oarchive_impl : public basic_binary_oprimitive<Archive, std::ostream>,
                                       public basic_binary_oarchive<Archive> {
public:
    /// Every value goes to the archive layer, which knows the stored forms. Around a top-level
    /// save the stream is treated as one `ostream::write` would treat it: its tied stream is
    /// flushed first, and with `unitbuf` the stream itself afterwards. The values inside go
    /// straight to the stream buffer.
    template <class T>
    void save_override(T& t, int) {
        if (in_operation) return basic_binary_oarchive<Archive>::save_override(t, 0);
        const detail::state_saver<bool> operation_ends(in_operation);
        in_operation = true;
        this->flush_tied_stream();
        basic_binary_oarchive<Archive>::save_override(t, 0);
        this->flush_unit_buffered_stream();
    }

    /// The whole header: signature and version, then the native-format check.
    void init();

    /// Flushes the stream and throws `archive_exception` `stream_error` if any write failed;
    /// then the archive is complete. Nothing may be saved after it.
    void close() { this->flush_checked(); }

protected:
    // The primitive base comes first, so the stream has the archive's locale before the header
    // is written and is flushed only after the engine is gone.
    binary_oarchive_impl(std::ostream& stream, unsigned int flags);
    ~binary_oarchive_impl() override = default;

private:
    // Whether a save is under way, so that the values it writes are not top-level saves.
    bool in_operation = false;
};

}  // namespace archive
}  // namespace lumox
