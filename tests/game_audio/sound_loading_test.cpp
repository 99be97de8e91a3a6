// The sound and music loader against a small asset folder of freshly encoded Ogg files: a kind
// with every variant, a kind missing one, a music track that is not Ogg at all and tracks that
// are absent. Nothing here may stop the game; each gap is one warning.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sound_files.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/asset_plugin.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/audio/audio_plugin.hpp"
#include "eng/audio/sound.hpp"
#include "eng/diagnostics/log.hpp"
#include "vorbis_writer.hpp"

namespace ew {
namespace {

constexpr int rate = 22050;

// A twentieth of a second of a quiet tone.
std::vector<std::uint8_t> short_tone() {
    std::vector<float> samples(rate / 20);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.12f);
    return synth::encode_ogg_vorbis(samples, rate, 0.1f);
}

std::filesystem::path fixture_folder() {
    const std::filesystem::path root =
        std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_audio" / "sound_assets";
    std::filesystem::remove_all(root);
    const std::vector<std::uint8_t> tone = short_tone();
    for (const std::string& file :
         {sfx_file(SfxKind::ui_click, 1), sfx_file(SfxKind::sell, 1), sfx_file(SfxKind::sell, 2),
          sfx_file(SfxKind::build, 1), std::string(music_files()[0])})
        EXPECT_TRUE(synth::write_bytes(root / file, tone)) << file;
    EXPECT_TRUE(synth::write_bytes(root / music_files()[2], {'n', 'o', 't', ' ', 'o', 'g', 'g'}));
    return root;
}

std::size_t count_containing(const std::vector<std::string>& lines, const std::string& part) {
    std::size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos;
    return n;
}

TEST(SoundLoading, PresentFilesLoadAndEveryGapIsOneWarning) {
    const std::filesystem::path folder = fixture_folder();
    eng::App app;
    app.add_plugins(eng::CorePlugins{}, eng::AssetPlugin{folder}, eng::AudioPlugin{false});
    std::vector<std::string> warnings;
    eng::Log log;
    log.sink = [&](eng::LogLevel level, std::string_view text) {
        if (level == eng::LogLevel::Warn)
            warnings.emplace_back(text);
    };
    app.insert_resource(log);
    app.add_systems(eng::Startup, ENG_SYSTEM(load_audio_assets));
    app.update();
    app.world().resource<const eng::AssetServer>().wait_idle();
    app.update();

    const auto& sfx = app.world().resource<const SfxHandles>();
    ASSERT_EQ(sfx.by_kind.size(), sfx_kind_count);
    for (const auto& [kind, handles] : sfx.by_kind) {
        const std::size_t want =
            kind == SfxKind::sell ? 2 : (kind == SfxKind::ui_click || kind == SfxKind::build);
        EXPECT_EQ(handles.size(), want) << sfx_spec(kind).name;
    }
    const auto& server = app.world().resource<const eng::AssetServer>();
    const auto& sounds = app.world().resource<const eng::Assets<eng::Sound>>();
    const eng::Handle<eng::Sound> click = sfx.by_kind.at(SfxKind::ui_click)[0];
    EXPECT_EQ(server.load_state(click), eng::LoadState::Loaded);
    const eng::Sound* decoded = sounds.get(click);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->sample_rate, static_cast<std::uint32_t>(rate));
    EXPECT_EQ(decoded->channels, 1u);
    EXPECT_NEAR(decoded->duration_seconds(), 0.05f, 0.01f);

    // Menu music plays; the battle track is present but undecodable, so it fails and stays
    // silent; build and boss music are absent and have no handle at all.
    const auto& music = app.world().resource<const MusicHandles>();
    EXPECT_EQ(server.load_state(music.tracks[0]), eng::LoadState::Loaded);
    EXPECT_EQ(server.load_state(music.tracks[2]), eng::LoadState::Failed);
    EXPECT_FALSE(music.tracks[1].valid());
    EXPECT_FALSE(music.tracks[3].valid());

    // One warning per sound kind with a missing file (all but the two complete ones), naming the
    // missing variant, and one per absent music track.
    EXPECT_EQ(count_containing(warnings, "sound '"), sfx_kind_count - 2);
    EXPECT_EQ(count_containing(warnings, "audio/sfx/build_2.ogg"), 1u);
    EXPECT_EQ(count_containing(warnings, "audio/sfx/build_1.ogg"), 0u);
    EXPECT_EQ(count_containing(warnings, "music track missing"), 2u);
}

} // namespace
} // namespace ew
