/*
 * Runs the whole assembled game without a renderer, for tests to drive and look into. The
 * constructor builds the app from the shipped configuration and a given save, sizes the window and
 * runs two frames. Tests then change world state through actions, requested states or a made-up
 * pointer, and call frames to let the systems respond. The remaining helpers read the entity tree
 * back as visible buttons, boxes and texts.
 */
#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "eng/app/state.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_components.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "state/level_loading.hpp"
#include "ui/loading_view.hpp"
#include "ui/theme.hpp"
#include "ui/ui_actions.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace ui_test {

namespace {

ew::StartupData shipped_startup(ew::SaveData save) {
    ew::StartupData data;
    data.config = ew::load_game_config(std::string(EW_SOURCE_DIR) + "/config.json").value();
    data.save = std::move(save);
    // Needs both the configuration and the save, so it has to come after they are in place. A
    // failed load surfaces here through value() rather than as a half-filled game.
    data.first = ew::build_first_battle(data.config, data.save).value();
    return data;
}

} // namespace

UiTestApp::UiTestApp(ew::SaveData save, float width, float height) {
    ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
    ::setenv("XDG_CONFIG_HOME", "/nonexistent-emberwall-test", 1);
    ew::add_default_facilities(app, ew::FacilityOptions{{}, std::string(EW_SOURCE_DIR) + "/assets", false});
    ew::assemble_game(app, shipped_startup(std::move(save)));
    // Without a renderer the ground's bake never becomes textures, so a level never finishes
    // loading here: the loading cover is left out (its own tests drive it).
    world().remove_resource<ew::LoadingView>();
    resize(width, height);
    frames(2);
}

void UiTestApp::frames(int count) {
    // Pending asset work is waited for before each update, so what a test sees after a number of
    // frames doesn't depend on how fast files load.
    for (int i = 0; i < count; ++i) {
        if (const auto* server = world().get_resource<const eng::AssetServer>())
            server->wait_idle();
        app.update();
    }
}

// Ends a load that can't finish by itself here: drops the ground's build, lets go of the loading
// flag but keeps the level, then runs frames until the flag has been down for three in a row. If
// it goes up after two quiet frames, the count starts again from 0. A given done replaces that
// rule. After 30 s it returns without reporting a failure, so the caller has to check the result.
void UiTestApp::settle_load(std::function<bool()> done) {
    world().remove_resource<ew::EnvironmentBuild>();
    world().resource<ew::LevelLoading>() =
        ew::LevelLoading{world().resource<const ew::LevelLoading>().level, 0.92f, false, std::nullopt};
    int settled = 0;
    const auto finished = [&] { return done ? done() : settled >= 3; };
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!finished() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
        settled = world().resource<const ew::LevelLoading>().active ? 0 : settled + 1;
    }
}

void UiTestApp::resize(float width, float height) {
    world().resource<eng::ui::UiWindow>() = eng::ui::UiWindow{{width, height}, 1.0f};
}

void UiTestApp::perform(const ew::UiAction& action) {
    ew::apply_ui_action(world(), action);
}

// Only leaves the request in NextState; the caller has to run frames before expecting the new
// state.
void UiTestApp::set_state(ew::GameState state) {
    world().resource<eng::NextState<ew::GameState>>().set(state);
}

eng::Entity UiTestApp::button_labelled(const std::string& label) {
    eng::Entity found = eng::Entity::null();
    world().query<eng::Entity, eng::With<ew::ButtonKind>>().each([&](eng::Entity e) {
        // The query can't be left early, so once a button is found the rest are passed over. The
        // first visible button with exactly this text wins, and the result is null if there is
        // none.
        if (!found.is_null() || !shown(e))
            return;
        for (const std::string& t : texts_under(world(), e)) {
            if (t == label)
                found = e;
        }
    });
    return found;
}

