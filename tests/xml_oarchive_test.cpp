// Tests of the XML output archive: the document layout, indentation, attributes, escaping,
// element-name checks, binary data, stream failures, and the worked example saved through the
// application layer.
#include "lumox/archive/xml_oarchive.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ios>
#include <locale>
#include <sstream>
#include <string>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/basic_archive.hpp"
#include "lumox/archive/impl/archive_serializer_map.ipp"
#include "lumox/archive/impl/basic_xml_oarchive.ipp"
#include "lumox/archive/impl/xml_oarchive_impl.ipp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/serialization/binary_object.hpp"
#include "lumox/serialization/nvp.hpp"
#include "xml_worked_example.hpp"

namespace xml_oarchive_test {

/// An application's own XML archive that writes every `int` in hexadecimal: the format layer
/// must call its `save`, and its `end_preamble` before it, for every value.
class hex_int_xml_oarchive : public lumox::archive::xml_oarchive_impl<hex_int_xml_oarchive> {
public:
    explicit hex_int_xml_oarchive(std::ostream& os)
        : xml_oarchive_impl(os, lumox::archive::omit_header) {}

    using xml_oarchive_impl::save;
    // Declaring this overload hides the base class's `save` functions, so the using-declaration
    // above keeps the ones for strings, `bool` and the rest callable. The digits are built in a
    // local stream, which leaves the format flags of the archive's own stream alone; 255 goes out
    // as `0xff`.
    void save(int t) {
        std::ostringstream hex;
        hex << "0x" << std::hex << t;
        put(hex.str().c_str());
    }
    // Hides the base version and must forward to it, because the base call is what closes the open
    // start tag; without it the value would run into the tag itself.
    void end_preamble() {
        ++preambles_ended;
        xml_oarchive_impl::end_preamble();
    }

    // Public so that the test can read it directly. One saved value should raise it by exactly
    // one.
    int preambles_ended = 0;
};

}  // namespace xml_oarchive_test

namespace lumox {
namespace archive {
// An explicit instantiation has to stand in a namespace that encloses its template, which is why
// `lumox::archive` is opened here, after the class is complete. The template bodies come from the
// `.ipp` headers included above.
template class basic_xml_oarchive<xml_oarchive_test::hex_int_xml_oarchive>;
template class xml_oarchive_impl<xml_oarchive_test::hex_int_xml_oarchive>;
}  // namespace archive
}  // namespace lumox

