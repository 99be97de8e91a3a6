/*
 * Decides where the save and its companion files live. The environment is first read into a plain
 * record, and the folder is then chosen from that record alone, so the choice can be made for any
 * given values. The file paths are derived from the folder without touching the disk.
 */
#include "save/save_location.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace ew {
namespace {

std::optional<std::string> env_text(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

// The home folder from the user database, for a process started without HOME.
std::optional<std::string> passwd_home() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // The system may report no fixed limit as -1; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 and a null result, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] == '\0')
        return std::nullopt;
    // The text lies in the local buffer and has to be copied out before it goes.
    return std::string(found->pw_dir);
}

} // namespace

SaveEnvironment read_save_environment() {
    SaveEnvironment env;
    env.config_home = env_text("XDG_CONFIG_HOME");
    env.home = env_text("HOME");
    // An empty HOME counts as unset.
    if (!env.home || env.home->empty())
        env.home = passwd_home();
    // Being set is enough, even to an empty value.
    env.capture = std::getenv("EW_CAPTURE_DIR") != nullptr;
    return env;
}

std::optional<std::filesystem::path> save_folder(const SaveEnvironment& env) {
    // A relative configuration home is not a location by the desktop's rules; it is ignored.
    if (env.config_home && !env.config_home->empty() && std::filesystem::path(*env.config_home).is_absolute())
        return std::filesystem::path(*env.config_home) / "emberwall";
    if (env.home && !env.home->empty())
        return std::filesystem::path(*env.home) / ".config" / "emberwall";
    return std::nullopt;
}

std::filesystem::path with_suffix(const std::filesystem::path& path, std::string_view suffix) {
    const std::filesystem::path name = path.filename();
    // A path such as "/a/" has no file name to extend, so ".tmp" becomes an entry inside it,
    // "/a/.tmp".
    if (name.empty() || name == "." || name == "..")
        return path / std::filesystem::path(suffix);
    std::filesystem::path out = path;
    out.replace_filename(name.native() + std::string(suffix));
    return out;
}

SavePaths save_paths(const std::filesystem::path& folder) {
    const std::filesystem::path save = folder / "save.json";
    const std::filesystem::path bak = with_suffix(save, ".bak");
    // The last one is save.json.bak.tmp, which keeps the backup's temporary file apart from the
    // save's own save.json.tmp.
    return SavePaths{save, with_suffix(save, ".tmp"), bak, with_suffix(save, ".corrupt"),
                     with_suffix(bak, ".tmp")};
}

} // namespace ew
