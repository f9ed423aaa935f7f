// Archives on several threads at once: once every class is registered, threads that each save
// and load their own archives of the rich graph (formats mixed) share only the process-wide
// registries and records, which they read. Built with ThreadSanitizer in one CI stage.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "archive_pairs.hpp"
#include "rich_graph.hpp"

namespace {

using namespace lumox_test::rich;

/// Saves the sample with `OArchive` and loads it back with `IArchive`; true when it came back.
template <class OArchive, class IArchive>
bool round_trip() {
    bool whole = false;
    const bool loaded = load_graph<IArchive>(save_sample<OArchive>(), 0,
                                             [&](const graph& g) { whole = matches_sample(g); });
    return loaded && whole;
}

const std::function<bool()> formats[] = {
    &round_trip<lumox::archive::binary_oarchive, lumox::archive::binary_iarchive>,
    &round_trip<lumox::archive::text_oarchive, lumox::archive::text_iarchive>,
    &round_trip<lumox::archive::xml_oarchive, lumox::archive::xml_iarchive>,
    &round_trip<lumox::archive::portable_binary_oarchive, lumox::archive::portable_binary_iarchive>,
};

TEST(threads, archives_on_several_threads_at_once_each_round_trip) {
    // Registration is complete before the threads start; one trip per format shows the graph
    // round-trips at all.
    for (const auto& trip : formats) ASSERT_TRUE(trip());

    constexpr std::size_t thread_count = 6;
    constexpr int rounds = 50;
    std::vector<int> failures(thread_count, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < thread_count; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < rounds; ++round) {
                if (!formats[(t + std::size_t(round)) % 3]()) ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < thread_count; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
}

}  // namespace
