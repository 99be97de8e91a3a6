/*
 * Starts a mixer voice for entities that ask for a sound and cleans up once that voice is over.
 * start_audio_players looks for AudioPlayer without AudioSink, plays the sound and attaches a
 * sink, so having the sink marks a player as already started. AudioPlayback::voices maps each
 * voice id to its entity; retire_finished_voices compares that map with the sinks and the mixer,
 * then applies the entity's PlaybackMode. Both systems run in Last, starting before retiring, and
 * both do nothing without an output.
 */
#include "eng/audio/audio_plugin.hpp"

#include <vector>

#include "eng/assets/asset_plugin.hpp"
#include "eng/audio/audio_components.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/time/time.hpp"

namespace eng {

namespace {

// All three go together: if AudioPlayer stayed while AudioSink went, start_audio_players would
// match the entity again and replay the sound.
void remove_audio_components(World& world, Entity e) {
    world.remove<AudioPlayer>(e);
    world.remove<PlaybackSettings>(e);
    world.remove<AudioSink>(e);
}

// What a player whose sound has ended (or could not load) leaves behind, by its mode.
void retire_player(World& world, Entity e, PlaybackMode mode) {
    // Once and Loop match neither branch, so the entity keeps its components. A sink left behind
    // this way stops the sound from being started a second time.
    if (mode == PlaybackMode::Despawn)
        despawn_recursive(world, e);
    else if (mode == PlaybackMode::Remove)
        remove_audio_components(world, e);
}

} // namespace

void start_audio_players(World& world) {
    auto* audio = world.get_resource<AudioPlayback>();
    const auto* sounds = world.get_resource<const Assets<Sound>>();
    const auto* server = world.get_resource<const AssetServer>();
    if (audio == nullptr || !audio->output || sounds == nullptr)
        return;
    struct Start {
        Entity entity;
        const Sound* sound;
        PlaybackSettings settings;
    };
    // Matches are gathered first and acted on after the query, because inserting sinks, removing
    // components or despawning would change the storages while they are being walked.
    std::vector<Start> starts;
    std::vector<std::pair<Entity, PlaybackMode>> failed;
    world.query<Entity, const AudioPlayer, Opt<const PlaybackSettings>, Without<AudioSink>>().each(
        [&](Entity e, const AudioPlayer& player, const PlaybackSettings* settings) {
            PlaybackSettings s = settings ? *settings : PlaybackSettings{};
            // A sound that is neither present nor marked Failed lands in neither list, so its
            // player is simply tried again on the next run.
            if (const Sound* sound = sounds->get(player.sound))
                starts.push_back({e, sound, s});
            else if (server && server->load_state(player.sound) == LoadState::Failed)
                failed.emplace_back(e, s.mode);
        });
    const auto& mixer = audio->output->shared_mixer();
    for (const auto& start : starts) {
        const PlaybackSettings& s = start.settings;
        VoiceId voice = mixer->play(*start.sound, VoiceSettings{s.muted ? 0.0f : s.volume, s.speed,
                                                                s.mode == PlaybackMode::Loop, s.paused});
        // The map entry and the sink must carry the same voice id; retire_finished_voices stops a
        // voice when the two disagree.
        audio->voices[voice.value] = start.entity;
        world.insert(start.entity, AudioSink(mixer, voice, s));
    }
    for (const auto& [e, mode] : failed)
        retire_player(world, e, mode);
}

void retire_finished_voices(World& world) {
    auto* audio = world.get_resource<AudioPlayback>();
    if (audio == nullptr || !audio->output)
        return;
    // Updating before the scan lets voices that end during the update be retired in this same run.
    if (const auto* real = world.get_resource<const RealTime>())
        audio->output->update(real->delta_secs());
    Mixer& mixer = audio->output->mixer();
    // Voices whose entity went away (or lost its sink) stop at once. A voice stopped through its
    // sink is never reported finished, so an empty sink ends the sound as well.
    std::vector<Entity> ended;
    for (auto it = audio->voices.begin(); it != audio->voices.end();) {
        const AudioSink* sink = world.get<const AudioSink>(it->second);
        if (sink == nullptr || sink->voice().value != it->first) {
            mixer.stop(VoiceId{it->first});
            it = audio->voices.erase(it);
        } else if (sink->empty()) {
            ended.push_back(it->second);
            it = audio->voices.erase(it);
        } else {
            ++it;
        }
    }
    // The audio thread may finish a voice after the scan above has passed it, and this second look
    // catches that case.
    for (VoiceId voice : mixer.take_finished()) {
        auto it = audio->voices.find(voice.value);
        // A voice already handled in the scan is gone from the map, so its id is skipped here and
        // its entity is not retired twice.
        if (it == audio->voices.end())
            continue;
        ended.push_back(it->second);
        audio->voices.erase(it);
    }
    // Retiring waits until the map has been walked. An entity despawned along with an earlier one
    // has no settings left, falls back to Once and is left alone.
    for (Entity e : ended) {
        const PlaybackSettings* settings = world.get<const PlaybackSettings>(e);
        retire_player(world, e, settings ? settings->mode : PlaybackMode::Once);
    }
}

void AudioPlugin::build(App& app) {
    AudioPlayback playback;
    // The warning callback holds app by reference, so app has to outlive the output.
    if (open_device)
        playback.output =
            std::make_unique<AudioOutput>([&app](const std::string& w) { log_warn(app.world(), w); });
    else
        playback.output = std::make_unique<AudioOutput>(AudioOutput::Silent{});
    app.insert_resource(std::move(playback));
    app.add_systems(Last, start_audio_players).in_set(AudioSystems{}).named("start_audio_players");
    app.add_systems(Last, retire_finished_voices)
        .in_set(AudioSystems{})
        .after(start_audio_players)
        .named("retire_finished_voices");
}

} // namespace eng
