/*
 * Builds the level select screen from the configuration, the save and the settings, and holds the
 * rules for what is open, selected or newly unlocked. rebuild_level_select is the way in: while
 * the screen is showing and a resource it depends on has changed, it empties the content node and
 * build_level_select spawns everything again. The nodes are not updated one by one here, so each
 * look is decided once, at spawning. Buttons only carry a UiAction. Level cards and abilities both
 * go through open_level_count, which keeps them agreed on what is open.
 */
#include "ui/level_select.hpp"

#include <algorithm>
#include <array>

#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "save/hex_color.hpp"
#include "state/battle_resources.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/result_screen.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

using eng::ui::Node;
using eng::ui::px;
using eng::ui::UiRect;

ActTitle act_title(std::size_t act) {
    static constexpr std::array<ActTitle, shown_acts> titles = {{
        {"Act I", "The Borderlands"},
        {"Act II", "The Cursed Lands"},
        {"Act III", "Into the Void"},
        {"Act IV", "The Withered Crown"},
    }};
    // An act past the table gets the last title, so the index stays in range.
    return titles[std::min(act, shown_acts - 1)];
}

std::size_t act_count(std::size_t level_count) {
    // Rounds up so that a partly filled act counts: with 5 levels to an act, 11 levels would give
    // (11 + 4) / 5 = 3. The cap means that levels beyond the last shown act get no card.
    return std::min((level_count + levels_per_act - 1) / levels_per_act, shown_acts);
}

// Takes the largest digit that still fits, as often as it fits. The pairs such as IV and IX stand
// in the table as digits of their own, in falling order, so 14 becomes X and IV rather than XIIII.
// Zero gives an empty text.
std::string roman_numeral(std::uint32_t n) {
    static constexpr std::array<std::pair<std::uint32_t, const char*>, 13> digits = {{
        {1000, "M"},
        {900, "CM"},
        {500, "D"},
        {400, "CD"},
        {100, "C"},
        {90, "XC"},
        {50, "L"},
        {40, "XL"},
        {10, "X"},
        {9, "IX"},
        {5, "V"},
        {4, "IV"},
        {1, "I"},
    }};
    std::string out;
    for (const auto& [value, text] : digits) {
        for (; n >= value; n -= value)
            out += text;
    }
    return out;
}

// Drops everything up to the first ": ", so "Level 3: Dusk: Dawn" becomes "Dusk: Dawn". The result
// points into the caller's text and must not outlive it.
std::string_view level_display_name(std::string_view name) {
    const auto at = name.find(": ");
    return at == std::string_view::npos ? name : name.substr(at + 2);
}

// The first level is open even in a save that has unlocked nothing: 0 and 1 both give 1.
std::uint64_t open_level_count(std::uint64_t unlocked_levels) {
    return std::max<std::uint64_t>(unlocked_levels, 1);
}

std::uint64_t open_level_count(const SaveData& save) {
    return open_level_count(save.unlocked_levels);
}

// Levels count from 0, so an open count of 3 means levels 0, 1 and 2.
bool level_open(std::uint64_t level, const SaveData& save) {
    return level < open_level_count(save);
}

// An unlock level is an index on the same scale as the levels: an ability with unlock level 2
// becomes available when the third level opens.
bool ability_available(const sim::AbilityConfig& ability, std::uint64_t unlocked_levels) {
    return ability.unlock_level < open_level_count(unlocked_levels);
}

bool ability_available(const sim::AbilityConfig& ability, const SaveData& save) {
    return ability_available(ability, save.unlocked_levels);
}

// Being in the stored loadout is not enough: a locked ability that the settings list still shows
// as unselected with this save.
bool ability_selected(const sim::AbilityConfig& ability, const SaveData& save, const GameSettings& settings) {
    return ability_available(ability, save) &&
           std::find(settings.loadout.begin(), settings.loadout.end(), ability.id) != settings.loadout.end();
}

std::vector<std::string> unlock_names(const sim::GameConfig& config, std::uint64_t n) {
    std::vector<std::string> names;
    // Abilities with unlock level 0 are available from the start, since the open count is at least
    // 1, so there is nothing new to announce.
    if (n == 0)
        return names;
    // Towers come before abilities, each in configuration order, and that is the order the card's
    // line shows.
    for (const auto& t : config.towers) {
        if (t.unlock_level == n)
            names.push_back(t.name);
    }
    for (const auto& a : config.abilities) {
        if (a.unlock_level == n)
            names.push_back(a.name);
    }
    return names;
}