void UiTestApp::click(eng::Entity e) {
    const auto b = box(e);
    if (e.is_null() || !b) {
        ADD_FAILURE() << "nothing to click";
        return;
    }
    auto& pointer = world().resource<eng::ui::UiPointer>();
    // Aims at the middle of the box: at (100, 40) with a size of 200 x 50 that is (200, 65).
    pointer.position = glm::vec2((*b).x + (*b).z / 2.0f, (*b).y + (*b).w / 2.0f);
    pointer.just_pressed = true;
    pointer.held = true;
    frames(1);
    // Press and release each get a frame, so the systems see both edges. The pointer is looked up
    // again rather than kept across the frame.
    auto& release = world().resource<eng::ui::UiPointer>();
    release.just_pressed = false;
    release.held = false;
    frames(1);
}

// Packs position and size into one vector: x and y are the corner, z is the width and w the
// height.
std::optional<glm::vec4> UiTestApp::box(eng::Entity e) {
    const auto* c = world().get<eng::ui::ComputedNode>(e);
    if (c == nullptr)
        return std::nullopt;
    return glm::vec4(c->position.x, c->position.y, c->size.x, c->size.y);
}

// A node is hidden if it or an ancestor has display None, so the walk goes up to the root.
// Entities without a Node don't hide anything, and a null entity counts as shown.
bool UiTestApp::shown(eng::Entity e) {
    for (eng::Entity at = e; !at.is_null(); at = eng::parent_of(world(), at)) {
        const auto* node = world().get<eng::ui::Node>(at);
        if (node != nullptr && node->display == eng::ui::Display::None)
            return false;
    }
    return true;
}

std::string text_of(const eng::World& world, eng::Entity e) {
    const auto* t = world.get<eng::ui::Text>(e);
    return t != nullptr ? t->value : std::string();
}

std::vector<std::string> texts_under(const eng::World& world, eng::Entity e) {
    std::vector<std::string> out;
    // A std::function because the lambda has to call itself. An entity's own text comes before
    // those of its children.
    std::function<void(eng::Entity)> walk = [&](eng::Entity at) {
        if (const auto* t = world.get<eng::ui::Text>(at))
            out.push_back(t->value);
        for (eng::Entity c : eng::children_of(world, at))
            walk(c);
    };
    walk(e);
    return out;
}

std::string screenshot_path(const std::string& folder, const std::string& name, int width, int height) {
    const std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / folder;
    std::filesystem::create_directories(dir);
    return (dir / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
}

std::vector<std::string> texts_outside_their_parent(UiTestApp& game, eng::Entity root) {
    std::vector<std::string> out;
    std::function<void(eng::Entity)> walk = [&](eng::Entity e) {
        if (!game.shown(e))
            return;
        const eng::Entity parent = eng::parent_of(game.world(), e);
        const auto* parent_node = parent.is_null() ? nullptr : game.world().get<eng::ui::Node>(parent);
        const bool scrolls =
            parent_node != nullptr && parent_node->overflow.y == eng::ui::OverflowAxis::Scroll;
        if (game.world().get<eng::ui::Text>(e) != nullptr && !parent.is_null() && !scrolls) {
            const auto b = game.box(e);
            const auto p = game.box(parent);
            // Texts without width are passed over, and one pixel of slack allows for rounding: if
            // the parent ends at 300, a text ending at 301 passes and one at 301.5 is reported.
            // Children of a parent that scrolls vertically are exempt, since they may rightly
            // reach beyond it.
            if (b && p && b->z > 0.0f &&
                (b->x < p->x - 1.0f || b->y < p->y - 1.0f || b->x + b->z > p->x + p->z + 1.0f ||
                 b->y + b->w > p->y + p->w + 1.0f))
                out.push_back(text_of(game.world(), e));
        }
        for (eng::Entity c : eng::children_of(game.world(), e))
            walk(c);
    };
    walk(root);
    return out;
}

} // namespace ui_test