namespace {

namespace la = lumox::archive;
using la::xml_archive_exception;
using la::xml_oarchive;

// A complete document is header, body, footer in that order; with `omit_header` the body stands
// alone.
const std::string& header = xml_worked_example::declaration_lines;
const std::string& footer = xml_worked_example::root_end_line;
const std::string& worked_example_body = xml_worked_example::body_lines;

/// What `write` puts on a stream through an archive that is then destroyed.
std::string document(const std::function<void(xml_oarchive&)>& write,
                     unsigned int flags = la::omit_header) {
    std::ostringstream os;
    {
        // The inner scope matters: the archive's destructor writes the root end tag, so `os.str()`
        // must not be read until the archive is gone.
        xml_oarchive oa(os, flags);
        write(oa);
    }
    return os.str();
}

/// The calls that the engine and the application layer make for the worked example: A (not
/// tracked, version 0) holding x = 5 and a pointer b to a B (tracked, version 2) named
/// "R&D <1>", then b2, a second pointer to the same B. A value inside its element goes by
/// `save`, the route that a named value gives it, since `<<` refuses a value without a name.
void write_worked_example(xml_oarchive& oa) {
    oa.save_start("a");
    // Attributes belong to the start tag that is still open, so they must follow `save_start("a")`
    // and come before the first child or value, which closes that tag.
    oa << la::class_id_optional_type(0) << la::tracking_type(false) << la::version_type(0);
    oa.save_start("x");
    la::save(oa, 5);
    oa.save_end("x");
    oa.save_start("b");
    // Object id 0 given here is what the later reference to the same B names.
    oa << la::class_id_type(1) << la::tracking_type(true) << la::version_type(2)
       << la::object_id_type(0);
    oa.save_start("name");
    la::save(oa, std::string("R&D <1>"));
    oa.save_end("name");
    oa.save_end("b");
    oa.save_end("a");
    oa.save_start("b2");
    // The second pointer writes just the two references, with class 1 and object 0 matching the
    // ids above. B's content is not repeated.
    oa << la::class_id_reference_type(1) << la::object_reference_type(0);
    oa.save_end("b2");
}

TEST(xml_oarchive, worked_example_layout) {
    EXPECT_EQ(document(write_worked_example, 0), header + worked_example_body + footer);
    EXPECT_EQ(document(write_worked_example, la::omit_header), worked_example_body);
}

TEST(xml_oarchive, worked_example_through_the_application_layer) {
    using lumox::serialization::make_nvp;
    xml_worked_example::B b{"R&D <1>"};
    xml_worked_example::A a{5, &b};
    const auto save = [&](xml_oarchive& oa) {
        // The pointer is copied into a named local because it is saved under its own name. It must
        // be saved after `a`: B has then already been written in full, so `b2` comes out as a
        // reference.
        xml_worked_example::B* b2 = a.b;
        oa << make_nvp("a", a) << make_nvp("b2", b2);
    };
    EXPECT_EQ(document(save, 0), header + worked_example_body + footer);
    EXPECT_EQ(document(save, la::omit_header), worked_example_body);
}

/// Groups digits in threes, so that 1000 formats as "1,000".
struct grouping_numpunct : std::numpunct<char> {
    // The character with value 3, not the digit `'3'`: each character of this string is a group
    // size, and the last one repeats, so 1000000 would format as "1,000,000".
    std::string do_grouping() const override { return "\3"; }
};

// The reader parses attribute values itself, as plain decimal numbers, so the writer must not
// let the stream's base, sign, width or locale reach them.
TEST(xml_oarchive, attribute_numbers_are_plain_decimal_whatever_the_streams_settings) {
    const auto write_attributes = [](xml_oarchive& oa) {
        oa.save_start("p");
        // The numbers are chosen to expose a leak: 1234, 1000 and 56789 are long enough to be
        // grouped, and their hexadecimal forms differ from the decimal ones. Object ids carry a
        // leading underscore, class ids do not.
        oa << la::class_id_type(1234) << la::tracking_type(true) << la::version_type(1000)
           << la::object_id_type(56789);
        oa.save_end("p");
        oa.save_start("q");
        oa << la::class_id_reference_type(1234) << la::object_reference_type(1000);
        oa.save_end("q");
    };
    const std::string expected =
        "<p class_id=\"1234\" tracking_level=\"1\" version=\"1000\" object_id=\"_56789\"></p>\n"
        "<q class_id_reference=\"1234\" object_id_reference=\"_1000\"></q>\n";
    // Checks the output of an untouched stream first and stops on a mismatch, since the loop below
    // compares against the same text.
    ASSERT_EQ(document(write_attributes), expected);

    const struct {
        const char* what;
        void (*apply)(std::ostream&);
    } settings[] = {
        {"showpos", [](std::ostream& os) { os << std::showpos; }},
        {"hex", [](std::ostream& os) { os << std::hex << std::showbase << std::uppercase; }},
        {"field width", [](std::ostream& os) { os.width(12); }},
        {"grouping locale",
         [](std::ostream& os) {
             // The locale takes ownership of the facet and deletes it with the last locale that
             // uses it, so the `new` needs no matching `delete`.
             os.imbue(std::locale(std::locale::classic(), new grouping_numpunct));
         }},
    };
    for (const auto& setting : settings) {
        std::ostringstream os;
        setting.apply(os);
        {
            xml_oarchive oa(os, la::omit_header | la::no_codecvt);
            write_attributes(oa);
        }
        EXPECT_EQ(os.str(), expected) << setting.what;
    }
}

TEST(xml_oarchive, empty_archive_is_header_and_root_end_tag) {
    // Even with nothing saved, construction writes the header and destruction the root end tag.
    EXPECT_EQ(document([](xml_oarchive&) {}, 0), header + footer);
    EXPECT_EQ(document([](xml_oarchive&) {}, la::omit_header), "");
    // Flags the writer does not know change nothing.
    EXPECT_EQ(document([](xml_oarchive&) {}, 8 | la::check_end_tags | la::no_codecvt),
              header + footer);
}

TEST(xml_oarchive, element_layout) {
    const struct {
        const char* what;
        std::function<void(xml_oarchive&)> write;
        std::string expected;
    } cases[] = {
        {"empty element",
         [](xml_oarchive& oa) {
             oa.save_start("e");
             oa.save_end("e");
         },
         "<e></e>\n"},
        {"two top-level values",
         [](xml_oarchive& oa) {
             oa.save_start("i");
             la::save(oa, 1);
             oa.save_end("i");
             oa.save_start("j");
             la::save(oa, -2);
             oa.save_end("j");
         },
         "<i>1</i>\n<j>-2</j>\n"},
        {"null names write no element",
         [](xml_oarchive& oa) {
             oa.save_start("p");
             // A null name writes neither tag nor line break, so the 7 lands directly inside `p`.
             // The named child that follows still starts on its own line, one tab deep.
             oa.save_start(nullptr);
             la::save(oa, 7);
             oa.save_end(nullptr);
             oa.save_start("q");
             la::save(oa, true);
             oa.save_end("q");
             oa.save_end("p");
         },
         "<p>7\n\t<q>1</q>\n</p>\n"},
        {"three levels",
         [](xml_oarchive& oa) {
             oa.save_start("l1");
             oa.save_start("l2");
             oa.save_start("l3");
             // A `char` is saved as its number, so `'c'` appears as 99. The end tag of `l3` stays
             // on the value's line, while `l2` and `l1`, which hold child elements, get theirs on
             // a new line indented to their own depth.
             la::save(oa, 'c');
             oa.save_end("l3");
             oa.save_end("l2");
             oa.save_end("l1");
         },
         "<l1>\n\t<l2>\n\t\t<l3>99</l3>\n\t</l2>\n</l1>\n"},
        {"binary data ends on its own line",
         [](xml_oarchive& oa) {
             oa.save_start("p");
             oa.save_start("d");
             // The encoded data starts on a fresh line without indentation, and the end tag then
             // returns to the element's depth, here one tab.
             oa.save_binary("abc", 3);
             oa.save_end("d");
             oa.save_end("p");
         },
         "<p>\n\t<d>\nYWJj=\n\t</d>\n</p>\n"},
        {"binary object through the application layer",
         [](xml_oarchive& oa) {
             char bytes[] = "abcd";
             // The array has five bytes with its terminating null; the size 4 leaves that null
             // out.
             oa << lumox::serialization::make_nvp(
                 "d", lumox::serialization::make_binary_object(bytes, 4));
         },
         "<d>\nYWJjZA\n</d>\n"},
        {"null pointer",
         [](xml_oarchive& oa) {
             oa.save_start("p");
             // Class id -1 stands for a null pointer, and no object id or content follows it.
             oa << la::class_id_type(-1);
             oa.save_end("p");
         },
         "<p class_id=\"-1\"></p>\n"},
        {"unsigned numbers stay unsigned",
         [](xml_oarchive& oa) {
             oa.save_start("p");
             // 4294967295 is the largest 32-bit unsigned value; passed through a signed 32-bit
             // integer it would print as -1.
             oa << la::version_type(4294967295u) << la::object_id_type(4294967295u);
             oa.save_end("p");
         },
         "<p version=\"4294967295\" object_id=\"_4294967295\"></p>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(document(c.write), c.expected);
    }
}

TEST(xml_oarchive, strings_are_escaped) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"", ""},
        {"a<b&d", "a&lt;b&amp;d"},
        {"\"'", "&quot;&apos;"},
        {"&", "&amp;"},
        {"<<", "&lt;&lt;"},
        {"x>", "x&gt;"},
        {"  spaced  ", "  spaced  "},
        {"\x01\x1f\x7f\x80\xff\t\r\n", "\x01\x1f\x7f\x80\xff\t\r\n"},
        {"a\0<b\0"s, "a\0&lt;b\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string expected = "<s>" + c.written + "</s>\n";
        // The `std::string` route goes by length, so embedded nulls are kept and the text after
        // them is still escaped.
        EXPECT_EQ(document([&](xml_oarchive& oa) {
                      oa.save_start("s");
                      la::save(oa, c.text);
                      oa.save_end("s");
                  }),
                  expected);
        // A C string ends at its first null, so the pointer overload could not see the rest of
        // such a text.
        if (c.text.find('\0') != std::string::npos) continue;
        EXPECT_EQ(document([&](xml_oarchive& oa) {
                      oa.save_start("s");
                      // Calling the member `save` directly bypasses `la::save`, so the start tag
                      // has to be closed by hand before the text.
                      oa.end_preamble();
                      oa.save(c.text.c_str());
                      oa.save_end("s");
                  }),
                  expected);
    }
}

