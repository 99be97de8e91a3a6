#pragma once
// The sound card end of the mixer: an SDL audio device whose thread pulls mixed samples. When
// no device can be opened (a machine without sound, CI) the game stays silent but running: the
// frame loop then advances the voices by real time, so one-shots still end on schedule.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/audio/mixer.hpp"

namespace eng {

class AudioOutput {
public:
    // Opens the default output device (stereo, 32-bit float, 48 kHz asked for; the mixer runs
    // at whatever rate the device gives). `warn` hears about a missing device once.
    explicit AudioOutput(const std::function<void(const std::string&)>& warn = {});
    // Without a device on purpose: silent, advanced only by `update` (tests, headless runs).
    struct Silent {};
    explicit AudioOutput(Silent);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    Mixer& mixer() { return *mixer_; }
    // Shared with the audio sinks of playing entities, so a sink never outlives its mixer.
    const std::shared_ptr<Mixer>& shared_mixer() const { return mixer_; }
    bool has_device() const { return device_ != 0; }

    // Frame loop, once per frame with the real time since the last frame (seconds). Without a
    // device this renders (and drops) that much audio.
    void update(float real_dt_seconds);

private:
    std::shared_ptr<Mixer> mixer_;
    std::uint32_t device_ = 0;
    bool sdl_audio_started_ = false;
    double pending_frames_ = 0.0;
    std::vector<float> scratch_;
};

} // namespace eng
