// Every installed header in one program that saves and loads through each archive format, built
// with the strictest warnings a user's project may turn into errors: a warning that a lumox
// header or template gives in a user's build breaks that build.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Written by run.sh: one #include line for each header of the installed tree.
#include "lumox_every_header.hpp"

namespace strict {

using lumox::serialization::base_object;
using lumox::serialization::make_nvp;

enum class Colour : std::uint8_t { red, green, blue };

struct Part {
    // Makes Part polymorphic, which the dynamic_cast in same() needs, and lets a unique_ptr<Part>
    // destroy a Wheel correctly.
    virtual ~Part() = default;
    std::string name;
    std::int16_t weight = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(name) & LUMOX_NVP(weight);
    }
};

struct Wheel : Part {
    float radius = 0;
    Colour colour = Colour::red;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        // The base part goes first on both saving and loading, since one function serves both
        // directions; reordering members changes the stored layout.
        ar & make_nvp("part", base_object<Part>(*this)) & LUMOX_NVP(radius);
        // Wheel is registered with version 1 below, so colour takes part in this round trip. At
        // version 0 it is skipped, and a loaded Wheel keeps its default, red.
        if (version > 0) ar & LUMOX_NVP(colour);
    }
};

/// Saved and loaded by separate functions, with a length that narrows on load.
struct Label {
    std::string text;

    template <class Archive>
    void save(Archive& ar, const unsigned int) const {
        // The local variable's name becomes the stored name, so load() must use a variable of the
        // same name for the formats that write names.
        const std::size_t length = text.size();
        ar << LUMOX_NVP(length) << LUMOX_NVP(text);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int) {
        std::size_t length = 0;
        ar >> LUMOX_NVP(length) >> LUMOX_NVP(text);
        // Ends the program at once, so a wrong length cannot be mistaken for an ordinary mismatch
        // reported by round_trip.
        if (length != text.size()) std::abort();
    }
};

struct Vehicle {
    bool running = false;
    char grade = 'a';
    unsigned char flags = 0;
    long long odometer = 0;
    unsigned long serial = 0;
    double price = 0;
    std::array<int, 3> sizes{};
    std::vector<std::unique_ptr<Part>> parts;
    std::shared_ptr<Part> spare;
    // Owns nothing: it points at an element of parts. Because serialize handles parts first, the
    // owner of the object is restored before this pointer is.
    Part* front = nullptr;
    std::map<std::string, std::pair<int, double>> ratings;
    std::optional<Label> label;
    std::variant<int, std::string> tag;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(running) & LUMOX_NVP(grade) & LUMOX_NVP(flags) & LUMOX_NVP(odometer);
        ar & LUMOX_NVP(serial) & LUMOX_NVP(price) & LUMOX_NVP(sizes) & LUMOX_NVP(parts);
        ar & LUMOX_NVP(spare) & LUMOX_NVP(front) & LUMOX_NVP(ratings) & LUMOX_NVP(label);
        ar & LUMOX_NVP(tag);
    }
};

Vehicle make_vehicle() {
    Vehicle vehicle;
    vehicle.running = true;
    // 0xa5 is 165, above the largest signed char, so a sign lost or gained on the way would show.
    vehicle.flags = 0xa5;
    // Too large in magnitude for 32 bits, so a format that narrowed the value would fail the
    // comparison.
    vehicle.odometer = -1234567890123LL;
    // Fits 32 unsigned bits but exceeds the signed maximum of 2147483647.
    vehicle.serial = 4000000000UL;
    // The fraction .625 is 5/8, exact in binary, which lets same() compare with == after a trip
    // through text.
    vehicle.price = 12345.625;
    vehicle.sizes = {1, -2, 3};
    auto wheel = std::make_unique<Wheel>();
    wheel->name = "front left";
    wheel->weight = -7;
    wheel->radius = 0.25f;
    wheel->colour = Colour::blue;
    // Must be read before the move below empties wheel. The object itself stays where it is on the
    // heap, so the pointer remains valid when the vector or the whole Vehicle is moved.
    vehicle.front = wheel.get();
    vehicle.parts.push_back(std::move(wheel));
    vehicle.spare = std::make_shared<Wheel>();
    vehicle.ratings = {{"comfort", {4, 0.5}}};
    // Angle brackets, an ampersand and quotes all need escaping in one or another of the text
    // formats.
    vehicle.label = Label{"<roadworthy> & \"fast\""};
    vehicle.tag = std::string("sport");
    return vehicle;
}

bool same(const Vehicle& a, const Vehicle& b) {
    // Here b is the loaded vehicle. An empty parts makes at() throw, and a first part that is not
    // a Wheel makes the reference cast throw; round_trip catches neither.
    const auto& wheel = dynamic_cast<const Wheel&>(*b.parts.at(0));
    return a.running == b.running && a.grade == b.grade && a.flags == b.flags &&
           a.odometer == b.odometer && a.serial == b.serial && a.price == b.price &&
           a.sizes == b.sizes && wheel.name == "front left" && wheel.weight == -7 &&
           wheel.radius == 0.25f && wheel.colour == Colour::blue && b.front == &wheel &&
           dynamic_cast<const Wheel*>(b.spare.get()) != nullptr && a.ratings == b.ratings &&
           b.label.has_value() && a.label->text == b.label->text && a.tag == b.tag;
}

template <class OArchive, class IArchive>
bool round_trip(const char* format) {
    const Vehicle saved = make_vehicle();
    std::stringstream stream;
    {
        // The inner scope destroys the writing archive before the reading one opens the same
        // stream, so anything written on destruction is already there.
        OArchive oa(stream);
        oa << make_nvp("vehicle", saved);
    }
    Vehicle loaded;
    {
        IArchive ia(stream);
        ia >> make_nvp("vehicle", loaded);
    }
    const bool ok = same(saved, loaded);
    std::cout << format << (ok ? ": ok\n" : ": MISMATCH\n");
    return ok;
}

}  // namespace strict

// The export in two halves, as a class's header and its one source file would write them.
LUMOX_CLASS_VERSION(strict::Wheel, 1)
LUMOX_CLASS_EXPORT_DECLARE(strict::Wheel, "wheel")
LUMOX_CLASS_EXPORT_DEFINE(strict::Wheel)

int main() {
    using namespace lumox::archive;
    using strict::round_trip;
    bool ok = round_trip<binary_oarchive, binary_iarchive>("binary");
    // The call stands left of &&, so each format runs and prints its line even after an earlier
    // one has failed.
    ok = round_trip<text_oarchive, text_iarchive>("text") && ok;
    ok = round_trip<xml_oarchive, xml_iarchive>("xml") && ok;
    ok = round_trip<portable_binary_oarchive, portable_binary_iarchive>("portable binary") && ok;
    ok = round_trip<json_oarchive, json_iarchive>("json") && ok;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
