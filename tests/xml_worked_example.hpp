// The classes of the XML archives' worked example, serialized through the application layer:
// an untracked A holding a number and a pointer to a tracked B of version 2.
#pragma once

#include <string>

#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/tracking.hpp"
#include "lumox/serialization/version.hpp"

namespace xml_worked_example {

struct B {
    std::string name;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(name);
    }
};

struct A {
    int x = 0;
    B* b = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(x);
        ar & LUMOX_NVP(b);
    }
};

}  // namespace xml_worked_example

LUMOX_CLASS_TRACKING(xml_worked_example::A, lumox::serialization::track_never)
LUMOX_CLASS_TRACKING(xml_worked_example::B, lumox::serialization::track_always)
LUMOX_CLASS_VERSION(xml_worked_example::B, 2)

namespace xml_worked_example {

/// The eleven lines that saving `a` and then `b2` (a second pointer to `a.b`) writes.
inline const std::string declaration_lines =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE lumox_serialization>\n"
    "<lumox_serialization signature=\"serialization::archive\" version=\"3\">\n";
inline const std::string body_lines =
    "<a class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
    "\t<x>5</x>\n"
    "\t<b class_id=\"1\" tracking_level=\"1\" version=\"2\" object_id=\"_0\">\n"
    "\t\t<name>R&amp;D &lt;1&gt;</name>\n"
    "\t</b>\n"
    "</a>\n"
    "<b2 class_id_reference=\"1\" object_id_reference=\"_0\"></b2>\n";
inline const std::string root_end_line = "</lumox_serialization>\n";

}  // namespace xml_worked_example
