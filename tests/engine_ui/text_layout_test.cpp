// Fonts, glyph atlas, shaping and line breaking against the DejaVu faces the system provides.

#include "eng/text/text_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using namespace eng::text;

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
// Stands for no wrap limit.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Loads DejaVu Sans into a fresh library for each test and makes it the fallback face. Expected
// widths come from width_of, which adds up shaped advances, so tests compare against the installed
// font and not against fixed pixel numbers.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto f = fonts.load_file(kDejaVu + "DejaVuSans.ttf");
        if (!f) {
            // A skip in SetUp also keeps the test body from running, so tests can use sans without
            // checking it.
            GTEST_SKIP() << "DejaVu Sans is not installed: " << f.error();
        }
        sans = *f;
        fonts.set_fallback(sans);
    }
    float width_of(std::string_view s, float size = 20.0f) {
        ShapedText t = shape_text(fonts, s, sans, size);
        float w = 0.0f;
        for (const ShapedGlyph& g : t.glyphs) {
            w += g.advance;
        }
        return w;
    }
    FontLibrary fonts;
    FontId sans = 0;
};

// Uses its own library and not the fixture, so it runs even where DejaVu is not installed.
TEST(FontLibraryLoad, UnreadableFontsFailWithAMessage) {
    FontLibrary fonts;
    auto missing = fonts.load_file("/nonexistent/font.ttf");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(fonts.load_memory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}).ok());
    EXPECT_FALSE(fonts.load_memory({}).ok());
    // Glyphs of an unknown font are empty, not a crash.
    EXPECT_EQ(fonts.glyph(7, 12.0f, U'A').width, 0);
}

TEST_F(TextTest, GlyphsAreRasterisedOnceIntoTheirSizesAtlas) {
    // The reference is read again after the 40 px glyph is loaded below, so this test also depends
    // on glyph references staying valid as the library grows.
    const Glyph& a = fonts.glyph(sans, 20.0f, U'A');
    EXPECT_GT(a.advance, 5.0f);
    ASSERT_GT(a.width, 0);
    const GlyphAtlas& atlas = fonts.atlas(a.atlas);
    const std::uint32_t version = atlas.version;
    // The same address and an unchanged atlas version together show that the second request was
    // answered from the cache, with nothing drawn into the atlas again.
    EXPECT_EQ(&fonts.glyph(sans, 20.0f, U'A'), &a);
    EXPECT_EQ(atlas.version, version);
    // Some texel of the bitmap is inked.
    int inked = 0;
    for (int y = 0; y < a.region.height; ++y) {
        for (int x = 0; x < a.region.width; ++x) {
            // The atlas holds one value per texel, row by row, so the glyph's region is offset by
            // its own x and y and stepped by the full atlas width.
            inked +=
                atlas.pixels[static_cast<std::size_t>((a.region.y + y) * atlas.width + a.region.x + x)] > 128;
        }
    }
    EXPECT_GT(inked, 10);
    // Another size is another atlas page with a bigger glyph.
    const Glyph& big = fonts.glyph(sans, 40.0f, U'A');
    EXPECT_NE(big.atlas, a.atlas);
    // Twice the size should give about twice the advance; 1.8 leaves slack for rounding to the
    // pixel grid.
    EXPECT_GT(big.advance, a.advance * 1.8f);
}

TEST_F(TextTest, MissingGlyphsComeFromTheFallback) {
    auto math = fonts.load_file(kDejaVu + "DejaVuMathTeXGyre.ttf");
    if (!math) {
        GTEST_SKIP() << math.error();
    }
    const Glyph& zhe = fonts.glyph(*math, 20.0f, U'\u0416'); // this face has no Cyrillic
    // A glyph records the face that supplied it, so this is the fallback's id although the maths
    // face was asked.
    EXPECT_EQ(zhe.font, sans);
    EXPECT_NE(zhe.index, 0u);
    EXPECT_EQ(fonts.glyph(*math, 20.0f, U'x').font, *math);
}

