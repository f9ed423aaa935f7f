// Tests of the XML input archive: the prologue and its version, tags and end-tag checks, the
// bookkeeping read from start tags, strings and wide strings, damaged documents, and round trips
// through the application layer.
#include "lumox/archive/xml_iarchive.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chunked_buffer.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/iterators/dataflow_exception.hpp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/archive/xml_oarchive.hpp"
#include "lumox/serialization/base_object.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/export.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "xml_worked_example.hpp"

namespace xml_round_trip {

/// A polymorphic base, and a derived class exported under a key that needs escaping in XML.
struct Base {
    // Makes the type polymorphic, which the dynamic_cast in the pointer test needs, and lets a
    // Derived be deleted through a Base pointer.
    virtual ~Base() = default;
    int v = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(v);
    }
};

// The base part goes first, under its own tag, then the derived member. One function serves saving
// and loading, so the order of the tags cannot drift apart between the two.
struct Derived : Base {
    std::string w;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & lumox::serialization::make_nvp("base", lumox::serialization::base_object<Base>(*this));
        ar & LUMOX_NVP(w);
    }
};

}  // namespace xml_round_trip

// The key holds <, & and >, so it has to be escaped when it is written as a class_name attribute
// and decoded again before the class can be found. The pointer test looks for the escaped form in
// the document.
LUMOX_CLASS_EXPORT_KEY(xml_round_trip::Derived, "ns::derived<R&D>")

