/*
 * Answers queued sound requests by starting one-shot players. Each request passes the volume
 * check, then the limiter, then the search for loaded files; what fails a check is dropped, not
 * kept for later. The limiter's list of start times per kind is the state that lasts between
 * frames.
 */
#include "audio/sfx_player.hpp"

#include <algorithm>
#include <random>

#include "eng/audio/audio_components.hpp"

namespace ew {

namespace {

// Playback randomness is only for the ear, so it has its own source, apart from the battle's.
std::mt19937& playback_random() {
    // Seeded once per thread, on first use; later calls continue the same sequence.
    thread_local std::mt19937 source{std::random_device{}()};
    return source;
}

} // namespace

bool admit_sfx(SfxLimiter& limiter, SfxKind kind, float now) {
    std::vector<float>& starts = limiter.recent[kind];
    std::erase_if(starts, [now](float t) { return !(now - t < sfx_limit_window); });
    if (starts.size() >= sfx_spec(kind).limit)
        return false;
    starts.push_back(now);
    return true;
}

// With jitter 0.1, u = 0 gives 0.9, u = 0.5 gives 1.0 and u near 1 approaches 1.1.
float sfx_speed(float jitter, float u) {
    return 1.0f + jitter * (2.0f * u - 1.0f);
}

float sfx_volume(float setting, SfxKind kind) {
    return setting * sfx_spec(kind).volume;
}

void play_sfx(eng::Commands& commands, eng::MessageReader<PlaySfx> requests, eng::OptRes<SfxHandles> handles,
              eng::Res<GameSettings> settings, eng::Res<eng::RealTime> clock,
              eng::ResMut<SfxLimiter> limiter) {
    if (!handles)
        return;
    const float now = clock->elapsed_secs();
    const float setting = settings->sfx_volume;
    for (const PlaySfx* request : requests.read()) {
        // Skips inside the loop so that muted requests are still read and do not pile up.
        if (!(setting > 0.0f))
            continue;
        if (!admit_sfx(limiter.write(), request->kind, now))
            continue;
        const auto found = handles->by_kind.find(request->kind);
        // The empty check also protects the pick below, where size() - 1 would wrap around.
        if (found == handles->by_kind.end() || found->second.empty())
            continue;
        const std::vector<eng::Handle<eng::Sound>>& variants = found->second;
        std::uniform_int_distribution<std::size_t> pick(0, variants.size() - 1);
        std::uniform_real_distribution<float> spread(0.0f, 1.0f);
        const std::size_t variant = pick(playback_random());
        const float u = spread(playback_random());
        const SfxSpec& spec = sfx_spec(request->kind);
        commands.spawn(eng::AudioPlayer{variants[variant]},
                       eng::PlaybackSettings::despawn()
                           .with_volume(sfx_volume(setting, request->kind))
                           .with_speed(sfx_speed(spec.jitter, u)));
    }
}

} // namespace ew
