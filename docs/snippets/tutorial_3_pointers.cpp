// Tutorial, step 3: pointers. Tasks are owned through unique_ptr and point to the task they wait
// for; an object reached through two pointers is stored once and loads back as one object.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

struct Task {
    std::string title;
    Task* waits_for = nullptr;  // not owning: another task of the same project, or none

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(title) & LUMOX_NVP(waits_for);
    }
};

struct Project {
    std::vector<std::unique_ptr<Task>> tasks;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(tasks);
    }
};

int main() {
    Project saved;
    saved.tasks.push_back(std::make_unique<Task>(Task{"Tag the release", nullptr}));
    saved.tasks.push_back(std::make_unique<Task>(Task{"Announce it", nullptr}));
    saved.tasks[1]->waits_for = saved.tasks[0].get();

    std::stringstream stream;
    {
        lumox::archive::text_oarchive oa(stream);
        oa << LUMOX_NVP(saved);
    }
    Project loaded;
    {
        lumox::archive::text_iarchive ia(stream);
        ia >> LUMOX_NVP(loaded);
    }
    // The pointer leads to the loaded first task itself, not to a copy of it.
    const bool ok = loaded.tasks.size() == 2 && loaded.tasks[0]->waits_for == nullptr &&
                    loaded.tasks[1]->waits_for == loaded.tasks[0].get();
    return ok ? 0 : 1;
}
