// What the draw list asks the shader to draw, checked without a GPU.

#include "eng/ui/ui_document.hpp"

#include "test_nodes.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace eng::ui;
using ui_test::box;

// Runs a document as far as its draw list. Each draw refills the same list, so a reference kept
// from an earlier call shows the newest contents.
struct ListScene {
    UiDocument doc;
    eng::text::FontLibrary fonts;
    UiDrawList list;

    LayoutId add(const Style& s) { return doc.create(s); }
    const UiDrawList& draw(float scale = 1.0f) {
        // The order matters: the list is built from the frame update, which in turn needs the
        // finished layout.
        doc.update_layout({{800.0f, 600.0f}, scale}, fonts);
        doc.update_frame();
        doc.build_draw_list(list);
        return list;
    }
    static QuadKind kind(const UiInstance& i) {
        // The kind travels as a float among the instance's other floats, so it goes through int to
        // get back to the enum.
        return static_cast<QuadKind>(static_cast<int>(i.origin_kind[2]));
    }
};

TEST(DrawList, RadiiClampToHalfTheShorterSide) {
    struct Case {
        BorderRadius r;
        glm::vec2 size;
        float scale;
        glm::vec4 expect;
    };
    // The scale applies to px radii but not to the size: 6 px at scale 2 gives 12, while the
    // largest radius on a 76 px box stays 38 at scale 2.5. In the last row the cap is 15, half of
    // 30; 50 percent reaches it, and negative and automatic radii both become 0.
    const Case cases[] = {
        {BorderRadius::all(px(6)), {100, 40}, 1.0f, {6, 6, 6, 6}},
        {BorderRadius::all(px(6)), {100, 40}, 2.0f, {12, 12, 12, 12}},
        {BorderRadius::max(), {100, 40}, 1.0f, {20, 20, 20, 20}},
        {BorderRadius::max(), {76, 76}, 2.5f, {38, 38, 38, 38}},
        {{px(4), percent(50), px(-3), auto_val()}, {60, 30}, 1.0f, {4, 15, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve_radii(c.r, c.size, c.scale), c.expect);
    }
}

TEST(DrawList, GradientStopsSpreadAutomaticPointsAndKeepHints) {
    ListScene s;
    LayoutId n = s.add(box(0, 0, 100, 50));
    Gradient g;
    g.linear.angle = 3.14159265f;
    // Automatic points are spread evenly between their neighbours, so three of them land at 0, 0.5
    // and 1. The third value of a stop is its hint, which must reach the instance unchanged.
    g.linear.stops = {
        {{1, 0, 0, 1}, auto_val(), 0.3f}, {{0, 1, 0, 1}, auto_val(), 0.5f}, {{0, 0, 1, 1}, auto_val()}};
    Gradient late;
    // The second stop equals the first once resolved, and the automatic last one goes to the end
    // of the line.
    late.linear.stops = {{{1, 1, 1, 1}, percent(20)}, {{0, 0, 0, 1}, px(10)}, {{0, 0, 0, 1}, auto_val()}};
    Gradient empty;
    s.doc.data(n).gradient = BackgroundGradient{{g, late, empty}};
    const UiDrawList& l = s.draw();
    ASSERT_EQ(l.instances.size(), 2u); // an empty gradient draws nothing
    const UiInstance& a = l.instances[0];
    EXPECT_EQ(ListScene::kind(a), QuadKind::LinearGradient);
    EXPECT_FLOAT_EQ(a.stops[0], 0.0f);
    EXPECT_FLOAT_EQ(a.stops[1], 0.5f);
    EXPECT_FLOAT_EQ(a.stops[2], 1.0f);
    EXPECT_FLOAT_EQ(a.stops[3], 3.0f);
    EXPECT_FLOAT_EQ(a.gradient[0], 0.3f);
    // The angle is only a rounded pi, so the line length is compared with a tolerance.
    EXPECT_NEAR(a.gradient[3], 50.0f, 1e-3f); // top to bottom: the line is the height
    // Points given in px are fractions of the gradient line; points never go backwards.
    const UiInstance& b = l.instances[1];
    EXPECT_FLOAT_EQ(b.stops[0], 0.2f);
    EXPECT_FLOAT_EQ(b.stops[1], 0.2f); // 10 px of 50 is 0.2, not before the first
    EXPECT_FLOAT_EQ(b.stops[2], 1.0f);
}

TEST(DrawList, LayersOfANodeComeInPaintOrder) {
    ListScene s;
    // One node carries every kind of layer at once, and the list must give them from back to
    // front: shadow, background, gradient, image, border, outline.
    Style st = box(10, 10, 200, 100);
    st.border = UiRect::all(px(2));
    LayoutId n = s.add(st);
    NodeData& d = s.doc.data(n);
    d.shadow = BoxShadow{{ShadowStyle{}}};
    d.background = BackgroundColor{{1, 1, 1, 1}};
    d.gradient =
        BackgroundGradient{{Gradient{Gradient::Kind::Radial, {}, {{}, {}, {}, {}, {{{1, 0, 0, 1}, {}}}}}}};
    d.image = ImageNode{};
    d.border_color = BorderColor::all({1, 0, 0, 1});
    d.outline = Outline{px(1), px(2), {0, 1, 0, 1}};
    const UiDrawList& l = s.draw();
    std::vector<int> kinds;
    // Only the kinds are compared, in order, so a layer that moves, splits or vanishes changes the
    // sequence.
    for (const UiInstance& i : l.instances) {
        kinds.push_back(static_cast<int>(ListScene::kind(i)));
    }
    // The shadow comes as four bands around the box it never shows through; the big hollow
    // border and outline as four bands each.
    auto k = [](QuadKind q) { return static_cast<int>(q); };
    const int shadow = k(QuadKind::Shadow), ring = k(QuadKind::Ring);
    // Of the eight rings the first four are the border and the last four the outline, which makes
    // 15 instances in all.
    const std::vector<int> expect = {shadow,
                                     shadow,
                                     shadow,
                                     shadow,
                                     k(QuadKind::Fill),
                                     k(QuadKind::RadialGradient),
                                     k(QuadKind::Image),
                                     ring,
                                     ring,
                                     ring,
                                     ring,
                                     ring,
                                     ring,
                                     ring,
                                     ring};
    EXPECT_EQ(kinds, expect);
    // The outline rings sit outside the box by offset plus width.
    EXPECT_FLOAT_EQ(l.instances.back().rect[0], -3.0f);
    // Rects are relative to the node, which is why the left edge is -3 though the box starts at
    // 10. The width is 200 plus 3 on both sides.
    EXPECT_FLOAT_EQ(l.instances.back().rect[2], 206.0f);
    // A small ring with no hollow middle is one quad.
    Style small = box(300, 10, 6, 6);
    // A 2 px border on a 6 px box leaves a middle of just 2 px, and the ring is then not split
    // into bands.
    small.border = UiRect::all(px(2));
    LayoutId tiny = s.add(small);
    s.doc.data(tiny).border_color = BorderColor::all({1, 1, 1, 1});
    // This draws both nodes anew into the emptied list, so the total is the first node's 15 plus
    // one.
    EXPECT_EQ(s.draw().instances.size(), expect.size() + 1);
}

TEST(DrawList, InvisibleAndTransparentPartsDrawNothing) {
    ListScene s;
    // The hidden node has an opaque background, so only its visibility can keep it out of the
    // list.
    LayoutId hidden = s.add(box(0, 0, 10, 10));
    s.doc.data(hidden).background = BackgroundColor{{1, 1, 1, 1}};
    s.doc.data(hidden).visible = false;
    LayoutId clear = s.add(box(0, 0, 10, 10));
    // Each part of this node fails for its own reason: a transparent colour, an outline of zero
    // width, and a border colour on a node with no border.
    s.doc.data(clear).background = BackgroundColor{kTransparent};
    s.doc.data(clear).outline = Outline{px(0), px(0), {1, 1, 1, 1}};
    s.doc.data(clear).border_color = BorderColor::all({1, 1, 1, 1}); // no border width
    EXPECT_TRUE(s.draw().instances.empty());
}

TEST(DrawList, BatchesBreakOnlyWhereTexturesDiffer) {
    ListScene s;
    // These nodes are roots created one after another, so they are drawn in the order of the calls
    // below.
    auto img = [&](std::uint32_t texture) {
        LayoutId n = s.add(box(0, 0, 10, 10));
        s.doc.data(n).image = ImageNode{texture, kWhite};
    };
    auto fill = [&] {
        LayoutId n = s.add(box(0, 0, 10, 10));
        s.doc.data(n).background = BackgroundColor{{1, 1, 1, 1}};
    };
    // A fill samples no texture and can join any batch. The first fill therefore waits for texture
    // 7 and shares its batch with the next three, giving a count of 4. Texture 0 starts the second
    // batch, the last fill joins it, and texture 9 starts the third.
    fill();
    img(7);
    fill();
    img(7);
    img(0);
    fill();
    img(9);
    const UiDrawList& l = s.draw();
    ASSERT_EQ(l.batches.size(), 3u);
    EXPECT_EQ(l.batches[0].texture, 7u);
    EXPECT_EQ(l.batches[0].count, 4u);
    EXPECT_EQ(l.batches[1].texture, 0u); // the white default is a texture like any other
    EXPECT_EQ(l.batches[1].count, 2u);
    EXPECT_EQ(l.batches[2].texture, 9u);
}

TEST(DrawList, TextShadowsDrawUnderTheirGlyphs) {
    ListScene s;
    auto font = s.fonts.load_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font) {
        GTEST_SKIP() << font.error();
    }
    LayoutId n = s.add(box(100, 100, 300, 50));
    UiText t;
    t.text = "Ab";
    t.font = *font;
    t.shadow = TextShadow{{4, 4}, {0, 0, 0, 0.75f}};
    s.doc.set_text(n, t);
    const UiDrawList& l = s.draw(2.0f);
    // Two letters, each with a shadow and a glyph. Instances 0 and 2 are both the "A", so their
    // distance is the shadow offset alone: 4 px at scale 2 is 8.
    ASSERT_EQ(l.instances.size(), 4u);
    // Shadow glyphs first, moved by the scaled offset; then the glyphs in the text colour.
    EXPECT_FLOAT_EQ(l.instances[0].rect[0] - l.instances[2].rect[0], 8.0f);
    EXPECT_FLOAT_EQ(l.instances[0].colors[0][3], 0.75f);
    EXPECT_FLOAT_EQ(l.instances[2].colors[0][3], 1.0f);
    // Untransformed text sits on whole pixels.
    const float x = l.instances[2].rect[0] + l.instances[2].origin_kind[0];
    // The rect is relative to the origin, so only their sum is a screen position that can be
    // checked for whole pixels.
    EXPECT_FLOAT_EQ(x, std::round(x));
}

