#pragma once
// Sound for the app: the output device as a resource and the systems that start, follow and
// retire the voices of `AudioPlayer` entities (audio_components.hpp).

#include <cstdint>
#include <map>
#include <memory>

#include "eng/app/app.hpp"
#include "eng/audio/audio_output.hpp"
#include "eng/ecs/entity.hpp"

namespace eng {

struct AudioPlayback {
    std::unique_ptr<AudioOutput> output;
    std::map<std::uint64_t, Entity> voices; // voice id → the entity playing it
};

// Last-schedule set of the audio systems.
struct AudioSystems {};

// Starts the players whose sound has loaded; a player whose sound failed to load stays silent
// (despawn and remove players are retired at once, so they do not linger).
void start_audio_players(World& world);
// Advances a deviceless output, stops the voices of entities that are gone, and retires the
// players whose sound has ended (played out or stopped through its sink) by their mode.
void retire_finished_voices(World& world);

struct AudioPlugin {
    bool open_device = true; // false: silent output (tests, headless tools)
    void build(App& app);
};

} // namespace eng
