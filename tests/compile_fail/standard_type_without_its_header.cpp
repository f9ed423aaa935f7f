// A standard container saved without the header that makes it serializable.
#include <sstream>
#include <vector>

#include "lumox/archive/text_oarchive.hpp"

int main() {
    std::ostringstream os;
    lumox::archive::text_oarchive oa(os);
    const std::vector<int> values{1, 2, 3};
    oa << values;
}
