// A drawing saved in every archive format and loaded back: polymorphic shapes shared between
// owners, a cycle, a class at version 1, and text that needs care in each format. It shows a
// person what happened: the drawing before and after, each format's size, a piece of the XML.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/json_iarchive.hpp"
#include "lumox/archive/json_oarchive.hpp"
#include "lumox/archive/portable_binary_iarchive.hpp"
#include "lumox/archive/portable_binary_oarchive.hpp"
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
    /// What a person calls this kind of shape.
    virtual const char* kind() const { return "shape"; }
    /// Writes the shape's own fields; the graph around it is described by `Describer`.
    virtual void print(std::ostream& out) const {
        out << kind() << " \"" << label << "\" at (" << origin.x << ", " << origin.y << ')';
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

    const char* kind() const override { return "circle"; }
    void print(std::ostream& out) const override {
        Shape::print(out);
        out << ", radius " << radius << (filled ? ", filled" : ", outline");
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

    const char* kind() const override { return "polygon"; }
    void print(std::ostream& out) const override {
        Shape::print(out);
        out << ", corners";
        for (const Point& p : vertices) out << " (" << p.x << ", " << p.y << ')';
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & make_nvp("Shape", base_object<Shape>(*this)) & LUMOX_NVP(vertices);
    }
};

class Group : public Shape {
public:
    std::vector<std::shared_ptr<Shape>> children;

    const char* kind() const override { return "group"; }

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

/// The drawing as a person reads it. Every shape gets a number when it is first reached and is
/// named by that number afterwards, so two drawings have equal descriptions exactly when their
/// graphs match, with the same sharing between owners and the same cycle.
class Describer {
public:
    std::string describe(const Drawing& drawing) {
        out << "  title: " << drawing.title << '\n';
        for (const auto& [key, value] : drawing.properties) {
            out << "  " << key << ": " << one_line(value) << '\n';
        }
        for (const auto& shape : drawing.shapes) owner("shape ", shape);
        owner("highlighted: ", drawing.highlighted);
        out << "  selected: ";
        if (!reach(drawing.selected) && drawing.selected != nullptr) out << " again";
        out << '\n';
        return out.str();
    }

private:
    static std::string one_line(std::string text) {
        for (std::string::size_type at = 0; (at = text.find('\n', at)) != std::string::npos;) {
            text.replace(at, 1, " / ");
        }
        return text;
    }

    /// One owner of a shape, on a line of its own; a group's children follow it, indented.
    void owner(const std::string& lead, const std::shared_ptr<Shape>& shape, int depth = 1) {
        out << std::string(2 * static_cast<std::size_t>(depth), ' ') << lead;
        if (reach(shape.get())) {
            out << ", " << shape.use_count() << (shape.use_count() == 1 ? " owner" : " owners");
        } else if (shape != nullptr) {
            out << " again";
        }
        out << '\n';
        if (const auto* group = dynamic_cast<const Group*>(shape.get()); group && shown(group)) {
            for (const auto& child : group->children) owner("holds ", child, depth + 2);
        }
    }

    /// Writes the shape's number, and the shape itself when it is reached the first time; tells
    /// whether this was the first time.
    bool reach(const Shape* shape) {
        if (shape == nullptr) {
            out << "none";
            return false;
        }
        const auto [entry, first_visit] = numbers.emplace(shape, numbers.size() + 1);
        out << '#' << entry->second;
        if (!first_visit) return false;
        out << ' ';
        shape->print(out);
        if (shape->parent != nullptr) {
            out << ", in ";
            reach(shape->parent);
        }
        return true;
    }

    /// The children of a group are listed under it once, when the group is first written.
    bool shown(const Group* group) { return listed.insert(group).second; }

    std::ostringstream out;
    std::map<const Shape*, std::size_t> numbers;
    std::set<const Group*> listed;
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

/// The start of an XML archive and the first object it names by its class's key, each line
/// indented and its tabs shown as two spaces.
void print_excerpt(const std::string& xml) {
    std::vector<std::string> lines;
    std::istringstream in(xml);
    for (std::string line; std::getline(in, line);) {
        for (std::string::size_type at = 0; (at = line.find('\t', at)) != std::string::npos;) {
            line.replace(at, 1, "  ");
        }
        lines.push_back(line);
    }
    std::size_t keyed = 0;
    while (keyed < lines.size() && lines[keyed].find("class_name=") == std::string::npos) ++keyed;
    const std::size_t head = std::min<std::size_t>(4, keyed);
    const std::size_t end = std::min(lines.size(), keyed + 9);
    for (std::size_t i = 0; i < head; ++i) std::cout << "  " << lines[i] << '\n';
    if (keyed > head) std::cout << "  ...\n";
    for (std::size_t i = keyed; i < end; ++i) std::cout << "  " << lines[i] << '\n';
    if (end < lines.size()) std::cout << "  ... " << lines.size() - end << " more lines\n";
}

int main() {
    using namespace lumox::archive;
    const demo::Format formats[] = {
        demo::format<binary_oarchive, binary_iarchive>("binary"),
        demo::format<portable_binary_oarchive, portable_binary_iarchive>("portable binary"),
        demo::format<text_oarchive, text_iarchive>("text"),
        demo::format<xml_oarchive, xml_iarchive>("XML"),
        demo::format<json_oarchive, json_iarchive>("JSON"),
    };

    const demo::Drawing original = demo::make_drawing();
    const std::string before = demo::Describer().describe(original);
    std::cout << "The drawing before saving:\n" << before << '\n';

    bool all_equal = true;
    std::string xml;
    std::string after;
    std::cout << "Saved in each format and loaded back:\n";
    for (const demo::Format& format : formats) {
        std::cout << "  " << std::left << std::setw(16) << format.name;
        try {
            const std::string bytes = format.save(original);
            const std::string loaded = demo::Describer().describe(format.load(bytes));
            const bool equal = loaded == before;
            std::cout << std::right << std::setw(5) << bytes.size() << " bytes, "
                      << (equal ? "loads back as the same drawing" : "LOADS BACK DIFFERENT")
                      << '\n';
            all_equal = all_equal && equal;
            if (format.name == std::string("XML")) {
                xml = bytes;
                after = loaded;
            }
        } catch (const std::exception& e) {
            std::cout << "FAILED: " << e.what() << '\n';
            all_equal = false;
        }
    }

    std::cout << "\nFrom the XML archive, its start and the first shape it names by its key:\n";
    print_excerpt(xml);
    std::cout << "\nThe drawing after loading the XML archive:\n" << after;
    return all_equal ? 0 : 1;
}
