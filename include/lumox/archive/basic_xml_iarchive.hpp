// The format layer of the XML input archive: start and end tags around each named value, and the
// engine's bookkeeping answered from the attributes of the last start tag.
#pragma once

#include <string_view>

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_iarchive.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/iserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class xml_iarchive_impl;

/// Reads the markup of an XML archive for `Archive` with the grammar and the stream of
/// `xml_iarchive_impl<Archive>`.
template <class Archive>
class LUMOX_API basic_xml_iarchive : public detail::common_iarchive<Archive> {
public:
    /// Application values, strings and wrappers take the generic route.
    template <class T>
    void load_override(T& t, int) {
        archive::load(*this->This(), t);
    }
    /// The class number of the last start tag (class_id or class_id_reference).
    void load_override(class_id_type& t, int);
    /// Nothing is read: the XML reader needs no class number before an object's description.
    void load_override(class_id_optional_type&, int) {}
    /// The object number of the last start tag (object_id or object_id_reference).
    void load_override(object_id_type& t, int);
    /// The version of the last start tag.
    void load_override(version_type& t, int);
    /// The tracking level of the last start tag.
    void load_override(tracking_type& t, int);

    /// Reads the start tag of the element `name` (nothing for a null name). A tag that does not
    /// parse throws `stream_error`. The tag's name is not compared.
    void load_start(const char* name);
    /// Reads the end tag of the element `name` (nothing for a null name); `stream_error` when it
    /// does not parse, or, with `check_end_tags`, when a nested element's end tag has another
    /// name.
    void load_end(const char* name);

protected:
    explicit basic_xml_iarchive(unsigned int flags);
    ~basic_xml_iarchive() override = default;

    unsigned int depth;  ///< elements whose start tag is read and end tag not; root excluded

private:
    // The layer that holds the grammar and the stream, as the writer side reaches its own.
    xml_iarchive_impl<Archive>& reader() noexcept;
    // Throws `stream_error` for the tag of element `expected`, in which `found` was read.
    [[noreturn]] void refuse_tag(const char* expected, std::string_view found);

    // Whether `check_end_tags` was given, looked up once rather than at every end tag.
    const bool compares_end_tags;
};

}  // namespace archive
}  // namespace lumox
