/*
 * Requests the sound and music files at start-up and publishes the handles as two resources. Files
 * are checked on disk first, so a missing one costs a warning and not a load. The players do
 * nothing until these resources exist.
 */
#include "audio/sound_files.hpp"

#include <filesystem>
#include <system_error>

#include "eng/diagnostics/log.hpp"

namespace ew {

namespace {

// The error_code overload reports a failed lookup as false instead of throwing.
bool file_present(const eng::AssetServer& server, const std::string& relative) {
    std::error_code error;
    return std::filesystem::is_regular_file(server.folder() / relative, error);
}

void warn(const eng::OptRes<eng::Log>& log, const std::string& text) {
    if (log)
        log->warn(text);
    else
        eng::log_to_stderr(eng::LogLevel::Warn, text);
}

} // namespace

// Variants count from 1, so the second file of a kind ends in "_2.ogg".
std::string sfx_file(SfxKind kind, std::uint32_t variant) {
    return "audio/sfx/" + std::string(sfx_spec(kind).name) + "_" + std::to_string(variant) + ".ogg";
}

// The order must match the values of MusicKind, which index the handles.
const std::array<const char*, music_track_count>& music_files() {
    static constexpr std::array<const char*, music_track_count> files = {
        "audio/music_menu.ogg", "audio/music_build.ogg", "audio/music_battle.ogg", "audio/music_boss.ogg"};
    return files;
}

void load_audio_assets(eng::Commands& commands, eng::Res<eng::AssetServer> server,
                       eng::OptRes<eng::Log> log) {
    SfxHandles sfx;
    for (std::size_t k = 0; k < sfx_kind_count; ++k) {
        const SfxKind kind = static_cast<SfxKind>(k);
        // Creates the entry even when no file is found; play_sfx() skips an empty list.
        std::vector<eng::Handle<eng::Sound>>& handles = sfx.by_kind[kind];
        std::string missing;
        for (std::uint32_t v = 1; v <= sfx_spec(kind).variants; ++v) {
            const std::string file = sfx_file(kind, v);
            if (file_present(*server, file))
                handles.push_back(server->load<eng::Sound>(file));
            else
                missing += (missing.empty() ? "" : ", ") + file;
        }
        if (!missing.empty())
            warn(log, "sound '" + std::string(sfx_spec(kind).name) + "' lacks " + missing);
    }
    commands.insert_resource(std::move(sfx));

    MusicHandles music;
    // A missing track keeps its default handle, which select_music() tests before playing.
    for (std::size_t t = 0; t < music_track_count; ++t) {
        if (file_present(*server, music_files()[t]))
            music.tracks[t] = server->load<eng::Sound>(music_files()[t]);
        else
            warn(log, std::string("music track missing: ") + music_files()[t]);
    }
    commands.insert_resource(std::move(music));
}

} // namespace ew
