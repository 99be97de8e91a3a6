/*
 * Checks AudioOutput with and without a device by naming the SDL audio driver in the environment
 * before the output is constructed. The override is declared first in each test, so it is
 * destroyed last and the variable is restored only after the output is gone.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eng/audio/audio_output.hpp"

namespace {

eng::Sound half_second_tone() {
    eng::Sound s;
    s.sample_rate = 48000;
    s.channels = 1;
    // 24000 frames at 48000 per second make the half second that the updates below are timed
    // against.
    s.samples = std::make_shared<std::vector<std::int16_t>>(24000, std::int16_t{1000});
    return s;
}

// Restores SDL_AUDIODRIVER after a test changes it.
struct DriverOverride {
    explicit DriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            saved = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride() {
        // An empty string stands for "was not set", so a variable that was set to nothing is unset
        // afterwards.
        if (saved.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    std::string saved;
};

TEST(AudioOutput, WithoutADeviceItIsSilentButVoicesStillEnd) {
    DriverOverride no_such_driver("no_such_driver");
    std::vector<std::string> warnings;
    eng::AudioOutput output([&](const std::string& w) { warnings.push_back(w); });
    EXPECT_FALSE(output.has_device());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sound is off"), std::string::npos);

    auto id = output.mixer().play(half_second_tone(), {});
    // The first two updates reach 0.2 s and 0.4 s, short of the 0.5 s sound; the third reaches 0.6
    // s and ends it.
    output.update(0.2f);
    EXPECT_TRUE(output.mixer().take_finished().empty());
    output.update(0.2f);
    EXPECT_TRUE(output.mixer().take_finished().empty());
    output.update(0.2f);
    auto finished = output.mixer().take_finished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], id);
}

TEST(AudioOutput, TheDummyDriverOpensADevice) {
    DriverOverride dummy("dummy");
    std::vector<std::string> warnings;
    eng::AudioOutput output([&](const std::string& w) { warnings.push_back(w); });
    EXPECT_TRUE(output.has_device());
    EXPECT_TRUE(warnings.empty());
    EXPECT_GT(output.mixer().output_rate(), 0u);
    output.mixer().play(half_second_tone(), {});
    output.update(0.1f); // the device thread does the mixing; this must not
}

} // namespace