TEST_F(TextTest, GameFontsDrawThePunctuationTheScreensUse) {
    for (const char* name : {"Cinzel-Bold.ttf", "Cinzel-Black.ttf", "Inter-Medium.ttf", "Inter-Bold.ttf"}) {
        const std::string path = std::string(EW_SOURCE_DIR) + "/assets/fonts/" + name;
        if (!std::filesystem::exists(path)) {
            // A font file that is absent is passed over, while one that exists but does not load
            // fails the test.
            continue;
        }
        auto f = fonts.load_file(path);
        ASSERT_TRUE(f.ok()) << f.error();
        for (char32_t c : {U'\u00B7', U'\u2026', U'\u2014', U'\u2192'}) {
            SCOPED_TRACE(std::string(name) + " U+" + std::to_string(static_cast<unsigned>(c)));
            // Glyph index 0 is a font's missing-glyph slot, so a nonzero index means a real shape
            // was found, in this face or in the fallback.
            EXPECT_NE(fonts.glyph(*f, 16.0f, c).index, 0u);
        }
    }
}

// One wrapping example: the text, the limit and the lines it must give. Stating the limit as a
// string to measure keeps the cases independent of the font's exact metrics.
struct BreakCase {
    const char* name;
    const char* text;
    // The wrap width as the width of a reference string plus a nudge; empty means no limit.
    const char* limit_of;
    // In px. Half a pixel either way puts the limit clearly on one side of the reference width, so
    // float rounding cannot decide the case.
    float nudge;
    LineBreak mode;
    std::vector<const char*> lines;
};

// Joins the font fixture with the case parameter, so SetUp and width_of work for each case too.
class LineBreaking : public TextTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereExpected) {
    const BreakCase& c = GetParam();
    const float limit = *c.limit_of ? width_of(c.limit_of) + c.nudge : kInf;
    ShapedText t = shape_text(fonts, c.text, sans, 20.0f);
    const std::vector<TextLine> lines = break_lines(t, limit, c.mode);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string got;
        // A line is a half-open range of glyphs. The spaces or newline at a break lie outside it,
        // so "aaa bbb   ccc" gives a first line of exactly 7 glyphs. The cast to char holds
        // because the cases are plain ASCII.
        for (std::size_t g = lines[i].begin; g < lines[i].end; ++g) {
            got += static_cast<char>(t.glyphs[g].codepoint);
        }
        EXPECT_EQ(got, c.lines[i]);
        EXPECT_NEAR(lines[i].width, width_of(c.lines[i]), 0.01f);
    }
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BreakCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

// With a limit half a pixel under the full text, only "ccc" moves down. In the long word case the
// limit is three letters wide and the word has eight: it gets a line to itself but is not split.
// Two newlines in a row give an empty line, and NoWrap breaks at newlines alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        BreakCase{"fits", "aaa bbb ccc", "aaa bbb ccc", 0.5f, LineBreak::WordBoundary, {"aaa bbb ccc"}},
        BreakCase{"wraps before the word that passes",
                  "aaa bbb ccc",
                  "aaa bbb ccc",
                  -0.5f,
                  LineBreak::WordBoundary,
                  {"aaa bbb", "ccc"}},
        BreakCase{"trailing spaces do not count",
                  "aaa bbb   ccc",
                  "aaa bbb",
                  0.5f,
                  LineBreak::WordBoundary,
                  {"aaa bbb", "ccc"}},
        BreakCase{"long word keeps its own line",
                  "a bbbbbbbb c",
                  "bbb",
                  0.0f,
                  LineBreak::WordBoundary,
                  {"a", "bbbbbbbb", "c"}},
        BreakCase{"explicit breaks",
                  "aaa\nbbb ccc\n\nd",
                  "",
                  0.0f,
                  LineBreak::WordBoundary,
                  {"aaa", "bbb ccc", "", "d"}},
        BreakCase{"no wrap ignores the width", "aaa bbb ccc", "a", 0.0f, LineBreak::NoWrap, {"aaa bbb ccc"}},
        BreakCase{"no wrap still honours breaks",
                  "aaa bbb\nccc",
                  "a",
                  0.0f,
                  LineBreak::NoWrap,
                  {"aaa bbb", "ccc"}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) {
        // Test names may hold only letters, digits and underscores, so "explicit breaks" becomes
        // "explicit_breaks". Two case names must not become equal this way.
        std::string n;
        for (const char* p = info.param.name; *p; ++p) {
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return n;
    });

