// A raw pointer to a number: only objects of classes are tracked through raw pointers.
#include <sstream>

#include "lumox/archive/text_oarchive.hpp"

int main() {
    std::ostringstream os;
    lumox::archive::text_oarchive oa(os);
    const int value = 7;
    const int* pointer = &value;
    oa << pointer;
}
