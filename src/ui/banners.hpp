#pragma once
// Big two-line announcements across the upper middle of the screen during a battle: they pop
// in, hold, fade out and go.

#include <optional>
#include <string>

#include "eng/ecs/entity.hpp"
#include "eng/ui/visuals.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim_event.hpp"
#include "ui/theme.hpp"

namespace ew {

struct Banner {
    float elapsed = 0.0f; // seconds shown so far
    float hold = 0.0f;    // seconds to show before fading out
};

// The full colour of a banner line; its visible alpha is animated.
struct BannerText {
    eng::ui::Color color;
};

// Spawns a banner; its lines start invisible and the animation brings them in. With
// `big_first` the big line stands above the small one.
eng::Entity spawn_banner(eng::World& world, const UiAssets& fonts, const std::string& small_text,
                         const std::string& big_text, eng::ui::Color big_color, float seconds,
                         bool big_first);

// A banner's look `t` seconds after it was spawned with `hold` seconds to show.
struct BannerFrame {
    float scale = 1.0f;
    float alpha = 0.0f;
    bool done = false; // past its fade-out: despawn
};
BannerFrame banner_frame(float t, float hold);

struct BannerSpec {
    std::string small_text;
    std::string big_text;
    eng::ui::Color big_color;
    float seconds = 0.0f;
    bool big_first = false;
};
// The banner for the start of wave index `wave` of `wave_count`: "WAVE n" over "of N", or the
// final wave's red banner.
BannerSpec wave_banner(std::uint64_t wave, std::uint64_t wave_count);
// The banner for an enemy of this type entering, when the type has a boss record.
std::optional<BannerSpec> boss_banner(const sim::GameConfig& config, std::uint64_t enemy_type);

// A wave start or a boss entering replaces the banners on screen with its own.
void show_wave_banners(eng::World& world);
// Pops, fades and removes banners on the real clock.
void animate_banners(eng::World& world);

} // namespace ew
