// Hit testing and interaction states over a laid-out document.

#include "eng/ui/ui_document.hpp"

#include "test_nodes.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace eng::ui;

using ui_test::box;

struct Scene {
    UiDocument doc;
    eng::text::FontLibrary fonts;

    LayoutId add(const Style& s, LayoutId parent = kNoLayoutNode) {
        LayoutId id = doc.create(s);
        if (parent != kNoLayoutNode) {
            doc.append_child(parent, id);
        }
        return id;
    }
    PointerHits at(float x, float y) {
        doc.update_layout({{800.0f, 600.0f}, 1.0f}, fonts);
        doc.update_frame();
        return doc.pick(glm::vec2{x, y});
    }
    static bool over(const PointerHits& h, LayoutId id) {
        return std::find(h.over.begin(), h.over.end(), id) != h.over.end();
    }
};

TEST(Picking, PassThroughNodesNeitherBlockNorHover) {
    Scene s;
    LayoutId button = s.add(box(100, 100, 200, 50));
    LayoutId cover = s.add(box(0, 0, 200, 50), button); // a child over the whole button
    s.doc.data(cover).pickable = Pickable::pass_through();
    LayoutId label = s.add(box(10, 10, 50, 20), button);
    LayoutId tooltip = s.add(box(0, 0, 800, 600)); // a later root over everything
    s.doc.data(tooltip).pickable = Pickable::pass_through();

    PointerHits h = s.at(150, 120);
    EXPECT_TRUE(Scene::over(h, button));
    EXPECT_FALSE(Scene::over(h, cover));
    EXPECT_FALSE(Scene::over(h, tooltip));
    EXPECT_TRUE(h.any);
    // Over the label: the label is topmost, and its button is over too.
    h = s.at(115, 115);
    ASSERT_FALSE(h.over.empty());
    EXPECT_EQ(h.over.front(), label);
    EXPECT_TRUE(Scene::over(h, button));
    // Over nothing but pass-through nodes: the UI does not take the pointer.
    h = s.at(500, 500);
    EXPECT_TRUE(h.over.empty());
    EXPECT_FALSE(h.any);
}

TEST(Picking, HitOrderFollowsDrawOrder) {
    Scene s;
    LayoutId root = s.add(box(0, 0, 800, 600));
    LayoutId a = s.add(box(0, 0, 100, 100), root);
    LayoutId b = s.add(box(50, 50, 100, 100), root); // later sibling: above a
    EXPECT_EQ(s.at(75, 75).over.front(), b);

    s.doc.data(a).z_index = ZIndex{1};
    EXPECT_EQ(s.at(75, 75).over.front(), a);

    // A global z-index lifts a nested node above a later root.
    LayoutId later_root = s.add(box(0, 0, 300, 300));
    EXPECT_EQ(s.at(75, 75).over.front(), later_root);
    s.doc.data(b).global_z_index = GlobalZIndex{5};
    EXPECT_EQ(s.at(75, 75).over.front(), b);
    // A negative one sinks it under the plain roots.
    s.doc.data(b).global_z_index = GlobalZIndex{-1};
    EXPECT_EQ(s.at(120, 120).over.front(), later_root);
}

TEST(Picking, HiddenAndUndisplayedNodesAreNotHit) {
    Scene s;
    LayoutId under = s.add(box(0, 0, 100, 100));
    LayoutId hidden = s.add(box(0, 0, 100, 100));
    s.doc.data(hidden).visible = false;
    Style none = box(0, 0, 100, 100);
    none.display = Display::None;
    LayoutId gone = s.add(none);
    LayoutId child_of_gone = s.add(box(0, 0, 100, 100), gone);
    PointerHits h = s.at(50, 50);
    ASSERT_EQ(h.over.size(), 1u);
    EXPECT_EQ(h.over.front(), under);
    EXPECT_FALSE(Scene::over(h, child_of_gone));
}

TEST(Picking, ClipsAndScrollingLimitHits) {
    Scene s;
    Style list = box(0, 0, 100, 100);
    list.overflow = Overflow::scroll_y();
    list.flex_direction = FlexDirection::Column;
    LayoutId l = s.add(list);
    std::vector<LayoutId> rows;
    for (int i = 0; i < 5; ++i) {
        Style row;
        row.height = px(40);
        row.flex_shrink = 0;
        rows.push_back(s.add(row, l));
    }
    EXPECT_EQ(s.at(50, 90).over.front(), rows[2]);
    EXPECT_TRUE(s.at(50, 130).over.empty()); // row 3 lies below the list's clip
    s.doc.data(l).scroll = {0.0f, 60.0f};
    EXPECT_EQ(s.at(50, 90).over.front(), rows[3]);
    // Scrolling is clamped to the content: 200 - 100.
    s.doc.data(l).scroll = {0.0f, 1000.0f};
    EXPECT_EQ(s.at(50, 10).over.front(), rows[2]);
}

TEST(Picking, TransformsMoveTheHitArea) {
    Scene s;
    LayoutId n = s.add(box(100, 100, 100, 100));
    s.doc.data(n).transform = UiTransform{{0.0f, 0.0f}, {2.0f, 2.0f}, 0.0f};
    EXPECT_FALSE(s.at(60, 60).over.empty()); // the doubled box spans 50..250
    EXPECT_TRUE(s.at(40, 40).over.empty());
    s.doc.data(n).transform = UiTransform{{0.0f, 0.0f}, {1.0f, 1.0f}, 0.785398f};
    EXPECT_FALSE(s.at(150, 85).over.empty()); // a corner of the diamond pokes above the box
    EXPECT_TRUE(s.at(105, 105).over.empty()); // the box's own corner is cut away
}

TEST(Interaction, APressCountsOnceAndNeedsTheButtonToGoDownOverTheNode) {
    struct Step {
        bool over, just_pressed, held;
        Interaction expect;
    };
    const Step steps[] = {
        {true, false, false, Interaction::Hovered}, {true, true, true, Interaction::Pressed},
        {true, false, true, Interaction::Pressed},  {true, false, true, Interaction::Pressed},
        {true, false, false, Interaction::Hovered}, {false, false, false, Interaction::None},
        {false, true, true, Interaction::None},    // pressed elsewhere...
        {true, false, true, Interaction::Hovered}, // ...then dragged in: not a press
        {false, false, true, Interaction::None},
    };
    Interaction state = Interaction::None;
    int presses = 0;
    for (const Step& st : steps) {
        const Interaction next = next_interaction(state, st.over, st.just_pressed, st.held);
        presses += next == Interaction::Pressed && state != Interaction::Pressed;
        state = next;
        EXPECT_EQ(state, st.expect);
    }
    EXPECT_EQ(presses, 1);
}

} // namespace
