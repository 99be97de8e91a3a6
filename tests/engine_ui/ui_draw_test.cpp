// Draws UI documents off-screen and reads the pixels back; also saves a sample panel for a
// person to look at.

#include "gl_test_context.hpp"

#include "eng/ui/ui_document.hpp"
#include "eng/ui/ui_renderer.hpp"

#include "test_nodes.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using namespace eng::ui;

// The context, the layout and the renderer take their size from these two, and pixel() uses kWidth
// as its row length. A size changed in just one of those places would make the probes read the
// wrong spots.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

using ui_test::box;

// The position is left to the gradient code. With two such stops the first lands at the start and
// the second at the end, which the gradient probes below confirm.
ColorStop stop(Color c) {
    return ColorStop{c, auto_val(), 0.5f};
}

// Fixture that holds one off-screen context, one document and the last picture read back. A test
// adds nodes, calls draw() and then asks pixel() about the result; changes made after draw() do
// not show until it is called again.
class UiDraw : public ::testing::Test {
protected:
    // The context comes first because the renderer makes GL objects. Without a display the skip
    // here also keeps the test body from running, so tests may use gl and renderer unchecked.
    void SetUp() override {
        gl = std::make_unique<GlTestContext>(kWidth, kHeight);
        if (!gl->ok()) {
            GTEST_SKIP() << "no GL display: " << gl->why_not();
        }
        auto r = UiRenderer::create();
        ASSERT_TRUE(r.ok()) << r.error();
        renderer = std::move(*r);
        auto sans = fonts.load_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        // A missing font is no failure: fallback then stays 0, and a test that needs real glyphs
        // has to check for it.
        if (sans) {
            fallback = *sans;
            fonts.set_fallback(*sans);
        }
    }

    // Runs the whole path from document to pixels. The clear gives untouched pixels the value 51
    // (0.2 x 255), which the probes use for "nothing drawn here". Layout must come before the
    // frame update and the draw list, which build on it. At scale 1 a layout px is one picture
    // pixel, so probe coordinates can be worked out from the styles.
    void draw(float scale = 1.0f) {
        gl->clear(0.2f, 0.2f, 0.2f);
        doc.update_layout({{static_cast<float>(kWidth), static_cast<float>(kHeight)}, scale}, fonts);
        doc.update_frame();
        UiDrawList list;
        doc.build_draw_list(list);
        renderer->draw(list, fonts, {kWidth, kHeight});
        pixels = gl->read_pixels();
    }

    // Pixels lie row by row, four bytes each, with y counted downwards as in the layout: pixel(2,
    // 1) starts at byte (800 + 2) x 4 = 3208. Coordinates are not range-checked, and draw() must
    // have run first.
    glm::ivec4 pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    // Without a parent the node stays a root. The returned id is the handle for doc.data()
    // (paint), doc.set_style() (layout) and doc.set_text().
    LayoutId add(const Style& s, LayoutId parent = kNoLayoutNode) {
        LayoutId id = doc.create(s);
        if (parent != kNoLayoutNode) {
            doc.append_child(parent, id);
        }
        return id;
    }

    // Members are destroyed in reverse order, so the renderer goes while its context still exists.
    // Keep gl declared before renderer.
    std::unique_ptr<GlTestContext> gl;
    std::unique_ptr<UiRenderer> renderer;
    eng::text::FontLibrary fonts;
    eng::text::FontId fallback = 0;
    UiDocument doc;
    std::vector<std::uint8_t> pixels;
};

// Allows 4 steps per channel for rounding and blending, and does not look at alpha. The local copy
// means the pixel expression is evaluated once; the do/while makes the macro a single statement.
#define EXPECT_RGB_NEAR(got, R_, G_, B_)                                                                     \
    do {                                                                                                     \
        const glm::ivec4 p_ = (got);                                                                         \
        EXPECT_NEAR(p_.r, (R_), 4) << "red";                                                                 \
        EXPECT_NEAR(p_.g, (G_), 4) << "green";                                                               \
        EXPECT_NEAR(p_.b, (B_), 4) << "blue";                                                                \
    } while (0)

