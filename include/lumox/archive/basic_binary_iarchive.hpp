// The archive layer of the binary input archive: reads each item of the engine's bookkeeping in
// its narrow stored form, and checks the signature and version of the header.
#pragma once

#include <cstdint>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_iarchive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/iserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class binary_iarchive_impl;

/// Reads the bookkeeping items in the narrow types that the binary output archive stores.
template <class Archive>
class LUMOX_API basic_binary_iarchive : public detail::common_iarchive<Archive> {
public:
    /// Everything without a stored form of its own: application values and strings.
    template <class T>
    void load_override(T& t, int) {
        archive::load(*this->This(), t);
    }
    void load_override(version_type& t, int) { t = receive<version_byte>(); }
    /// Sign-extended, so that the null-pointer class -1 survives.
    void load_override(class_id_type& t, int) { t = receive<short>(); }
    void load_override(class_id_reference_type& t, int) { t = receive<short>(); }
    void load_override(object_id_type& t, int) { t = receive<std::uint32_t>(); }
    void load_override(object_reference_type& t, int) { t = receive<std::uint32_t>(); }
    /// Any byte other than 0 means tracked.
    void load_override(tracking_type& t, int) { t = receive<char>() != 0; }
    /// Nothing is stored for it.
    void load_override(class_id_optional_type&, int) {}
    /// Reads a key into the engine's buffer; a key of more than 127 characters throws
    /// `invalid_class_name` before its characters are read.
    void load_override(class_name_type& t, int);

    /// Checks the signature (`invalid_signature`) and the library version, which the engine
    /// learns before a version above the library's throws `unsupported_version`.
    void init();

    /// The stored form of a version: its low 8 bits.
    using version_byte = unsigned char;

protected:
    explicit basic_binary_iarchive(unsigned int flags) : detail::common_iarchive<Archive>(flags) {}
    ~basic_binary_iarchive() override = default;

private:
    // The primitives under this layer, reached without the most-derived class, since the header
    // is read while that class is not yet constructed.
    binary_iarchive_impl<Archive>& reader() noexcept {
        return static_cast<binary_iarchive_impl<Archive>&>(*this);
    }

    template <class Narrow>
    Narrow receive() {
        Narrow value{};
        *this->This() >> value;
        return value;
    }
    // A header item, read by the primitives alone.
    template <class Narrow>
    Narrow receive_header_item() {
        Narrow value{};
        reader().load(value);
        return value;
    }
};

}  // namespace archive
}  // namespace lumox
