// XML for settings that people edit by hand: the program writes its settings as XML, someone
// changes a value in a text editor, and the program reads the edited file back.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/xml_iarchive.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/map.hpp"
#include "lumox/serialization/std/string.hpp"

struct Window {
    int width = 800;
    int height = 600;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(width) & LUMOX_NVP(height);
    }
};

struct Settings {
    std::string theme = "light";
    Window window;
    std::map<std::string, int> font_sizes{{"editor", 12}, {"menu", 10}};

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(theme) & LUMOX_NVP(window) & LUMOX_NVP(font_sizes);
    }
};

std::string read_file(const char* path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

void replace(std::string& text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
}

int main() {
    const char* const path = "settings.xml";
    {
        const Settings settings;
        std::ofstream file(path);
        lumox::archive::xml_oarchive oa(file);
        oa << LUMOX_NVP(settings);
    }
    std::string text = read_file(path);
    std::cout << text;

    // The hand edits: a dark theme, and a third font size. Element text is free to change and
    // items may be added when the count says so; the attributes are the archive's bookkeeping
    // and stay as they are.
    replace(text, "<theme>light</theme>", "<theme>dark</theme>");
    replace(text, "<count>2</count>", "<count>3</count>");
    replace(text, "\t</font_sizes>",
            "\t\t<item><first>status</first><second>9</second></item>\n\t</font_sizes>");
    std::ofstream(path) << text;

    Settings settings;
    try {
        std::ifstream file(path);
        // check_end_tags: a misspelt end tag is reported instead of passing unnoticed.
        lumox::archive::xml_iarchive ia(file, lumox::archive::check_end_tags);
        ia >> LUMOX_NVP(settings);
    } catch (const lumox::archive::archive_exception& e) {
        std::cerr << path << ": " << e.what() << "\n";
        return 1;
    }
    std::cout << "after the edits: theme " << settings.theme << ", " << settings.font_sizes.size()
              << " font sizes\n";
    return settings.theme == "dark" && settings.font_sizes.at("status") == 9 ? 0 : 1;
}
