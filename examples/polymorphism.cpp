// Polymorphism through base pointers: shapes saved through `std::unique_ptr<Shape>` load back as
// circles and rectangles, and a class that was never exported is refused with a clear error.
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/vector.hpp"

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct Shape {
    virtual ~Shape() = default;
    virtual double area() const = 0;
    int colour = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(colour);
    }
};

struct Circle : Shape {
    double radius = 0;
    double area() const override { return 3.14159 * radius * radius; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<Shape>(*this)) & LUMOX_NVP(radius);
    }
};

struct Rectangle : Shape {
    double width = 0;
    double height = 0;
    double area() const override { return width * height; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("shape", base_object<Shape>(*this)) & LUMOX_NVP(width) & LUMOX_NVP(height);
    }
};

/// Never exported: saving one through a base pointer fails.
struct Triangle : Shape {
    double area() const override { return 0; }
};

// Keys of their own, so that renaming a class or moving it into a namespace does not change
// the archives; LUMOX_CLASS_EXPORT(Circle) would use the spelling "Circle".
LUMOX_CLASS_EXPORT_KEY(Circle, "shapes.circle")
LUMOX_CLASS_EXPORT_KEY(Rectangle, "shapes.rectangle")

int main() {
    std::vector<std::unique_ptr<Shape>> shapes;
    auto circle = std::make_unique<Circle>();
    circle->radius = 1;
    auto rectangle = std::make_unique<Rectangle>();
    rectangle->width = 2;
    rectangle->height = 3;
    shapes.push_back(std::move(circle));
    shapes.push_back(std::move(rectangle));

    std::stringstream stream;
    {
        lumox::archive::text_oarchive oa(stream);
        oa << LUMOX_NVP(shapes);
    }
    std::cout << "archive: " << stream.str() << "\n";

    std::vector<std::unique_ptr<Shape>> loaded;
    {
        lumox::archive::text_iarchive ia(stream);
        ia >> make_nvp("shapes", loaded);
    }
    double total = 0;
    for (const auto& shape : loaded) total += shape->area();
    std::cout << "loaded " << loaded.size() << " shapes, total area " << total << "\n";
    if (loaded.size() != 2 || dynamic_cast<Rectangle*>(loaded[1].get()) == nullptr) return 1;

    try {
        std::ostringstream out;
        lumox::archive::text_oarchive oa(out);
        const std::unique_ptr<Shape> unknown = std::make_unique<Triangle>();
        oa << make_nvp("unknown", unknown);
        return 1;
    } catch (const lumox::archive::archive_exception& e) {
        std::cout << "a triangle: " << e.what() << "\n";  // "unregistered class"
        return e.code == lumox::archive::archive_exception::unregistered_class ? 0 : 1;
    }
}