TEST_F(TextTest, LayoutJustifiesEachLineAndStacksLineBoxes) {
    ShapedText t = shape_text(fonts, "wide line\nab", sans, 20.0f);
    const float box = 300.0f;
    // 1.5 times the 20 px font gives 30 px a line, hence the total height of 60 for two lines.
    const LineHeight lh{LineHeight::Kind::RelativeToFont, 1.5f};
    const float wide = width_of("wide line");
    const float ab = width_of("ab");
    // A glyph's position is where its bitmap starts, which is the pen position plus the bearing,
    // so the expected x values must add it.
    const float bearing_w = fonts.glyph(sans, 20.0f, U'w').bearing_x;
    const float bearing_a = fonts.glyph(sans, 20.0f, U'a').bearing_x;
    struct Case {
        Justify j;
        float first, second;
    };
    for (Case c : {Case{Justify::Left, 0.0f, 0.0f}, Case{Justify::Center, (box - wide) / 2, (box - ab) / 2},
                   Case{Justify::Right, box - wide, box - ab}}) {
        // Wrapping has no limit here; the lines are justified within the separate box width of
        // 300.
        TextLayout l = layout_text(t, kInf, LineBreak::WordBoundary, c.j, lh, box);
        ASSERT_EQ(l.line_count, 2u);
        EXPECT_NEAR(l.size.x, wide, 0.01f);
        EXPECT_FLOAT_EQ(l.size.y, 60.0f);
        ASSERT_EQ(l.glyphs.size(), 10u); // the space draws nothing
        EXPECT_NEAR(l.glyphs.front().position.x, c.first + bearing_w, 0.01f);
        // "wide line" draws 8 glyphs, so index 8 is the "a" that starts the second line.
        EXPECT_NEAR(l.glyphs[8].position.x, c.second + bearing_a, 0.01f);
        // The second line sits one line height below the first.
        EXPECT_NEAR(l.glyphs[8].position.y - fonts.glyph(sans, 20.0f, U'a').bearing_y -
                        (l.glyphs[0].position.y - fonts.glyph(sans, 20.0f, U'w').bearing_y),
                    30.0f, 0.01f);
    }
    // A height in px does not depend on the font size: two lines of 22 make 44.
    EXPECT_FLOAT_EQ(
        layout_text(t, kInf, LineBreak::NoWrap, Justify::Left, {LineHeight::Kind::Px, 22.0f}, NAN).size.y,
        44.0f);
}

TEST_F(TextTest, EmptyAndMalformedText) {
    ShapedText empty = shape_text(fonts, "", sans, 20.0f);
    // Empty text has no size at all, not the height of one empty line.
    EXPECT_EQ(layout_text(empty, 100.0f, LineBreak::WordBoundary, Justify::Left, {}, NAN).size,
              glm::vec2(0.0f));
    // The length is explicit because the text ends inside a sequence. C3 opens a two-byte sequence
    // but 28 cannot continue it, so one replacement character appears and "(" is kept. E2 82 is a
    // three-byte sequence cut short and becomes a single replacement, giving 5 glyphs from 6
    // bytes.
    ShapedText bad = shape_text(fonts, std::string_view("a\xC3\x28z\xE2\x82", 6), sans, 20.0f);
    ASSERT_EQ(bad.glyphs.size(), 5u);
    EXPECT_EQ(bad.glyphs[1].codepoint, 0xFFFDu);
    EXPECT_EQ(bad.glyphs[2].codepoint, U'(');
    EXPECT_EQ(bad.glyphs[4].codepoint, 0xFFFDu);
    ShapedText words = shape_text(fonts, "ab abcd a", sans, 20.0f);
    // The narrowest width that splits no word is that of the widest word, here "abcd".
    EXPECT_NEAR(min_content_width(words), width_of("abcd"), 0.01f);
}

} // namespace
