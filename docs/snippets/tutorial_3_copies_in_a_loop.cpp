// Tutorial, step 3: copies made in a loop. A class saved through pointers is tracked, and copies
// of its objects made inside a loop share one address, so each save after the first is taken for
// the first object again. One named object per value keeps every value.
#include <sstream>
#include <vector>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"

struct Point {
    int x = 0;
    int y = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(x) & LUMOX_NVP(y);
    }
};

// Elsewhere the program saves points through pointers, which makes points tracked.
struct Marker {
    Point* at = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(at);
    }
};

const std::vector<Point> points{{1, 2}, {3, 4}, {5, 6}};

bool copies_are_refused() {
    std::stringstream stream;
    {
        lumox::archive::text_oarchive oa(stream);
        for (const Point& point : points) {
            const Point moved{point.x + 10, point.y};
            oa << LUMOX_NVP(moved);  // the same address in every round: wrong
        }
    }
    lumox::archive::text_iarchive ia(stream);
    Point first, second;
    ia >> lumox::serialization::make_nvp("moved", first);
    try {
        ia >> lumox::serialization::make_nvp("moved", second);
        return false;
    } catch (const lumox::archive::archive_exception& e) {
        return e.code == lumox::archive::archive_exception::pointer_conflict;
    }
}

bool one_object_per_value() {
    std::vector<Point> moved;
    for (const Point& point : points) moved.push_back(Point{point.x + 10, point.y});
    std::stringstream stream;
    {
        lumox::archive::text_oarchive oa(stream);
        for (const Point& point : moved) oa << lumox::serialization::make_nvp("moved", point);
    }
    lumox::archive::text_iarchive ia(stream);
    std::vector<Point> loaded(moved.size());
    for (Point& point : loaded) ia >> lumox::serialization::make_nvp("moved", point);
    return loaded[2].x == 15 && loaded[2].y == 6;
}

int main() {
    // Never runs; only its presence in the program makes points tracked.
    if (points.empty()) {
        std::ostringstream stream;
        lumox::archive::text_oarchive oa(stream);
        const Marker marker;
        oa << LUMOX_NVP(marker);
    }
    return copies_are_refused() && one_object_per_value() ? 0 : 1;
}
