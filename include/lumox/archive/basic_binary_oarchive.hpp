// The archive layer of the binary output archive: the narrow stored form of each item of the
// engine's bookkeeping, and the signature and version at the start of the header.
#pragma once

#include <cstdint>
#include <string>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_oarchive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/oserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class binary_oarchive_impl;

/// Stores each bookkeeping item in the narrowest type that holds it on the reference host, so
/// that versions keep their low 8 bits and class numbers their low 16 bits.
template <class Archive>
class LUMOX_API basic_binary_oarchive : public detail::common_oarchive<Archive> {
public:
    /// Everything without a stored form of its own: application values and strings.
    template <class T>
    void save_override(T& t, int) {
        archive::save(*this->This(), t);
    }
    void save_override(const version_type& t, int) { send(static_cast<version_byte>(t.t)); }
    void save_override(const class_id_type& t, int) { send(static_cast<short>(t.t)); }
    void save_override(const class_id_reference_type& t, int) { send(static_cast<short>(t.t)); }
    void save_override(const object_id_type& t, int) { send(static_cast<std::uint32_t>(t.t)); }
    void save_override(const object_reference_type& t, int) {
        send(static_cast<std::uint32_t>(t.t));
    }
    void save_override(const tracking_type& t, int) { send(static_cast<char>(t.t ? 1 : 0)); }
    /// The class number of an object saved by value is implied by the order of the archive.
    void save_override(const class_id_optional_type&, int) {}
    /// The key in the string form; no limit on output, the reader takes up to 127 characters.
    void save_override(const class_name_type& t, int) { send(std::string(t)); }

    /// Writes the signature and the library version, the first part of the header.
    void init();

    /// The stored form of a version: its low 8 bits.
    using version_byte = unsigned char;

protected:
    explicit basic_binary_oarchive(unsigned int flags) : detail::common_oarchive<Archive>(flags) {}
    ~basic_binary_oarchive() override = default;

private:
    // The primitives under this layer, reached without the most-derived class, since the header
    // is written while that class is not yet constructed.
    binary_oarchive_impl<Archive>& writer() noexcept {
        return static_cast<binary_oarchive_impl<Archive>&>(*this);
    }

    template <class Narrow>
    void send(const Narrow& value) {
        *this->This() << value;
    }
};

}  // namespace archive
}  // namespace lumox
