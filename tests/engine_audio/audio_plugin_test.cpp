/*
 * Runs the audio plugin without a device and checks that entities, sinks and mixer voices stay in
 * step. A test spawns players and calls update() so that their voices start, then renders by hand,
 * stops a sink or despawns an entity, and updates again so that the plugin can retire what ended.
 * Manual time has a step of zero, so voices advance only through explicit renders until a test
 * sets manual_delta.
 */
#include <vector>

#include <gtest/gtest.h>

#include "eng/assets/asset_plugin.hpp"
#include "eng/audio/audio_components.hpp"
#include "eng/audio/audio_plugin.hpp"
#include "eng/ecs.hpp"

namespace {

using eng::PlaybackSettings;

// Frame i holds 1000 × (i + 1), so a rendered value tells which frame it came from: three frames
// are 1000, 2000, 3000. Above 32 frames the values no longer fit in 16 bits.
eng::Sound ramp(std::size_t frames) {
    eng::Sound s;
    s.sample_rate = 48000;
    s.channels = 1;
    auto samples = std::make_shared<std::vector<std::int16_t>>();
    for (std::size_t i = 0; i < frames; ++i)
        samples->push_back(static_cast<std::int16_t>(1000 * (i + 1)));
    s.samples = samples;
    return s;
}

// An app with assets and a silent audio output; real time stands still unless a test moves it.
struct AudioApp {
    eng::App app;
    eng::Handle<eng::Sound> short_sound;

    AudioApp() {
        app.add_plugins(eng::CorePlugins{}, eng::AssetPlugin{EW_TEST_OUTPUT_DIR "/engine_audio/none"},
                        eng::AudioPlugin{false});
        // With a zero step, update() does not consume frames between the test's own render_left
        // calls.
        app.insert_resource(eng::TimeSource::manual(eng::Duration(0)));
        short_sound = app.world().resource<eng::Assets<eng::Sound>>().add(ramp(3));
    }
    eng::Mixer& mixer() { return app.world().resource<eng::AudioPlayback>().output->mixer(); }
    // The mixer writes interleaved stereo, hence two floats per frame with every second one kept.
    // Rendering also moves the voices on, so each call continues after the previous one.
    std::vector<float> render_left(std::size_t frames) {
        std::vector<float> out(frames * 2);
        mixer().render(out.data(), frames);
        std::vector<float> left;
        for (std::size_t i = 0; i < frames; ++i)
            left.push_back(out[i * 2]);
        return left;
    }
};

TEST(AudioPlugin, PlayersStartWhenLoadedAndRetireByTheirMode) {
    AudioApp a;
    auto& w = a.app.world();
    eng::Entity despawn =
        w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::despawn().with_volume(0.5f));
    eng::Entity remove = w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::remove());
    eng::Entity once = w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::once().with_speed(2.0f));
    a.app.update();
    for (eng::Entity e : {despawn, remove, once})
        ASSERT_NE(w.get<const eng::AudioSink>(e), nullptr);
    EXPECT_FLOAT_EQ(w.get<const eng::AudioSink>(despawn)->volume(), 0.5f);
    EXPECT_EQ(a.mixer().voice_count(), 3u);

    // 0.5 × (1000, 2000, 3000) + (1000, 2000, 3000) + speed 2: (1000, 3000)
    auto got = a.render_left(3);
    EXPECT_FLOAT_EQ(got[0], 2500.0f / 32768.0f);
    EXPECT_FLOAT_EQ(got[1], 6000.0f / 32768.0f);
    // The double-speed voice has run out by the third frame, which leaves 0.5 × 3000 + 3000.
    EXPECT_FLOAT_EQ(got[2], 4500.0f / 32768.0f);
    // All three voices have ended by now. Despawn mode drops the entity, remove mode takes off the
    // player and the sink, and once mode keeps the sink, now empty.
    a.app.update();
    EXPECT_FALSE(w.contains(despawn));
    ASSERT_TRUE(w.contains(remove));
    EXPECT_FALSE(w.has<eng::AudioPlayer>(remove));
    EXPECT_FALSE(w.has<eng::AudioSink>(remove));
    ASSERT_TRUE(w.contains(once));
    EXPECT_TRUE(w.get<const eng::AudioSink>(once)->empty());
    // One more update gives the plugin the chance to start the leftover one-shot again; the voice
    // count shows that it does not.
    a.app.update();
    EXPECT_EQ(a.mixer().voice_count(), 0u);
    EXPECT_TRUE(w.get<const eng::AudioSink>(once) != nullptr) << "a finished one-shot is not restarted";
}

