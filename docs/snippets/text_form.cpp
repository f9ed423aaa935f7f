// The text format: the tokens of a small archive, with a string that holds spaces, a number with
// a fraction, and an object saved by value and then reached again through a pointer.
#include <sstream>
#include <string>

#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/string.hpp"

struct Label {
    std::string text;
    double size = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /* version */) {
        ar & LUMOX_NVP(text) & LUMOX_NVP(size);
    }
};

const char* const expected = R"(22 serialization::archive 3 1 0
0 12 Hello, world 12.5 0
0)";

int main() {
    std::stringstream stream;
    {
        const Label label{"Hello, world", 12.5};
        const Label* const same_label = &label;
        lumox::archive::text_oarchive oa(stream);
        oa << LUMOX_NVP(label) << LUMOX_NVP(same_label);
    }
    if (stream.str() != expected) return 1;

    Label label;
    Label* same_label = nullptr;
    lumox::archive::text_iarchive ia(stream);
    ia >> LUMOX_NVP(label) >> LUMOX_NVP(same_label);
    return label.text == "Hello, world" && same_label == &label ? 0 : 1;
}
