#pragma once
// Sounds on entities: an `AudioPlayer` with its `PlaybackSettings` starts playing once the
// sound has loaded; the entity then carries an `AudioSink`, the handle on the playing voice.

#include <cstdint>
#include <memory>

#include "eng/assets/asset_id.hpp"
#include "eng/audio/mixer.hpp"
#include "eng/audio/sound.hpp"

namespace eng {

struct AudioPlayer {
    Handle<Sound> sound;
};

enum class PlaybackMode : std::uint8_t {
    Once,    // play to the end; the entity keeps its components
    Loop,    // play again and again
    Despawn, // despawn the entity (and its children) when the sound ends
    Remove,  // take the audio components off when the sound ends
};

struct PlaybackSettings {
    PlaybackMode mode = PlaybackMode::Once;
    float volume = 1.0f; // linear
    float speed = 1.0f;
    bool paused = false;
    bool muted = false;

    static PlaybackSettings once() { return {}; }
    static PlaybackSettings loop() { return {PlaybackMode::Loop}; }
    static PlaybackSettings despawn() { return {PlaybackMode::Despawn}; }
    static PlaybackSettings remove() { return {PlaybackMode::Remove}; }
    PlaybackSettings with_volume(float v) const {
        PlaybackSettings s = *this;
        s.volume = v;
        return s;
    }
    PlaybackSettings with_speed(float v) const {
        PlaybackSettings s = *this;
        s.speed = v;
        return s;
    }
};

// Control of a voice that has started. Changes reach the mixer at once.
class AudioSink {
public:
    AudioSink() = default;
    AudioSink(std::shared_ptr<Mixer> mixer, VoiceId voice, const PlaybackSettings& settings)
        : mixer_(std::move(mixer)), voice_(voice), volume_(settings.volume), speed_(settings.speed),
          paused_(settings.paused), muted_(settings.muted) {}

    float volume() const { return volume_; }
    void set_volume(float volume);
    float speed() const { return speed_; }
    void set_speed(float speed);
    bool is_paused() const { return paused_; }
    void pause() { set_paused(true); }
    void play() { set_paused(false); }
    bool is_muted() const { return muted_; }
    void mute() { set_muted(true); }
    void unmute() { set_muted(false); }
    // Ends the voice now.
    void stop();
    // True once the voice has ended (played out or stopped).
    bool empty() const;

    VoiceId voice() const { return voice_; }

private:
    void set_paused(bool paused);
    void set_muted(bool muted);
    float effective_volume() const { return muted_ ? 0.0f : volume_; }

    std::shared_ptr<Mixer> mixer_;
    VoiceId voice_;
    float volume_ = 1.0f;
    float speed_ = 1.0f;
    bool paused_ = false;
    bool muted_ = false;
};

} // namespace eng
