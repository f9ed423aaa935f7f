// A class whose private serialize the library cannot reach: the friend declaration is missing.
#include <sstream>

#include "lumox/archive/text_iarchive.hpp"

class account {
    int balance = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & balance;
    }
};

int main() {
    std::istringstream is("22 serialization::archive 3 0 0 5");
    lumox::archive::text_iarchive ia(is);
    account a;
    ia >> a;
}