// Gives "New: A, B" for two names and an empty text for none, which lets the card leave the line
// out.
std::string new_unlocks_line(const sim::GameConfig& config, std::uint64_t level) {
    const std::vector<std::string> names = unlock_names(config, level);
    if (names.empty())
        return "";
    std::string line = "New: ";
    for (std::size_t i = 0; i < names.size(); ++i)
        line += (i == 0 ? "" : ", ") + names[i];
    return line;
}

// The 3 is part of the fixed text and does not follow the configuration or the settings.
std::string loadout_heading() {
    return "War Arsenal  \u2014  choose 3";
}

namespace {

// The colour's own alpha is dropped in favour of the one passed in.
eng::ui::Color to_color(Srgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// The ground, dark ground and accent of each theme's palette, as the terrain paints them.
struct ThemeStrip {
    std::string_view theme;
    const char* ground;
    const char* ground_dark;
    const char* accent;
};

// Verdant must stay first, because level_strip_colors falls back on entry 0. The hex texts are
// parsed on each call.
constexpr std::array<ThemeStrip, 14> theme_strips = {{
    {"verdant", "#4A6B30", "#33522A", "#C8FF7A"},
    {"desert", "#D9B46F", "#C49552", "#FFB347"},
    {"swamp", "#4D5C36", "#3A472B", "#A8F06A"},
    {"volcano", "#4A4643", "#35312F", "#FF6A2A"},
    {"graveyard", "#55604C", "#414A3C", "#9FE2FF"},
    {"crystal", "#67666B", "#524F57", "#B58CFF"},
    {"canyon", "#AE8A68", "#8F6E50", "#FFB070"},
    {"frost", "#E0E9F2", "#C9D8E8", "#8FE6FF"},
    {"sunken", "#58705C", "#42594A", "#5FF0D8"},
    {"void", "#3E3A4E", "#2F2C3D", "#4FE3F5"},
    {"hell", "#3E3634", "#2C2624", "#FF5A1A"},
    {"ruins", "#5E6E3E", "#4A5A32", "#FFD27A"},
    {"storm", "#4A5248", "#3A4240", "#9FC8FF"},
    {"sky", "#5A7C4C", "#44663E", "#FFE9A0"},
}};

} // namespace

StripColors level_strip_colors(std::string_view theme, bool open) {
    const ThemeStrip* strip = &theme_strips[0]; // any unknown theme is drawn as verdant
    for (const ThemeStrip& s : theme_strips) {
        if (s.theme == theme)
            strip = &s;
    }
    const Srgba accent = parse_hex_color(strip->accent);
    const Srgba ground = parse_hex_color(strip->ground);
    // Goes 55% of the way from the accent to the ground, which softens the accent. Verdant's red,
    // on a scale of 0 to 255, goes from 200 to 200 + (74 - 200) * 0.55 = 130.7.
    const Srgba mixed{accent.r + (ground.r - accent.r) * 0.55f, accent.g + (ground.g - accent.g) * 0.55f,
                      accent.b + (ground.b - accent.b) * 0.55f, 1.0f};
    // A closed level keeps its theme's hue and differs only in being far more transparent.
    return {to_color(mixed, open ? 0.9f : 0.25f),
            to_color(parse_hex_color(strip->ground_dark), open ? 0.6f : 0.15f)};
}

namespace {

Node select_row(float gap) {
    Node n;
    n.align_items = eng::ui::AlignItems::Center;
    n.column_gap = px(gap);
    return n;
}

Node select_column(float gap) {
    Node n;
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.row_gap = px(gap);
    return n;
}

void spawn_difficulty_row(eng::World& world, eng::Entity parent, const UiAssets& assets, const SaveData& save,
                          const sim::GameConfig& config, sim::Difficulty chosen) {
    const eng::Entity r = spawn_node(world, parent, select_row(8.0f));
    // Difficulties are the plain numbers 0 to 2 here. The chosen one differs by its Primary look
    // and carries the same kind of action as the others.
    for (sim::Difficulty d = 0; d < 3; ++d) {
        Node n;
        n.width = px(130.0f);
        n.padding = UiRect::all(px(8.0f));
        const eng::Entity b =
            spawn_button(world, r,
                         button_bundle(UiAction::SetDifficulty{d},
                                       d == chosen ? ButtonKind::Primary : ButtonKind::Secondary, n));
        spawn_text(world, b, sim::difficulty_config(config.difficulties, d).name,
                   {assets.heading_font, 17.0f, ui_colors::cream});
    }
    // An empty node that sets the codex button apart: with the row's gap on both sides it makes 8
    // + 24 + 8 = 40 pixels.
    Node spacer;
    spacer.width = px(24.0f);
    spawn_node(world, r, spacer);

    // The number of stars to spend also decides the looks below: with at least one, the outline,
    // the badge and its number turn gold, and with none they fade.
    const std::uint32_t stars = save.codex_stars_available(config);
    Node codex = select_row(10.0f);
    codex.padding = UiRect::axes(px(14.0f), px(6.0f));
    const eng::Entity b = spawn_button(
        world, r,
        button_bundle(UiAction::Codex{CodexAction{CodexAction::Kind::Open}}, ButtonKind::Secondary, codex));
    world.insert(b, eng::ui::Outline{px(1.5f), px(2.0f),
                                     stars > 0 ? ui_colors::with_alpha(ui_colors::gold, 0.8f)
                                               : eng::ui::kTransparent});
    spawn_icon(world, b, assets, "codex", 24.0f, ui_colors::gold);
    spawn_text(world, b, "Codex", {assets.heading_font, 17.0f, ui_colors::cream});
    Node badge = select_row(4.0f);
    badge.padding = UiRect::axes(px(8.0f), px(2.0f));
    const eng::Entity badge_node = spawn_node(world, b, badge);
    world.insert(badge_node, eng::ui::BorderRadius::all(px(10.0f)),
                 eng::ui::BackgroundColor{stars > 0 ? ui_colors::with_alpha(ui_colors::gold, 0.2f)
                                                    : eng::ui::Color{1.0f, 1.0f, 1.0f, 0.06f}});
    spawn_icon(world, badge_node, assets, "star", 14.0f, ui_colors::gold);
    spawn_text(world, badge_node, std::to_string(stars),
               {assets.bold_font, 14.0f, stars > 0 ? ui_colors::gold : ui_colors::muted});
}

// The level must be a valid index into config.levels, as it is not checked here; spawn_acts keeps
// its loop within the list.
void spawn_level_card(eng::World& world, eng::Entity column_node, const UiAssets& assets,
                      const SaveData& save, const sim::GameConfig& config, std::uint64_t level,
                      sim::Difficulty difficulty) {
    const sim::LevelConfig& record = config.levels[level];
    const bool open = level_open(level, save);
    Node card;
    card.width = px(210.0f);
    card.height = px(90.0f);
    card.flex_direction = eng::ui::FlexDirection::Column;
    card.align_items = eng::ui::AlignItems::Stretch;
    card.justify_content = eng::ui::JustifyContent::Start;
    // The card has a fixed size, so a long name or unlock line is cut at its edge instead of
    // spilling over the neighbours.
    card.overflow = eng::ui::Overflow::clip();
    const eng::Entity b = spawn_button(
        world, column_node,
        button_bundle(UiAction::PlayLevel{static_cast<std::size_t>(level)}, ButtonKind::Secondary, card));
    // The play action is attached to closed levels too; Disabled is the marker that sets their
    // buttons apart.
    if (!open)
        world.insert(b, Disabled{});

    Node strip;
    strip.height = px(26.0f);
    // Keeps the strip at its full 26 pixels when the text below needs more room than the card has.
    strip.flex_shrink = 0.0f;
    strip.justify_content = eng::ui::JustifyContent::Center;
    strip.align_items = eng::ui::AlignItems::Center;
    const StripColors colors = level_strip_colors(record.map.theme, open);
    const eng::Entity s = spawn_node(world, b, strip);
    world.insert(s, vertical_gradient(colors.top, colors.bottom));
    // Numerals count from 1 while levels count from 0, so index 3 shows IV. A closed level shows a
    // lock and hides its number.
    if (open)
        spawn_text(world, s, roman_numeral(static_cast<std::uint32_t>(level + 1)),
                   {assets.title_font, 19.0f, ui_colors::cream, true});
    else
        spawn_icon(world, s, assets, "lock", 20.0f, ui_colors::muted);

    Node text_block = select_column(2.0f);
    text_block.padding = UiRect::axes(px(8.0f), px(3.0f));
    const eng::Entity t = spawn_node(world, b, text_block);
    spawn_text(world, t, std::string(level_display_name(record.name)),
               {assets.heading_font, 15.0f, open ? ui_colors::cream : ui_colors::muted});
    const eng::Entity stars = spawn_node(world, t, select_row(2.1f));
    // Stars are counted per difficulty, so the same card can show a different row after another
    // difficulty is chosen.
    spawn_star_row(world, stars, assets, save.level_stars(level, difficulty), 14.0f);
    // Matches records whose unlock level equals this card's index. Closed cards show the line as
    // well, only muted, so the player sees what lies ahead.
    const std::string unlocks = new_unlocks_line(config, level);
    if (!unlocks.empty())
        spawn_text(world, t, unlocks, {assets.bold_font, 11.0f, open ? ui_colors::green : ui_colors::muted});
}

void spawn_acts(eng::World& world, eng::Entity parent, const UiAssets& assets, const SaveData& save,
                const sim::GameConfig& config, sim::Difficulty difficulty) {
    const eng::Entity acts = spawn_node(world, parent, select_column(5.0f));
    const std::size_t count = act_count(config.levels.size());
    for (std::size_t act = 0; act < count; ++act) {
        const std::size_t first = act * levels_per_act;
        // The last act may be short: with 5 levels to an act and 12 in all, the third runs from
        // index 10 up to, but not including, 12.
        const std::size_t last = std::min(first + levels_per_act, config.levels.size());
        // Found before any card is spawned, because it sets the height of every challenge row in
        // the act.
        bool any_beaten = false;
        for (std::size_t i = first; i < last; ++i)
            any_beaten = any_beaten || save.level_beaten(i);

        const eng::Entity act_row = spawn_node(world, acts, select_row(14.0f));
        Node title = select_column(0.0f);
        title.width = px(130.0f);
        title.align_items = eng::ui::AlignItems::End;
        const eng::Entity title_node = spawn_node(world, act_row, title);
        const ActTitle names = act_title(act);
        spawn_text(world, title_node, names.label, {assets.title_font, 22.0f, ui_colors::gold, true});
        spawn_text(world, title_node, names.name,
                   {assets.heading_font, 13.0f, ui_colors::muted, false, eng::text::Justify::Right});

        for (std::size_t i = first; i < last; ++i) {
            const eng::Entity level_column = spawn_node(world, act_row, select_column(3.0f));
            spawn_level_card(world, level_column, assets, save, config, i, difficulty);
            Node challenges = select_row(4.0f);
            // One beaten level reserves the space under all the act's cards, so the columns stay
            // level with each other even where a row is empty. An act without a beaten level gives
            // the space up.
            challenges.height = px(any_beaten ? 22.0f : 0.0f);
            challenges.align_items = eng::ui::AlignItems::Stretch;
            // The row is spawned even for an unbeaten level; fill_challenge_row then adds nothing,
            // and the row serves as a spacer.
            fill_challenge_row(world, spawn_node(world, level_column, challenges), assets, save, config, i);
        }
    }
}

void spawn_loadout(eng::World& world, eng::Entity parent, const UiAssets& assets, const SaveData& save,
                   const sim::GameConfig& config, const GameSettings& settings) {
    spawn_text(world, parent, loadout_heading(), {assets.heading_font, 16.0f, ui_colors::muted});
    const eng::Entity r = spawn_node(world, parent, select_row(8.0f));
    // Locked abilities get a slot too, so the row keeps its length as the player advances.
    for (const sim::AbilityConfig& ability : config.abilities) {
        const bool available = ability_available(ability, save);
        const bool selected = ability_selected(ability, save, settings);
        Node n;
        n.width = px(92.0f);
        n.height = px(62.0f);
        n.flex_direction = eng::ui::FlexDirection::Column;
        const eng::Entity b =
            spawn_button(world, r,
                         button_bundle(UiAction::ToggleLoadout{ability.id},
                                       selected ? ButtonKind::Primary : ButtonKind::Secondary, n));
        // Both states get the outline component, a transparent one when unselected, with the same
        // width and offset.
        world.insert(
            b, eng::ui::Outline{px(2.0f), px(2.0f), selected ? ui_colors::gold : eng::ui::kTransparent});
        if (available) {
            // An ability without a colour of its own gets the same sky blue as the HUD uses.
            const Srgba tint =
                ability.color_hex ? parse_hex_color(*ability.color_hex) : Srgba{0.47f, 0.73f, 0.93f, 1.0f};
            spawn_icon(world, b, assets, "ability_" + ability.id, 28.0f, {tint.r, tint.g, tint.b, 1.0f});
            spawn_text(world, b, ability.name, {assets.heading_font, 11.0f, ui_colors::cream});
        } else {
            // Shows the lock and the level to reach in place of the name. The unlock level is an
            // index, so 4 reads "Level 5".
            world.insert(b, Disabled{});
            spawn_icon(world, b, assets, "lock", 26.0f, ui_colors::muted);
            spawn_text(world, b, "Level " + std::to_string(ability.unlock_level + 1),
                       {assets.body_font, 11.0f, ui_colors::muted});
        }
    }
}

} // namespace

// Only appends, and the order of the calls is the order on the screen from top to bottom. The
// content node must be empty beforehand, or the screen would appear twice; rebuild_level_select
// sees to that.
void build_level_select(eng::World& world, eng::Entity content, const UiAssets& assets, const SaveData& save,
                        const sim::GameConfig& config, sim::Difficulty difficulty,
                        const GameSettings& settings) {
    spawn_text(world, content, "Choose Your Battle", {assets.heading_font, 30.0f, ui_colors::gold, true});
    spawn_difficulty_row(world, content, assets, save, config, difficulty);
    spawn_text(world, content, sim::difficulty_config(config.difficulties, difficulty).description,
               {assets.body_font, 15.0f, ui_colors::muted});
    spawn_acts(world, content, assets, save, config, difficulty);
    const eng::Entity hint =
        spawn_text(world, content, default_challenge_hint, {assets.bold_font, 13.0f, ui_colors::gold});
    // The marker is how update_challenge_hint finds this line, and that function does nothing
    // unless exactly one entity carries it.
    world.insert(hint, ChallengeHintText{});
    spawn_loadout(world, content, assets, save, config, settings);

    Node back = select_row(8.0f);
    back.width = px(200.0f);
    back.padding = UiRect::axes(px(20.0f), px(10.0f));
    const eng::Entity b =
        spawn_button(world, content, button_bundle(UiAction::MainMenu{}, ButtonKind::Secondary, back));
    spawn_icon(world, b, assets, "back", 18.0f, ui_colors::cream);
    spawn_text(world, b, "Back", {assets.heading_font, 18.0f, ui_colors::cream});
}

void rebuild_level_select(eng::World& world) {
    const UiScreen& ui = world.resource<const UiScreen>();
    if (ui.screen != MenuScreen::LevelSelect)
        return;
    // Each resource feeds part of the screen: the save gives stars and open levels, LevelState the
    // difficulty, and the settings the loadout. UiScreen covers the moment the screen is opened.
    const bool changed = world.resource_changed<UiScreen>() || world.resource_changed<SaveData>() ||
                         world.resource_changed<LevelState>() || world.resource_changed<GameSettings>();
    if (!changed)
        return;
    std::vector<eng::Entity> contents = world.query<eng::Entity, eng::With<LevelSelectContent>>().entities();
    // With no content node there is nowhere to build, and with several there is no telling which
    // one is meant.
    if (contents.size() != 1)
        return;
    const auto* config = world.get_resource<const ConfigResource>();
    const auto* assets = world.get_resource<const UiAssets>();
    // Checked before the old nodes are removed, so a missing resource leaves the screen as it was
    // instead of blank.
    if (config == nullptr || !config->config || assets == nullptr)
        return;
    eng::despawn_descendants(world, contents.front());
    build_level_select(world, contents.front(), *assets, world.resource<const SaveData>(), *config->config,
                       world.resource<const LevelState>().difficulty, world.resource<const GameSettings>());
}

} // namespace ew
