// Tutorial, step 4: a class hierarchy. A meeting is a task with attendees; the project holds both
// kinds through pointers to the base, and each loads back as the class it was.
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

struct Task {
    virtual ~Task() = default;
    std::string title;
    Task* waits_for = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(title) & LUMOX_NVP(waits_for);
    }
};

struct Meeting : Task {
    std::vector<std::string> attendees;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        // The base part first, under a name of its own.
        ar & lumox::serialization::make_nvp("task", lumox::serialization::base_object<Task>(*this));
        ar & LUMOX_NVP(attendees);
    }
};

// After the archive headers, at global namespace scope: the keys under which the archive
// names these classes when it meets them through a pointer to a polymorphic class.
LUMOX_CLASS_EXPORT(Task)
LUMOX_CLASS_EXPORT(Meeting)

struct Project {
    std::vector<std::unique_ptr<Task>> tasks;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(tasks);
    }
};

int main() {
    Project saved;
    auto review = std::make_unique<Meeting>();
    review->title = "Review the release";
    review->attendees = {"Ada", "Brian"};
    saved.tasks.push_back(std::move(review));
    saved.tasks.push_back(std::make_unique<Task>());
    saved.tasks[1]->title = "Tag the release";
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
    const auto* meeting = dynamic_cast<const Meeting*>(loaded.tasks.at(0).get());
    const bool ok = meeting != nullptr && meeting->attendees.size() == 2 &&
                    dynamic_cast<const Meeting*>(loaded.tasks.at(1).get()) == nullptr &&
                    loaded.tasks[1]->waits_for == meeting;
    return ok ? 0 : 1;
}
