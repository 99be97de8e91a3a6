/*
 * Builds the panel shown after a battle. When the game state turns to an end state, a rebuild
 * gathers facts from the world's resources into one plain input struct, clears the old panel and
 * spawns the new one from that struct alone. The choice of buttons and the wording of the
 * statistics are pure functions of their arguments, so they can be checked without a world. The
 * panel's container entity must already exist, because the rebuild only replaces what is below it.
 */
#include "ui/result_screen.hpp"

#include <algorithm>

#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "save/save_data.hpp"
#include "save/victory_records.hpp"
#include "state/game_state.hpp"
#include "ui/level_select.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

using eng::ui::Node;
using eng::ui::px;

std::vector<ResultButton> result_buttons(const ResultFacts& f) {
    // A Gauntlet battle has one way on, won or lost, so the level, unlock and challenge fields are
    // not looked at.
    if (f.gauntlet)
        return {{"Continue", ButtonKind::Primary,
                 UiAction::Gauntlet{GauntletAction{GauntletAction::Kind::ReturnToMap, {}}}}};
    std::vector<ResultButton> buttons;
    const std::uint64_t next = f.level + 1;
    if (f.victory) {
        // Levels count from 0 while unlocked_levels is a count, so the next index must be below
        // it. With 10 levels, winning level 2 offers level 3 when 4 are unlocked, but not when 3
        // are; winning level 9 never offers more.
        if (next < f.level_count && next < std::max<std::uint64_t>(f.unlocked_levels, 1))
            buttons.push_back({"Next Level", ButtonKind::Primary, UiAction::NextLevel{}});
        buttons.push_back({"Play Again", ButtonKind::Secondary, UiAction::RestartLevel{}});
    } else {
        buttons.push_back({"Try Again", ButtonKind::Primary, UiAction::RestartLevel{}});
        // Offered only after an ordinary defeat above difficulty 0; a challenge can just be tried
        // again as it is.
        if (f.challenge == sim::ChallengeKind::None && f.difficulty != 0)
            buttons.push_back({"Try on Easy", ButtonKind::Secondary, UiAction::TryOnEasy{}});
    }
    buttons.push_back({"Level Select", ButtonKind::Secondary, UiAction::LevelSelect{}});
    return buttons;
}

std::string lives_left_text(std::int32_t lives, std::int32_t max_lives) {
    return std::to_string(std::max(lives, 0)) + " / " + std::to_string(max_lives);
}

std::string waves_text(bool victory, std::uint64_t wave, std::uint64_t wave_count) {
    // The wave index starts at 0, so a defeat adds one and caps the sum: wave 4 of 10 reads "5 /
    // 10", and wave 10 of 10 stays "10 / 10". A victory shows the full count whatever the index
    // says.
    const std::uint64_t reached = victory ? wave_count : std::min(wave + 1, wave_count);
    return std::to_string(reached) + " / " + std::to_string(wave_count);
}

void spawn_star_row(eng::World& world, eng::Entity row, const UiAssets& assets, std::uint8_t stars,
                    float size) {
    // Counting from 1 lets i be compared directly with the stars earned: 2 lights the first two
    // and leaves the third at 15% white. Values above 3 simply light all three.
    for (std::uint8_t i = 1; i <= 3; ++i)
        spawn_icon(world, row, assets, "star", size,
                   stars >= i ? ui_colors::gold : eng::ui::Color{1.0f, 1.0f, 1.0f, 0.15f});
}

namespace {

void spawn_stat_row(eng::World& world, eng::Entity parent, const UiAssets& assets, const char* label,
                    const std::string& value) {
    Node n;
    n.justify_content = eng::ui::JustifyContent::SpaceBetween;
    n.align_items = eng::ui::AlignItems::Center;
    const eng::Entity r = spawn_node(world, parent, n);
    spawn_text(world, r, label, {assets.body_font, 16.0f, ui_colors::muted});
    spawn_text(world, r, value, {assets.bold_font, 16.0f, ui_colors::cream});
}

Node centred_row(float gap) {
    Node n;
    n.align_items = eng::ui::AlignItems::Center;
    n.column_gap = px(gap);
    return n;
}

} // namespace

