// The example of the README: a vector of points saved as XML and loaded back. The README shows
// this program whole, from its first #include on (docs/check_snippets.cmake compares them).
#include <fstream>
#include <vector>

#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/vector.hpp"

struct Point {
    double x = 0;
    double y = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(x) & LUMOX_NVP(y);
    }
};

int main() {
    const std::vector<Point> path{{0, 0}, {1.5, 2}};
    {
        std::ofstream file("path.xml");
        lumox::archive::xml_oarchive oa(file);
        oa << LUMOX_NVP(path);
    }  // complete once the archive is destroyed

    std::vector<Point> loaded;
    std::ifstream file("path.xml");
    lumox::archive::xml_iarchive ia(file);
    ia >> lumox::serialization::make_nvp("path", loaded);
    return loaded.size() == 2 && loaded[1].x == 1.5 && loaded[1].y == 2 ? 0 : 1;
}
