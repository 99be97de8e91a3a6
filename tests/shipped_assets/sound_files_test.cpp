// The shipped sound effects and music, read through the engine's Ogg loader: every kind and
// variant is there, each effect is a short audible one-shot at the shared level without
// clipping, effects sound like what they name, and the music tracks are long loops whose end
// runs into their start without a jump.

#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "eng/audio/sound.hpp"
#include "engine_loading.hpp"
#include "shipped_names.hpp"

namespace {

using ew::test::EngineLoading;

// The longest an effect may run (assets/SOURCES.md), and the music's bounds.
constexpr float kEffectMaxSeconds = 3.5f;
constexpr float kMusicMinSeconds = 60.0f;
constexpr float kMusicMaxSeconds = 120.0f;

// The sound with its samples decoded: the loader streams the music (eng::load_vorbis).
eng::Sound decoded_whole(eng::Sound s) {
    if (s.streamed()) {
        s.samples = std::make_shared<const std::vector<std::int16_t>>(eng::all_samples(s).value());
        s.encoded.reset();
        s.streamed_frames = 0;
    }
    return s;
}

std::vector<float> as_floats(const eng::Sound& s) {
    std::vector<float> out;
    for (std::size_t i = 0; i < s.frames(); ++i)
        out.push_back(static_cast<float>((*s.samples)[i * s.channels]) / 32768.0f);
    return out;
}

float peak(const std::vector<float>& x) {
    float p = 0.0f;
    for (float v : x)
        p = std::max(p, std::abs(v));
    return p;
}

float rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x)
        sum += double(v) * v;
    return x.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / x.size()));
}

// Mean size of a step between neighbouring samples over the mean sample size: a rough
// measure of how bright a sound is (a low thud scores near 0, a click or clink high).
float brightness(const std::vector<float>& x) {
    double steps = 0.0, size = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        steps += std::abs(x[i] - x[i - 1]);
        size += std::abs(x[i]);
    }
    return size == 0.0 ? 0.0f : static_cast<float>(steps / size);
}

// Samples at full scale: where an encoder or a hot mix clipped.
std::size_t clipped(const eng::Sound& s) {
    return static_cast<std::size_t>(std::count_if(s.samples->begin(), s.samples->end(),
                                                  [](std::int16_t v) { return v >= 32766 || v <= -32767; }));
}

class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loading = new EngineLoading(ew::test::asset_root());
        std::vector<std::string> all = ew::test::sound_effect_files();
        for (const auto& m : ew::test::music_files())
            all.push_back(m);
        std::vector<eng::Handle<eng::Sound>> handles;
        missing = loading->load_all<eng::Sound>(all, &handles);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (const eng::Sound* s = loading->get(handles[i])) {
                streamed[all[i]] = s->streamed();
                decoded[all[i]] = decoded_whole(*s);
            }
    }
    static void TearDownTestSuite() {
        delete loading;
        loading = nullptr;
    }
    static const eng::Sound* sound(const std::string& path) {
        auto it = decoded.find(path);
        return it == decoded.end() ? nullptr : &it->second;
    }
    static std::vector<float> effect(const std::string& kind, int variant = 1) {
        const eng::Sound* s = sound("audio/sfx/" + kind + "_" + std::to_string(variant) + ".ogg");
        return s ? as_floats(*s) : std::vector<float>{};
    }

    static inline EngineLoading* loading = nullptr;
    static inline std::vector<std::string> missing;
    static inline std::map<std::string, eng::Sound> decoded;
    static inline std::map<std::string, bool> streamed; // as the loader gave it
};

TEST_F(ShippedSounds, EveryKindVariantAndTrackLoadsThroughTheEngine) {
    EXPECT_EQ(ew::test::sound_kinds().size(), 37u);
    EXPECT_EQ(ew::test::sound_effect_files().size(), 59u);
    EXPECT_TRUE(missing.empty()) << "did not load: " << ew::test::joined(missing) << "\n"
                                 << ew::test::joined(loading->warnings());
}

TEST_F(ShippedSounds, EffectsAreShortAudibleOneShotsAtOneLevelWithoutClipping) {
    for (const auto& path : ew::test::sound_effect_files()) {
        SCOPED_TRACE(path);
        const eng::Sound* s = sound(path);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(streamed[path]) << "effects are decoded whole";
        EXPECT_EQ(s->channels, 1u);
        EXPECT_GT(s->duration_seconds(), 0.03f);
        EXPECT_LE(s->duration_seconds(), kEffectMaxSeconds);
        const auto x = as_floats(*s);
        // Peak-normalised: every file peaks near the same level, so the game's per-kind
        // volume factors alone decide how loud a kind plays.
        EXPECT_GT(peak(x), 0.65f);
        EXPECT_LT(peak(x), 0.97f);
        EXPECT_GT(rms(x), 0.01f) << "next to silent";
        EXPECT_EQ(clipped(*s), 0u);
        // Starts and ends on silence: no click when a one-shot begins or is cut.
        EXPECT_LT(std::abs(x.front()), 0.05f);
        EXPECT_LT(std::abs(x.back()), 0.05f);
    }
}