TEST(AudioPlugin, SinksSteerTheVoiceAndDespawningStopsIt) {
    AudioApp a;
    auto& w = a.app.world();
    eng::Entity music = w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::loop().with_volume(0.0f));
    a.app.update();
    EXPECT_EQ(a.render_left(2), (std::vector<float>{0.0f, 0.0f}));
    w.get<eng::AudioSink>(music)->set_volume(2.0f);
    // A voice at volume zero still advances. Two frames went by in silence, so this render takes
    // the third frame and then wraps to the first: 2 × 3000, 2 × 1000.
    EXPECT_EQ(a.render_left(2), (std::vector<float>{6000.0f / 32768.0f, 2000.0f / 32768.0f}));
    w.get<eng::AudioSink>(music)->mute();
    EXPECT_EQ(a.render_left(1), (std::vector<float>{0.0f}));
    w.get<eng::AudioSink>(music)->unmute();
    // Muting does not lose the volume set before it.
    EXPECT_FLOAT_EQ(w.get<const eng::AudioSink>(music)->volume(), 2.0f);
    a.app.update();
    EXPECT_TRUE(w.contains(music)) << "looping never ends";
    w.despawn(music);
    // The voice is gone once an update has followed the despawn.
    a.app.update();
    EXPECT_EQ(a.mixer().voice_count(), 0u);
}

TEST(AudioPlugin, StoppingThroughTheSinkEndsTheSoundForItsMode) {
    AudioApp a;
    auto& w = a.app.world();
    eng::Entity despawn = w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::despawn());
    eng::Entity remove = w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::remove());
    eng::Entity once = w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::once());
    a.app.update();
    for (eng::Entity e : {despawn, remove, once})
        w.get<eng::AudioSink>(e)->stop();
    // No frame was rendered, so stop() alone ended these voices, and each mode must still treat
    // its entity as it does after a natural end.
    a.app.update();
    EXPECT_FALSE(w.contains(despawn));
    ASSERT_TRUE(w.contains(remove));
    EXPECT_FALSE(w.has<eng::AudioSink>(remove));
    ASSERT_TRUE(w.contains(once));
    EXPECT_TRUE(w.get<const eng::AudioSink>(once)->empty());
    EXPECT_TRUE(w.resource<const eng::AudioPlayback>().voices.empty()) << "no ended voice is tracked";
}

TEST(AudioPlugin, WithoutADeviceRealTimeStillEndsOneShots) {
    AudioApp a;
    auto& w = a.app.world();
    eng::Entity e = w.spawn(eng::AudioPlayer{a.short_sound}, PlaybackSettings::despawn());
    a.app.update();
    // The voice has started but cannot end yet, because the time step is still zero.
    ASSERT_TRUE(w.has<eng::AudioSink>(e));
    w.resource<eng::TimeSource>().manual_delta = std::chrono::milliseconds(10);
    a.app.update(); // 480 frames of silence pass: the 3-frame sound ends
    // The second update lets the end be noticed even if retiring runs before mixing within a
    // frame.
    a.app.update();
    EXPECT_FALSE(w.contains(e));
}

TEST(AudioPlugin, MissingSoundsStaySilentAndOneShotsDoNotLinger) {
    AudioApp a;
    auto& w = a.app.world();
    auto missing = w.resource<eng::AssetServer>().load<eng::Sound>("audio/missing.ogg");
    eng::Entity music = w.spawn(eng::AudioPlayer{missing}, PlaybackSettings::loop());
    eng::Entity effect = w.spawn(eng::AudioPlayer{missing}, PlaybackSettings::despawn());
    std::vector<std::string> warnings;
    // The log is replaced before wait_idle() and the updates, so the warning about the missing
    // file lands in the list.
    w.insert_resource(eng::Log{[&](eng::LogLevel level, std::string_view text) {
        if (level == eng::LogLevel::Warn)
            warnings.emplace_back(text);
    }});
    // Waiting here makes sure the load has failed before the updates look at the players.
    w.resource<eng::AssetServer>().wait_idle();
    a.app.update();
    a.app.update();
    EXPECT_TRUE(w.contains(music));
    EXPECT_FALSE(w.has<eng::AudioSink>(music));
    EXPECT_FALSE(w.contains(effect));
    // Two entities share the missing file, yet one warning is expected.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("audio/missing.ogg"), std::string::npos);
}

} // namespace
