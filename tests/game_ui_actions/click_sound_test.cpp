// Every pressed, enabled themed button clicks exactly once, whoever handles its action; a
// disabled one neither clicks nor acts, and a button held down clicks only on the frame it goes
// down.
#include <gtest/gtest.h>

#include <vector>

#include "battle/sfx_request.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/messages.hpp"
#include "eng/ui/picking.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "ui/theme.hpp"
#include "ui/ui_action.hpp"
#include "ui/ui_actions.hpp"

namespace {

using eng::ui::Interaction;
using ew::UiAction;

struct Buttons {
    eng::App app;

    Buttons() {
        app.insert_resource(eng::State<ew::GameState>{ew::GameState::MainMenu});
        app.insert_resource(ew::LevelState{});
        app.insert_resource(ew::UiScreen{});
        app.insert_resource(eng::Messages<ew::PlaySfx>{});
        app.add_systems(eng::Update, ENG_SYSTEM(ew::button_actions));
    }
    eng::World& world() { return app.world(); }

    eng::Entity button(UiAction action, bool disabled = false) {
        const eng::Entity e = world().spawn(Interaction::None, std::move(action), ew::ButtonKind::Primary);
        if (disabled)
            world().insert(e, ew::Disabled{});
        return e;
    }
    void set(eng::Entity e, Interaction state) { *world().get<Interaction>(e) = state; }
    std::size_t clicks() const {
        std::size_t n = 0;
        app.world().resource<const eng::Messages<ew::PlaySfx>>().for_each_from(
            0, [&](const ew::PlaySfx& sound) { n += sound.kind == ew::SfxKind::ui_click ? 1 : 0; });
        return n;
    }
};

TEST(ClickSounds, OneClickPerPressedEnabledButton) {
    Buttons b;
    const eng::Entity credits = b.button(UiAction::Credits{});
    const eng::Entity codex = b.button(UiAction::Codex{{ew::CodexAction::Kind::Open}});
    const eng::Entity gauntlet = b.button(UiAction::Gauntlet{{ew::GauntletAction::Kind::OpenGauntlet, {}}});
    const eng::Entity guide = b.button(UiAction::OpenFieldGuide{{ew::GuideRequest::Open{}}});
    const eng::Entity locked = b.button(UiAction::LevelSelect{}, true);
    const eng::Entity hovered = b.button(UiAction::Quit{});
    b.app.update();
    ASSERT_EQ(b.clicks(), 0u);

    // The panels' own buttons click here too, though their actions are applied elsewhere.
    for (eng::Entity e : {credits, codex, gauntlet, guide, locked})
        b.set(e, Interaction::Pressed);
    b.set(hovered, Interaction::Hovered);
    b.app.update();
    EXPECT_EQ(b.clicks(), 4u);
    EXPECT_EQ(b.world().resource<const ew::UiScreen>().screen, ew::MenuScreen::Credits);

    // Held down: no new click; the disabled button still neither clicks nor acts.
    b.app.update();
    EXPECT_EQ(b.clicks(), 4u);
    EXPECT_EQ(b.world().resource<const ew::UiScreen>().screen, ew::MenuScreen::Credits);

    // Released and pressed again: one more click.
    b.set(credits, Interaction::Hovered);
    b.app.update();
    b.set(credits, Interaction::Pressed);
    b.app.update();
    EXPECT_EQ(b.clicks(), 5u);
}

} // namespace
