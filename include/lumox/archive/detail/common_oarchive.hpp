// The bridge from the save engine's slots to the archive's own operators, and the hooks around
// named values.
#pragma once

#include <optional>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/basic_oarchive.hpp"
#include "lumox/archive/detail/interface_oarchive.hpp"
#include "lumox/archive/detail/stream_position_of.hpp"

namespace lumox {
namespace archive {

class save_access;

namespace detail {

/// Sends every bookkeeping item back through `*This() << t`, so it takes exactly the route of
/// an application value of the same type and ends in the format's `save_override`.
template <class Archive>
class common_oarchive : public basic_oarchive, public interface_oarchive<Archive> {
protected:
    explicit common_oarchive(unsigned int flags = 0)
        : basic_oarchive(flags), interface_oarchive<Archive>() {}

    /// Called before a named value; does nothing, so formats without names write nothing.
    void save_start(const char*) noexcept {}
    /// Called after a named value; does nothing.
    void save_end(const char*) noexcept {}

private:
    friend class lumox::archive::save_access;

    void vsave(const version_type t) override { *this->This() << t; }
    void vsave(const object_id_type t) override { *this->This() << t; }
    void vsave(const object_reference_type t) override { *this->This() << t; }
    void vsave(const class_id_type t) override { *this->This() << t; }
    void vsave(const class_id_optional_type t) override { *this->This() << t; }
    void vsave(const class_id_reference_type t) override { *this->This() << t; }
    void vsave(const class_name_type& t) override { *this->This() << t; }
    void vsave(const tracking_type t) override { *this->This() << t; }

    // The position comes from the primitive layer, which knows the stream.
    std::optional<archive_position> vposition() const noexcept override {
        return stream_position_of(static_cast<const Archive&>(*this));
    }

protected:
    ~common_oarchive() override = default;
};

}  // namespace detail
}  // namespace archive
}  // namespace lumox
