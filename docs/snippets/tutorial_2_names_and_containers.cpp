// Tutorial, step 2: private members, a container, and names for every value, so that one
// serialize function serves the binary, text and XML formats alike.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/access.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

// Builds a project of two tasks and sends it through three pairs of archives, comparing what comes
// back with what went in. Each save or load starts at Project, whose vector leads on to
// Task::serialize for its elements. The & operator writes on an output archive and reads on an
// input one, so a single member list fixes the order for both directions.
class Task {
public:
    Task() = default;  // loading needs an object to load into
    Task(std::string title, int hours) : title(std::move(title)), hours(hours) {}

    bool operator==(const Task& other) const {
        return title == other.title && hours == other.hours && done == other.done;
    }

private:
    // Lets the library call the private serialize; without it the archives would not compile for
    // Task.
    friend class lumox::serialization::access;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(title) & LUMOX_NVP(hours) & LUMOX_NVP(done);
    }

    std::string title;
    int hours = 0;
    bool done = false;
};

struct Project {
    std::string name;
    std::vector<Task> tasks;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(name) & LUMOX_NVP(tasks);
    }
};

template <class OArchive, class IArchive>
bool round_trip(const Project& saved) {
    std::stringstream stream;
    {
        // The inner block destroys the archive before reading starts, because the XML one writes
        // its root end tag only then.
        OArchive oa(stream);
        oa << lumox::serialization::make_nvp("project", saved);
    }
    Project loaded;
    IArchive ia(stream);
    ia >> lumox::serialization::make_nvp("project", loaded);
    // Comparing the vectors checks their sizes, then each pair of tasks through Task::operator==.
    return loaded.name == saved.name && loaded.tasks == saved.tasks;
}

int main() {
    using namespace lumox::archive;
    const Project saved{"Release", {{"Write the tutorial", 3}, {"Tag the release", 1}}};
    const bool ok = round_trip<binary_oarchive, binary_iarchive>(saved) &&
                    round_trip<text_oarchive, text_iarchive>(saved) &&
                    round_trip<xml_oarchive, xml_iarchive>(saved);
    return ok ? 0 : 1;
}
