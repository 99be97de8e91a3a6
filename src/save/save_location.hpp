#pragma once
// Where the save files lie: save.json and its siblings in the per-user configuration folder of
// the game ($XDG_CONFIG_HOME/emberwall, by default ~/.config/emberwall).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

// What the save location and the capture switch depend on, taken from the process environment
// by read_save_environment and built by hand in tests.
struct SaveEnvironment {
    std::optional<std::string> config_home; // XDG_CONFIG_HOME
    std::optional<std::string> home;        // the user's home folder
    bool capture = false;                   // EW_CAPTURE_DIR is set (to anything): never write
};

SaveEnvironment read_save_environment();

// The game's save folder, or none when neither an absolute configuration home nor a home folder
// is known.
std::optional<std::filesystem::path> save_folder(const SaveEnvironment& env);

// The path with `suffix` appended to its file name ("save.json" -> "save.json.bak"); a path
// without a file name gets the suffix alone as its file name.
std::filesystem::path with_suffix(const std::filesystem::path& path, std::string_view suffix);

struct SavePaths {
    std::filesystem::path save;    // the current save
    std::filesystem::path tmp;     // the new contents while a write is under way
    std::filesystem::path bak;     // the save the last successful write replaced
    std::filesystem::path corrupt; // the last save found damaged at start-up
    std::filesystem::path bak_tmp; // the new backup while it is being made
};

SavePaths save_paths(const std::filesystem::path& folder);

} // namespace ew
