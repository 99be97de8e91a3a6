#pragma once
// Finding the asset root: the folder that holds config.json and the assets folder.
//
// In order: the Resources folder of an application bundle (the executable in a folder named
// "MacOS" with a "Resources" folder beside it); else the folder named by EW_ASSET_ROOT, taken
// as it is; else the working folder when it holds the game data; else the nearest of the
// executable's folder and its ancestors that holds it; else the working folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

// The environment variable that names the asset root.
inline constexpr const char* asset_root_variable = "EW_ASSET_ROOT";

// What the rule depends on, read from the process by read_asset_root_inputs and built by hand
// in tests. A missing value is one the process could not read.
struct AssetRootInputs {
    std::optional<std::filesystem::path> executable;  // the program's own full path
    std::optional<std::filesystem::path> working_dir; // the current folder
    std::optional<std::string> root_variable;         // EW_ASSET_ROOT, when set to valid text
};

AssetRootInputs read_asset_root_inputs();

// The bundle's Resources folder, when the executable lies in a folder named exactly "MacOS"
// whose parent also holds a folder "Resources".
std::optional<std::filesystem::path>
bundle_resources_dir(const std::optional<std::filesystem::path>& executable);

// The folder holds a regular file config.json (links followed) and a folder assets. Failing
// file-system queries count as no.
bool has_game_data(const std::filesystem::path& folder);

// The executable's folder, then each ancestor up to the root of the path, nearest first.
std::vector<std::filesystem::path> collect_asset_root_candidates(const std::filesystem::path& executable);

std::filesystem::path asset_root(const AssetRootInputs& inputs);

// A path as text; bytes that are not valid UTF-8 become replacement characters.
std::string path_text(const std::filesystem::path& path);

// The asset root joined with a file name, as text.
std::string config_path(const AssetRootInputs& inputs, std::string_view name);

} // namespace ew
