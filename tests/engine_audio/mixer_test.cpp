/*
 * Checks the mixer by rendering a few frames of hand-made sounds and comparing the samples. play()
 * starts a voice and returns the id that later calls use, render() moves the voices on, and
 * take_finished() then hands out the one-shots that ended. Each render continues where the last
 * one stopped, so the order of calls within a test decides the expected values.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "eng/audio/mixer.hpp"

namespace {

using eng::Mixer;
using eng::Sound;
using eng::VoiceSettings;

// The samples are interleaved: with two channels, four values make two frames.
Sound make_sound(std::vector<std::int16_t> samples, std::uint32_t channels = 1, std::uint32_t rate = 48000) {
    Sound s;
    s.sample_rate = rate;
    s.channels = channels;
    s.samples = std::make_shared<std::vector<std::int16_t>>(std::move(samples));
    return s;
}

// Renders `frames` frames and returns the left channel (and checks the right one matches for
// mono sounds when asked).
std::vector<float> render_left(Mixer& m, std::size_t frames, bool expect_mono = true) {
    // The mixer clamps its output to ±1, so a 99 left in the buffer reveals a value that was not
    // written.
    std::vector<float> out(frames * 2, 99.0f);
    m.render(out.data(), frames);
    std::vector<float> left;
    for (std::size_t i = 0; i < frames; ++i) {
        left.push_back(out[i * 2]);
        if (expect_mono) {
            EXPECT_EQ(out[i * 2], out[i * 2 + 1]) << "frame " << i;
        }
    }
    return left;
}

// Dividing a 16-bit value by 32768, a power of two, is exact in float, which lets many tests
// compare with == instead of a tolerance.
std::vector<float> scaled(std::initializer_list<float> raw) {
    std::vector<float> v;
    for (float r : raw)
        v.push_back(r / 32768.0f);
    return v;
}

TEST(Mixer, VolumeSpeedAndRateGiveTheExpectedSamples) {
    const std::vector<std::int16_t> ramp = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    struct Case {
        const char* name;
        VoiceSettings settings;
        std::uint32_t rate;
        std::vector<float> expected;
    };
    // The settings are volume, speed, looping and paused, in that order. Each output frame moves
    // the position by speed × sound rate / 48000, and the ramp's value is 1000 × position. At
    // speed 1.5 the second frame reads position 1.5, between 1000 and 2000, and gives 1500; at
    // 24000 Hz with speed 2 the step is 1 again.
    const Case cases[] = {
        {"unity", {1.0f, 1.0f, false, false}, 48000, scaled({0, 1000, 2000, 3000, 4000})},
        {"half volume", {0.5f, 1.0f, false, false}, 48000, scaled({0, 500, 1000, 1500, 2000})},
        {"louder than one", {2.0f, 1.0f, false, false}, 48000, scaled({0, 2000, 4000, 6000, 8000})},
        {"negative volume is silence", {-1.0f, 1.0f, false, false}, 48000, scaled({0, 0, 0, 0, 0})},
        {"double speed skips", {1.0f, 2.0f, false, false}, 48000, scaled({0, 2000, 4000, 6000, 8000})},
        {"half speed interpolates", {1.0f, 0.5f, false, false}, 48000, scaled({0, 500, 1000, 1500, 2000})},
        {"1.5 speed", {1.0f, 1.5f, false, false}, 48000, scaled({0, 1500, 3000, 4500, 6000})},
        {"sound at half the output rate",
         {1.0f, 1.0f, false, false},
         24000,
         scaled({0, 500, 1000, 1500, 2000})},
        {"rate and speed combine", {1.0f, 2.0f, false, false}, 24000, scaled({0, 1000, 2000, 3000, 4000})},
        {"paused is silent", {1.0f, 1.0f, false, true}, 48000, scaled({0, 0, 0, 0, 0})},
        {"speed zero is silent", {1.0f, 0.0f, false, false}, 48000, scaled({0, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        // A new mixer per case keeps the previous voice out of the sum.
        Mixer m(48000);
        m.play(make_sound(ramp, 1, c.rate), c.settings);
        auto got = render_left(m, 5);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << c.name << " frame " << i;
    }
}

TEST(Mixer, StereoKeepsChannelsAndVoicesSumWithAClamp) {
    Mixer m(48000);
    m.play(make_sound({1000, -1000, 2000, -2000}, 2), {});
    m.play(make_sound({500, 500}, 1), {0.5f, 1.0f, false, false});
    std::vector<float> out(4);
    m.render(out.data(), 2);
    // The mono voice goes to both channels and adds 500 × 0.5 = 250: the left becomes 1000 + 250,
    // the right -1000 + 250.
    EXPECT_FLOAT_EQ(out[0], 1250.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[1], -750.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[2], 2250.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[3], -1750.0f / 32768.0f);

    // Two voices at 30000 add up to about 1.83 of full scale, so the sum has to be cut to exactly
    // 1 or -1.
    Mixer loud(48000);
    loud.play(make_sound({30000, -30000}), {});
    loud.play(make_sound({30000, -30000}), {});
    auto got = render_left(loud, 2);
    EXPECT_EQ(got[0], 1.0f);
    EXPECT_EQ(got[1], -1.0f);
}

TEST(Mixer, LoopWrapsAndNeverFinishes) {
    Mixer m(48000);
    auto id = m.play(make_sound({100, 200, 300}), {1.0f, 1.0f, true, false});
    EXPECT_EQ(render_left(m, 7), scaled({100, 200, 300, 100, 200, 300, 100}));
    // Half speed across the seam interpolates between the last and the first frame.
    m.set_speed(id, 0.5f);
    // Seven frames of a three-frame loop leave the position at 1. Half steps then read 1, 1.5, 2,
    // 2.5 and 0, and position 2.5 lies between 300 and 100, which gives 200.
    EXPECT_EQ(render_left(m, 5), scaled({200, 250, 300, 200, 100}));
    EXPECT_TRUE(m.take_finished().empty());
    EXPECT_TRUE(m.is_playing(id));
}

TEST(Mixer, AFinishedOneShotIsReportedOnce) {
    Mixer m(48000);
    auto a = m.play(make_sound({100, 200, 300}), {});
    auto b = m.play(make_sound({100, 200, 300, 400, 500}), {});
    EXPECT_EQ(render_left(m, 2), scaled({200, 400}));
    EXPECT_TRUE(m.take_finished().empty());
    // The first frame is the last one of a plus the third of b, 300 + 300; the second is b alone.
    EXPECT_EQ(render_left(m, 2), scaled({600, 400}));
    auto finished = m.take_finished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], a);
    EXPECT_FALSE(m.is_playing(a));
    EXPECT_TRUE(m.take_finished().empty()) << "reported once";
    EXPECT_EQ(render_left(m, 3), scaled({500, 0, 0}));
    finished = m.take_finished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], b);
    EXPECT_EQ(m.voice_count(), 0u);
    // Rendering on with no voices left must not report b again.
    render_left(m, 4);
    EXPECT_TRUE(m.take_finished().empty());
}

TEST(Mixer, PauseHoldsThePlaceAndStopIsNotAFinish) {
    Mixer m(48000);
    auto id = m.play(make_sound({100, 200, 300, 400}), {});
    EXPECT_EQ(render_left(m, 1), scaled({100}));
    m.set_paused(id, true);
    EXPECT_EQ(render_left(m, 3), scaled({0, 0, 0}));
    m.set_paused(id, false);
    m.set_volume(id, 2.0f);
    // Paused frames do not advance the position, so the voice resumes at 200 and 300, doubled by
    // the new volume.
    EXPECT_EQ(render_left(m, 2), scaled({400, 600}));
    // The 400 has not played yet. A voice that the caller stops is dropped at once and is not
    // listed as finished.
    m.stop(id);
    EXPECT_FALSE(m.is_playing(id));
    EXPECT_EQ(render_left(m, 1), scaled({0}));
    EXPECT_TRUE(m.take_finished().empty());
    // Changing a voice that is gone is harmless.
    m.set_volume(id, 1.0f);
    m.set_speed(id, 1.0f);
}

TEST(Mixer, EmptySoundsEndAtOnceOrStaySilent) {
    Mixer m(48000);
    auto once = m.play(Sound{}, {});
    auto loop = m.play(make_sound({}), {1.0f, 1.0f, true, false});
    // One render is enough to end the empty one-shot. The empty loop has no end to reach, so its
    // voice stays until someone stops it.
    EXPECT_EQ(render_left(m, 2), scaled({0, 0}));
    auto finished = m.take_finished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], once);
    EXPECT_TRUE(m.is_playing(loop));
}

} // namespace