void build_result_content(eng::World& world, eng::Entity content, const UiAssets& assets,
                          const ResultInputs& in) {
    const ResultFacts& f = in.facts;
    if (f.victory)
        spawn_icon(world, content, assets, "trophy", 64.0f, ui_colors::gold);
    else
        spawn_icon(world, content, assets, "defeat", 64.0f, ui_colors::defeat_red);
    if (f.victory)
        spawn_text(world, content, "Victory", {assets.title_font, 44.0f, ui_colors::gold, true});
    else
        spawn_text(world, content, "The Keep Has Fallen",
                   {assets.title_font, 34.0f, ui_colors::defeat_red, true});
    spawn_text(world, content, in.level_name, {assets.heading_font, 17.0f, ui_colors::muted});

    // A challenge takes the place of the star rating: a win shows its single star, a loss just its
    // name. Stars appear only for an ordinary victory outside the Gauntlet.
    if (f.challenge != sim::ChallengeKind::None) {
        if (f.victory) {
            const eng::Entity r = spawn_node(world, content, centred_row(10.0f));
            spawn_icon(world, r, assets, "star", 44.0f, ui_colors::gold);
            spawn_text(world, r, std::string("Challenge won: ") + challenge_name(f.challenge),
                       {assets.heading_font, 20.0f, ui_colors::gold});
            spawn_text(world, content, "A star for the Codex.", {assets.body_font, 14.0f, ui_colors::muted});
        } else {
            spawn_text(world, content, std::string("Challenge: ") + challenge_name(f.challenge),
                       {assets.heading_font, 18.0f, ui_colors::muted});
        }
    } else if (f.victory && !f.gauntlet) {
        spawn_star_row(world, spawn_node(world, content, centred_row(6.6f)), assets, in.stars, 44.0f);
    }

    Node stats;
    // The fixed share of the width leaves each row spare room, which its SpaceBetween puts between
    // label and value.
    stats.width = eng::ui::percent(80.0f);
    stats.flex_direction = eng::ui::FlexDirection::Column;
    stats.margin.top = stats.margin.bottom = px(6.0f);
    stats.row_gap = px(4.0f);
    const eng::Entity s = spawn_node(world, content, stats);
    spawn_stat_row(world, s, assets, "Lives left", lives_left_text(in.counters.lives, in.counters.max_lives));
    spawn_stat_row(world, s, assets, "Waves", waves_text(f.victory, in.waves.wave, in.waves.wave_count));
    spawn_stat_row(world, s, assets, "Score", std::to_string(in.counters.score));

    // The reference is not const so that each action can be moved out; the temporary vector lives
    // until the loop ends.
    for (ResultButton& b : result_buttons(f))
        spawn_menu_button(world, content, std::move(b.action), b.kind, b.label, assets, 280.0f);
}

void rebuild_result_content(eng::World& world, eng::Local<bool> ran) {
    // The first run goes on without asking for a change. The flag is set before the later checks,
    // so a run that stops at one of them waits for the next state change.
    if (*ran && !world.resource_changed<eng::State<GameState>>())
        return;
    *ran = true;
    const GameState state = world.resource<const eng::State<GameState>>().current;
    if (state != GameState::GameOver && state != GameState::Victory)
        return;
    const std::vector<eng::Entity> contents = world.query<eng::Entity, eng::With<ResultContent>>().entities();
    const auto* config = world.get_resource<const ConfigResource>();
    const auto* assets = world.get_resource<const UiAssets>();
    // Exactly one container is expected. The empty level list is ruled out here because the size()
    // - 1 below would otherwise wrap round.
    if (contents.size() != 1 || config == nullptr || !config->config || config->config->levels.empty() ||
        assets == nullptr)
        return;
    const sim::GameConfig& cfg = *config->config;
    const LevelState& level = world.resource<const LevelState>();
    // Clamped to the last level, so the name lookup stays in range: with 5 levels, a stored level
    // of 9 becomes 4. The button choice uses the same clamped index.
    const std::uint64_t index = std::min<std::uint64_t>(level.level, cfg.levels.size() - 1);
    ResultInputs in;
    in.facts.victory = state == GameState::Victory;
    in.facts.gauntlet = level.gauntlet.has_value();
    in.facts.level = index;
    in.facts.level_count = cfg.levels.size();
    in.facts.unlocked_levels = world.resource<const SaveData>().unlocked_levels;
    in.facts.difficulty = level.difficulty;
    in.facts.challenge = level.challenge;
    in.level_name = cfg.levels[index].name;
    // These three resources are optional, and a missing one leaves the defaults in place. The
    // stars are copied after a defeat too, but the panel then ignores them.
    if (const auto* last = world.get_resource<const LastVictory>())
        in.stars = last->stars;
    if (const auto* counters = world.get_resource<const BattleCounters>())
        in.counters = *counters;
    if (const auto* waves = world.get_resource<const WaveStatus>())
        in.waves = *waves;
    // Done only after every check has passed, so an early return leaves the old content standing.
    // Without it, each battle's panel would pile up below the last.
    eng::despawn_descendants(world, contents.front());
    build_result_content(world, contents.front(), *assets, in);
}

} // namespace ew
