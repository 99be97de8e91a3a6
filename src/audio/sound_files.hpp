#pragma once
// Where the sound and music files live, relative to the asset folder, and the start-up system
// that requests them. A missing file costs one warning for its kind or track and leaves that
// kind silent; the game never waits for or stops over a sound.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/sfx_request.hpp"
#include "eng/assets/asset_id.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/audio/sound.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/system_param.hpp"

namespace ew {

// "audio/sfx/{name}_{variant}.ogg"; variants count from 1.
std::string sfx_file(SfxKind kind, std::uint32_t variant);

// Each kind's loaded variants, in variant order; a kind whose files are missing has fewer (or
// none), so a missing file is never chosen.
struct SfxHandles {
    std::map<SfxKind, std::vector<eng::Handle<eng::Sound>>> by_kind;
};

inline constexpr std::size_t music_track_count = 4;
// menu, build, battle, boss: the index is the track number.
const std::array<const char*, music_track_count>& music_files();

// The four tracks by track number; an invalid handle stands for a missing file and plays
// silence.
struct MusicHandles {
    std::array<eng::Handle<eng::Sound>, music_track_count> tracks;
};

// Start-up: requests every present sound and music file, warns once per kind or track with
// missing files, and inserts SfxHandles and MusicHandles.
void load_audio_assets(eng::Commands& commands, eng::Res<eng::AssetServer> server, eng::OptRes<eng::Log> log);

} // namespace ew
