/*
 * Mixes the playing voices into interleaved stereo floats. play builds a voice and hands out its
 * id, the setters look it up by that id, and render advances positions, adds samples and drops
 * one-shots that have ended. Ids of ended voices wait in finished_ until take_finished collects
 * them, while stop removes a voice without reporting it. One mutex guards voices_ and finished_,
 * since rendering may happen on the audio thread.
 */
#include "eng/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Frames a streamed voice decodes at a time: 4096 frames of 22 kHz music are a fifth of a
// second, 16 kilobytes of mono samples.
constexpr std::size_t kStreamChunkFrames = 4096;

} // namespace

// Writes one source frame as a stereo pair in -1 to 1; a stored sample of 16384 becomes 0.5.
// In-memory sounds need frame below v.frames, as nothing here checks it. Streamed sounds go
// through a window of decoded frames that starts at window_first.
void Mixer::frame_at(Voice& v, std::size_t frame, float out[2]) {
    const std::int16_t* at = nullptr;
    if (v.stream) {
        // A loop blends its last frame with frame 0: at position 9999.5 of 10000, frames 9999 and
        // 0 are both needed. Using the saved copy keeps the window at the end until playback
        // really moves past frame 0.
        if (frame == 0 && v.window_first != 0) { // the seam's blend, without going back yet
            out[0] = v.first[0];
            out[1] = v.first[1];
            return;
        }
        if (frame < v.window_first) { // a loop back to the start
            v.stream->rewind();
            v.window_first = 0;
            v.window_frames = 0;
        }
        // Moves the window on one chunk at a time. With frames 0 to 4095 loaded, asking for frame
        // 5000 sets window_first to 4096 and decodes the next chunk.
        while (frame >= v.window_first + v.window_frames) {
            v.window_first += v.window_frames;
            v.window_frames = v.stream->read(v.window.data(), kStreamChunkFrames);
            if (v.window_frames == 0) { // the stream ended before its stated length
                out[0] = out[1] = 0.0f;
                return;
            }
        }
        at = v.window.data() + (frame - v.window_first) * v.channels;
    } else {
        at = v.samples->data() + frame * v.channels;
    }
    out[0] = static_cast<float>(at[0]) * (1.0f / 32768.0f);
    // For mono, channels - 1 is 0, so both outputs get the same sample.
    out[1] = static_cast<float>(at[v.channels - 1]) * (1.0f / 32768.0f);
}

VoiceId Mixer::play(const Sound& sound, VoiceSettings settings) {
    Voice v;
    v.channels = std::max<std::uint32_t>(1, std::min<std::uint32_t>(sound.channels, 2));
    if (sound.streamed()) {
        // Opened here rather than on the audio thread: the decoder's set-up allocates.
        if (auto stream = VorbisStream::open(sound.encoded);
            stream.ok() && stream.value()->channels() == v.channels) {
            v.stream = std::move(stream).value();
            v.window.resize(kStreamChunkFrames * v.channels);
            v.frames = sound.frames();
            // The first piece is decoded here too, and frame 0 kept for the loop's seam.
            v.window_frames = v.stream->read(v.window.data(), kStreamChunkFrames);
            if (v.window_frames > 0)
                frame_at(v, 0, v.first);
        }
    } else {
        // The samples are shared with the Sound, so they are not copied for each voice.
        v.samples = sound.samples;
        v.frames = v.samples ? v.samples->size() / v.channels : 0;
    }
    // Source frames per output frame at speed 1: a 22050 Hz sound on a 44100 Hz output advances
    // 0.5 each time.
    v.step = static_cast<double>(sound.sample_rate) / static_cast<double>(output_rate_);
    v.settings = settings;
    // Locked only now, so opening and decoding above never hold up render.
    std::lock_guard lock(mutex_);
    v.id = VoiceId{next_id_++};
    voices_.push_back(std::move(v));
    // v has been moved from, so the id is read from the stored voice, still under the lock.
    return voices_.back().id;
}

// Callers must hold mutex_ and must not keep the pointer past it, because adding or erasing voices
// can move the elements. An id that is gone gives null, which turns the setters into no-ops.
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

// out must hold frames * 2 floats. The lock is held for the whole mix, so a setter called
// meanwhile takes effect from the next render.
void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        // Tested before the pause, so an empty one-shot ends even when paused, while an empty
        // looping voice stays until stopped.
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
        double step = v.step * static_cast<double>(speed);
        double length = static_cast<double>(v.frames);
        for (std::size_t i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.settings.looping)
                    break;
                // The remainder keeps the overshoot: position 100.5 in a 100-frame loop continues
                // at 0.5, so the loop does not drift.
                v.position = std::fmod(v.position, length);
            }
            auto frame = static_cast<std::size_t>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(frame));
            std::size_t next = frame + 1;
            // After the last frame a loop blends toward frame 0, while a one-shot blends toward
            // silence because b stays zero.
            bool has_next = next < v.frames || v.settings.looping;
            if (next >= v.frames)
                next = 0;
            float a[2], b[2] = {0.0f, 0.0f};
            frame_at(v, frame, a);
            if (has_next && t != 0.0f)
                frame_at(v, next, b);
            // Linear interpolation: at position 2.25 with a = 0.2 and b = 0.6 the result is 0.2 +
            // 0.4 * 0.25 = 0.3, before gain.
            for (std::uint32_t c = 0; c < 2; ++c)
                out[i * 2 + c] += (t == 0.0f ? a[c] : a[c] + (b[c] - a[c]) * t) * gain;
            v.position += step;
        }
    }
    // Clamped after all voices are added, so two voices at 0.8 give 1.0 rather than 1.6.
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(voices_, [&](const Voice& v) {
        // An empty voice counts as ended through the position of 1.0 set in the loop above.
        bool ended = !v.settings.looping && v.position >= static_cast<double>(v.frames) &&
                     (v.frames > 0 || v.position > 0.0);
        if (ended)
            finished_.push_back(v.id);
        return ended;
    });
}

// Hands over the ids and leaves the list empty, so each ended voice is reported once.
std::vector<VoiceId> Mixer::take_finished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

} // namespace eng
