// The pass-through conversion facet and the locale handling that archives' primitive layers
// build on it.
#include "lumox/archive/codecvt_null.hpp"

#include <gtest/gtest.h>

#include <cwchar>
#include <locale>
#include <memory>
#include <sstream>

namespace {

using lumox::archive::codecvt_null;
using standard_codecvt = std::codecvt<char, char, std::mbstate_t>;

struct comma_decimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// An unnamed locale equals only its own copies, unlike the named "C" locale.
std::locale own_locale() { return std::locale(std::locale::classic(), new comma_decimal); }

TEST(codecvt_null, declares_no_conversion_and_otherwise_behaves_as_the_standard_facet) {
    // The result is a locale on the heap that the caller owns, hence the unique_ptr.
    const std::unique_ptr<std::locale> locale(
        lumox::archive::add_facet(std::locale::classic(), new codecvt_null<char>));
    ASSERT_TRUE(std::has_facet<standard_codecvt>(*locale));
    const standard_codecvt& facet = std::use_facet<standard_codecvt>(*locale);
    // The classic locale has a facet of the standard type too, so has_facet alone would not show a
    // replacement; the cast checks the dynamic type.
    EXPECT_NE(dynamic_cast<const codecvt_null<char>*>(&facet), nullptr);
    EXPECT_TRUE(facet.always_noconv());

    const standard_codecvt& standard = std::use_facet<standard_codecvt>(std::locale::classic());
    EXPECT_EQ(facet.encoding(), standard.encoding());
    EXPECT_EQ(facet.max_length(), standard.max_length());
    std::mbstate_t state{};
    const char text[] = "abc\xff";
    // The limit of 3 is below the 4 characters available, so the result shows that length honours
    // its maximum.
    EXPECT_EQ(facet.length(state, text, text + 4, 3), 3);
    char out[4];
    const char* from_next = nullptr;
    char* to_next = nullptr;
    EXPECT_EQ(facet.out(state, text, text + 4, from_next, out, out + 4, to_next),
              standard_codecvt::noconv);
}

TEST(archive_locale_holder, installs_the_classic_locale_and_gives_the_stream_its_own_back) {
    std::ostringstream os;
    const std::locale own = own_locale();
    os.imbue(own);
    {
        lumox::archive::detail::archive_locale_holder holder(os, false);
        const standard_codecvt& facet = std::use_facet<standard_codecvt>(os.getloc());
        EXPECT_NE(dynamic_cast<const codecvt_null<char>*>(&facet), nullptr);
        // The stream was given the decimal comma above, so a holder that installed nothing would
        // yield "1,5" here.
        os << 1.5;
        EXPECT_EQ(os.str(), "1.5");
        // Another locale imbued meanwhile does not survive the holder either.
        os.imbue(std::locale::classic());
    }
    // A newly built locale with the same facet would compare unequal, so this accepts nothing but
    // a copy of the original.
    EXPECT_TRUE(os.getloc() == own);
}

TEST(archive_locale_holder, with_no_codecvt_leaves_the_locale_alone) {
    std::ostringstream os;
    const std::locale own = own_locale();
    os.imbue(own);
    {
        lumox::archive::detail::archive_locale_holder holder(os, true);
        EXPECT_TRUE(os.getloc() == own);
    }
    EXPECT_TRUE(os.getloc() == own);
}

}  // namespace
