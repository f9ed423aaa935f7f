// Tutorial, step 1: one class with a serialize function, saved to a file and loaded back.
#include <fstream>
#include <iterator>
#include <string>

#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/std/string.hpp"

struct Task {
    std::string title;
    int hours = 0;
    bool done = false;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & title & hours & done;
    }
};

int main() {
    const Task saved{"Write the tutorial", 3, false};
    {
        std::ofstream file("task.txt");
        lumox::archive::text_oarchive oa(file);
        oa << saved;
    }  // the archive is complete once it is destroyed

    Task loaded;
    {
        std::ifstream file("task.txt");
        lumox::archive::text_iarchive ia(file);
        ia >> loaded;
    }
    if (loaded.title != saved.title || loaded.hours != saved.hours || loaded.done != saved.done) {
        return 1;
    }

    std::ifstream file("task.txt");
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    return written == R"(22 serialization::archive 3 0 0 18 Write the tutorial 3 0)" ? 0 : 1;
}