TEST_F(UiDraw, ShapesLandWhereTheyAreLaidOut) {
    // A plain fill with rounded corners.
    LayoutId fill = add(box(10, 10, 100, 100));
    doc.data(fill).background = BackgroundColor{{1.0f, 0.0f, 0.0f, 1.0f}};
    doc.data(fill).radius = BorderRadius::all(px(40));
    // Per-side border colours.
    LayoutId bordered = add([] {
        Style s = box(150, 10, 100, 100);
        s.border = UiRect::all(px(8));
        return s;
    }());
    doc.data(bordered).border_color =
        BorderColor{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}}; // left, right, top, bottom
    // A top-to-bottom gradient.
    LayoutId grad = add(box(300, 10, 100, 100));
    Gradient g;
    g.linear.stops = {stop({0, 0, 0, 1}), stop({1, 1, 1, 1})};
    doc.data(grad).gradient = BackgroundGradient{{g}};
    // A radial gradient from the centre.
    LayoutId radial = add(box(450, 10, 100, 100));
    Gradient rg;
    rg.kind = Gradient::Kind::Radial;
    rg.radial.stops = {stop({0, 0, 1, 1}), stop({0, 0, 0, 1})};
    doc.data(radial).gradient = BackgroundGradient{{rg}};
    // Outline 6 px wide, 4 px away from the box.
    LayoutId outlined = add(box(600, 20, 80, 80));
    doc.data(outlined).background = BackgroundColor{{1, 1, 1, 1}};
    doc.data(outlined).outline = Outline{px(6), px(4), {0, 1, 0, 1}};
    // A shadow 20 px below the box.
    LayoutId shadowed = add(box(10, 200, 100, 60));
    doc.data(shadowed).background = BackgroundColor{{1, 1, 1, 1}};
    // Moved down 40 px, the shadow spans y 240 to 300 while its box ends at 260. The probe at 280
    // is therefore in solid shadow and the one at 330 is past its soft edge.
    doc.data(shadowed).shadow = BoxShadow{{ShadowStyle{{0, 0, 0, 1}, px(0), px(40), px(0), px(4)}}};
    // A clipping parent with a child twice its size.
    LayoutId clip = add([] {
        Style s = box(150, 200, 100, 100);
        s.overflow = Overflow::clip();
        return s;
    }());
    // The child reaches x 350 but its parent ends at 250, so the probe at x 270 would turn cyan if
    // clipping failed.
    LayoutId big = add(box(0, 0, 200, 200), clip);
    doc.data(big).background = BackgroundColor{{0, 1, 1, 1}};
    // Two overlapping siblings, the earlier one lifted by z-index.
    LayoutId stack = add(box(300, 200, 200, 100));
    LayoutId under = add(box(0, 0, 100, 100), stack);
    LayoutId over = add(box(50, 0, 100, 100), stack);
    doc.data(under).background = BackgroundColor{{1, 0, 1, 1}};
    doc.data(over).background = BackgroundColor{{0, 0, 0, 1}};
    // The siblings overlap from x 350 to 400. In plain document order the black one would cover
    // that strip; the z-index makes the probe at 375 magenta, while 425 lies outside the lifted
    // box and stays black.
    doc.data(under).z_index = ZIndex{1};
    // Images: the default white one tinted, and a texture multiplied by its tint.
    LayoutId white = add(box(550, 200, 50, 50));
    doc.data(white).image = ImageNode{0, {0.5f, 1.0f, 0.25f, 1.0f}};
    const std::uint8_t blue_ish[4] = {100, 200, 255, 255};
    LayoutId textured = add(box(650, 200, 50, 50));
    doc.data(textured).image = ImageNode{renderer->upload_image(1, 1, blue_ish), {0.5f, 1.0f, 1.0f, 1.0f}};
    // A half-transparent fill blends over what lies below.
    LayoutId veil = add(box(10, 400, 100, 100));
    doc.data(veil).background = BackgroundColor{{1, 1, 1, 0.5f}};
    // A translucent box never shows its own shadow through itself.
    LayoutId glass = add(box(300, 400, 100, 100));
    doc.data(glass).background = BackgroundColor{{1, 1, 1, 0.5f}};
    // The shadow reaches under the box as well, so the probe at y 480 tells whether it is cut out
    // there. White at half strength over the grey gives (255 + 51) / 2 = 153; over the black
    // shadow it would give about 128.
    doc.data(glass).shadow = BoxShadow{{ShadowStyle{{0, 0, 0, 1}, px(0), px(30), px(10), px(6)}}};
    // A node hidden by visibility.
    LayoutId hidden = add(box(150, 400, 100, 100));
    doc.data(hidden).background = BackgroundColor{{1, 0, 0, 1}};
    doc.data(hidden).visible = false;

    draw();
    struct Probe {
        const char* what;
        int x, y;
        int r, g, b;
    };
    // Each row names a point and the colour expected there, worked out from the boxes above. For
    // example, the outline starts 4 px outside x 600 and is 6 px wide, so it covers 590 to 596:
    // 593 is in the ring and 598 in the gap. The radial corner is about 68.6 px from the centre,
    // and its blue of 5 within 4 rules out zero, so the gradient must run out to the corners, not
    // just the sides.
    const Probe probes[] = {
        {"fill centre", 60, 60, 255, 0, 0},
        {"rounded corner cut away", 12, 12, 51, 51, 51},
        {"border left", 153, 60, 255, 0, 0},
        {"border right", 246, 60, 0, 255, 0},
        {"border top", 200, 13, 0, 0, 255},
        {"border bottom", 200, 106, 255, 255, 0},
        {"inside the border", 200, 60, 51, 51, 51},
        {"gradient top", 350, 11, 1, 1, 1},
        {"gradient bottom", 350, 108, 252, 252, 252},
        {"radial centre", 500, 60, 0, 0, 255},
        {"radial corner", 451, 11, 0, 0, 5},
        {"outline ring", 600 - 7, 60, 0, 255, 0},
        {"outline gap", 600 - 2, 60, 51, 51, 51},
        {"shadow below the box", 60, 280, 0, 0, 0},
        {"far from the shadow", 60, 330, 51, 51, 51},
        {"clipped child inside", 200, 250, 0, 255, 255},
        {"clipped child outside", 270, 250, 51, 51, 51},
        {"z-index lifts the earlier sibling", 375, 250, 255, 0, 255},
        {"later sibling otherwise", 425, 250, 0, 0, 0},
        {"default image tinted", 575, 225, 128, 255, 64},
        {"texture times tint", 675, 225, 50, 200, 255},
        {"half transparent white", 60, 450, 153, 153, 153},
        {"hidden node", 200, 450, 51, 51, 51},
        {"translucent box over its shadow", 350, 480, 153, 153, 153},
        {"shadow beyond the translucent box", 350, 530, 0, 0, 0},
    };
    for (const Probe& p : probes) {
        // Adds the probe's name to a failure message, as they all fail on the same source line.
        SCOPED_TRACE(p.what);
        EXPECT_RGB_NEAR(pixel(p.x, p.y), p.r, p.g, p.b);
    }
}

