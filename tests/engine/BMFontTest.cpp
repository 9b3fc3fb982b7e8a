/*
 * Checks the reader of text bitmap fonts: parsing into glyph, page and kerning tables, measuring
 * text from those tables, refusing bad input with a message, and loading from disk. One small
 * four-glyph font serves the parsing, measuring and loading tests, so its advances and its single
 * kerning pair are the numbers behind the expected sizes. Loading adds what the text alone cannot
 * tell, the pixel density of the page picture, which then scales the measurements.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/text/BMFont.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDirectory.h"

namespace {

using eng::BMFont;

// The glyphs are space, A, V and é (233). The negative size is expected back as 30, and the page
// name holds a space, so quoted values cannot simply be split at blanks.
const char* const SMALL_FONT =
    "info face=\"Card Sans\" size=-30 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=36 base=29 scaleW=256 scaleH=128 pages=1 packed=0\n"
    "page id=0 file=\"small font.png\"\n"
    "chars count=4\n"
    "char id=32   x=0  y=0 width=0  height=0  xoffset=0 yoffset=0 xadvance=9  page=0 chnl=15\n"
    "char id=65   x=1  y=0 width=20 height=24 xoffset=0 yoffset=5 xadvance=21 page=0 chnl=15\n"
    "char id=86   x=22 y=0 width=20 height=24 xoffset=0 yoffset=5 xadvance=18 page=0 chnl=15\n"
    "char id=233  x=44 y=0 width=12 height=26 xoffset=1 yoffset=3 xadvance=15 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-3\n";

TEST(BMFontTest, ParsesTheTextFormat) {
    std::string error;
    const std::optional<BMFont> font = BMFont::parse(SMALL_FONT, &error);
    ASSERT_TRUE(font.has_value()) << error;
    EXPECT_EQ(font->face, "Card Sans");
    EXPECT_EQ(font->size, 30);
    EXPECT_EQ(font->lineHeight, 36);
    EXPECT_EQ(font->base, 29);
    EXPECT_EQ(font->scaleW, 256);
    EXPECT_EQ(font->pages.at(0), "small font.png");
    ASSERT_EQ(font->glyphs.size(), 4u);
    const eng::BMGlyph& a = font->glyphs.at(65);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.width, 20);
    EXPECT_EQ(a.yoffset, 5);
    EXPECT_EQ(a.xadvance, 21);
    // The key is an ordered pair, first character then second, so {86, 65} would be a different
    // entry.
    EXPECT_EQ(font->kerning.at({65, 86}), -3);
}

TEST(BMFontTest, MeasuresAdvancesKerningAndLines) {
    // Dereferenced without a check, because the parsing test above already requires this text to
    // be accepted.
    const BMFont font = *BMFont::parse(SMALL_FONT);
    EXPECT_EQ(font.measure(""), eng::Size(0, 0));
    // A advances 21, the pair A-V takes back 3 and V adds 18, which makes 36. The height is one
    // line of 36.
    EXPECT_EQ(font.measure("AV"), eng::Size(21 - 3 + 18, 36));
    EXPECT_EQ(font.measure("VA"), eng::Size(18 + 21, 36));  // kerning is for one order only
    // The width is that of the widest line: 21 + 9 + 21 = 51 against 15 for the é. Two lines of 36
    // give 72. The é is two bytes of UTF-8 but has to be looked up as the one character 233.
    EXPECT_EQ(font.measure("A A\n\u00e9"), eng::Size(21 + 9 + 21, 72));
    EXPECT_EQ(font.measure("A?A"), eng::Size(42, 36));  // a missing character takes no room
}

TEST(BMFontTest, RejectsTextThatIsNoFont) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"no common line", "info face=\"x\" size=10\nchar id=65 xadvance=3\n"},
        {"no characters", "common lineHeight=10 base=8\n"},
        {"zero line height", "common lineHeight=0 base=8\nchar id=65 xadvance=3\n"},
        {"a number that is not one", "common lineHeight=10 base=8\nchar id=65 xadvance=three\n"},
        {"a negative width", "common lineHeight=10 base=8\nchar id=65 width=-4 xadvance=3\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(BMFont::parse(text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // The bad value stands on the second line, so this pins that the message counts lines from 1.
    BMFont::parse("common lineHeight=10 base=8\nchar id=65 xadvance=three\n", &error);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(BMFontTest, LoadingUsesThePagePictureDensity) {
    TempDirectory dir;
    eng::FileUtils::getInstance()->setResourceRoots({dir.path()});
    dir.write("fonts/small.fnt", SMALL_FONT);
    // 8504 pixels per metre is 216 dpi, three times the base of 72. The picture lies beside the
    // .fnt file, since the page name in the font is resolved from the font's own directory.
    dir.write("fonts/small font.png", fixtures::png(768, 384, 8504));  // 3x

    const std::shared_ptr<const BMFont> font = BMFont::load("fonts/small.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->density, 3);
    EXPECT_EQ(font->measure("AV"), eng::Size(12, 12));  // 36 x 36 pixels at 3x
    // Compares the pointers, so an equal font parsed a second time would not pass.
    EXPECT_EQ(BMFont::load("fonts/small.fnt"), font);  // cached by name
    EXPECT_EQ(BMFont::load("fonts/none.fnt"), nullptr);
    eng::FileUtils::getInstance()->reset();
}

}  // namespace
