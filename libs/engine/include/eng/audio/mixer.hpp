#pragma once
// Our own mixer: any number of voices, each with linear volume, playback speed (resampled
// linearly), looping or playing once. The audio device thread calls `render`; the frame loop
// starts, changes and stops voices and collects the one-shots that ended. All calls are
// thread-safe. A voice of a streamed sound decodes it a piece at a time as it plays, and from
// its start again at each loop.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "eng/audio/sound.hpp"
#include "eng/audio/vorbis_stream.hpp"

namespace eng {

struct VoiceId {
    std::uint64_t value = 0;
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

struct VoiceSettings {
    float volume = 1.0f; // linear gain; below 0 counts as 0
    float speed = 1.0f;  // playback rate: 2 plays an octave up in half the time; 0 holds silent
    bool looping = false;
    bool paused = false;
};

class Mixer {
public:
    // Output is interleaved stereo float at `output_rate` frames per second.
    explicit Mixer(std::uint32_t output_rate = 48000) : output_rate_(output_rate) {}

    // A sound without samples gives a voice that ends at the next render (a one-shot) or stays
    // silent (looping).
    VoiceId play(const Sound& sound, VoiceSettings settings);
    void set_volume(VoiceId id, float volume);
    void set_speed(VoiceId id, float speed);
    void set_paused(VoiceId id, bool paused);
    // Ends a voice at once; a stopped voice is not reported as finished.
    void stop(VoiceId id);
    bool is_playing(VoiceId id) const;
    std::size_t voice_count() const;

    // Mixes `frames` stereo frames into `out` (2 × frames floats), replacing its contents.
    // Voices are summed and the sum is clamped to [-1, 1].
    void render(float* out, std::size_t frames);

    // One-shot voices that played to their end since the last call, each reported once, in
    // the order they ended.
    std::vector<VoiceId> take_finished();

    std::uint32_t output_rate() const { return output_rate_; }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const std::vector<std::int16_t>> samples;
        std::uint32_t channels = 1;
        std::size_t frames = 0;
        double step = 1.0; // source frames per output frame at speed 1
        double position = 0.0;
        VoiceSettings settings;
        // A streamed sound: its decoder, and the frames decoded last, [window_first,
        // window_first + window_frames), after which the decoder stands.
        std::unique_ptr<VorbisStream> stream;
        std::vector<std::int16_t> window;
        std::size_t window_first = 0;
        std::size_t window_frames = 0;
        float first[2] = {0.0f, 0.0f}; // frame 0, which the loop's seam blends towards
    };
    // The two output channels of a source frame (a mono frame on both); silence past the end
    // of a stream.
    static void frame_at(Voice& v, std::size_t frame, float out[2]);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    std::uint32_t output_rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<VoiceId> finished_;
    std::uint64_t next_id_ = 1;
};

} // namespace eng
