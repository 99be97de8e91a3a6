/*
 * Forwards changes on an entity's sink to its mixer voice, keeping the values locally so they are
 * stored even when there is no mixer.
 */
#include "eng/audio/audio_components.hpp"

namespace eng {

void AudioSink::set_volume(float volume) {
    volume_ = volume;
    if (mixer_)
        mixer_->set_volume(voice_, effective_volume());
}

void AudioSink::set_speed(float speed) {
    speed_ = speed;
    if (mixer_)
        mixer_->set_speed(voice_, speed);
}

void AudioSink::set_paused(bool paused) {
    paused_ = paused;
    if (mixer_)
        mixer_->set_paused(voice_, paused);
}

// Mute and volume share one mixer setting, so both setters send effective_volume().
void AudioSink::set_muted(bool muted) {
    muted_ = muted;
    if (mixer_)
        mixer_->set_volume(voice_, effective_volume());
}

void AudioSink::stop() {
    if (mixer_)
        mixer_->stop(voice_);
}

bool AudioSink::empty() const {
    return !mixer_ || !mixer_->is_playing(voice_);
}

} // namespace eng