// In the "C" locale every wide character below 128 becomes the byte of its own value.
TEST(xml_oarchive, wide_strings_are_escaped_and_converted) {
    EXPECT_EQ(document([](xml_oarchive& oa) {
                  oa.save_start("w");
                  la::save(oa, std::wstring(L"a<b&'\""));
                  oa.save_end("w");
              }),
              "<w>a&lt;b&amp;&apos;&quot;</w>\n");
    EXPECT_EQ(document([](xml_oarchive& oa) {
                  oa.save_start("w");
                  oa.end_preamble();
                  // Covers the overload for wide C strings, which needs the same explicit
                  // `end_preamble`.
                  oa.save(L"x>y");
                  oa.save_end("w");
              }),
              "<w>x&gt;y</w>\n");
}

TEST(xml_oarchive, class_name_keys) {
    // A null key writes no attribute at all, while an empty one writes an empty attribute. The
    // apostrophe stays as it is, unlike in element text, because the value is delimited by double
    // quotes.
    const struct {
        const char* key;
        std::string attribute;
    } cases[] = {
        {nullptr, ""},
        {"", " class_name=\"\""},
        {"B", " class_name=\"B\""},
        {"ns::pair<int, R&D>", " class_name=\"ns::pair&lt;int, R&amp;D&gt;\""},
        {"it's", " class_name=\"it's\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key == nullptr ? "null" : c.key);
        EXPECT_EQ(document([&](xml_oarchive& oa) {
                      oa.save_start("p");
                      oa << la::class_name_type(c.key);
                      oa.save_end("p");
                  }),
                  "<p" + c.attribute + "></p>\n");
    }
}

TEST(xml_oarchive, names_that_cannot_be_read_back_are_rejected) {
    // Names are judged byte by byte as Latin-1: `\xE9` is a letter, while the UTF-8 form
    // `\xC3\xA9` fails on its second byte. `\xB7` is accepted after the first character but not as
    // the first, and `\xD7` and `\xF7` are refused anywhere. The literal `"\xB7" "a"` is split
    // because a hexadecimal escape would otherwise take the `a` as another digit.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"a", true},
        {"_x", true},
        {"A9_b", true},
        {"\xE9t\xE9", true},
        {"a\xB7", true},
        {"\xFF", true},
        {"", false},
        {"9a", false},
        {"a-b", false},
        {"a.b", false},
        {"a:b", false},
        {"a b", false},
        {"a\"", false},
        {"<", false},
        {"\xC3\xA9t\xC3\xA9", false},
        {"\xB7"
         "a",
         false},
        {"a\xD7", false},
        {"a\xF7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool start : {true, false}) {
            std::ostringstream os;
            xml_oarchive oa(os, la::omit_header);
            oa.save_start("p");
            // Closes the start tag of `p` now, so that anything added to the stream after the
            // snapshot comes from the call under test.
            oa.end_preamble();
            const std::string before = os.str();
            try {
                start ? oa.save_start(c.name) : oa.save_end(c.name);
                EXPECT_TRUE(c.accepted);
            } catch (const xml_archive_exception& e) {
                EXPECT_FALSE(c.accepted);
                EXPECT_EQ(static_cast<int>(e.code),
                          xml_archive_exception::xml_archive_tag_name_error);
                // Nothing of the rejected tag was written.
                EXPECT_EQ(os.str(), before);
            }
        }
    }
}

