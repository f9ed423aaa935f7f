// Tests of the XML reader's grammar: tags, attributes, element text and the prologue, read from
// streams holding the pieces that the XML writer produces and damaged variants of them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "chunked_buffer.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_xml_grammar.hpp"
#include "lumox/archive/xml_archive_exception.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::archive::xml_archive_exception;
using grammar = lumox::archive::basic_xml_grammar<char>;

// The defaults are what a fresh grammar holds after a tag without attributes, so a row lists
// values only up to the last field its tag changes. Rows with parses false stop there, because the
// loop below skips the field checks for a refused tag.
struct StartTagCase {
    const char* input;
    bool parses;
    const char* object_name = "";
    int class_id = 0;
    unsigned int object_id = 0;
    unsigned int version = 0;
    // The level is reduced to a flag: tracking_level="5" in the table is expected to give true,
    // just as "1" does.
    bool tracking = false;
    const char* class_name = "";
};

TEST(xml_grammar, start_tags) {
    // When an attribute is repeated the last one wins: version="1" and then version="4" give 4. In
    // class_name the references for &, < and > are decoded, while those for the quote and for
    // character 65 come through as written. An object id needs its underscore, so "_12" gives 12
    // and "0" is refused. The lowest int is spelled -2147483647 - 1 because the literal 2147483648
    // does not fit an int. Of the two-byte names, C3 B7 is taken and C3 A9 is not, so bytes above
    // 127 are not all alike in a name.
    const StartTagCase cases[] = {
        {"<a>", true, "a"},
        {"\n\t\r <a \t>", true, "a"},
        // Indentation of a deep element, longer than a word of tabs, and broken in a word.
        {"\n\t\t\t\t\t\t\t\t\t\t<a>", true, "a"},
        {"\n\t\t\t\t\t\t\t \t\t\t<a>", true, "a"},
        {"\n\t\t\t\t\t\t\t\t\tx<a>", false},
        {"<a class_id=\"0\" tracking_level=\"0\" version=\"0\">", true, "a"},
        {"\n\t<b class_id=\"1\" tracking_level=\"1\" version=\"2\" object_id=\"_0\">", true, "b", 1,
         0, 2, true},
        {"<b2 class_id_reference=\"7\" object_id_reference=\"_12\">", true, "b2", 7, 12},
        {"<p class_id=\"-1\">", true, "p", -1},
        {"<p class_id \t= \"+7\" >", true, "p", 7},
        {"<p tracking_level=\"5\">", true, "p", 0, 0, 0, true},
        {"<p version=\"1\" class_id=\"3\" version=\"4\">", true, "p", 3, 0, 4},
        {"<p class_name=\"a\" class_name=\"b\">", true, "p", 0, 0, 0, false, "b"},
        {"<p class_name=\"\">", true, "p"},
        {"<p class_name=\"A&amp;B&lt;C&gt;&quot;&#65;\">", true, "p", 0, 0, 0, false,
         "A&B<C>&quot;&#65;"},
        {"<_a>", true, "_a"},
        {"<:a.b-c_d9>", true, ":a.b-c_d9"},
        {"<\xC3\xB7>", true, "\xC3\xB7"},
        // Unknown attributes with a well-formed value are skipped.
        {"<p note=\"by hand &amp; &#65; 'ok'\" version=\"3\" signature=\"x\">", true, "p", 0, 0, 3},
        // Numbers at the edges of their 32-bit types.
        {"<p version=\"4294967295\" object_id=\"_4294967295\">", true, "p", 0, 4294967295u,
         4294967295u},
        {"<p class_id=\"2147483647\">", true, "p", 2147483647},
        {"<p class_id=\"-2147483648\">", true, "p", -2147483647 - 1},
        {"<p version=\"4294967296\">", false},
        {"<p object_id=\"_4294967296\">", false},
        {"<p class_id=\"2147483648\">", false},
        {"<p class_id=\"-2147483649\">", false},
        // Malformed attributes.
        {"<p class_id='1'>", false},
        {"<p class_id=\"1\"version=\"2\">", false},
        {"<p object_id=\"0\">", false},
        {"<p version=\"\">", false},
        {"<p version=\"1\"", false},
        {"<p class_id=\"x\">", false},
        {"<p tracking_level=\"yes\">", false},
        {"<p note='x'>", false},
        {"<p note=\"a&b\">", false},
        {"<p note=\"a<b\">", false},
        {"<p note=x>", false},
        {"<p note>", false},
        {"<p class_name=\"a>b\">", false},
        // Not start tags.
        {"<!-- comment -->", false},
        {"<![CDATA[x]]>", false},
        {"<?pi x?>", false},
        {"text<a>", false},
        {"</a>", false},
        {"<1a>", false},
        {"< a>", false},
        {"<-a>", false},
        {"<\xC3\xA9>", false},
        {"", false},
        {"<a", false},
    };
    for (const StartTagCase& c : cases) {
        SCOPED_TRACE(c.input);
        // Each row needs its own grammar: the numeric fields survive from one tag to the next, and
        // a shared one would show the values of earlier rows.
        grammar g;
        std::istringstream is(c.input);
        // ASSERT leaves the test at the first mismatch, so the field checks below see only tags
        // that parsed as their row says.
        ASSERT_EQ(g.parse_start_tag(is), c.parses);
        if (!c.parses) continue;
        EXPECT_EQ(g.rv.object_name, c.object_name);
        EXPECT_EQ(g.rv.class_id, c.class_id);
        EXPECT_EQ(g.rv.object_id, c.object_id);
        EXPECT_EQ(g.rv.version, c.version);
        EXPECT_EQ(g.rv.tracking_level, c.tracking);
        EXPECT_EQ(g.rv.class_name, c.class_name);
    }
}