namespace {

namespace la = lumox::archive;
using la::archive_exception;
using la::xml_archive_exception;
using la::xml_iarchive;
using la::iterators::dataflow_exception;

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";
const std::string doctype = "<!DOCTYPE lumox_serialization>\n";

// The version is passed as text and pasted in unchanged, so a test can ask for any number,
// including ones the archive refuses.
std::string root(const char* version) {
    return std::string("<lumox_serialization signature=\"serialization::archive\" version=\"") +
           version + "\">\n";
}

// Built during static initialisation from the two strings above, so it must stay below them:
// within one source file such objects are initialised in the order of their definitions. The round
// trip of the worked example compares real output with it, so it has to match the writer byte for
// byte.
const std::string header = declaration + doctype + root("3");
const std::string& footer = xml_worked_example::root_end_line;
const std::string& worked_example_body = xml_worked_example::body_lines;

/// The bookkeeping that the engine would take from the last start tag.
struct bookkeeping {
    // Signed because a null pointer is stored with class id -1.
    int class_id;
    unsigned int object_id;
    unsigned int version;
    bool tracking;
    std::string class_name;
};

// Must be called directly after load_start and before the next one, since the values come from the
// latest start tag and a nested tag would replace them.
bookkeeping read_bookkeeping(xml_iarchive& ia) {
    // The starting values, -7 here and 7 below, are ones the worked example does not use, so a
    // load that left its target alone would show up in the checks.
    la::class_id_type class_id(-7);
    la::object_id_type object_id(7);
    la::version_type version(7);
    la::tracking_type tracking(false);
    // The key is loaded through class_name into this array and copied into the result as a string.
    // The class name test shows the limit: 127 characters are accepted and 128 are refused.
    char key[la::class_name_buffer_size];
    la::class_name_type class_name(key);
    ia >> class_id >> object_id >> version >> tracking >> class_name;
    return {class_id, object_id, version, tracking, key};
}

/// What the worked example's loads find.
struct worked_example_values {
    bookkeeping a, b, b2;
    int x = 0;
    std::string name;
};

/// The loads that the engine and the application layer make for the worked example.
worked_example_values read_worked_example(xml_iarchive& ia) {
    // The calls must follow the order of the tags in the body: "a" encloses "x" and "b", and "b"
    // encloses "name". The end tags are closed from the inside out, which matters when the archive
    // compares their names.
    worked_example_values v;
    ia.load_start("a");
    v.a = read_bookkeeping(ia);
    ia.load_start("x");
    ia >> v.x;
    ia.load_end("x");
    ia.load_start("b");
    v.b = read_bookkeeping(ia);
    ia.load_start("name");
    ia >> v.name;
    ia.load_end("name");
    ia.load_end("b");
    ia.load_end("a");
    // The second pointer refers to an object that has been loaded already, so its element has
    // bookkeeping and no contents to load.
    ia.load_start("b2");
    v.b2 = read_bookkeeping(ia);
    ia.load_end("b2");
    return v;
}

void expect_worked_example(const worked_example_values& v) {
    EXPECT_EQ(v.a.class_id, 0);
    EXPECT_FALSE(v.a.tracking);
    EXPECT_EQ(v.a.version, 0u);
    EXPECT_EQ(v.x, 5);
    EXPECT_EQ(v.b.class_id, 1);
    EXPECT_EQ(v.b.object_id, 0u);
    EXPECT_EQ(v.b.version, 2u);
    EXPECT_TRUE(v.b.tracking);
    EXPECT_EQ(v.b.class_name, "");
    EXPECT_EQ(v.name, "R&D <1>");
    // The same class id and object id as "b" above: this pair is what tells a loader that both
    // pointers mean one object.
    EXPECT_EQ(v.b2.class_id, 1);
    EXPECT_EQ(v.b2.object_id, 0u);
}

TEST(xml_iarchive, worked_example_is_read_with_end_tag_checks) {
    {
        // The stream is declared before the archive and so outlives it. This order is needed
        // because the archive's destructor still reads the root end tag from the stream.
        std::istringstream is(header + worked_example_body + footer);
        xml_iarchive ia(is, la::check_end_tags);
        EXPECT_EQ(ia.get_library_version(), 3u);
        expect_worked_example(read_worked_example(ia));
    }
    std::istringstream is(worked_example_body);
    // With omit_header neither prologue nor root element is expected, so the body alone is a
    // complete input.
    xml_iarchive ia(is, la::omit_header | la::check_end_tags);
    expect_worked_example(read_worked_example(ia));
}

TEST(xml_iarchive, destructor_reads_the_root_end_tag_and_reports_nothing) {
    std::istringstream is(header + "<i>1</i>\n" + footer + "after");
    {
        // The inner block ends the archive's life before the rest of the stream is looked at; the
        // root end tag is consumed at its closing brace.
        xml_iarchive ia(is);
        int i = 0;
        ia.load_start("i");
        ia >> i;
        ia.load_end("i");
    }
    std::string rest;
    is >> rest;
    // Extraction skips the line end after the root tag, so this holds only if the destructor took
    // the whole tag and nothing of the word behind it.
    EXPECT_EQ(rest, "after");

    std::istringstream truncated(header + "<i>1</i>\n</lumox_ser");
    // The temporary is built and destroyed within the statement, so the damaged end tag is met by
    // the destructor. Destructors are noexcept by default, and an exception leaving one would end
    // the program instead of failing this check.
    EXPECT_NO_THROW(xml_iarchive{truncated});
}

enum class Outcome { ok, parsing_error, invalid_signature, unsupported_version };

// Constructing the archive reads the prologue, so nothing needs to be loaded. The handler for
// xml_archive_exception must come before the one for archive_exception, which would catch it too.
// A code that is neither of the two expected in the second handler fails the EXPECT there.
Outcome open_outcome(const std::string& prologue) {
    std::istringstream is(prologue);
    try {
        xml_iarchive ia(is);
        return Outcome::ok;
    } catch (const xml_archive_exception& e) {
        EXPECT_EQ(static_cast<int>(e.code), xml_archive_exception::xml_archive_parsing_error);
        return Outcome::parsing_error;
    } catch (const archive_exception& e) {
        if (e.code == archive_exception::invalid_signature) return Outcome::invalid_signature;
        EXPECT_EQ(e.code, archive_exception::unsupported_version);
        return Outcome::unsupported_version;
    }
}

TEST(xml_iarchive, prologue) {
    // The root version decides here as well: 0 opens and 4 is refused as unsupported, a check the
    // grammar does not make. The signature "serialization::archiv" passes as a beginning of the
    // full one, while "archive2" goes beyond it. Some rows that open have no root end tag, which
    // the destructor passes over in silence.
    const struct {
        std::string input;
        Outcome outcome;
    } cases[] = {
        {header + footer, Outcome::ok},
        {declaration + doctype + root("0"), Outcome::ok},
        {declaration + doctype + root("4"), Outcome::unsupported_version},
        {declaration + doctype +
             "<lumox_serialization signature=\"serialization::archiv\" version=\"3\">",
         Outcome::ok},
        {declaration + doctype +
             "<lumox_serialization signature=\"serialization::archive2\" version=\"3\">",
         Outcome::invalid_signature},
        {doctype + root("3"), Outcome::parsing_error},
        {declaration + root("3"), Outcome::parsing_error},
        {declaration + doctype + "<lumox_serialization version=\"3\">", Outcome::parsing_error},
        {"", Outcome::parsing_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(open_outcome(c.input), c.outcome);
    }
}

TEST(xml_iarchive, root_version_becomes_the_library_version) {
    std::istringstream is(declaration + doctype + root("2") + footer);
    xml_iarchive ia(is);
    EXPECT_EQ(ia.get_library_version(), 2u);
}

/// Opens `body` without header and runs `read` on it; returns the code of the library exception
/// that it raised, or -1.
int failure_code(const std::string& body, const std::function<void(xml_iarchive&)>& read,
                 unsigned int flags = la::check_end_tags) {
    std::istringstream is(body);
    // Stands outside the try block because no failure is expected from it: omit_header is always
    // added to the caller's flags, so construction reads no prologue.
    xml_iarchive ia(is, flags | la::omit_header);
    try {
        read(ia);
    } catch (const archive_exception& e) {
        // Exceptions of type xml_archive_exception arrive here too, so the tables can mix codes of
        // both types as plain ints. A dataflow_exception is not caught and would fail the test.
        return e.code;
    }
    return -1;
}

// The inner end tag is the nested one, whose name is compared when the flag is set; the outer one
// is at the top level, where names are not compared.
void read_nested(xml_iarchive& ia, const char* outer, const char* inner) {
    ia.load_start(outer);
    ia.load_start(inner);
    ia.load_end(inner);
    ia.load_end(outer);
}

TEST(xml_iarchive, end_tag_checks) {
    const int stream_error = archive_exception::stream_error;
    // The wrong names differ by being longer, shorter or in another case: "abc" against "ab", "ab"
    // against "abc" and "I" against "i". In these rows the outer end tag is wrong too, but as a
    // top-level tag it is not compared, so the error can come only from the inner one.
    const struct {
        const char* body;
        const char* outer;
        const char* inner;
        unsigned int flags;
        int code;
    } cases[] = {
        {"<o><i></i></o>", "o", "i", la::check_end_tags, -1},
        {"<o><i></abc></x>", "o", "ab", la::check_end_tags, stream_error},
        {"<o><i></ab></x>", "o", "abc", la::check_end_tags, stream_error},
        {"<o><i></I></x>", "o", "i", la::check_end_tags, stream_error},
        // The top-level end tag and the start tags are never compared.
        {"<x><y></i></z>", "o", "i", la::check_end_tags, -1},
        // Without the flag no name is compared.
        {"<o><i></abc></x>", "o", "ab", 0, -1},
        // A tag that does not parse is a stream error whatever the flags.
        {"<o><i></i ></o x>", "o", "i", 0, stream_error},
        {"<o><i></i><", "o", "i", 0, stream_error},
        {"<o><1></1></o>", "o", "i", 0, stream_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(
            failure_code(
                c.body, [&](xml_iarchive& ia) { read_nested(ia, c.outer, c.inner); }, c.flags),
            c.code);
    }
}

TEST(xml_iarchive, null_names_read_nothing) {
    std::istringstream is("<o>7</o>");
    xml_iarchive ia(is, la::omit_header | la::check_end_tags);
    int seven = 0;
    ia.load_start("o");
    // A null name means that no tag is expected at this place. If this call or the matching
    // load_end read anything, the 7 or the end tag of "o" would be gone for the next call.
    ia.load_start(nullptr);
    ia >> seven;
    ia.load_end(nullptr);
    ia.load_end("o");
    EXPECT_EQ(seven, 7);
}

TEST(xml_iarchive, class_names) {
    const std::string long_key(127, 'k');
    // The first key has 127 characters and the second, with one more k, 128, which puts the limit
    // between them. The row without the attribute expects an empty key although an earlier tag had
    // one, so the name must not carry over.
    const struct {
        std::string tag;
        std::string key;
        int code;
    } cases[] = {
        {"<p class_name=\"" + long_key + "\">", long_key, -1},
        {"<p class_name=\"" + long_key + "k\">", "", archive_exception::invalid_class_name},
        {"<p class_name=\"ns::pair&lt;int, R&amp;D&gt;\">", "ns::pair<int, R&D>", -1},
        {"<p>", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Declared outside the lambda so that it can be checked after an exception; when the load
        // raises, the assignment is never reached and it stays empty.
        std::string key;
        EXPECT_EQ(failure_code("<q class_name=\"earlier\"></q>" + c.tag,
                               [&](xml_iarchive& ia) {
                                   ia.load_start("q");
                                   ia.load_end("q");
                                   ia.load_start("p");
                                   key = read_bookkeeping(ia).class_name;
                               }),
                  c.code);
        EXPECT_EQ(key, c.key);
    }
}

TEST(xml_iarchive, strings) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the body and inside the expected text, where a plain
    // literal would stop. Both a bare & and text that ends without a tag are parsing errors.
    const struct {
        std::string body;
        std::string text;
        int code;
    } cases[] = {
        {"<s></s>", "", -1},
        {"<s>  two  spaces  </s>", "  two  spaces  ", -1},
        {"<s>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</s>", "<&>\"'AB", -1},
        {"<s>a\0b</s>"s, "a\0b"s, -1},
        {"<s>a & b</s>", "unchanged", xml_archive_exception::xml_archive_parsing_error},
        {"<s>no end", "unchanged", xml_archive_exception::xml_archive_parsing_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Preset to show that a load which raises leaves the caller's string as it was.
        std::string s = "unchanged";
        EXPECT_EQ(failure_code(c.body,
                               [&](xml_iarchive& ia) {
                                   ia.load_start("s");
                                   ia >> s;
                                   ia.load_end("s");
                               }),
                  c.code);
        EXPECT_EQ(s, c.text);
    }
}

TEST(xml_iarchive, character_buffers) {
    std::istringstream is("<s>R&amp;D</s><w>wide</w>");
    xml_iarchive ia(is, la::omit_header);
    // Both arrays have room for the texts used here and a terminator: "R&D" needs 4 elements and
    // "wide" needs 5. The string comparisons below depend on the load writing that terminator.
    char narrow[8];
    wchar_t wide[8];
    ia.load_start("s");
    ia.load(narrow);
    ia.load_end("s");
    ia.load_start("w");
    ia.load(wide);
    ia.load_end("w");
    EXPECT_STREQ(narrow, "R&D");
    EXPECT_STREQ(wide, L"wide");
}

TEST(xml_iarchive, text_that_does_not_convert_to_wide_raises_invalid_conversion) {
    using namespace std::string_literals;
    // The first body holds the zero character as a reference and the second as a raw byte. Both
    // become the same zero in the text, which has no conversion to wide text here.
    for (const std::string& body : {"<w>a&#0;b</w>"s, "<w>a\0b</w>"s}) {
        std::istringstream is(body);
        xml_iarchive ia(is, la::omit_header);
        std::wstring ws;
        wchar_t buffer[8];
        ia.load_start("w");
        try {
            // Position 4 is the one just after "<w>a", where only the first body has an ampersand.
            // So the reference is loaded into a wstring and the raw byte into a buffer, and each
            // kind of target is tried once.
            if (body[4] == '&') {
                ia >> ws;
            } else {
                ia.load(buffer);
            }
            ADD_FAILURE() << "no exception";
        } catch (const dataflow_exception& e) {
            EXPECT_EQ(e.code, dataflow_exception::invalid_conversion);
        }
    }
}

// Every cut of a valid document, and every single byte of it replaced, either loads or raises
// one of the library's exceptions.
TEST(xml_iarchive, damaged_documents_load_or_raise_library_exceptions) {
    const std::string document = header + worked_example_body + footer;
    // The values are not checked, because a changed byte can still give a valid document, for
    // instance a 9 in place of the 5 in "x". What counts is the type of failure: an exception
    // other than these two would escape and fail the test.
    const auto attempt = [](const std::string& damaged) {
        std::istringstream is(damaged);
        try {
            xml_iarchive ia(is, la::check_end_tags);
            read_worked_example(ia);
        } catch (const archive_exception&) {
        } catch (const dataflow_exception&) {
        }
    };
    for (std::size_t cut = 0; cut < document.size(); ++cut) {
        attempt(document.substr(0, cut));
    }
    // Seven replacements are tried at each position, in the prologue and the root end tag as well
    // as in the body. The copy is made anew each time, so a document never has more than one
    // changed byte.
    for (std::size_t i = 0; i < document.size(); ++i) {
        for (const char replacement : {'<', '>', '"', '&', '\0', 'z', '9'}) {
            std::string damaged = document;
            damaged[i] = replacement;
            attempt(damaged);
        }
    }
}

/// Everything a load of the worked example through `buffer` shows: the values read or the
/// exception, the stream's state after the archive is gone, and the characters left unread.
std::string load_through(std::streambuf& buffer) {
    std::istream is(&buffer);
    std::ostringstream seen;
    try {
        // The archive lives inside the try block, so it is gone before the state is recorded,
        // whether the loads succeed or raise. What its destructor reads of the root end tag is
        // thus part of the comparison.
        xml_iarchive ia(is, la::check_end_tags);
        const worked_example_values v = read_worked_example(ia);
        for (const bookkeeping& b : {v.a, v.b, v.b2}) {
            seen << b.class_id << ' ' << b.object_id << ' ' << b.version << ' ' << b.tracking << ' '
                 << b.class_name << '|';
        }
        seen << v.x << '|' << v.name;
    } catch (const std::exception& e) {
        seen << e.what();
    }
    // Taken from the buffer directly, since a failed stream would hand out no more characters.
    seen << '|' << is.rdstate() << '|' << std::string(std::istreambuf_iterator<char>(&buffer), {});
    return seen.str();
}

// The reader takes characters in place where the stream buffer shows them. A buffer that shows
// a few at a time, or none without a call, must give what a string stream gives, for the
// document, every cut of it and every byte replaced by a character that matters to the markup.
TEST(xml_iarchive, every_stream_buffer_loads_alike) {
    std::string body = worked_example_body;
    const std::string first_tag = "version=\"0\">";
    // Gives the first matching tag a class name with references in it and an attribute the reader
    // does not know, so that both are cut and damaged below. The searched text must occur in the
    // body: if find came back empty, replace would throw.
    body.replace(body.find(first_tag), first_tag.size(),
                 "version=\"0\" class_name=\"k&amp;&gt;y\" note=\"by hand\">");
    const std::string document = header + body + footer;
    std::vector<std::string> documents = {document};
    for (std::size_t i = 0; i < document.size(); ++i) {
        documents.push_back(document.substr(0, i));
        // With four replacements and one cut for each position, a document of n characters gives
        // 5n + 1 inputs, the undamaged one included.
        for (const char replacement : {'<', '>', '"', '&'}) {
            std::string damaged = document;
            damaged[i] = replacement;
            documents.push_back(damaged);
        }
    }
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        std::istringstream plain(text);
        // The string stream sets the expectation, including the message and the stream state for a
        // damaged document, so no outcome has to be written down by hand.
        const std::string expected = load_through(*plain.rdbuf());
        for (const std::size_t chunk : {0, 1, 3, 64}) {
            SCOPED_TRACE(chunk);
            lumox_test::chunked_buffer buffer(text, chunk, true);
            // ASSERT stops at the first difference, which keeps one fault from being reported for
            // thousands of documents.
            ASSERT_EQ(load_through(buffer), expected);
        }
    }
}

// ---- round trips through the application layer ----

using lumox::serialization::make_nvp;

/// The document that `save(oarchive&)` writes; the archive is closed before it is returned.
std::string saved(const std::function<void(la::xml_oarchive&)>& save) {
    std::ostringstream os;
    {
        la::xml_oarchive oa(os);
        save(oa);
    }
    return os.str();
}

TEST(xml_iarchive, worked_example_rebuilds_the_graph) {
    xml_worked_example::B b{"R&D <1>"};
    xml_worked_example::A a{5, &b};
    const std::string document = saved([&](la::xml_oarchive& oa) {
        // A separate pointer variable to the same object as a.b, so the document has to express
        // that the two are shared.
        xml_worked_example::B* b2 = a.b;
        oa << make_nvp("a", a) << make_nvp("b2", b2);
    });
    // Ties the hand-written body used by the tests above to what the writer really produces. If
    // the format changes, this fails before anything is loaded.
    ASSERT_EQ(document, header + worked_example_body + footer);

    std::istringstream is(document);
    xml_iarchive ia(is, la::check_end_tags);
    xml_worked_example::A loaded;
    xml_worked_example::B* b2 = nullptr;
    ia >> make_nvp("a", loaded) >> make_nvp("b2", b2);
    // The archive allocated the object and the caller owns it. One owner is enough, because b2
    // must point to the same object and may not be deleted as well.
    std::unique_ptr<xml_worked_example::B> owner(loaded.b);
    EXPECT_EQ(loaded.x, 5);
    ASSERT_NE(loaded.b, nullptr);
    EXPECT_EQ(loaded.b->name, "R&D <1>");
    EXPECT_EQ(b2, loaded.b);
}

TEST(xml_iarchive, strings_round_trip) {
    using namespace std::string_literals;
    // The third string already looks escaped: its & signs are escaped once more on saving and must
    // be decoded just once on loading. The last one turns each of its 100000 characters into a
    // four-character reference, giving 400000 characters of text in one element.
    const std::vector<std::string> strings = {
        "",
        "<>&\"'",
        "&amp; &lt; &#65; are not decoded twice",
        "  leading and trailing spaces  ",
        " \t\r\n ",
        "a\0b\0"s,
        "\0"s,
        "\x01\x7f\x80\xc3\xa9\xff",
        "]]> <!-- not a comment --> <?pi?>",
        std::string(100000, '<'),
    };
    const std::string document = saved([&](la::xml_oarchive& oa) {
        for (const std::string& s : strings) oa << make_nvp("s", s);
    });
    std::istringstream is(document);
    xml_iarchive ia(is, la::check_end_tags);
    for (const std::string& expected : strings) {
        // Differs from each string in the list, so the empty string too is proved to have been
        // loaded.
        std::string s = "not loaded";
        ia >> make_nvp("s", s);
        EXPECT_EQ(s, expected);
    }
}

TEST(xml_iarchive, values_of_every_kind_round_trip) {
    struct values {
        int i;
        unsigned int u;
        long long ll;
        double d;
        float f;
        char c;
        signed char sc;
        unsigned char uc;
        bool b;
        std::vector<int> numbers;
        unsigned char bytes[5];
    };
    // The values sit at the limits of their types or are awkward as text. 0.1 and a third have no
    // exact binary form and are compared with plain equality below, so the document must carry
    // enough digits to restore the same bits. The bytes include 0 and the opening bracket, which
    // could not stand in the markup as they are.
    values out{std::numeric_limits<int>::min(),
               std::numeric_limits<unsigned int>::max(),
               std::numeric_limits<long long>::min(),
               0.1,
               1.0f / 3,
               static_cast<char>(0xFF),
               -128,
               255,
               true,
               {3, -1, 4},
               {0, 1, 0xFE, 0xFF, '<'}};
    // Used with the output archive and then with the input archive, so names and order agree on
    // both sides by construction.
    const auto serialize = [](auto& ar, values& v) {
        ar & make_nvp("i", v.i) & make_nvp("u", v.u) & make_nvp("ll", v.ll) & make_nvp("d", v.d) &
            make_nvp("f", v.f) & make_nvp("c", v.c) & make_nvp("sc", v.sc) & make_nvp("uc", v.uc) &
            make_nvp("b", v.b) & make_nvp("numbers", v.numbers) &
            make_nvp("bytes", lumox::serialization::make_binary_object(v.bytes, 5));
    };
    const std::string document = saved([&](la::xml_oarchive& oa) { serialize(oa, out); });
    // Starts zeroed, so a member that was skipped on loading would differ from its saved
    // counterpart.
    values in{};
    std::istringstream is(document);
    xml_iarchive ia(is, la::check_end_tags);
    serialize(ia, in);
    EXPECT_EQ(in.i, out.i);
    EXPECT_EQ(in.u, out.u);
    EXPECT_EQ(in.ll, out.ll);
    EXPECT_EQ(in.d, out.d);
    EXPECT_EQ(in.f, out.f);
    EXPECT_EQ(in.c, out.c);
    EXPECT_EQ(in.sc, out.sc);
    EXPECT_EQ(in.uc, out.uc);
    EXPECT_EQ(in.b, out.b);
    EXPECT_EQ(in.numbers, out.numbers);
    EXPECT_EQ(std::memcmp(in.bytes, out.bytes, 5), 0);
}

TEST(xml_iarchive, pointers_round_trip) {
    using xml_round_trip::Base;
    using xml_round_trip::Derived;
    auto derived = std::make_unique<Derived>();
    derived->v = 7;
    derived->w = "w";
    // Saved through a pointer to Base, so the static type does not reveal the class; the exported
    // key in the document has to say that the object is a Derived.
    Base* polymorphic = derived.get();
    Base* null = nullptr;
    const std::string document = saved([&](la::xml_oarchive& oa) {
        oa << make_nvp("p", polymorphic) << make_nvp("null", null)
           << make_nvp("again", polymorphic);
    });
    EXPECT_NE(document.find("class_name=\"ns::derived&lt;R&amp;D&gt;\""), std::string::npos);
    // A null pointer is an empty element whose class id is -1.
    EXPECT_NE(document.find("<null class_id=\"-1\"></null>"), std::string::npos);

    std::istringstream is(document);
    xml_iarchive ia(is, la::check_end_tags);
    Base* p = nullptr;
    // Starts as a non-null pointer, so the check for null below passes only if the load really
    // overwrote it.
    Base* loaded_null = polymorphic;
    Base* again = nullptr;
    ia >> make_nvp("p", p) >> make_nvp("null", loaded_null) >> make_nvp("again", again);
    // Takes ownership before the assertions, so the object is released even when one of them
    // leaves the test early. The pointer named again refers to the same object and must not be
    // deleted too.
    std::unique_ptr<Base> owner(p);
    const auto* loaded = dynamic_cast<const Derived*>(p);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->v, 7);
    EXPECT_EQ(loaded->w, "w");
    EXPECT_EQ(loaded_null, nullptr);
    EXPECT_EQ(again, p);
}

/// Sets the process-wide character type to UTF-8 for one test, and back afterwards.
class Utf8Locale {
public:
    // With a null name setlocale only reports the current setting. The answer is copied into a
    // string because a later setlocale call may overwrite the storage it points to.
    Utf8Locale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"C.UTF-8", "en_US.UTF-8"}) {
            // A name the system does not know gives null and leaves the locale unchanged, so the
            // next one can be tried. The first that works ends the search.
            if (std::setlocale(LC_ALL, name) != nullptr) {
                m_active = true;
                break;
            }
        }
    }
    // Runs on each way out of the test, including a skip or a failed ASSERT, so later tests do not
    // inherit the UTF-8 setting.
    ~Utf8Locale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool active() const noexcept { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

TEST(xml_iarchive, wide_strings_round_trip_in_utf8) {
    // Has to be in place before saving and stay until the loads are done, since wide text is
    // converted through the process-wide locale in both directions.
    Utf8Locale utf8;
    if (!utf8.active()) GTEST_SKIP() << "no UTF-8 locale (C.UTF-8 or en_US.UTF-8) on this machine";
    const std::wstring wide = L"gr\u00fc\u00dfe \u20ac <&> \u00e9t\u00e9";
    const std::wstring nothing;
    // In the text searched for below, the literal is split after 9f because a hexadecimal escape
    // takes as many digits as it finds and would swallow the letter e that follows.
    const std::string document =
        saved([&](la::xml_oarchive& oa) { oa << make_nvp("w", wide) << make_nvp("e", nothing); });
    // Written as UTF-8 bytes, escaped.
    EXPECT_NE(document.find("<w>gr\xc3\xbc\xc3\x9f"
                            "e \xe2\x82\xac &lt;&amp;&gt; "),
              std::string::npos);
    std::istringstream is(document);
    xml_iarchive ia(is, la::check_end_tags);
    // Both targets start with a character in them, so the empty string must actually clear its
    // target.
    std::wstring loaded = L"x";
    std::wstring empty = L"x";
    ia >> make_nvp("w", loaded) >> make_nvp("e", empty);
    EXPECT_EQ(loaded, wide);
    EXPECT_EQ(empty, L"");
}

// A document cut at every place loads or raises a library exception; after a failure the
// created objects are deleted as the application would, and nothing leaks.
TEST(xml_iarchive, cut_documents_through_the_application_layer) {
    xml_worked_example::B b{"R&D <1>"};
    xml_worked_example::A a{5, &b};
    const std::string document = saved([&](la::xml_oarchive& oa) {
        xml_worked_example::B* b2 = a.b;
        oa << make_nvp("a", a) << make_nvp("b2", b2);
    });
    // Cuts in the prologue make the constructor raise and cuts in the body make the loads raise.
    // Once only the root end tag is damaged the loads succeed, as the destructor does not report
    // it.
    for (std::size_t cut = 0; cut < document.size(); ++cut) {
        std::istringstream is(document.substr(0, cut));
        try {
            xml_iarchive ia(is, la::check_end_tags);
            xml_worked_example::A loaded;
            xml_worked_example::B* b2 = nullptr;
            try {
                ia >> make_nvp("a", loaded) >> make_nvp("b2", b2);
                // After a full load the application owns the object. The pointer b2 refers to the
                // same one, so there is a single delete.
                delete loaded.b;
            } catch (...) {
                // Has to happen here, while the archive that knows the created objects still
                // exists: the rethrow leaves the outer block and destroys it. The pointers in
                // loaded and b2 are not deleted by hand on this path, which would free an object
                // twice.
                ia.delete_created_pointers();
                // Passed on so that the outer handler can judge the type; anything but an
                // archive_exception fails the test.
                throw;
            }
        } catch (const archive_exception&) {
        }
    }
}

}  // namespace
