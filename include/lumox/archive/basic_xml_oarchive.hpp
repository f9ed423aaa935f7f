// The format layer of the XML output archive: the header, one element per named value with the
// engine's bookkeeping as attributes of its start tag, and the indentation of nested elements.
#pragma once

#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/detail/common_oarchive.hpp"
#include "lumox/archive/detail/io/markup_buffer.hpp"
#include "lumox/config.hpp"
#include "lumox/serialization/detail/oserializer.hpp"

namespace lumox {
namespace archive {

template <class Archive>
class xml_oarchive_impl;

/// Writes the markup of an XML archive for `Archive`; the text under it goes through the text
/// primitive writer of `xml_oarchive_impl<Archive>`.
template <class Archive>
class LUMOX_API basic_xml_oarchive : public detail::common_oarchive<Archive> {
public:
    /// Every value that the application hands to an XML archive needs a name: the element that
    /// holds it is the reader's only way to tell where one value ends and the next begins.
    template <class T>
    void save_override(T&, int) {
        static_assert(serialization::detail::dependent_false_v<T>,
                      "an XML archive writes every value as an element named after it: wrap the "
                      "value in make_nvp(\"name\", value) or LUMOX_NVP(value)");
    }
    /// The element `t.name()` around the value, which takes the generic route from here on
    /// rather than coming back through the check above.
    template <class T>
    void save_override(const serialization::nvp<T>& t, int) {
        save_access::save_start(*this->This(), t.name());
        archive::save(*this->This(), t.value());
        save_access::save_end(*this->This(), t.name());
    }
    void save_override(const object_id_type& t, int);
    void save_override(const object_reference_type& t, int);
    void save_override(const version_type& t, int);
    void save_override(const class_id_type& t, int);
    void save_override(const class_id_optional_type& t, int);
    void save_override(const class_id_reference_type& t, int);
    void save_override(const tracking_type& t, int);
    /// Writes nothing for a null key. The key is escaped the way the reader decodes it; a key
    /// holding a double quote could not be read back and throws `xml_archive_tag_name_error`.
    void save_override(const class_name_type& t, int);

    /// Opens the element `name` (nothing for a null name). A name that is empty, starts with a
    /// digit or holds a character the reader would refuse throws `xml_archive_tag_name_error`
    /// before anything is written.
    void save_start(const char* name);
    /// Closes the element `name` (nothing for a null name); checks the name as `save_start` does.
    void save_end(const char* name);
    /// Writes the `>` of the open start tag if it is still due.
    void end_preamble();
    /// Writes one TAB per open element.
    void indent();
    /// Writes the declaration, the document type and the root start tag.
    void init();
    /// Writes ` attribute_name`, `conjunction`, `t` in plain decimal whatever the stream's flags
    /// and locale, and a closing double quote.
    void write_attribute(const char* attribute_name, int t, const char* conjunction);
    /// As above for the unsigned numbers (versions, object numbers), so that none turns negative.
    void write_attribute(const char* attribute_name, unsigned int t, const char* conjunction);
    /// Writes ` attribute_name="key"` with `key` unchanged.
    void write_attribute(const char* attribute_name, const char* key);

protected:
    explicit basic_xml_oarchive(unsigned int flags);
    ~basic_xml_oarchive() override = default;

    unsigned int depth;     ///< elements opened by save_start and not yet closed; root excluded
    bool indent_next;       ///< the next end tag goes on a new line, indented
    bool pending_preamble;  ///< a start tag is open and its `>` still due

    /// The characters of a tag gathered before it is written, kept to reuse its storage.
    detail::markup_buffer markup;

private:
    // The writer under this layer, reached without the most-derived class, since the header is
    // written while that class is not yet constructed.
    xml_oarchive_impl<Archive>& writer() noexcept;
    // The length of element name `name`; `xml_archive_tag_name_error` if it cannot be written.
    std::size_t checked_name_length(const char* name);
    void write_number_attribute(const char* attribute_name, long long t, const char* conjunction);
};

}  // namespace archive
}  // namespace lumox
