/*
 * Locates the folder with the game's data from a small record of facts about the process. Reading
 * the process and applying the rule are separate steps, so the rule works on whatever record it is
 * handed and otherwise asks only the file system. Queries report through error codes, so a failed
 * one counts as a missing value or a no and the search goes on.
 */
#include "startup/asset_root.hpp"

#include <system_error>

#include "ew/core/text_file.hpp"
#include "startup/env_text.hpp"

namespace ew {

namespace fs = std::filesystem;

AssetRootInputs read_asset_root_inputs() {
    AssetRootInputs inputs;
    std::error_code ec;
    // On Linux this link leads to the running program; where it cannot be read, the executable
    // stays unset and both rules based on it are skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty())
        inputs.executable = exe;
    fs::path cwd = fs::current_path(ec);
    if (!ec)
        inputs.working_dir = cwd;
    inputs.root_variable = env_text(asset_root_variable);
    return inputs;
}

std::optional<fs::path> bundle_resources_dir(const std::optional<fs::path>& executable) {
    if (!executable || !executable->has_parent_path())
        return std::nullopt;
    const fs::path macos = executable->parent_path();
    if (macos.filename().native() != "MacOS")
        return std::nullopt;
    const fs::path resources = macos.parent_path() / "Resources";
    std::error_code ec;
    if (!fs::is_directory(resources, ec))
        return std::nullopt;
    return resources;
}

bool has_game_data(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_regular_file(folder / "config.json", ec))
        return false;
    return fs::is_directory(folder / "assets", ec);
}

std::vector<fs::path> collect_asset_root_candidates(const fs::path& executable) {
    std::vector<fs::path> out;
    fs::path p = executable.parent_path();
    while (!p.empty()) {
        out.push_back(p);
        const fs::path up = p.parent_path();
        // The root is its own parent, which ends the walk: /opt/game/run gives /opt/game, /opt and
        // /. A relative path ends at the empty parent instead.
        if (up == p)
            break;
        p = up;
    }
    return out;
}

fs::path asset_root(const AssetRootInputs& inputs) {
    if (auto bundle = bundle_resources_dir(inputs.executable))
        return *bundle;
    if (inputs.root_variable)
        return fs::path(*inputs.root_variable);
    // An unreadable working folder becomes the empty path, against which names resolve as relative
    // ones.
    const fs::path cwd = inputs.working_dir.value_or(fs::path());
    if (has_game_data(cwd))
        return cwd;
    if (inputs.executable) {
        for (const fs::path& candidate : collect_asset_root_candidates(*inputs.executable)) {
            if (has_game_data(candidate))
                return candidate;
        }
    }
    return cwd;
}

std::string path_text(const fs::path& path) {
    return to_lossy_utf8(path.native());
}

std::string config_path(const AssetRootInputs& inputs, std::string_view name) {
    // With path joining, an absolute name would replace the root, so a relative one is expected.
    return path_text(asset_root(inputs) / fs::path(name));
}

} // namespace ew
