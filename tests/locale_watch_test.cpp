// The locale watch that lets the text writer check the stream's numeric facets once per locale:
// every way of changing a stream's locale must show, or numbers would be written in the wrong
// form.
#include "lumox/archive/detail/io/locale_watch.hpp"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>

#include "lumox/archive/basic_text_oprimitive.hpp"

namespace {

using lumox::archive::detail::locale_watch;
using oprimitive = lumox::archive::basic_text_oprimitive<std::ostream>;

struct digit_grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(locale_watch, sees_imbue_and_copyfmt_but_not_other_changes) {
    std::ostringstream os;
    locale_watch watch(os);
    EXPECT_FALSE(watch.unchanged());
    watch.remember();
    EXPECT_TRUE(watch.unchanged());

    os.setf(std::ios_base::hex);
    os << 12;
    EXPECT_TRUE(watch.unchanged());

    os.imbue(std::locale::classic());
    EXPECT_FALSE(watch.unchanged());
    watch.remember();

    // The other stream has never been watched, so `copyfmt` takes the callback away as well.
    std::ostringstream other;
    other.imbue(std::locale(std::locale::classic(), new digit_grouping));
    os.copyfmt(other);
    EXPECT_FALSE(watch.unchanged());
}

TEST(locale_watch, a_second_watch_on_the_stream_sees_the_same_changes) {
    std::ostringstream os;
    locale_watch first(os);
    locale_watch second(os);
    first.remember();
    second.remember();
    os.imbue(std::locale::classic());
    EXPECT_FALSE(first.unchanged());
    EXPECT_FALSE(second.unchanged());
}

TEST(locale_watch, the_text_writer_follows_a_locale_changed_between_values) {
    const std::locale grouping(std::locale::classic(), new digit_grouping);
    std::ostringstream os;
    {
        oprimitive out(os, true);
        out.save(1000);
        out.put(' ');
        os.imbue(grouping);
        out.save(1000);
        out.put(' ');
        std::ostringstream classic;
        os.copyfmt(classic);
        out.save(1000);
        out.put(' ');
        os.copyfmt(classic);
        os.imbue(grouping);
        out.save(1000);
    }
    EXPECT_EQ(os.str(), "1000 1,000 1000 1,000");
}

}  // namespace