// A reader that never compares end tags asks the grammar not to keep names; the tags parse,
// and are refused, exactly as they are when the names are kept.
TEST(xml_grammar, tags_parse_alike_without_their_names) {
    // The list mixes tags that parse with tags that are refused, at the name, in a number or at a
    // reference, since the two grammars must also agree on how a refusal leaves the stream.
    const char* const inputs[] = {
        "<a class_id=\"1\">",   "</a>", "</ a>", "<a b=\"&x;\">", "<a class_id=\"x\">",
        "\n\t</long_name.x \n>"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        grammar named;
        // The false turns off the keeping of names; the grammar above it keeps them and serves as
        // the reference.
        grammar unnamed(nullptr, false);
        // A marker that no input contains as a name. It must still be there at the end, which
        // shows that the tag's name was not stored.
        unnamed.rv.object_name = "kept";
        std::istringstream named_is(input);
        std::istringstream unnamed_is(input);
        // Looking for "</" anywhere in the input is enough to tell the kinds apart, because none
        // of the start tags listed holds these two characters in an attribute.
        const bool start = std::strstr(input, "</") == nullptr;
        const bool parsed = start ? named.parse_start_tag(named_is) : named.parse_end_tag(named_is);
        EXPECT_EQ(start ? unnamed.parse_start_tag(unnamed_is) : unnamed.parse_end_tag(unnamed_is),
                  parsed);
        // Compared after refusals too, so a tag such as the one with class_id="x" must leave the
        // same number behind in both grammars.
        EXPECT_EQ(unnamed.rv.class_id, named.rv.class_id);
        // On a failed stream tellg gives -1, so this compares whether the streams failed as well
        // as how far they were read.
        EXPECT_EQ(unnamed_is.tellg(), named_is.tellg());
        EXPECT_EQ(unnamed.rv.object_name, "kept");
    }
}

