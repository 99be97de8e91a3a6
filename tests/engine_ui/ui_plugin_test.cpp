// The UI plugin over a real app: node entities are laid out, texts measured, buttons hovered
// and pressed, and removed nodes forgotten.

#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/transform/visibility.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "eng/ui/world_anchor.hpp"

#include "test_nodes.hpp"

#include <gtest/gtest.h>

namespace {

using namespace eng::ui;
using eng::Entity;

using ui_test::box;

// An app with the UI plugin but no real window: the window size and the pointer are plain
// resources that a test sets by hand. Whatever a test changes shows in computed() and
// interaction() after the next app.update().
struct UiApp {
    eng::App app;
    UiApp() {
        app.add_plugins(eng::CorePlugins{}, UiPlugin{});
        app.world().insert_resource(UiWindow{{800.0f, 600.0f}, 1.0f});
    }
    eng::World& w() { return app.world(); }
    Entity spawn(const Node& n, Entity parent = Entity::null()) {
        Entity e = w().spawn(n);
        if (!parent.is_null()) {
            eng::set_parent(w(), e, parent);
        }
        return e;
    }
    // Dereferences without a check, so the entity must be a node that already has its computed
    // component. Copy a value that is to be compared after a later update.
    const ComputedNode& computed(Entity e) { return *w().get<const ComputedNode>(e); }
    // Replaces the pointer of the frame before. A press is just_pressed for one frame and held for
    // as long as the button stays down, so a test must clear just_pressed itself.
    void pointer(float x, float y, bool just_pressed, bool held) {
        w().insert_resource(UiPointer{glm::vec2{x, y}, just_pressed, held});
    }
    Interaction interaction(Entity e) { return *w().get<const Interaction>(e); }
};

TEST(UiPlugin, LaysOutNodeEntitiesInPhysicalPixels) {
    UiApp a;
    Node root = box(10, 20, 400, 300);
    root.flex_direction = FlexDirection::Column;
    root.padding = UiRect::all(px(5));
    Entity r = a.spawn(root);
    Node child;
    child.height = px(50);
    Entity c = a.spawn(child, r);
    a.app.update();
    EXPECT_EQ(a.computed(r).size, glm::vec2(400, 300));
    // The child has no width of its own and is stretched to 400 - 2 x 5 = 390. Its position is
    // counted from the window's corner: 10 + 5 and 20 + 5.
    EXPECT_EQ(a.computed(c).size, glm::vec2(390, 50));
    EXPECT_EQ(a.computed(c).position, glm::vec2(15, 25));

    // The UI scale and the window's scale factor both scale the physical result.
    a.w().insert_resource(UiScale{1.5f});
    a.w().insert_resource(UiWindow{{1600.0f, 1200.0f}, 2.0f});
    a.app.update();
    EXPECT_EQ(a.computed(r).size, glm::vec2(1200, 900));
    EXPECT_FLOAT_EQ(a.computed(c).inverse_scale_factor, 1.0f / 3.0f);
}

TEST(UiPlugin, TextNodesAreMeasuredAndReflowWhenTheTextChanges) {
    UiApp a;
    Node root = box(0, 0, 800, 600);
    root.flex_direction = FlexDirection::Column;
    // Without this the column would stretch the text node sideways, and its width would no longer
    // tell how wide the text was measured.
    root.align_items = AlignItems::Start;
    Entity r = a.spawn(root);
    Node text_node;
    text_node.max_width = px(120);
    Entity t = a.spawn(text_node, r);
    a.w().insert(t, Text{"one"}, TextFont{{}, 20.0f, {}});
    a.app.update();
    const glm::vec2 one = a.computed(t).size;
    EXPECT_GT(one.x, 10.0f);
    EXPECT_FLOAT_EQ(one.y, 24.0f); // one line, 1.2 x 20 px
    a.w().get<Text>(t)->value = "several words that wrap over more than one line";
    a.app.update();
    // As wide as its widest wrapped line, never past the maximum.
    EXPECT_LE(a.computed(t).size.x, 120.0f);
    EXPECT_GT(a.computed(t).size.x, 60.0f);
    EXPECT_GE(a.computed(t).size.y, 3 * 24.0f);
    // With its text gone the node has no content to give it a size, so a leftover measurement
    // would show up here.
    a.w().remove<Text>(t);
    a.app.update();
    EXPECT_EQ(a.computed(t).size, glm::vec2(0.0f, 0.0f));
}

TEST(UiPlugin, ButtonsAreHoveredAndPressedOncePerPress) {
    UiApp a;
    Entity button = a.spawn(box(100, 100, 200, 50));
    a.w().insert(button, Button{});
    // Covers the whole button, so the button can be hovered only if the pointer passes through
    // this child.
    Entity overlay = a.spawn(box(0, 0, 200, 50), button);
    a.w().insert(overlay, Pickable::pass_through());
    Entity label = a.spawn(box(10, 10, 50, 20), button);
    Entity scroll = a.spawn(box(400, 100, 100, 100));
    a.w().insert(scroll, RelativeCursorPosition{});
    a.app.update(); // first layout

    int presses = 0;
    // Counts the frames in which an Interaction changed and now reads Pressed. If the plugin wrote
    // the component again on every held frame, the press and the three held frames below would
    // count as 4 instead of 1.
    a.app.add_systems(eng::Update, [&presses](eng::Query<const Interaction, eng::Changed<Interaction>> q) {
        q.each([&](const Interaction& i) { presses += i == Interaction::Pressed; });
    });
    a.pointer(150, 120, false, false);
    a.app.update();
    EXPECT_EQ(a.interaction(button), Interaction::Hovered);
    EXPECT_TRUE(a.w().resource<const UiHits>().any);
    a.pointer(115, 115, true, true); // over the label: the button still takes the press
    a.app.update();
    EXPECT_EQ(a.interaction(button), Interaction::Pressed);
    EXPECT_EQ(a.w().resource<const UiHits>().topmost, label);
    for (int i = 0; i < 3; ++i) {
        a.pointer(150, 120, false, true);
        a.app.update();
    }
    EXPECT_EQ(a.interaction(button), Interaction::Pressed);
    EXPECT_EQ(presses, 1);
    a.pointer(450, 150, false, false);
    a.app.update();
    EXPECT_EQ(a.interaction(button), Interaction::None);
    const RelativeCursorPosition& rel = *a.w().get<const RelativeCursorPosition>(scroll);
    EXPECT_TRUE(rel.mouse_over);
    ASSERT_TRUE(rel.normalized.has_value());
    // Measured from the node's left edge as a share of its width: (450 - 400) / 100 = 0.5.
    EXPECT_FLOAT_EQ(rel.normalized->x, 0.5f);

    // Hidden buttons are not hit.
    a.w().insert(button, eng::Visibility::Hidden);
    a.pointer(150, 120, false, false);
    a.app.update();
    a.app.update();
    // The point (150, 120) is inside the label too, so the empty hit list shows that hiding the
    // button also takes its children out of picking. The check comes after two updates and would
    // accept one frame of delay.
    EXPECT_EQ(a.interaction(button), Interaction::None);
    EXPECT_FALSE(a.w().resource<const UiHits>().any);
}

TEST(UiPlugin, DespawnedNodesLeaveTheLayoutAndTheirChildrenBecomeRoots) {
    UiApp a;
    Node row = box(0, 0, 300, 50);
    row.column_gap = px(10);
    Entity r = a.spawn(row);
    Entity first = a.spawn(box(0, 0, 50, 50), r);
    // From here on first names this new node. The box spawned before it stays in the row, but
    // takes no room there.
    first = a.spawn(
        [] {
            Node n;
            n.width = px(40);
            return n;
        }(),
        r);
    Entity second = a.spawn(
        [] {
            Node n;
            n.width = px(40);
            return n;
        }(),
        r);
    a.app.update();
    // First's width of 40 plus the gap of 10. Once first is despawned, second moves up to 0.
    EXPECT_FLOAT_EQ(a.computed(second).position.x, 50.0f);
    eng::despawn_recursive(a.w(), first);
    a.app.update();
    EXPECT_FLOAT_EQ(a.computed(second).position.x, 0.0f);
    Entity kid = a.spawn(box(5, 5, 10, 10), second);
    a.app.update();
    EXPECT_FLOAT_EQ(a.computed(kid).position.x, 5.0f);
    a.w().despawn(second); // not recursive: the kid stays, now a root
    a.app.update();
    EXPECT_FLOAT_EQ(a.computed(kid).position.x, 5.0f);
    EXPECT_TRUE(a.w().contains(kid));
}

TEST(WorldAnchor, MapsTheSceneImageOntoTheWindow) {
    struct Case {
        RenderTargetInfo target;
        glm::vec2 window;
        float window_scale;
        glm::vec2 in, out;
    };
    // Points are matched in logical pixels, each size divided by its own scale. In the first case
    // 1600 / 800 doubles the point; in the third, 3200 / 2 equals 1600 / 1, so it stays put. The
    // last case has a zero width, which cannot be divided by, and expects the input back.
    const Case cases[] = {
        {{{800, 450}, 1.0f}, {1600, 900}, 1.0f, {400, 225}, {800, 450}}, // half-resolution scene
        {{{1600, 900}, 2.0f}, {1600, 900}, 2.0f, {100, 50}, {100, 50}},  // same size, hi-dpi
        {{{1600, 900}, 1.0f}, {3200, 1800}, 2.0f, {10, 20}, {10, 20}},
        {{{0, 900}, 1.0f}, {1600, 900}, 1.0f, {7, 8}, {7, 8}}, // unknown target: unchanged
    };
    for (const Case& c : cases) {
        const glm::vec2 got = target_to_window(c.in, c.target, c.window, c.window_scale);
        EXPECT_FLOAT_EQ(got.x, c.out.x);
        EXPECT_FLOAT_EQ(got.y, c.out.y);
        // The inverse must lead back to the starting point, including for the target of unknown
        // size.
        const glm::vec2 back = window_to_target(got, c.target, c.window, c.window_scale);
        EXPECT_FLOAT_EQ(back.x, c.in.x);
        EXPECT_FLOAT_EQ(back.y, c.in.y);
    }
    // A 40 x 20 physical node at UI scale 2 centred on (300, 200): left 150 - 10, top 100 - 5.
    EXPECT_EQ(centred_node_offset({300, 200}, 2.0f, {40, 20}, 0.5f), glm::vec2(140, 95));
}

} // namespace
