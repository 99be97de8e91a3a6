/*
 * Announces wave starts and bosses with short-lived banners of two lines. show_wave_banners turns
 * the frame's battle events into BannerSpec values, clears the banners on screen and spawns the
 * new ones. A banner is a root entity that carries the timing and the scale, with its lines as
 * children that carry the colour. animate_banners advances the root's elapsed time, asks
 * banner_frame for the look, and removes root and lines together once the banner is done.
 */
#include "ui/banners.hpp"

#include <algorithm>
#include <vector>

#include "battle/map_layout.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "state/game_state.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

using eng::ui::px;

namespace {

constexpr float fade_in_secs = 0.25f;
constexpr float fade_out_secs = 0.6f;

// The visible colour starts at alpha 0 while BannerText keeps the full one. animate_banners
// derives each frame's colour from that kept copy, so fading never wears the original down.
eng::Entity spawn_banner_line(eng::World& world, eng::Entity root, const std::string& text,
                              const eng::Handle<eng::FontData>& font, float size, eng::ui::Color color) {
    const eng::Entity e =
        spawn_text(world, root, text, {font, size, ui_colors::with_alpha(color, 0.0f), true});
    world.insert(e, BannerText{color}, eng::ui::Pickable::pass_through());
    return e;
}

} // namespace

eng::Entity spawn_banner(eng::World& world, const UiAssets& fonts, const std::string& small_text,
                         const std::string& big_text, eng::ui::Color big_color, float seconds,
                         bool big_first) {
    eng::ui::Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    // Pinning both sides stretches the root across the screen, which is what lets the centred
    // alignment put the lines in the middle.
    n.left = n.right = px(0.0f);
    n.top = eng::ui::vh(24.0f);
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.align_items = eng::ui::AlignItems::Center;
    n.row_gap = px(4.0f);
    // A banner belongs to its level, so a new level clears one still on screen; it also goes when
    // the battle is left for the menus, even mid-animation.
    const eng::Entity root =
        world.spawn(n, eng::ui::UiTransform{}, eng::ui::GlobalZIndex{25}, eng::ui::Pickable::pass_through(),
                    Banner{0.0f, seconds}, MapTile{}, eng::DespawnOnEnter<GameState>{GameState::MainMenu});
    // The column lays its children out in the order they are spawned, so the order of these two
    // calls alone decides which line stands on top.
    auto small = [&] {
        spawn_banner_line(world, root, small_text, fonts.heading_font, 22.0f, ui_colors::cream);
    };
    auto big = [&] { spawn_banner_line(world, root, big_text, fonts.title_font, 58.0f, big_color); };
    if (big_first) {
        big();
        small();
    } else {
        small();
        big();
    }
    return root;
}

// w runs from 0 to 1 over the fade-in, u is when the fade-out starts and v when it ends. With hold
// 0.9, u is 1.15 and v is 1.75. At t = 0 the scale is 1.35 and alpha 0; at 0.25 alpha is 1 and the
// scale about 0.994, drifting down to 0.96; at 1.45 alpha is 0.5; past 1.75 the banner is done.
BannerFrame banner_frame(float t, float hold) {
    const float w = std::min(t / fade_in_secs, 1.0f);
    const float u = hold + fade_in_secs;
    const float v = u + fade_out_secs;
    BannerFrame f;
    f.scale = 1.0f + 0.35f * (1.0f - w) * (1.0f - w) - 0.04f * std::min(t / v, 1.0f);
    f.alpha = w * (1.0f - std::min(std::max((t - u) / fade_out_secs, 0.0f), 1.0f));
    f.done = t > v;
    return f;
}

