#include "eng/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float sample_at(const std::vector<std::int16_t>& samples, std::size_t frame, std::uint32_t channels,
                std::uint32_t channel) {
    return static_cast<float>(samples[frame * channels + std::min(channel, channels - 1)]) *
           (1.0f / 32768.0f);
}

} // namespace

VoiceId Mixer::play(const Sound& sound, VoiceSettings settings) {
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = VoiceId{next_id_++};
    v.samples = sound.samples;
    v.channels = std::max<std::uint32_t>(1, std::min<std::uint32_t>(sound.channels, 2));
    v.frames = v.samples ? v.samples->size() / v.channels : 0;
    v.step = static_cast<double>(sound.sample_rate) / static_cast<double>(output_rate_);
    v.settings = settings;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id)
            return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id)
            return &v;
    return nullptr;
}

void Mixer::set_volume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id))
        v->settings.volume = volume;
}

void Mixer::set_speed(VoiceId id, float speed) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id))
        v->settings.speed = speed;
}

void Mixer::set_paused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id))
        v->settings.paused = paused;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

bool Mixer::is_playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

std::size_t Mixer::voice_count() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v.frames == 0) {
            if (!v.settings.looping)
                v.position = 1.0; // nothing to play: a one-shot ends now
            continue;
        }
        // Non-finite settings would poison the mix; they count as silence and standstill.
        float speed = std::isfinite(v.settings.speed) ? std::max(v.settings.speed, 0.0f) : 0.0f;
        float gain = std::isfinite(v.settings.volume) ? std::max(v.settings.volume, 0.0f) : 0.0f;
        if (v.settings.paused || speed == 0.0f)
            continue;
        const auto& samples = *v.samples;
        double step = v.step * static_cast<double>(speed);
        double length = static_cast<double>(v.frames);
        for (std::size_t i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.settings.looping)
                    break;
                v.position = std::fmod(v.position, length);
            }
            auto frame = static_cast<std::size_t>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(frame));
            std::size_t next = frame + 1;
            bool has_next = next < v.frames || v.settings.looping;
            if (next >= v.frames)
                next = 0;
            for (std::uint32_t c = 0; c < 2; ++c) {
                float a = sample_at(samples, frame, v.channels, c);
                float b = has_next ? sample_at(samples, next, v.channels, c) : 0.0f;
                out[i * 2 + c] += (t == 0.0f ? a : a + (b - a) * t) * gain;
            }
            v.position += step;
        }
    }
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(voices_, [&](const Voice& v) {
        bool ended = !v.settings.looping && v.position >= static_cast<double>(v.frames) &&
                     (v.frames > 0 || v.position > 0.0);
        if (ended)
            finished_.push_back(v.id);
        return ended;
    });
}

std::vector<VoiceId> Mixer::take_finished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

} // namespace eng
