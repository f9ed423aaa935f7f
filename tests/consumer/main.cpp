// A program outside the lumox tree: it saves a polymorphic graph through base pointers in every
// archive format and checks what loads back, so a broken install or export fails here.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

// The build names the standard it asked for (17, 20, ...): lumox's flags must not lower it.
#if defined(LUMOX_CONSUMER_STANDARD)
static_assert(__cplusplus >= (2000L + LUMOX_CONSUMER_STANDARD) * 100L,
              "the program is built as an older C++ standard than it asked for");
#endif

namespace consumer {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct Shape {
    virtual ~Shape() = default;
    // Makes Shape abstract: a load through a Shape pointer has to create the concrete class, which
    // it finds by the exported key.
    virtual double area() const = 0;
    std::string name;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(name);
    }
};

struct Circle : Shape {
    double radius = 0;
    // With the radius of 2 used below this gives 12, against 2.25 for the square of side 1.5, so
    // the circle is the larger shape.
    double area() const override { return 3 * radius * radius; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // The name lives in the base, so leaving out the base part would lose it and same() would
        // report a mismatch.
        ar & make_nvp("shape", base_object<Shape>(*this)) & LUMOX_NVP(radius);
    }
};

struct Square : Shape {
    double side = 0;
    double area() const override { return side * side; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<Shape>(*this)) & LUMOX_NVP(side);
    }
};

/// Owns its shapes; `largest` points into them, so the load must restore one object, not two.
struct Drawing {
    std::vector<std::unique_ptr<Shape>> shapes;
    // A non-owning pointer: the object is destroyed through shapes, so it must not be deleted
    // here.
    Shape* largest = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // The owning vector precedes the raw pointer, so the pointer that follows refers to an
        // object already stored or loaded.
        ar & LUMOX_NVP(shapes) & LUMOX_NVP(largest);
    }
};

}  // namespace consumer

// The keys name the concrete classes in an archive, because the pointers being saved have the
// static type Shape. Changing a key makes archives written under the old one unreadable.
LUMOX_CLASS_EXPORT_KEY(consumer::Circle, "circle")
LUMOX_CLASS_EXPORT_KEY(consumer::Square, "square")

namespace {

consumer::Drawing make_drawing() {
    consumer::Drawing drawing;
    auto circle = std::make_unique<consumer::Circle>();
    circle->name = "sun";
    circle->radius = 2;
    auto square = std::make_unique<consumer::Square>();
    square->name = "window";
    square->side = 1.5;
    drawing.shapes.push_back(std::move(circle));
    drawing.shapes.push_back(std::move(square));
    // Taken after both push_backs, though the order is free: vector growth moves the unique_ptrs,
    // not the shapes they own.
    drawing.largest = drawing.shapes[0].get();
    return drawing;
}

bool same(const consumer::Drawing& saved, const consumer::Drawing& loaded) {
    // Comes first because the loop indexes both vectors by the saved size. It also covers the
    // shapes[0] below, as make_drawing stores two shapes.
    if (loaded.shapes.size() != saved.shapes.size()) return false;
    for (std::size_t i = 0; i < saved.shapes.size(); ++i) {
        const consumer::Shape& a = *saved.shapes[i];
        const consumer::Shape& b = *loaded.shapes[i];
        // On references to a polymorphic class typeid gives the dynamic type, so a Circle loaded
        // as a Square is caught. Comparing area() covers radius and side without casting; exact
        // equality suits values such as 2 and 1.5, which binary floating point holds exactly.
        if (typeid(a) != typeid(b) || a.name != b.name || a.area() != b.area()) return false;
    }
    // Compares addresses, not contents: an equal but separate copy of the circle fails the check.
    return loaded.largest == loaded.shapes[0].get();
}

template <class OArchive, class IArchive>
bool round_trip(const char* format) {
    const consumer::Drawing saved = make_drawing();
    std::stringstream stream;
    {
        // The writing archive ends with this scope, before the stream is read, so its output is
        // complete by then.
        OArchive oa(stream);
        oa << lumox::serialization::make_nvp("drawing", saved);
    }
    // Starts empty with a null largest, so whatever same() finds in it came from the archive.
    consumer::Drawing loaded;
    {
        IArchive ia(stream);
        ia >> lumox::serialization::make_nvp("drawing", loaded);
    }
    const bool ok = same(saved, loaded);
    std::cout << format << (ok ? ": ok\n" : ": MISMATCH\n");
    return ok;
}

}  // namespace

int main() {
    using namespace lumox::archive;
    bool ok = round_trip<binary_oarchive, binary_iarchive>("binary");
    ok = round_trip<text_oarchive, text_iarchive>("text") && ok;
    ok = round_trip<xml_oarchive, xml_iarchive>("xml") && ok;
    // The exit status carries the result to whatever runs the program; the printed lines just say
    // which format failed.
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
