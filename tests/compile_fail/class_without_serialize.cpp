// A class saved that says nothing about how it is serialized.
#include <sstream>

#include "lumox/archive/text_oarchive.hpp"

struct point {
    int x = 0;
    int y = 0;
};

int main() {
    std::ostringstream os;
    lumox::archive::text_oarchive oa(os);
    const point p;
    oa << p;
}
