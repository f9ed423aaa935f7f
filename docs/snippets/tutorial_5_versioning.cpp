// Tutorial, step 5: the program changes. Tasks gain a priority; the class's version goes to 1 and
// serialize reads the new member only from archives written at version 1 or later, so the archive
// that the program of step 4 wrote still loads.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "lumox/serialization/version.hpp"

struct Task {
    virtual ~Task() = default;
    std::string title;
    Task* waits_for = nullptr;
    int priority = 2;  // new in version 1; tasks of older archives get this default

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        ar & LUMOX_NVP(title) & LUMOX_NVP(waits_for);
        if (version >= 1) ar & LUMOX_NVP(priority);
    }
};

struct Meeting : Task {
    std::vector<std::string> attendees;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & lumox::serialization::make_nvp("task", lumox::serialization::base_object<Task>(*this));
        ar & LUMOX_NVP(attendees);
    }
};

LUMOX_CLASS_VERSION(Task, 1)
LUMOX_CLASS_EXPORT(Task)
LUMOX_CLASS_EXPORT(Meeting)

struct Project {
    std::vector<std::unique_ptr<Task>> tasks;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(tasks);
    }
};

// What the program of step 4 wrote: a meeting, and a task that waits for it.
const char* const written_by_step_4 = R"(22 serialization::archive 3 0 0 0 0 2 0 0 3 7 Meeting 1 0
0 1 0
1 18 Review the release -1 0 0 2 3 Ada 5 Brian 4
2 15 Tag the release 3
0)";

Project load(const std::string& archive) {
    std::istringstream stream(archive);
    lumox::archive::text_iarchive ia(stream);
    Project project;
    ia >> LUMOX_NVP(project);
    return project;
}

int main() {
    const Project old_project = load(written_by_step_4);
    const bool old_ok = old_project.tasks.size() == 2 &&
                        old_project.tasks[1]->title == "Tag the release" &&
                        old_project.tasks[1]->priority == 2;

    Project saved;
    saved.tasks.push_back(std::make_unique<Task>());
    saved.tasks[0]->priority = 1;
    std::ostringstream stream;
    {
        lumox::archive::text_oarchive oa(stream);
        oa << LUMOX_NVP(saved);
    }
    const bool new_ok = load(stream.str()).tasks.at(0)->priority == 1;
    return old_ok && new_ok ? 0 : 1;
}