// A camera's image: an sRGB texture whose first row is the bottom one. It shows upright and
// with its stored bytes, exactly as the camera drew it.
TEST_F(UiDraw, RenderedImageShowsUprightWithItsStoredColours) {
    // Two rows: the bottom (first) row dark red, the top one mid grey, as stored bytes.
    const std::uint8_t rows[] = {120, 20, 20, 255, 120, 20, 20, 255, 128, 128, 128, 255, 128, 128, 128, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps, and this texture has a single level, so
    // without this line it would be incomplete. Nearest filtering also keeps the two rows from
    // mixing, which lets the test compare exact bytes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Sampling an sRGB texture turns its bytes into linear values, so 128 would come out near 55
    // if the renderer wrote the sample unchanged. The expected 128 shows that the conversion is
    // undone.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    LayoutId picture = add(box(100, 100, 200, 200));
    doc.data(picture).image = ImageNode{texture, {1.0f, 1.0f, 1.0f, 1.0f}, true};
    renderer->set_rendered_textures({texture});
    draw();
    // The picture covers y 100 to 300, so 150 is the middle of its upper half, where the second
    // stored row belongs, and 250 the middle of its lower half.
    EXPECT_EQ(pixel(200, 150), glm::ivec4(128, 128, 128, 255)) << "the top row on top";
    EXPECT_EQ(pixel(200, 250), glm::ivec4(120, 20, 20, 255)) << "the bottom row at the bottom";
    glDeleteTextures(1, &texture);
}

TEST_F(UiDraw, TextDrawsItsGlyphsAndShadow) {
    // Fallback is still 0 when SetUp found no font, and there would be no glyphs to count.
    if (!fonts.contains(fallback)) {
        GTEST_SKIP() << "no font";
    }
    LayoutId t = add(box(100, 100, 300, 100));
    UiText text;
    text.text = "Hello · … —";
    text.font = fallback;
    text.font_size = 40.0f;
    text.color = {1, 1, 1, 1};
    text.shadow = TextShadow{{4, 4}, {1, 0, 0, 1}};
    doc.set_text(t, text);
    draw();
    // Counts nearly pure white and nearly pure red pixels in the text's box. Blended edge pixels
    // count for neither, and red shows just where the shadow, moved by (4, 4), sticks out from
    // under the glyphs. The limits are low on purpose: they prove that both were drawn, not their
    // exact shape.
    int white = 0, red = 0;
    for (int y = 100; y < 200; ++y) {
        for (int x = 100; x < 400; ++x) {
            const glm::ivec4 p = pixel(x, y);
            white += p.r > 240 && p.g > 240 && p.b > 240;
            red += p.r > 240 && p.g < 20 && p.b < 20;
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_GT(red, 50);
    // Nothing drawn outside the text's box.
    EXPECT_RGB_NEAR(pixel(50, 50), 51, 51, 51);
}

// A sample panel with the look the game's screens use, saved for a person to check.
TEST_F(UiDraw, SamplePanelScreenshot) {
    const std::string fonts_dir = std::string(EW_SOURCE_DIR) + "/assets/fonts/";
    // A missing game font falls back to the one from SetUp, so the sample can still be drawn.
    auto font_or_fallback = [&](const char* name) {
        auto f = fonts.load_file(fonts_dir + name);
        return f ? *f : fallback;
    };
    const eng::text::FontId heading = font_or_fallback("Cinzel-Bold.ttf");
    const eng::text::FontId body = font_or_fallback("Inter-Medium.ttf");
    const Color gold{0.95f, 0.77f, 0.36f, 1.0f};
    const Color cream{0.93f, 0.89f, 0.82f, 1.0f};
    const Color bronze{0.5f, 0.4f, 0.25f, 1.0f};
    auto vertical = [](Color top, Color bottom) {
        Gradient g;
        g.linear.stops = {stop(top), stop(bottom)};
        return BackgroundGradient{{g}};
    };
    // The node gets an empty style, so its size comes from the text and the parent's layout. A
    // caller that wants more sets a style on the returned id, as the paragraph does.
    auto label = [&](LayoutId parent, const std::string& s, eng::text::FontId f, float size, Color c,
                     eng::text::Justify j = eng::text::Justify::Left) {
        LayoutId id = add({}, parent);
        UiText t;
        t.text = s;
        t.font = f;
        t.font_size = size;
        t.color = c;
        t.justify = j;
        t.shadow = TextShadow{};
        doc.set_text(id, t);
        return id;
    };

    Style root_style = box(0, 0, 0, 0);
    // Replaces the zero size given to box(), so the root fills the window and can centre the panel
    // in it.
    root_style.width = percent(100);
    root_style.height = percent(100);
    root_style.justify_content = JustifyContent::Center;
    root_style.align_items = AlignItems::Center;
    LayoutId root = add(root_style);
    Gradient vignette;
    vignette.kind = Gradient::Kind::Radial;
    vignette.radial.stops = {ColorStop{{0.05f, 0.1f, 0.12f, 1.0f}, percent(0), 0.5f},
                             ColorStop{{0.02f, 0.01f, 0.0f, 1.0f}, percent(100), 0.5f}};
    doc.data(root).gradient = BackgroundGradient{{vignette}};

    Style panel_style;
    // Only the width is fixed; the height follows from the children, gaps, padding and border.
    panel_style.width = px(520);
    panel_style.padding = UiRect::all(px(20));
    panel_style.flex_direction = FlexDirection::Column;
    panel_style.row_gap = px(12);
    panel_style.border = UiRect::all(px(1.5f));
    LayoutId panel = add(panel_style, root);
    // The reference is last used before the next node is added, so it does not have to outlive
    // growth of the document. Keep that order when adding lines here.
    NodeData& pd = doc.data(panel);
    pd.gradient = vertical({0.13f, 0.11f, 0.10f, 0.94f}, {0.07f, 0.06f, 0.055f, 0.96f});
    pd.border_color = BorderColor::all(bronze);
    pd.radius = BorderRadius::all(px(8));
    pd.shadow = BoxShadow{{ShadowStyle{{0, 0, 0, 0.55f}, px(0), px(4), px(0), px(14)}}};
    pd.outline = Outline{px(2), px(3), {gold.r, gold.g, gold.b, 0.6f}};

    label(panel, "The Ember Wall", heading, 30, gold, eng::text::Justify::Center);

    Style row_style;
    row_style.column_gap = px(14);
    row_style.align_items = AlignItems::Center;
    LayoutId row = add(row_style, panel);
    std::vector<std::uint8_t> icon(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &icon[static_cast<std::size_t>((y * 32 + x) * 4)];
            // Squares of 8 pixels alternate in red, while green grows with x and blue with y up to
            // 31 x 8 = 248, which still fits a byte. Pixel (9, 0) is in an odd square and becomes
            // (40, 72, 0).
            const bool check = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = static_cast<std::uint8_t>(check ? 255 : 40);
            p[1] = static_cast<std::uint8_t>(x * 8);
            p[2] = static_cast<std::uint8_t>(y * 8);
            p[3] = 255;
        }
    }
    Style icon_style;
    icon_style.width = px(76);
    icon_style.height = px(76);
    // Keeps the icon at 76 px when the paragraph beside it wants more room.
    icon_style.flex_shrink = 0;
    icon_style.border = UiRect::all(px(2));
    LayoutId image = add(icon_style, row);
    doc.data(image).image = ImageNode{renderer->upload_image(32, 32, icon.data()), {1.0f, 0.9f, 0.8f, 1.0f}};
    doc.data(image).radius = BorderRadius::max();
    doc.data(image).border_color = BorderColor::all(gold);
    Style text_style;
    text_style.flex_grow = 1;
    // Starting from zero and growing, the paragraph takes what the row has left instead of asking
    // for its full unwrapped width. That is 520 - 40 padding - 3 border - 76 icon - 14 gap = 387
    // px, and the text wraps inside it.
    text_style.flex_basis = px(0);
    LayoutId para =
        label(row,
              "Towers hold the pass while the wall burns. Spend gold between waves · upgrade, sell "
              "or retarget … and mind the flyers — they ignore the maze.",
              body, 16, cream);
    doc.set_style(para, text_style);

    Style list_style;
    list_style.height = px(150);
    list_style.flex_direction = FlexDirection::Column;
    list_style.row_gap = px(4);
    list_style.padding = UiRect::all(px(6));
    list_style.overflow = Overflow::scroll_y();
    list_style.border = UiRect::all(px(1));
    LayoutId list = add(list_style, panel);
    doc.data(list).border_color = BorderColor::all({bronze.r, bronze.g, bronze.b, 0.5f});
    doc.data(list).radius = BorderRadius::all(px(6));
    doc.data(list).background = BackgroundColor{{0.0f, 0.0f, 0.0f, 0.35f}};
    // The rows need 8 x 30 + 7 x 4 = 268 px and the list has 150 - 12 - 2 = 136 inside, so up to
    // 132 px can be scrolled and 40 is within range. The first row then ends 4 px above the inner
    // edge of the border.
    doc.data(list).scroll = {0.0f, 40.0f};
    for (int i = 0; i < 8; ++i) {
        Style item;
        item.height = px(30);
        // Without this the column would squeeze the rows below 30 px to fit the list's fixed
        // height.
        item.flex_shrink = 0;
        item.padding = UiRect::axes(px(10), px(5));
        item.align_items = AlignItems::Center;
        LayoutId it = add(item, list);
        doc.data(it).background =
            BackgroundColor{i % 2 ? Color{0.2f, 0.16f, 0.12f, 1.0f} : Color{0.14f, 0.11f, 0.09f, 1.0f}};
        doc.data(it).radius = BorderRadius::all(px(4));
        label(it, "Wave " + std::to_string(i + 1) + " · " + std::to_string(12 + i * 3) + " raiders", body, 14,
              cream);
    }

    Style buttons_style;
    buttons_style.column_gap = px(12);
    buttons_style.justify_content = JustifyContent::End;
    LayoutId buttons = add(buttons_style, panel);
    // For each button: gradient top, gradient bottom, border colour.
    const Color kinds[2][3] = {{{0.58f, 0.18f, 0.14f, 1}, {0.36f, 0.10f, 0.08f, 1}, gold},
                               {{0.21f, 0.18f, 0.15f, 1}, {0.12f, 0.10f, 0.09f, 1}, bronze}};
    const char* names[2] = {"Begin", "Retreat"};
    for (int k = 0; k < 2; ++k) {
        Style b;
        b.padding = UiRect::axes(px(22), px(9));
        b.border = UiRect::all(px(1.5f));
        LayoutId btn = add(b, buttons);
        doc.data(btn).gradient = vertical(kinds[k][0], kinds[k][1]);
        doc.data(btn).border_color = BorderColor::all(kinds[k][2]);
        doc.data(btn).radius = BorderRadius::all(px(6));
        if (k == 0) {
            doc.data(btn).transform = UiTransform{{0, 0}, {1.04f, 1.04f}, 0.0f};
        }
        label(btn, names[k], heading, 18, cream);
    }

    // A badge lifted above the panel by a global z-index, rotated a little.
    LayoutId badge = add(box(0, 0, 90, 28), panel);
    // Works on a copy, which takes effect through set_style(). Left has to become auto: with left,
    // width and right all set, left would win and the badge would stay at the left edge. The top
    // of -14 is half its height of 28, so it straddles the panel's upper edge.
    Style bs = doc.style(badge);
    bs.left = auto_val();
    bs.top = px(-14);
    bs.right = px(24);
    bs.justify_content = JustifyContent::Center;
    bs.align_items = AlignItems::Center;
    doc.set_style(badge, bs);
    doc.data(badge).background = BackgroundColor{gold};
    doc.data(badge).radius = BorderRadius::max();
    doc.data(badge).global_z_index = GlobalZIndex{10};
    doc.data(badge).transform = UiTransform{{0, 0}, {1, 1}, 0.08f};
    label(badge, "NEW", heading, 14, {0.1f, 0.08f, 0.05f, 1.0f});

    draw(1.0f);
    const std::string dir = EW_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/ui_sample_panel.png";
    ASSERT_TRUE(gl->save_png(path));
    std::cout << "sample panel written to " << path << "\n";
    // The scrolled list clips its rows: its first row is scrolled out of view above.
    const ComputedLayout& ll = doc.layout(list);
    const FrameNode& lf = doc.frame().nodes[list];
    // Checks that there is something to scroll, and then that the offset of 40 reached the frame
    // without being clamped.
    EXPECT_GT(ll.content_size.y, ll.size.y);
    EXPECT_FLOAT_EQ(lf.scroll.y, 40.0f);
    // The panel has 30 nodes, so this limit holds only while the renderer joins many of them into
    // one draw call.
    EXPECT_LE(renderer->draw_calls_last_frame(), 12u);
}

} // namespace
