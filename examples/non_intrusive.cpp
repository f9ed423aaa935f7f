// Classes that cannot be given members, serialized from outside: a free `serialize` beside the
// class, a free save/load pair through its public interface, and a `serializer` specialisation
// for a type whose namespace is not the program's to add to.
#include <sstream>
#include <string>

#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/std/string.hpp"

// A plain struct of a geometry library, with public members.
namespace geometry {

struct Point {
    double x = 0;
    double y = 0;
};

// Found by argument-dependent lookup, so it lives in the class's namespace.
template <class Archive>
void serialize(Archive& ar, Point& p, const unsigned int /* version */) {
    using lumox::serialization::make_nvp;
    ar(make_nvp("x", p.x), make_nvp("y", p.y));
}

}  // namespace geometry

// A class that keeps its state private and offers only getters and setters.
namespace calendar {

class Time {
public:
    int minutes() const { return m_minutes; }
    void set_minutes(int minutes) { m_minutes = minutes % (24 * 60); }

private:
    int m_minutes = 0;
};

// Saving and loading differ: one reads the getter, the other calls the setter.
template <class Archive>
void save(Archive& ar, const Time& t, const unsigned int /* version */) {
    const int minutes = t.minutes();
    ar << LUMOX_NVP(minutes);
}

template <class Archive>
void load(Archive& ar, Time& t, const unsigned int /* version */) {
    int minutes = 0;
    ar >> LUMOX_NVP(minutes);
    t.set_minutes(minutes);
}

}  // namespace calendar

// A type of a vendor's header, whose namespace the program leaves alone.
namespace vendor {

struct Color {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

}  // namespace vendor

// The specialisation lives in the library's namespace; it may also have a save/load pair in
// place of `serialize`, as a class's members may.
namespace lumox {
namespace serialization {

template <>
struct serializer<vendor::Color> {
    template <class Archive>
    static void serialize(Archive& ar, vendor::Color& c, const unsigned int /* version */) {
        ar(make_nvp("red", c.red), make_nvp("green", c.green), make_nvp("blue", c.blue));
    }
};

}  // namespace serialization
}  // namespace lumox

// The program's own class uses all three like any other member.
struct Marker {
    std::string label;
    geometry::Point where;
    calendar::Time when;
    vendor::Color color;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar(LUMOX_NVP(label), LUMOX_NVP(where), LUMOX_NVP(when), LUMOX_NVP(color));
    }
};

int main() {
    std::stringstream file;
    {
        Marker marker{"meeting", {2.5, -1}, {}, {200, 120, 0}};
        marker.when.set_minutes(14 * 60 + 30);
        lumox::archive::xml_oarchive oa(file);
        oa << LUMOX_NVP(marker);
    }
    Marker marker;
    {
        lumox::archive::xml_iarchive ia(file);
        ia >> LUMOX_NVP(marker);
    }
    const bool same = marker.label == "meeting" && marker.where.x == 2.5 && marker.where.y == -1 &&
                      marker.when.minutes() == 14 * 60 + 30 && marker.color.red == 200 &&
                      marker.color.green == 120 && marker.color.blue == 0;
    return same ? 0 : 1;
}
