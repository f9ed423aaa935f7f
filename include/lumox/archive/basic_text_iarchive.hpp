// The archive layer of the text input archive: reads the engine's bookkeeping as decimal tokens
// and checks the signature and version of the header.
#pragma once

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_iarchive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/iserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class text_iarchive_impl;

/// Reads every item through the generic route to the primitive load of `Archive`, except the
/// optional class number, which is not stored, and the class key.
template <class Archive>
class LUMOX_API basic_text_iarchive : public detail::common_iarchive<Archive> {
public:
    /// Everything without a form of its own, including version, object and class numbers and
    /// the tracking flag.
    template <class T>
    void load_override(T& t, int) {
        archive::load(*this->This(), t);
    }
    /// Nothing is stored for it.
    void load_override(class_id_optional_type&, int) {}
    /// Reads a key in the string form into the engine's buffer; a key of more than 127
    /// characters throws `invalid_class_name`.
    void load_override(class_name_type& t, int);

    /// Checks the signature (`invalid_signature`) and the library version, which the engine
    /// learns before a version above the library's throws `unsupported_version`.
    void init();

protected:
    explicit basic_text_iarchive(unsigned int flags) : detail::common_iarchive<Archive>(flags) {}
    ~basic_text_iarchive() override = default;

private:
    // The reader under this layer, reached without the most-derived class, since the header is
    // read while that class is not yet constructed.
    text_iarchive_impl<Archive>& reader() noexcept {
        return static_cast<text_iarchive_impl<Archive>&>(*this);
    }
};

}  // namespace archive
}  // namespace lumox
