// A drawing saved in every archive format and loaded back: polymorphic shapes shared between
// owners, a cycle, a class at version 1, and text that needs care in each format.
#include <cstddef>
#include <exception>
#include <iostream>
#include <map>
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
#include "lumox/serialization/std.hpp"
#include "lumox/serialization/version.hpp"

namespace demo {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

struct Point {
    double x = 0;
    double y = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(x) & LUMOX_NVP(y);
    }
};

class Group;

class Shape {
public:
    virtual ~Shape() = default;
    /// Writes the shape's own fields; the graph around it is described by `describe`.
    virtual void print(std::ostream& out) const {
        out << label << " @" << origin.x << ',' << origin.y;
    }

    std::string label;
    Point origin;
    Group* parent = nullptr;  // not owning: the group that holds this shape, if any

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(label) & LUMOX_NVP(origin) & LUMOX_NVP(parent);
    }
};

class Circle : public Shape {
public:
    double radius = 0;
    bool filled = false;  // added in version 1; older archives load as outlines

    void print(std::ostream& out) const override {
        Shape::print(out);
        out << " r=" << radius << (filled ? " filled" : " outline");
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        ar & make_nvp("Shape", base_object<Shape>(*this)) & LUMOX_NVP(radius);
        if (version >= 1) ar & LUMOX_NVP(filled);
    }
};

class Polygon : public Shape {
public:
    std::vector<Point> vertices;

    void print(std::ostream& out) const override {
        Shape::print(out);
        for (const Point& p : vertices) out << " (" << p.x << ',' << p.y << ')';
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("Shape", base_object<Shape>(*this)) & LUMOX_NVP(vertices);
    }
};

class Group : public Shape {
public:
    std::vector<std::shared_ptr<Shape>> children;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("Shape", base_object<Shape>(*this)) & LUMOX_NVP(children);
    }
};

struct Drawing {
    std::string title;
    std::map<std::string, std::string> properties;
    std::vector<std::shared_ptr<Shape>> shapes;
    std::shared_ptr<Shape> highlighted;  // shares ownership with one of `shapes`
    Shape* selected = nullptr;           // not owning: a shape inside a group

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(title) & LUMOX_NVP(properties) & LUMOX_NVP(shapes);
        ar & LUMOX_NVP(highlighted) & LUMOX_NVP(selected);
    }
};

Drawing make_drawing() {
    Drawing drawing;
    drawing.title = "Site plan <draft> & \"notes\"";
    drawing.properties = {{"author", "A. N. Other"}, {"remark", "two words\nand a second line"}};

    auto pond = std::make_shared<Circle>();
    pond->label = "pond";
    pond->origin = {1.5, -2.25};
    pond->radius = 0.1;
    pond->filled = true;

    auto house = std::make_shared<Polygon>();
    house->label = "house";
    house->vertices = {{0, 0}, {4, 0}, {4, 3}, {2, 5}, {0, 3}};

    auto garden = std::make_shared<Group>();
    garden->label = "garden";
    auto tree = std::make_shared<Circle>();
    tree->label = "tree";
    tree->radius = 0.75;
    garden->children = {tree, pond};  // the pond belongs to the garden and to the drawing
    tree->parent = garden.get();      // a cycle: the garden holds the tree, which names it
    pond->parent = garden.get();

    drawing.shapes = {house, garden, pond};
    drawing.highlighted = house;
    drawing.selected = tree.get();
    return drawing;
}

/// A text that names every object by the order in which it is first reached, so two drawings
/// have equal descriptions exactly when their graphs match, sharing and cycles included.
class Describer {
public:
    std::string describe(const Drawing& drawing) {
        out << drawing.title << '\n';
        for (const auto& [key, value] : drawing.properties) out << key << '=' << value << '\n';
        for (const auto& shape : drawing.shapes) owner(shape);
        out << "highlighted: ";
        owner(drawing.highlighted);
        out << "selected: ";
        reach(drawing.selected);
        return out.str();
    }

private:
    void owner(const std::shared_ptr<Shape>& shape) {
        out << "owners=" << shape.use_count() << ' ';
        reach(shape.get());
    }

    void reach(const Shape* shape) {
        if (shape == nullptr) {
            out << "null\n";
            return;
        }
        const auto [entry, first_visit] = names.emplace(shape, names.size());
        out << '#' << entry->second << '\n';
        if (!first_visit) return;
        out << typeid(*shape).name() << ' ';
        shape->print(out);
        out << "\nparent: ";
        reach(shape->parent);
        if (const auto* group = dynamic_cast<const Group*>(shape)) {
            for (const auto& child : group->children) owner(child);
        }
    }

    std::ostringstream out;
    std::map<const Shape*, std::size_t> names;
};

template <class OArchive>
std::string save_as(const Drawing& drawing) {
    std::ostringstream stream;
    {
        OArchive archive(stream);
        archive << make_nvp("drawing", drawing);
    }  // an XML archive closes its root element here
    return stream.str();
}

template <class IArchive>
Drawing load_from(const std::string& bytes) {
    std::istringstream stream(bytes);
    IArchive archive(stream);
    Drawing drawing;
    archive >> make_nvp("drawing", drawing);
    return drawing;
}

/// One archive format: a name and the matching pair of archive classes.
struct Format {
    const char* name;
    std::string (*save)(const Drawing&);
    Drawing (*load)(const std::string&);
};

template <class OArchive, class IArchive>
constexpr Format format(const char* name) {
    return {name, &save_as<OArchive>, &load_from<IArchive>};
}

}  // namespace demo

LUMOX_CLASS_VERSION(demo::Circle, 1)
LUMOX_CLASS_EXPORT(demo::Circle)
LUMOX_CLASS_EXPORT(demo::Polygon)
LUMOX_CLASS_EXPORT(demo::Group)

int main() {
    using namespace lumox::archive;
    const demo::Format formats[] = {
        demo::format<text_oarchive, text_iarchive>("text"),
        demo::format<binary_oarchive, binary_iarchive>("binary"),
        demo::format<xml_oarchive, xml_iarchive>("xml"),
    };

    const demo::Drawing original = demo::make_drawing();
    const std::string expected = demo::Describer().describe(original);
    std::cout << "The drawing as a text archive:\n"
              << demo::save_as<text_oarchive>(original) << "\n\n";

    bool all_equal = true;
    for (const demo::Format& format : formats) {
        try {
            const std::string bytes = format.save(original);
            const demo::Drawing loaded = format.load(bytes);
            const bool equal = demo::Describer().describe(loaded) == expected;
            std::cout << format.name << ": " << bytes.size() << " bytes, "
                      << (equal ? "loaded back identical" : "LOADED BACK DIFFERENT") << '\n';
            all_equal = all_equal && equal;
        } catch (const std::exception& e) {
            std::cout << format.name << ": FAILED: " << e.what() << '\n';
            all_equal = false;
        }
    }
    return all_equal ? 0 : 1;
}
