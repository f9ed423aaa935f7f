// Bodies of the XML input format layer; included by the source file that instantiates it.
#pragma once

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_xml_iarchive.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/archive/xml_iarchive_impl.hpp"

namespace lumox {
namespace archive {

template <class Archive>
basic_xml_iarchive<Archive>::basic_xml_iarchive(unsigned int flags)
    : detail::common_iarchive<Archive>(flags),
      depth(0),
      compares_end_tags((flags & check_end_tags) != 0) {}

template <class Archive>
xml_iarchive_impl<Archive>& basic_xml_iarchive<Archive>::reader() noexcept {
    return static_cast<xml_iarchive_impl<Archive>&>(*this);
}

// A tag that does not parse, or an end tag of another name, is reported as a stream error.
template <class Archive>
void basic_xml_iarchive<Archive>::refuse_tag(const char* expected, std::string_view found) {
    detail::throw_archive_error(
        archive_exception::stream_error,
        archive_error_context().with_names(expected, found).at(reader().stream_position()));
}

template <class Archive>
void basic_xml_iarchive<Archive>::load_override(class_id_type& t, int) {
    t = reader().gimpl->rv.class_id;
}

template <class Archive>
void basic_xml_iarchive<Archive>::load_override(object_id_type& t, int) {
    t = reader().gimpl->rv.object_id;
}

template <class Archive>
void basic_xml_iarchive<Archive>::load_override(version_type& t, int) {
    t = reader().gimpl->rv.version;
}

template <class Archive>
void basic_xml_iarchive<Archive>::load_override(tracking_type& t, int) {
    t = reader().gimpl->rv.tracking_level;
}

template <class Archive>
void basic_xml_iarchive<Archive>::load_start(const char* name) {
    if (name == nullptr) return;
    if (!reader().gimpl->parse_start_tag(reader().get_is(), name)) refuse_tag(name, {});
    ++depth;
}

// The end tag of a top-level element is never compared: the name the application loads at
// top level may differ from the one it saved under, as long as the nesting agrees.
template <class Archive>
void basic_xml_iarchive<Archive>::load_end(const char* name) {
    if (name == nullptr) return;
    basic_xml_grammar<char>& grammar = *reader().gimpl;
    if (!grammar.parse_end_tag(reader().get_is(), name)) refuse_tag(name, {});
    if (--depth == 0) return;
    if (compares_end_tags && grammar.rv.object_name != name) {
        refuse_tag(name, grammar.rv.object_name);
    }
}

}  // namespace archive
}  // namespace lumox
