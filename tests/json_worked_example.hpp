// The JSON archives' worked example: an untracked drawing that holds a width, a scale, 64-bit
// serial numbers and two pointers to one polymorphic circle, whose label is not all UTF-8.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "lumox/serialization/tracking.hpp"

namespace json_worked_example {

struct shape {
    virtual ~shape() = default;
    std::string label;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(label);
    }
};

struct circle : shape {
    double radius = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & lumox::serialization::make_nvp("shape",
                                           lumox::serialization::base_object<shape>(*this));
        ar & LUMOX_NVP(radius);
    }
};

struct drawing {
    int width = 0;
    double scale = 0;
    std::vector<long long> serials;
    shape* first = nullptr;
    shape* again = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(width) & LUMOX_NVP(scale) & LUMOX_NVP(serials);
        ar & LUMOX_NVP(first) & LUMOX_NVP(again);
    }
};

/// The circle that both pointers of the sample drawing point to: "café" in UTF-8 and the byte
/// 0xFF, which is no UTF-8.
inline circle sample_circle() {
    circle c;
    c.label = "caf\xC3\xA9 \xFF";
    c.radius = 0.1;
    return c;
}

/// The sample drawing, pointing to `c` twice; 2^53 + 1 is the first integer that a 53-bit
/// number cannot hold.
inline drawing sample_drawing(circle& c) {
    return drawing{640, std::numeric_limits<double>::infinity(), {9007199254740993LL, -1}, &c, &c};
}

/// The document that saving the sample drawing as "drawing" writes, the same on every host.
inline const std::string document = R"({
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

}  // namespace json_worked_example

LUMOX_CLASS_TRACKING(json_worked_example::drawing, lumox::serialization::track_never)
LUMOX_CLASS_EXPORT_KEY(json_worked_example::circle, "circle")
