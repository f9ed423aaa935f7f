// A member of a standard type inside a class's serialize, without the header for that type.
#include <map>
#include <sstream>
#include <string>

#include "lumox/archive/text_iarchive.hpp"

struct phone_book {
    std::map<std::string, int> numbers;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & numbers;
    }
};

int main() {
    std::istringstream is("22 serialization::archive 3 0 0 0");
    lumox::archive::text_iarchive ia(is);
    phone_book book;
    ia >> book;
}
