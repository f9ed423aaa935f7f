// An XML archive refuses a value without a name: the reader could not tell where it ends.
#include <sstream>

#include "lumox/archive/xml_oarchive.hpp"

int main() {
    std::ostringstream os;
    lumox::archive::xml_oarchive oa(os);
    const int count = 12;
    oa << count;
}
