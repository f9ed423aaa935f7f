// The stream callback behind `locale_watch`, and the numbers it hands out.
#include "lumox/archive/detail/io/locale_watch.hpp"

#include <atomic>

namespace lumox {
namespace archive {
namespace detail {
namespace {

// 0 marks a stream without the callback, so it is never handed out.
long next_generation() {
    static std::atomic<long> last_generation{0};
    long generation = 0;
    do {
        generation = ++last_generation;
    } while (generation == 0);
    return generation;
}

void on_stream_event(std::ios_base::event event, std::ios_base& stream, int slot) {
    if (event != std::ios_base::erase_event) stream.iword(slot) = next_generation();
}

int watch_slot() {
    static const int slot = std::ios_base::xalloc();
    return slot;
}

}  // namespace

locale_watch::locale_watch(std::ios_base& stream_) noexcept : stream(stream_), slot(watch_slot()) {}

// `copyfmt` copies the callbacks together with the slots, so a stream holds a number other than
// 0 exactly when the callback is registered on it; a stream that lost it gets it again.
void locale_watch::remember() {
    long& generation = stream.iword(slot);
    if (generation == 0) {
        stream.register_callback(on_stream_event, slot);
        generation = next_generation();
    }
    seen = generation;
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
