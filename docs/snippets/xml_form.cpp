// The XML format: the document written for the label of the text format's example, with the
// bookkeeping in attributes, and the check of end tags on input.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"

struct Label {
    std::string text;
    double size = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(text) & LUMOX_NVP(size);
    }
};

const char* const expected = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE lumox_serialization>
<lumox_serialization signature="serialization::archive" version="3">
<label class_id="0" tracking_level="1" version="0" object_id="_0">
	<text>Hello, &lt;world&gt;</text>
	<size>12.5</size>
</label>
<same_label class_id_reference="0" object_id_reference="_0"></same_label>
</lumox_serialization>
)";

/// Writes `label` to the file `path`; true only if the whole document reached the file.
bool save_to_file(const Label& label, const char* path) {
    std::ofstream file(path);
    try {
        lumox::archive::xml_oarchive oa(file);
        oa << LUMOX_NVP(label);
        oa.close();  // writes the root end tag and flushes; throws if any write failed
        return true;
    } catch (const lumox::archive::archive_exception&) {
        return false;  // the file is incomplete
    }
}

int main() {
    std::stringstream stream;
    {
        const Label label{"Hello, <world>", 12.5};
        const Label* const same_label = &label;
        lumox::archive::xml_oarchive oa(stream);
        oa << LUMOX_NVP(label) << LUMOX_NVP(same_label);
    }  // the root end tag is written here
    if (stream.str() != expected) return 1;

    Label label;
    Label* same_label = nullptr;
    {
        lumox::archive::xml_iarchive ia(stream);
        ia >> LUMOX_NVP(label) >> LUMOX_NVP(same_label);
    }
    if (label.text != "Hello, <world>" || same_label != &label) return 1;
    if (!save_to_file(label, "xml_form_label.xml")) return 1;
    std::remove("xml_form_label.xml");

    // With check_end_tags, an end tag that does not close the element it should is an error.
    std::string edited = expected;
    edited.replace(edited.find("</size>"), 7, "</sise>");
    std::istringstream in(edited);
    try {
        lumox::archive::xml_iarchive ia(in, lumox::archive::check_end_tags);
        ia >> LUMOX_NVP(label);
        return 1;
    } catch (const lumox::archive::archive_exception& e) {
        return e.code == lumox::archive::archive_exception::stream_error ? 0 : 1;
    }
}
