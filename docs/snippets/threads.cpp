// Archives on several threads: every class is registered before main starts, and each thread
// works with archives of its own, so the threads need no lock of their own.
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"

struct Message {
    virtual ~Message() = default;
    std::string text;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & text;
    }
};

struct Urgent : Message {
    int level = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & lumox::serialization::base_object<Message>(*this) & level;
    }
};

// Registration happens here, while static objects are constructed: before any thread starts.
LUMOX_CLASS_EXPORT(Urgent)

/// One thread's work: its own stream, its own output archive and its own input archive.
bool round_trip(int level) {
    std::stringstream stream;
    {
        auto urgent = std::make_unique<Urgent>();
        urgent->text = "level " + std::to_string(level);
        urgent->level = level;
        const std::unique_ptr<Message> message = std::move(urgent);
        lumox::archive::binary_oarchive oa(stream);
        oa << message;
    }
    std::unique_ptr<Message> loaded;
    lumox::archive::binary_iarchive ia(stream);
    ia >> loaded;
    const auto* urgent = dynamic_cast<const Urgent*>(loaded.get());
    return urgent != nullptr && urgent->level == level;
}

int main() {
    std::vector<char> results(8, 0);  // char, not bool: each thread writes its own element
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&results, i] {
            for (int round = 0; round < 100; ++round) {
                if (!round_trip(static_cast<int>(i) * 1000 + round)) return;
            }
            results[i] = 1;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const char ok : results) {
        if (!ok) return 1;
    }
    return 0;
}
