// Saving a temporary of a class that may be tracked is refused: its address identifies nothing.
#include <sstream>

#include "lumox/archive/text_oarchive.hpp"

struct point {
    int x = 0;
    int y = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & x & y;
    }
};

int main() {
    std::ostringstream os;
    lumox::archive::text_oarchive oa(os);
    oa << point{1, 2};
}
