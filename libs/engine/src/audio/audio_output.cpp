#include "eng/audio/audio_output.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {

void pull_samples(void* user, Uint8* stream, int bytes) {
    // `user` is the output's mixer slot; the device is unpaused only once the slot is filled.
    auto& mixer = *static_cast<std::shared_ptr<Mixer>*>(user);
    mixer->render(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

// At most this much silent audio is rendered per frame without a device, so a long stall
// (a debugger, a slow load) does not turn into a long catch-up.
constexpr float kMaxSilentStepSeconds = 0.25f;

} // namespace

AudioOutput::AudioOutput(const std::function<void(const std::string&)>& warn) {
    auto report = [&](const std::string& text) {
        if (warn)
            warn(text);
        else
            std::fprintf(stderr, "WARN audio: %s\n", text.c_str());
    };
    sdl_audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!sdl_audio_started_) {
        report(std::string("No audio device (") + SDL_GetError() + "); sound is off");
        mixer_ = std::make_shared<Mixer>(48000);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = pull_samples;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        report(std::string("No audio device (") + SDL_GetError() + "); sound is off");
        mixer_ = std::make_shared<Mixer>(48000);
        return;
    }
    mixer_ = std::make_shared<Mixer>(static_cast<std::uint32_t>(have.freq));
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::AudioOutput(Silent) : mixer_(std::make_shared<Mixer>(48000)) {}

AudioOutput::~AudioOutput() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (sdl_audio_started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::update(float real_dt_seconds) {
    if (device_ != 0 || !(real_dt_seconds > 0.0f))
        return;
    pending_frames_ +=
        static_cast<double>(std::min(real_dt_seconds, kMaxSilentStepSeconds)) * mixer_->output_rate();
    auto frames = static_cast<std::size_t>(pending_frames_);
    if (frames == 0)
        return;
    pending_frames_ -= static_cast<double>(frames);
    scratch_.resize(frames * 2);
    mixer_->render(scratch_.data(), frames);
}

} // namespace eng