// The shader for a batch is built for a set holding the kinds batch_kinds reports: a kind it
// leaves out draws nothing.
TEST(DrawList, BatchKindsAreTheKindsOfItsOwnInstances) {
    // The list is filled by hand, without a document, so that the index of each kind is known:
    // fills at 0 and 1, glyph 2, shadow 3, ring 4, image 5, linear gradient 6, radial gradient 7.
    UiDrawList list;
    for (QuadKind k : {QuadKind::Fill, QuadKind::Fill, QuadKind::Glyph, QuadKind::Shadow, QuadKind::Ring,
                       QuadKind::Image, QuadKind::LinearGradient, QuadKind::RadialGradient}) {
        UiInstance q{};
        q.origin_kind[2] = static_cast<float>(k);
        list.instances.push_back(q);
    }
    // A set of kinds is a bit mask in which the enum value gives the bit.
    const auto bit = [](QuadKind k) { return 1u << static_cast<unsigned>(k); };
    struct Case {
        const char* name;
        UiBatch batch;
        std::uint32_t kinds;
    };
    // A batch is a first index and a count, so {3, 3} covers instances 3 to 5. A count of zero
    // gives an empty set, and {7, 5} stops at the end of the list, where only instance 7 is left.
    const Case cases[] = {
        {"fills alone", {0, 2}, bit(QuadKind::Fill)},
        {"a fill and a glyph", {1, 2}, bit(QuadKind::Fill) | bit(QuadKind::Glyph)},
        {"shadow, ring and image",
         {3, 3},
         bit(QuadKind::Shadow) | bit(QuadKind::Ring) | bit(QuadKind::Image)},
        {"the two gradients at the end",
         {6, 2},
         bit(QuadKind::LinearGradient) | bit(QuadKind::RadialGradient)},
        {"every instance", {0, 8}, kAllQuadKinds},
        {"an empty batch", {4, 0}, 0u},
        {"a batch running past the list", {7, 5}, bit(QuadKind::RadialGradient)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(batch_kinds(list, c.batch), c.kinds) << c.name;
    }
}

TEST(DrawList, ShaderKindsAreTheCheapestBuildHoldingABatchsKinds) {
    const auto kinds = [](std::initializer_list<QuadKind> ks) {
        std::uint32_t bits = 0;
        for (QuadKind k : ks) {
            bits |= 1u << static_cast<unsigned>(k);
        }
        return bits;
    };
    using K = QuadKind;
    struct Case {
        const char* name;
        std::uint32_t batch;
        std::uint32_t build;
    };
    // The builds form a ladder, each holding everything below it: fill, then glyph, ring, shadow,
    // image, and last both gradients. A batch gets the lowest rung that contains its highest kind,
    // so a lone ring also brings fill and glyph. An empty set still gets the fill build, and
    // either gradient leads to the full one.
    const Case cases[] = {
        {"nothing", 0u, kinds({K::Fill})},
        {"fills", kinds({K::Fill}), kinds({K::Fill})},
        {"text alone", kinds({K::Glyph}), kinds({K::Fill, K::Glyph})},
        {"text on boxes", kinds({K::Fill, K::Glyph}), kinds({K::Fill, K::Glyph})},
        {"a border", kinds({K::Ring}), kinds({K::Fill, K::Glyph, K::Ring})},
        {"a shadowed panel", kinds({K::Fill, K::Shadow}), kinds({K::Fill, K::Glyph, K::Ring, K::Shadow})},
        {"an icon", kinds({K::Image}), kinds({K::Fill, K::Glyph, K::Ring, K::Shadow, K::Image})},
        {"a gradient", kinds({K::LinearGradient}), kAllQuadKinds},
        {"a radial gradient with text", kinds({K::RadialGradient, K::Glyph}), kAllQuadKinds},
        {"every kind", kAllQuadKinds, kAllQuadKinds},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shader_kinds(c.batch), c.build) << c.name;
    }
}

} // namespace
