// The exceptions a program meets, each provoked once: a file that is not an archive, an archive
// from a newer library, a cut-off archive, an array too short for what was stored, and an XML
// element name that XML does not allow.
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/text_iarchive.hpp"
#include "lumox/archive/text_oarchive.hpp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/nvp.hpp"

using lumox::archive::archive_exception;
using lumox::archive::xml_archive_exception;

void load_ints(const std::string& archive) {
    std::istringstream in(archive);
    lumox::archive::text_iarchive ia(in);
    int a = 0, b = 0;
    ia >> a >> b;
}

void load_short_array() {
    std::stringstream stream;
    {
        const int three[3] = {1, 2, 3};
        lumox::archive::text_oarchive oa(stream);
        oa << three;
    }
    int two[2];
    lumox::archive::text_iarchive ia(stream);
    ia >> two;
}

void save_bad_name() {
    std::ostringstream out;
    lumox::archive::xml_oarchive oa(out);
    const int value = 1;
    oa << lumox::serialization::make_nvp("max-value", value);  // '-' is not allowed in a name
}

/// What `action` throws: the exception's message, "nothing" when it throws none.
std::string message_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const xml_archive_exception& e) {
        return e.what();  // catch the XML exception first: it derives from archive_exception
    } catch (const archive_exception& e) {
        return e.what();
    }
    return "nothing";
}

int main() {
    struct Case {
        const char* situation;
        std::function<void()> action;
        const char* message;
    };
    const Case cases[] = {
        {"not an archive", [] { load_ints("hello world"); },
         "invalid signature: at line 1, column 1"},
        {"written by a newer library", [] { load_ints("22 serialization::archive 99 1 2"); },
         "unsupported version: at line 1, column 29; the archive states library version 99, "
         "this library reads versions up to 3"},
        {"cut off", [] { load_ints("22 serialization::archive 3"); },
         "stream error: at line 1, column 28"},
        {"array too short", load_short_array,
         "array size too short: length 3 stored, 2 available; at line 1, column 30"},
        {"bad XML name", save_bad_name, "Invalid XML tag name: found \"max-value\"; at byte 157"},
    };
    bool ok = true;
    for (const Case& c : cases) {
        const std::string message = message_of(c.action);
        std::cout << c.situation << ": " << message << "\n";
        ok = ok && message == c.message;
    }
    return ok ? 0 : 1;
}