TEST_F(ShippedSounds, VariantsOfAKindDiffer) {
    for (const auto& kind : ew::test::sound_kinds()) {
        if (kind.variants < 2)
            continue;
        SCOPED_TRACE(kind.name);
        const auto a = effect(kind.name, 1), b = effect(kind.name, 2);
        EXPECT_TRUE(a.size() != b.size() || a != b);
    }
}

TEST_F(ShippedSounds, EffectsSoundLikeTheirNames) {
    // Each row: a kind that must sound clearly duller (lower, thuddier) than the other.
    const std::pair<const char*, const char*> duller_than[] = {
        {"stone_impact", "arrow_hit"}, // a stone lands with a thud, an arrow with a tick
        {"catapult", "ui_click"},      // a heavy throw against a light click
        {"mortar", "ice_hit"},         // a hollow launch against a glassy clink
        {"war_horn", "sell"},          // a low horn against jingling coins
        {"blast", "upgrade"},          // an explosion against a chime
        {"meteor_impact", "frost_cast"},
    };
    for (const auto& [dull, bright] : duller_than) {
        SCOPED_TRACE(std::string(dull) + " duller than " + bright);
        EXPECT_LT(brightness(effect(dull)) * 1.5f, brightness(effect(bright)));
    }
    // A click is a click: over within a tenth of a second.
    EXPECT_LT(sound("audio/sfx/ui_click_1.ogg")->duration_seconds(), 0.1f);
    // Fire crackles: short pops well above its average level, where a horn holds steady.
    const auto fire = effect("beam_ignite"), horn = effect("wave_horn");
    EXPECT_GT(peak(fire) / rms(fire), 1.5f * peak(horn) / rms(horn));
}

TEST_F(ShippedSounds, MusicTracksAreLongLoopsWithoutAJumpAtTheSeam) {
    for (const auto& path : ew::test::music_files()) {
        SCOPED_TRACE(path);
        const eng::Sound* s = sound(path);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(streamed[path]) << "music is streamed, not held decoded";
        EXPECT_GE(s->duration_seconds(), kMusicMinSeconds);
        EXPECT_LE(s->duration_seconds(), kMusicMaxSeconds);
        EXPECT_EQ(clipped(*s), 0u);
        const auto x = as_floats(*s);
        EXPECT_GT(rms(x), 0.05f);
        // The loop seam: the step from the last sample to the first is no bigger than the
        // largest step the music itself takes in the twentieth of a second on either side, so
        // the seam adds no click of its own.
        const std::size_t near = s->sample_rate / 20;
        float largest_near = 0.0f;
        for (std::size_t i = 1; i < near; ++i)
            largest_near = std::max(
                {largest_near, std::abs(x[i] - x[i - 1]), std::abs(x[x.size() - i] - x[x.size() - i - 1])});
        EXPECT_LE(std::abs(x.front() - x.back()), largest_near);
    }
}

TEST_F(ShippedSounds, MusicMoodsFollowTheirNames) {
    // How busy a track is: the share of tenth-second slices whose level rises sharply over the
    // one before (notes and drum hits starting).
    auto onsets_per_second = [](const eng::Sound& s) {
        const auto x = as_floats(s);
        const std::size_t slice = s.sample_rate / 20;
        float before = 0.0f;
        int onsets = 0;
        for (std::size_t at = 0; at + slice <= x.size(); at += slice) {
            const float level = rms(std::vector<float>(x.begin() + static_cast<long>(at),
                                                       x.begin() + static_cast<long>(at + slice)));
            if (level > before * 1.25f + 0.005f)
                ++onsets;
            before = level;
        }
        return static_cast<float>(onsets) / s.duration_seconds();
    };
    const float menu = onsets_per_second(*sound("audio/music_menu.ogg"));
    const float battle = onsets_per_second(*sound("audio/music_battle.ogg"));
    EXPECT_GT(battle, 1.5f * menu) << "battle drives, the menu is calm";
    // The boss track weighs on the low end more than the build track.
    auto low_share = [](const eng::Sound& s) {
        auto x = as_floats(s);
        float low = 0.0f;
        double low_energy = 0.0, all = 0.0;
        const float k = 1.0f - std::exp(-6.2831853f * 150.0f / static_cast<float>(s.sample_rate));
        for (float v : x) {
            low += k * (v - low);
            low_energy += double(low) * low;
            all += double(v) * v;
        }
        return static_cast<float>(low_energy / all);
    };
    EXPECT_GT(low_share(*sound("audio/music_boss.ogg")), low_share(*sound("audio/music_build.ogg")));
}

} // namespace