TEST(xml_oarchive, key_with_double_quote_is_rejected) {
    std::ostringstream os;
    xml_oarchive oa(os, la::omit_header);
    oa.save_start("p");
    try {
        oa << la::class_name_type("a\"b");
        FAIL() << "no exception";
    } catch (const xml_archive_exception& e) {
        EXPECT_EQ(static_cast<int>(e.code), xml_archive_exception::xml_archive_tag_name_error);
    }
    // The tag is still open at this point and not even the space before the attribute was written,
    // so the key is checked before any output.
    EXPECT_EQ(os.str(), "<p");
}

TEST(xml_oarchive, failed_stream_raises_stream_error_and_destructor_stays_quiet) {
    // One write for each route to the stream: a start tag, a value and an attribute.
    const std::function<void(xml_oarchive&)> writes[] = {
        [](xml_oarchive& oa) { oa.save_start("p"); },
        [](xml_oarchive& oa) { la::save(oa, 1); },
        [](xml_oarchive& oa) { oa << la::class_id_type(0); },
    };
    for (const auto& write : writes) {
        std::ostringstream os;
        xml_oarchive oa(os);
        oa.save_start("p");
        oa.save_start("q");
        // Set with two elements open, so the archive is later destroyed on a broken stream. An
        // exception leaving its destructor would end the whole test program.
        os.setstate(std::ios_base::badbit);
        try {
            write(oa);
            // Records the failure without returning, so the remaining writes are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const la::archive_exception& e) {
            EXPECT_EQ(e.code, la::archive_exception::stream_error);
        }
    }
    std::ostringstream os;
    os.setstate(std::ios_base::failbit);
    try {
        // The constructor itself writes the header here, so a stream that has already failed makes
        // it throw.
        xml_oarchive oa(os);
        ADD_FAILURE() << "no exception";
    } catch (const la::archive_exception& e) {
        EXPECT_EQ(e.code, la::archive_exception::stream_error);
    }
}

}  // namespace

TEST(xml_oarchive, an_applications_own_archive_writes_its_values_itself) {
    std::ostringstream os;
    {
        xml_oarchive_test::hex_int_xml_oarchive oa(os);
        const int value = 255;
        oa << lumox::serialization::make_nvp("value", value);
        EXPECT_EQ(oa.preambles_ended, 1);
    }
    // Finding the hexadecimal text between complete tags shows that the derived `save` was chosen
    // and that the forwarded `end_preamble` closed the start tag.
    EXPECT_NE(os.str().find("<value>0xff</value>"), std::string::npos) << os.str();
}
