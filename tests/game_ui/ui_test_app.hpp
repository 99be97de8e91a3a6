#pragma once
// The assembled game without a window, on the shipped configuration, with a window size and a
// pointer the tests set themselves.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "eng/app/app.hpp"
#include "eng/ecs/entity.hpp"
#include "save/save_data.hpp"
#include "state/game_state.hpp"
#include "ui/ui_action.hpp"

namespace ui_test {

class UiTestApp {
public:
    explicit UiTestApp(ew::SaveData save = {}, float width = 1600.0f, float height = 900.0f);

    eng::App app;
    eng::World& world() { return app.world(); }

    // Runs frames, letting the asset worker finish between them, so fonts are in use.
    void frames(int count = 1);
    // The headless game cannot turn a baked ground into textures: drops the bake and marks the
    // load done, as the ground's build would, then runs frames until `done` holds (by default:
    // the load stayed finished for three frames, the enemy-model warm-up included).
    void settle_load(std::function<bool()> done = {});
    void resize(float width, float height);
    void perform(const ew::UiAction& action);
    void set_state(ew::GameState state);

    // The first shown themed button whose label is `label`, or null.
    eng::Entity button_labelled(const std::string& label);
    // Presses and releases the pointer over the middle of the entity's box.
    void click(eng::Entity e);
    // The entity's box in window pixels: x, y, width, height; nothing when not laid out.
    std::optional<glm::vec4> box(eng::Entity e);
    // Whether the entity and all its ancestors are shown.
    bool shown(eng::Entity e);
};

// The value of a text node, or empty.
std::string text_of(const eng::World& world, eng::Entity e);
// Every descendant text of `e`, depth first.
std::vector<std::string> texts_under(const eng::World& world, eng::Entity e);
// The shown texts under `root` whose laid-out box leaves the box of the node they sit in (a
// scrolling box may hold more than it shows).
std::vector<std::string> texts_outside_their_parent(UiTestApp& game, eng::Entity root);

// Where a screenshot test writes its picture: <test output>/<folder>/<name>_<width>x<height>.png
// (the folder is made).
std::string screenshot_path(const std::string& folder, const std::string& name, int width, int height);
} // namespace ui_test
