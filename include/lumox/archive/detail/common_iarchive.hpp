// The bridge from the load engine's slots to the archive's own operators, and the hooks around
// named values.
#pragma once

#include <optional>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/basic_iarchive.hpp"
#include "lumox/archive/detail/interface_iarchive.hpp"
#include "lumox/archive/detail/stream_position_of.hpp"

namespace lumox {
namespace archive {

class load_access;

namespace detail {

/// Reads every bookkeeping item through `*This() >> t`, so it takes exactly the route of an
/// application value of the same type and ends in the format's `load_override`.
template <class Archive>
class common_iarchive : public basic_iarchive, public interface_iarchive<Archive> {
protected:
    explicit common_iarchive(unsigned int flags = 0)
        : basic_iarchive(flags), interface_iarchive<Archive>() {}

    /// Called before a named value; does nothing, so formats without names read nothing.
    void load_start(const char*) noexcept {}
    /// Called after a named value; does nothing.
    void load_end(const char*) noexcept {}

private:
    friend class lumox::archive::load_access;

    void vload(version_type& t) override { *this->This() >> t; }
    void vload(object_id_type& t) override { *this->This() >> t; }
    void vload(class_id_type& t) override { *this->This() >> t; }
    void vload(class_id_optional_type& t) override { *this->This() >> t; }
    void vload(class_name_type& t) override { *this->This() >> t; }
    void vload(tracking_type& t) override { *this->This() >> t; }

    // The position comes from the primitive layer, which knows the stream.
    std::optional<archive_position> vposition() const noexcept override {
        return stream_position_of(static_cast<const Archive&>(*this));
    }

protected:
    ~common_iarchive() override = default;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
