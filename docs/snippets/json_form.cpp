// The JSON format: the document written for a drawing that holds numbers, a collection and two
// pointers to one polymorphic circle, and the place that a reader's exception gives.
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "lumox/serialization/tracking.hpp"

// Saves one Drawing to a string stream, compares the text with a literal character by character,
// then loads it back from the same stream. Drawing reaches a Circle through two Shape pointers,
// and Circle passes its base part on to Shape. The exit code is 0 only if the text, the reloaded
// object and the position of a provoked error all match.
struct Shape {
    virtual ~Shape() = default;
    std::string label;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(label);
    }
};

struct Circle : Shape {
    double radius = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        // The base part becomes a nested object with its own class id and object id, 3 and 1 in
        // the expected text.
        ar & lumox::serialization::make_nvp("shape",
                                           lumox::serialization::base_object<Shape>(*this));
        ar & LUMOX_NVP(radius);
    }
};
// This string is written as "$class_name", so a load through a Shape pointer can create a Circle.
LUMOX_CLASS_EXPORT_KEY(Circle, "circle")

struct Drawing {
    int width = 0;
    double scale = 0;
    std::vector<long long> serials;
    Shape* first = nullptr;
    Shape* again = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(width) & LUMOX_NVP(scale) & LUMOX_NVP(serials);
        ar & LUMOX_NVP(first) & LUMOX_NVP(again);
    }
};
// Untracked, the drawing gets no "$object_id", which leaves object id 0 to the circle.
LUMOX_CLASS_TRACKING(Drawing, lumox::serialization::track_never)

const char* const expected = R"({
  "$signature": "serialization::archive",
  "$version": 3,
  "drawing": {
    "$class_id": 0,
    "$tracking_level": 0,
    "$version": 0,
    "width": 640,
    "scale": "Infinity",
    "serials": {
      "$class_id": 1,
      "$tracking_level": 0,
      "$version": 0,
      "count": 2,
      "item": [
        9007199254740993,
        -1
      ]
    },
    "first": {
      "$class_id": 2,
      "$class_name": "circle",
      "$tracking_level": 1,
      "$version": 0,
      "$object_id": 0,
      "shape": {
        "$class_id": 3,
        "$tracking_level": 1,
        "$version": 0,
        "$object_id": 1,
        "label": "café \udcff"
      },
      "radius": 0.1
    },
    "again": {
      "$class_id_reference": 2,
      "$object_id_reference": 0
    }
  }
}
)";

int main() {
    std::stringstream stream;
    {
        Circle circle;
        circle.label = "caf\xC3\xA9 \xFF";  // "café" in UTF-8, then a byte that is no UTF-8
        circle.radius = 0.1;
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so passing it through one
        // would change the digits.
        const Drawing drawing{
            640, std::numeric_limits<double>::infinity(), {9007199254740993, -1}, &circle, &circle};
        lumox::archive::json_oarchive oa(stream);
        oa << LUMOX_NVP(drawing);
    }  // the document's closing brace is written here
    if (stream.str() != expected) return 1;

    Drawing drawing;
    {
        lumox::archive::json_iarchive ia(stream);
        ia >> LUMOX_NVP(drawing);
    }
    const bool same = drawing.first == drawing.again && drawing.first->label == "caf\xC3\xA9 \xFF";
    // Both pointers hold the one loaded circle, so it is deleted once, through Shape's virtual
    // destructor.
    delete drawing.first;
    if (!same) return 1;

    // A reader's exception says where it stopped.
    std::istringstream in("{\n  \"drawing\": 640\n}");
    try {
        lumox::archive::json_iarchive ia(in, lumox::archive::omit_header);
        // The drawing should be an object, but 640 starts after two spaces, nine characters of
        // quoted name, a colon and a space: column 14.
        ia >> LUMOX_NVP(drawing);
        return 1;
    } catch (const lumox::archive::json_archive_exception& e) {
        // "unexpected JSON member or value: at line 2, column 14"
        return e.line() == 2 && e.column() == 14 ? 0 : 1;
    }
}
