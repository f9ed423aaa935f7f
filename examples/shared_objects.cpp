// Sharing with shared_ptr: paragraphs that share one style load back sharing one style object,
// a weak_ptr still observes it, and a cycle through a weak_ptr loads without leaking.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lumox/archive/binary_iarchive.hpp"
#include "lumox/archive/binary_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/string.hpp"
#include "lumox/serialization/std/vector.hpp"

struct Style {
    std::string font;
    int size = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(font) & LUMOX_NVP(size);
    }
};

struct Document;

struct Paragraph {
    std::string text;
    std::shared_ptr<Style> style;
    std::weak_ptr<Document> document;  // back to the owner: weak, so there is no ownership cycle

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(text) & LUMOX_NVP(style) & LUMOX_NVP(document);
    }
};

struct Document {
    std::vector<std::shared_ptr<Paragraph>> paragraphs;
    std::weak_ptr<Style> last_used;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(paragraphs) & LUMOX_NVP(last_used);
    }
};

int main() {
    std::stringstream stream;
    {
        auto body = std::make_shared<Style>(Style{"serif", 11});
        auto document = std::make_shared<Document>();
        for (const char* text : {"One.", "Two.", "Three."}) {
            document->paragraphs.push_back(
                std::make_shared<Paragraph>(Paragraph{text, body, document}));
        }
        document->last_used = body;
        lumox::archive::binary_oarchive oa(stream);
        oa << LUMOX_NVP(document);
    }

    std::shared_ptr<Document> document;
    {
        lumox::archive::binary_iarchive ia(stream);
        ia >> LUMOX_NVP(document);
    }
    const std::shared_ptr<Style> style = document->paragraphs.at(0)->style;
    // Three paragraphs and the local `style` own the one loaded style; the weak_ptr observes it.
    std::cout << "owners of the shared style: " << style.use_count() << "\n";
    bool ok = style.use_count() == 4 && document->last_used.lock() == style;
    for (const auto& paragraph : document->paragraphs) {
        ok = ok && paragraph->style == style && paragraph->document.lock() == document;
    }
    return ok ? 0 : 1;
}