BannerSpec wave_banner(std::uint64_t wave, std::uint64_t wave_count) {
    // Wave indices start at 0 but are shown from 1: index 0 of 10 gives "WAVE 1" over "of 10", and
    // index 9 gives the final banner. A level with a single wave opens with the final one.
    const std::uint64_t n = wave + 1;
    if (n == wave_count)
        return {"Wave " + std::to_string(n) + " of " + std::to_string(wave_count),
                "FINAL WAVE",
                {0.95f, 0.32f, 0.24f, 1.0f},
                1.4f,
                false};
    return {"of " + std::to_string(wave_count),
            "WAVE " + std::to_string(n),
            {0.95f, 0.76f, 0.36f, 1.0f},
            0.9f,
            true};
}

std::optional<BannerSpec> boss_banner(const sim::GameConfig& config, std::uint64_t enemy_type) {
    if (enemy_type >= config.enemies.size() || !config.enemies[enemy_type].boss)
        return std::nullopt;
    return BannerSpec{"A champion of the horde approaches",
                      config.enemies[enemy_type].boss->title,
                      {0.95f, 0.32f, 0.24f, 1.0f},
                      2.0f,
                      false};
}

void show_wave_banners(eng::World& world) {
    const auto* events = world.get_resource<const FrameEvents>();
    const auto* battle = world.get_resource<const SimResource>();
    const auto* fonts = world.get_resource<const UiAssets>();
    if (events == nullptr || battle == nullptr || !battle->config || fonts == nullptr)
        return;
    const sim::GameConfig& config = *battle->config;
    std::vector<BannerSpec> wanted;
    for (const sim::SimEvent& event : events->events) {
        if (const auto* started = std::get_if<sim::SimEvent::WaveStarted>(&event.payload)) {
            // The level index picks the wave list whose size is the total shown, so a level
            // outside the configuration gets no wave banner.
            if (battle->level < config.levels.size())
                wanted.push_back(wave_banner(started->wave, config.levels[battle->level].waves.size()));
        } else if (const auto* spawned = std::get_if<sim::SimEvent::EnemySpawned>(&event.payload)) {
            if (auto boss = boss_banner(config, spawned->enemy_type))
                wanted.push_back(std::move(*boss));
        }
    }
    // Without this return, every frame with no new announcement would clear the banner still being
    // shown.
    if (wanted.empty())
        return;
    // Banners of this frame do not replace each other: a wave start and a boss in the same
    // frame both show.
    for (eng::Entity e : world.query<eng::Entity, eng::With<Banner>>().entities())
        eng::despawn_recursive(world, e);
    for (const BannerSpec& b : wanted)
        spawn_banner(world, *fonts, b.small_text, b.big_text, b.big_color, b.seconds, b.big_first);
}

void animate_banners(eng::World& world) {
    const auto* real = world.get_resource<const eng::RealTime>();
    // Without a real clock the step is 0, so banners keep their current look instead of ending.
    const float dt = real != nullptr ? real->delta_secs() : 0.0f;
    std::vector<eng::Entity> done;
    std::vector<std::pair<eng::Entity, float>> shown;
    // Recolouring inserts components and ending a banner despawns entities, so both are put off in
    // lists until the query has finished and the world is no longer being walked. A finished
    // banner goes only into the done list, as its lines need no new colour.
    world.query<eng::Entity, Banner, eng::Mut<eng::ui::UiTransform>>().each(
        [&](eng::Entity e, Banner& banner, eng::Mut<eng::ui::UiTransform> transform) {
            banner.elapsed += dt;
            const BannerFrame f = banner_frame(banner.elapsed, banner.hold);
            if (f.done) {
                done.push_back(e);
                return;
            }
            transform.set_if_neq(eng::ui::UiTransform{{0.0f, 0.0f}, {f.scale, f.scale}, 0.0f});
            shown.emplace_back(e, f.alpha);
        });
    for (const auto& [e, alpha] : shown) {
        for (eng::Entity line : eng::children_of(world, e)) {
            const BannerText* text = world.get<BannerText>(line);
            if (text != nullptr)
                world.insert(line, eng::ui::TextColor{ui_colors::with_alpha(text->color, alpha)});
        }
    }
    for (eng::Entity e : done)
        eng::despawn_recursive(world, e);
}

} // namespace ew
