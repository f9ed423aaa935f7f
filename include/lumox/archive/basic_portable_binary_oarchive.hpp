// The archive layer of the portable binary output archive: the fixed stored form of each item of
// the engine's bookkeeping, wide enough for every value the engine can give it, and the header.
#pragma once

#include <string>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_oarchive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/oserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class portable_binary_oarchive_impl;

/// Stores versions, class numbers and object numbers as 4-byte numbers, so that none of them
/// loses bits, and the tracking flag as one byte.
template <class Archive>
class LUMOX_API basic_portable_binary_oarchive : public detail::common_oarchive<Archive> {
public:
    /// Everything without a stored form of its own: application values and strings.
    template <class T>
    void save_override(T& t, int) {
        archive::save(*this->This(), t);
    }
    void save_override(const version_type& t, int) { send(static_cast<unsigned int>(t.t)); }
    void save_override(const class_id_type& t, int) { send(static_cast<int>(t.t)); }
    void save_override(const class_id_reference_type& t, int) { send(static_cast<int>(t.t)); }
    void save_override(const object_id_type& t, int) { send(static_cast<unsigned int>(t.t)); }
    void save_override(const object_reference_type& t, int) {
        send(static_cast<unsigned int>(t.t));
    }
    void save_override(const tracking_type& t, int) { send(static_cast<bool>(t.t)); }
    /// The class number of an object saved by value is implied by the order of the archive.
    void save_override(const class_id_optional_type&, int) {}
    /// The key in the string form; no limit on output, the reader takes up to 127 characters.
    void save_override(const class_name_type& t, int) { send(std::string(t)); }

    /// Writes the header: the signature and the library version.
    void init();

protected:
    explicit basic_portable_binary_oarchive(unsigned int flags)
        : detail::common_oarchive<Archive>(flags) {}
    ~basic_portable_binary_oarchive() override = default;

private:
    // The primitives under this layer, reached without the most-derived class, since the header
    // is written while that class is not yet constructed.
    portable_binary_oarchive_impl<Archive>& writer() noexcept {
        return static_cast<portable_binary_oarchive_impl<Archive>&>(*this);
    }

    template <class Stored>
    void send(const Stored& value) {
        *this->This() << value;
    }
};

}  // namespace archive
}  // namespace lumox