TEST(xml_grammar, end_tags) {
    // White space is accepted before the tag and between the name and the closing bracket, but not
    // between the slash and the name, and an end tag takes no attributes. The long runs of tabs
    // cover deep indentation, with a line end after the run in one row.
    const struct {
        const char* input;
        bool parses;
        const char* object_name;
    } cases[] = {
        {"</a>", true, "a"},
        {"\r\n\t</long_name.x \n>", true, "long_name.x"},
        {"\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t</a>", true, "a"},
        {"\n\t\t\t\t\t\t\t\t\t\t\r\n</a\t\t\t\t\t\t\t\t\t>", true, "a"},
        {"</ a>", false, ""},
        {"</1>", false, ""},
        {"<a>", false, ""},
        {"</a b=\"1\">", false, ""},
        {"x</a>", false, ""},
        {"</a", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        grammar g;
        std::istringstream is(c.input);
        ASSERT_EQ(g.parse_end_tag(is), c.parses);
        // The name is checked only for tags that parsed; the table makes no promise about what a
        // refused tag leaves in object_name.
        if (c.parses) {
            EXPECT_EQ(g.rv.object_name, c.object_name);
        }
    }
}

TEST(xml_grammar, element_text) {
    using namespace std::string_literals;
    // A numeric reference yields one char holding the low byte of its value: 321 is 256 + 65 and
    // gives "A", hexadecimal 4142 ends in 42 and gives "B", and 0 gives a zero byte. The expected
    // text therefore needs the s suffix, as a plain literal would end at that zero. Values from 2
    // to the power 32 upwards, 4294967296 in decimal or 100000000 in hexadecimal, are refused
    // instead of wrapping round. A bare & or a reference without its semicolon is refused as well.
    const struct {
        std::string input;
        bool parses;
        std::string text;
    } cases[] = {
        {"</s>", true, ""},
        {"  R&amp;D &lt;1&gt; </s>", true, "  R&D <1> "},
        {"&apos;&quot;</s>", true, "'\""},
        {"&#65;&#x41;&#x4a;&#x4A;</s>", true, "AAJJ"},
        {"&#321;&#x4142;&#0;</s>", true, "AB\0"s},
        {"a\r\n\tb>c\"d'</s>", true, "a\r\n\tb>c\"d'"},
        {"\xC3\xA9\x01\xFF</s>", true, "\xC3\xA9\x01\xFF"},
        {"a & b</s>", false, ""},
        {"&</s>", false, ""},
        {"&nbsp;</s>", false, ""},
        {"&amp</s>", false, ""},
        {"&#65</s>", false, ""},
        {"&#;</s>", false, ""},
        {"&#x;</s>", false, ""},
        {"&#X41;</s>", false, ""},
        {"&#-1;</s>", false, ""},
        {"&#4294967296;</s>", false, ""},
        {"&#x100000000;</s>", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        grammar g;
        std::istringstream is(c.input);
        // Preset so that a refused text can be seen to leave the caller's string alone, even when
        // valid characters came before the bad reference, as in "a & b".
        std::string s = "unchanged";
        ASSERT_EQ(g.parse_string(is, s), c.parses);
        EXPECT_EQ(s, c.parses ? c.text : "unchanged");
        // The `<` that ended the text is left for the end tag.
        EXPECT_EQ(is.get(), '<');
    }
}

// Input that ends before the delimiter differs from input that is merely malformed: the call
// returns false without throwing, and the stream itself is left failed. For text the missing
// delimiter is the opening bracket of the next tag, for a tag its own closing bracket.
TEST(xml_grammar, tag_or_text_without_delimiter_fails_the_stream) {
    grammar g;
    std::string s;
    std::istringstream text("text that never ends");
    EXPECT_FALSE(g.parse_string(text, s));
    EXPECT_TRUE(text.fail());
    std::istringstream tag("<a class_id=\"1\"");
    EXPECT_FALSE(g.parse_start_tag(tag));
    EXPECT_TRUE(tag.fail());
}

TEST(xml_grammar, long_text_is_read_without_recursion) {
    std::string input;
    // Each round adds six characters that decode to two, "x" and "&", so 200000 rounds give 1.2
    // million characters of input and 400000 of text. A parser that called itself for each
    // character or reference could run out of stack here.
    for (int i = 0; i < 200000; ++i) input += "x&amp;";
    input += "</s>";
    grammar g;
    std::istringstream is(input);
    std::string s;
    ASSERT_TRUE(g.parse_string(is, s));
    ASSERT_EQ(s.size(), 400000u);
    // The size alone would not notice wrong characters, so the start of the decoded pattern is
    // checked too.
    EXPECT_EQ(s.substr(0, 4), "x&x&");
}

TEST(xml_grammar, fields_persist_across_tags_except_class_name) {
    grammar g;
    // The second start tag has no attributes at all, so whatever the fields hold after it was left
    // by the first one or was reset.
    std::istringstream is(
        "<a class_id=\"3\" class_name=\"key\" tracking_level=\"1\" version=\"2\" "
        "object_id=\"_4\"></a>\n<b></b>");
    ASSERT_TRUE(g.parse_start_tag(is));
    EXPECT_EQ(g.rv.class_name, "key");
    ASSERT_TRUE(g.parse_end_tag(is));
    ASSERT_TRUE(g.parse_start_tag(is));
    EXPECT_EQ(g.rv.object_name, "b");
    // The class name is the exception: it is cleared for each start tag, otherwise "b" would
    // appear to carry the key of "a". The four checks after this one show the numbers and the
    // tracking flag still standing from "a", so a caller must not take them as proof that the
    // latest tag had these attributes.
    EXPECT_EQ(g.rv.class_name, "");
    EXPECT_EQ(g.rv.class_id, 3);
    EXPECT_EQ(g.rv.object_id, 4u);
    EXPECT_EQ(g.rv.version, 2u);
    EXPECT_TRUE(g.rv.tracking_level);
}

enum class Outcome { ok, parsing_error, invalid_signature };

// Turns the exception from init into a value that a table can hold. The clause for
// xml_archive_exception has to stand first, because that type is also caught as an
// archive_exception and the wider clause would take it. An unexpected code is reported by the
// EXPECT in each handler, and an exception of another type passes through and fails the test.
Outcome init_outcome(const std::string& prologue, grammar& g) {
    std::istringstream is(prologue);
    try {
        g.init(is);
        return Outcome::ok;
    } catch (const xml_archive_exception& e) {
        EXPECT_EQ(static_cast<int>(e.code), xml_archive_exception::xml_archive_parsing_error);
        return Outcome::parsing_error;
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::invalid_signature);
        return Outcome::invalid_signature;
    }
}

TEST(xml_grammar, prologue) {
    const std::string declaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";
    const std::string doctype = "<!DOCTYPE lumox_serialization>\n";
    // Takes the attributes as one string so that rows can drop, reorder or add to them while the
    // element name stays right.
    const auto root = [](const std::string& attributes) {
        return "<lumox_serialization " + attributes + ">\n";
    };
    const std::string good_root = root("signature=\"serialization::archive\" version=\"3\"");
    // A signature passes when it is the full one or a beginning of it, such as "serialization";
    // one that goes on longer or differs in a letter is an invalid signature. Problems of form are
    // parsing errors instead: a missing declaration or document type, single quotes, XML 1.1, or
    // root attributes that are swapped, missing or followed by another. White space between the
    // parts may vary, and the document type may hold other words.
    const struct {
        std::string input;
        Outcome outcome;
    } cases[] = {
        {declaration + doctype + good_root, Outcome::ok},
        {" \r\n<?xml version = \"1.0\"?>\r\n\t<!DOCTYPE anything at all>\r\n<lumox_serialization "
         "signature=\"serialization::archive\"\n version=\"3\" >",
         Outcome::ok},
        {declaration + doctype + root("signature=\"serialization\" version=\"3\""), Outcome::ok},
        {declaration + doctype + root("signature=\"serialization::archiveX\" version=\"3\""),
         Outcome::invalid_signature},
        {declaration + doctype + root("signature=\"serialization::archivf\" version=\"3\""),
         Outcome::invalid_signature},
        {declaration + doctype + root("signature=\"other\" version=\"3\""),
         Outcome::invalid_signature},
        {"<?xml version=\"1.1\"?>" + doctype + good_root, Outcome::parsing_error},
        {"<?xml version='1.0'?>" + doctype + good_root, Outcome::parsing_error},
        {"<?xmlversion=\"1.0\"?>" + doctype + good_root, Outcome::parsing_error},
        {"<?xml version=\"1.0\" >" + doctype + good_root, Outcome::parsing_error},
        {declaration + good_root, Outcome::parsing_error},
        {declaration + "<!-- x -->" + good_root, Outcome::parsing_error},
        {declaration + doctype + root("version=\"3\" signature=\"serialization::archive\""),
         Outcome::parsing_error},
        {declaration + doctype + root("signature=\"serialization::archive\""),
         Outcome::parsing_error},
        {declaration + doctype +
             root("signature=\"serialization::archive\" version=\"3\" extra=\"1\""),
         Outcome::parsing_error},
        {declaration + doctype + "<other signature=\"serialization::archive\" version=\"3\">",
         Outcome::parsing_error},
        {declaration + doctype, Outcome::parsing_error},
        {"", Outcome::parsing_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        grammar g;
        EXPECT_EQ(init_outcome(c.input, g), c.outcome);
    }

    // The signature is read into class_name, the field that start tags use for a class key.
    // Version 17 is accepted at this level: the grammar only reports the number, and refusing a
    // version that is too high is left to the archive.
    grammar g;
    ASSERT_EQ(init_outcome(declaration + doctype +
                               root("signature=\"serialization::archive\" "
                                    "version=\"17\""),
                           g),
              Outcome::ok);
    EXPECT_EQ(g.rv.class_name, "serialization::archive");
    EXPECT_EQ(g.rv.version, 17u);
}

TEST(xml_grammar, failed_stream_raises_stream_error) {
    grammar g;
    std::string s;
    // The text is a well-formed start tag and the failbit is set before the call, so the stream's
    // state alone must cause the error. The parse result is ignored because a normal return is
    // already the failure. Contrast this with input that runs out during a call, which gives false
    // and no exception.
    const auto expect_stream_error = [](auto&& parse) {
        std::istringstream is("<a>");
        is.setstate(std::ios_base::failbit);
        try {
            parse(is);
            ADD_FAILURE() << "no exception";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, archive_exception::stream_error);
        }
    };
    expect_stream_error([&](std::istream& is) { g.parse_start_tag(is); });
    expect_stream_error([&](std::istream& is) { g.parse_end_tag(is); });
    expect_stream_error([&](std::istream& is) { g.parse_string(is, s); });
    expect_stream_error([&](std::istream& is) { g.init(is); });
}

TEST(xml_grammar, windup_reads_the_root_end_tag_and_reports_nothing) {
    grammar g;
    std::istringstream good("\n</lumox_serialization>\nrest");
    g.windup(good);
    // windup returns nothing, so the name left in rv is the evidence that the end tag was really
    // parsed.
    EXPECT_EQ(g.rv.object_name, "lumox_serialization");
    std::istringstream garbage("no end tag");
    EXPECT_NO_THROW(g.windup(garbage));
    std::istringstream failed("</a>");
    failed.setstate(std::ios_base::failbit);
    // A stream that has already failed makes the other calls throw stream_error; windup has to
    // stay quiet, since the archive's destructor must be able to finish without an exception.
    EXPECT_NO_THROW(g.windup(failed));
}

// ---- reading through other stream buffers ----

/// Everything a run of grammar calls over `buffer` leaves visible: each call's result or
/// exception, the text it returned, every field of `rv` and the stream's state after it, and at
/// the end the characters left unread. A document starting with a declaration is read as a whole
/// archive, prologue and root end tag included. `with_loaded_names` gives each tag call a name
/// of its own, as an archive gives the names it loads.
std::string read_through(std::streambuf& buffer, bool with_prologue,
                         bool with_loaded_names = false) {
    grammar g;
    // The stream is built on the bare buffer, so it starts in a good state and two runs differ
    // only in how their buffers hand out characters.
    std::istream is(&buffer);
    std::ostringstream seen;
    const auto note = [&](const std::string& text) {
        const grammar::return_values& rv = g.rv;
        seen << ' ' << text << '|' << rv.object_name << '|' << rv.contents << '|' << rv.class_id
             << '|' << rv.object_id << '|' << rv.version << '|' << rv.tracking_level << '|'
             << rv.class_name << '|' << is.rdstate() << '\n';
    };
    // An exception from init is recorded as its message and the run goes on, so the calls after a
    // bad prologue are compared as well.
    if (with_prologue) {
        try {
            g.init(is);
            seen << "init";
        } catch (const std::exception& e) {
            seen << e.what();
        }
        note("");
    }
    using call = bool (*)(grammar&, std::istream&, std::string&, const char*);
    // Lambdas without captures convert to the one function pointer type, which lets a single loop
    // drive different parse calls. The order of start, text, end, end fits one piece of the
    // repeated document below, such as <a>1</a></outer>. The text call ignores the name it is
    // given.
    const call calls[] = {
        [](grammar& g, std::istream& is, std::string&, const char* name) {
            return g.parse_start_tag(is, name);
        },
        [](grammar& g, std::istream& is, std::string& text, const char*) {
            return g.parse_string(is, text);
        },
        [](grammar& g, std::istream& is, std::string&, const char* name) {
            return g.parse_end_tag(is, name);
        },
        [](grammar& g, std::istream& is, std::string&, const char* name) {
            return g.parse_end_tag(is, name);
        },
    };
    static const char loaded_names[][8] = {"start", "text", "end", "outer"};
    // The repeated document has 15 such pieces, so 16 rounds reach its end and also show how calls
    // behave past it. Shorter documents simply spend more rounds there.
    for (int round = 0; round < 16; ++round) {
        for (std::size_t i = 0; i != std::size(calls); ++i) {
            std::string text = "unchanged";
            try {
                seen << calls[i](g, is, text, with_loaded_names ? loaded_names[i] : nullptr);
            } catch (const std::exception& e) {
                seen << e.what();
            }
            note(text);
        }
    }
    if (with_prologue) {
        g.windup(is);
        note("");
    }
    // Reads from the buffer and not through the stream, because a failed stream would give nothing
    // and hide a difference in what was left unread.
    seen << std::string(std::istreambuf_iterator<char>(&buffer), {});
    return seen.str();
}

// The grammar reads the characters in place where the stream buffer shows them. A buffer that
// shows a few at a time, or none without a call, must give the same results, fields, stream
// states and unread characters as a string stream, for whole documents and for every cut of one.
// Tags read for the names an archive loads, some of them recognised by the names read before,
// must read alike too.
TEST(xml_grammar, every_stream_buffer_reads_alike) {
    const std::string archive =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        "<!DOCTYPE lumox_serialization>\n"
        "<lumox_serialization signature=\"serialization::archive\" version=\"3\">\n"
        "<a class_id=\"0\" tracking_level=\"1\" version=\"2\" class_name=\"k&amp;&gt;y\" "
        "note=\"by &lt;hand&#62;\">\n"
        "\t<b class_id_reference=\"1\" object_id_reference=\"_0\">R&amp;D &lt;1&gt;</b>\n"
        "</a>\n"
        "</lumox_serialization>\n";
    // Picked for places where a scan could stop wrongly, such as a closing bracket inside a quoted
    // value. The names and the text of 300 characters are longer than the largest chunk used
    // below, 64.
    std::vector<std::string> documents = {
        archive,
        "<a class_name=\"x>y\" version=\"2\">t</a></a>",
        "<a note=\"x>y\" version=\"2\">t</a></a>",
        "<a version=\"2\" class_name=\"x\">>t</a></a>",
        "<a>x &nbsp; y</a></a><b>",
        "<a version=\"1\"version=\"2\"><b></b>",
        "\n\t<" + std::string(300, 'n') + " version=\"7\">" + std::string(300, 'x') + "&#x41;</" +
            std::string(300, 'n') + "\n>",
        "<a>text that never ends",
    };
    // Tags that repeat the names read before, as most of a document does, among some that
    // differ from them only at their ends.
    const std::string repeated =
        "\n\t<a>1</a></outer>\n\t<a>2</a></outer>\n\t\t\t<a>3</ab></outer>"
        "\n\t<a >4</a></outer >\n<ab>5</a></outer>\n\t<a>6</a></outer>\n\t<a>7</a></oute>"
        "\n<fifteen_letters>8</fifteen_letters></outer>\n<fifteen_letters>9</fifteen_letters></"
        "outer>"
        "\n<fifteen_lett&rs>9</fifteen_letters></outer>"
        "\n\t<a version=\"1\">x</a></outer>\n\t<a version=\"2\">y</a></outer>"
        "\n<sixteen_letters_>8</sixteen_letters_></outer>"
        "\n<sixteen_letters_>9</sixteen_letters_></outer>"
        "\n<sixteen_letters_ version=\"3\">10</sixteen_letters_></outer>";
    // Cuts run from the empty string to one character short of the whole. The uncut archive is
    // already in the list and the uncut repeated document is added after the loop.
    for (const std::string* whole : {&archive, &repeated}) {
        for (std::size_t cut = 0; cut < whole->size(); ++cut) {
            documents.push_back(whole->substr(0, cut));
        }
    }
    documents.push_back(repeated);
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        // True when the document begins with "<?". The two shortest cuts of the archive, empty and
        // a lone bracket, therefore run without init and windup.
        const bool with_prologue = document.rfind("<?", 0) == 0;
        std::istringstream plain(document);
        const std::string expected = read_through(*plain.rdbuf(), with_prologue);
        std::istringstream plain_with_names(document);
        // The names passed in, such as "start", differ from the names in the documents, yet the
        // record must be the same: what a caller passes may not show up in any field.
        EXPECT_EQ(read_through(*plain_with_names.rdbuf(), with_prologue, true), expected);
        for (const std::size_t chunk : {0, 1, 2, 3, 7, 64}) {
            SCOPED_TRACE(chunk);
            lumox_test::chunked_buffer buffer(document, chunk);
            EXPECT_EQ(read_through(buffer, with_prologue), expected);
            // A run uses up its buffer, so the second run needs a new one over the same document.
            lumox_test::chunked_buffer buffer_with_names(document, chunk);
            EXPECT_EQ(read_through(buffer_with_names, with_prologue, true), expected);
        }
    }
}

}  // namespace
