// What tracking does: a tracked object saved twice is written once and the second save becomes
// a reference; an untracked one is written in full each time; and the order rule that
// pointer_conflict enforces.
#include "lumox/serialization/tracking.hpp"

#include <sstream>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"

struct Counter {
    int value = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & value;
    }
};

struct Colour {
    int rgb = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & rgb;
    }
};

// Counters are tracked even where no pointer to one is ever saved; colours are plain values.
LUMOX_CLASS_TRACKING(Counter, lumox::serialization::track_always)
LUMOX_CLASS_TRACKING(Colour, lumox::serialization::track_never)

bool saving_twice() {
    std::stringstream stream;
    {
        const Counter counter{7};
        const Colour colour{0xff8000};
        lumox::archive::text_oarchive oa(stream);
        oa << colour << colour << counter << counter;
    }
    Colour colour_1, colour_2;
    Counter first, second;
    lumox::archive::text_iarchive ia(stream);
    ia >> colour_1 >> colour_2 >> first;
    // The colour was stored twice and loads twice. The second counter was stored as a
    // reference to the first, which `second` cannot become: its load is refused.
    try {
        ia >> second;
        return false;
    } catch (const lumox::archive::archive_exception& e) {
        return first.value == 7 && colour_2.rgb == 0xff8000 &&
               e.code == lumox::archive::archive_exception::pointer_conflict;
    }
}

bool pointer_before_value() {
    std::ostringstream stream;
    lumox::archive::text_oarchive oa(stream);
    const Counter counter{1};
    const Counter* const pointer = &counter;
    oa << counter << pointer;  // object first, then pointers to it: fine
    const Counter other{2};
    const Counter* const other_pointer = &other;
    try {
        oa << other_pointer << other;  // a pointer first, then the object itself: refused
        return false;
    } catch (const lumox::archive::archive_exception& e) {
        return e.code == lumox::archive::archive_exception::pointer_conflict;
    }
}

int main() { return saving_twice() && pointer_before_value() ? 0 : 1; }
