// Runs the real program: once with the fixture configuration under a virtual display until a
// close request ends it, once with a broken configuration.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../save/temp_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ew::test::TempFolder;

const fs::path fixture_config = fs::path(EW_SOURCE_DIR) / "tests/game_shell/fixtures/config.json";

// An asset root with the given config.json text and the repository's assets (or an empty
// folder when the checkout has none).
void make_asset_root(const fs::path& root, const std::string& config_text) {
    ew::test::put_file(root / "config.json", config_text);
    const fs::path assets = fs::path(EW_SOURCE_DIR) / "assets";
    if (fs::is_directory(assets))
        fs::create_directory_symlink(assets, root / "assets");
    else
        fs::create_directories(root / "assets");
}

struct Running {
    pid_t pid = -1;
    fs::path stderr_file;
};

// Changes to the environment the game starts with: variables to add ("NAME=value") and the names
// of variables to leave out.
struct EnvChange {
    std::vector<std::string> add;
    std::vector<std::string> remove;
};

// Starts the program from an unrelated working folder with the asset root, save folder and a
// silent sound device set in its environment.
Running start_game(const fs::path& root, const fs::path& config_home, const fs::path& stderr_file,
                   const EnvChange& change = {}) {
    std::vector<std::string> env;
    const auto removed = [&](const std::string& entry) {
        for (const std::string& name : change.remove) {
            if (entry.starts_with(name + "="))
                return true;
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (!entry.starts_with("EW_") && !entry.starts_with("XDG_CONFIG_HOME=") &&
            !entry.starts_with("SDL_AUDIODRIVER=") && !entry.starts_with("SDL_VIDEODRIVER=") &&
            !removed(entry))
            env.push_back(entry);
    }
    env.push_back("EW_ASSET_ROOT=" + root.string());
    env.push_back("XDG_CONFIG_HOME=" + config_home.string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.insert(env.end(), change.add.begin(), change.add.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, config_home.c_str());
    std::string program = EW_GAME_BINARY;
    char* argv[] = {program.data(), nullptr};
    Running r;
    r.stderr_file = stderr_file;
    if (posix_spawn(&r.pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        r.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

// Waits up to `seconds` for the process to end; its wait status, or none while it still runs.
std::optional<int> wait_for_exit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        usleep(100'000);
    }
    return std::nullopt;
}

TEST(Smoke, RunsUntilAskedToCloseAndExitsCleanly) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    TempFolder tmp;
    make_asset_root(tmp.path() / "root", ew::test::file_bytes(fixture_config));
    fs::create_directories(tmp.path() / "home");
    Running game = start_game(tmp.path() / "root", tmp.path() / "home", tmp.path() / "stderr.txt");
    ASSERT_GT(game.pid, 0);

    // Still running after a few seconds of play.
    const std::optional<int> early = wait_for_exit(game.pid, 4);
    if (early) {
        ADD_FAILURE() << "the game ended early, status " << *early << ":\n"
                      << ew::test::file_bytes(game.stderr_file);
        return;
    }
    // The desktop's quit request (SIGTERM reaches the window as a close request).
    kill(game.pid, SIGTERM);
    const std::optional<int> status = wait_for_exit(game.pid, 30);
    if (!status) {
        kill(game.pid, SIGKILL);
        waitpid(game.pid, nullptr, 0);
        FAIL() << "the game did not end after the close request";
    }
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ":\n"
                                    << ew::test::file_bytes(game.stderr_file);
    if (WIFEXITED(*status)) {
        EXPECT_EQ(WEXITSTATUS(*status), 0) << ew::test::file_bytes(game.stderr_file);
    }
    // Nothing changed the save, so nothing was written.
    EXPECT_FALSE(fs::exists(tmp.path() / "home" / "emberwall" / "save.json"));
}

// Waits up to `seconds` for the game to end by itself; kills it when it does not.
std::optional<int> wait_or_kill(pid_t pid, int seconds) {
    const std::optional<int> status = wait_for_exit(pid, seconds);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return status;
}

// A stop signal ends the game cleanly, with the exit status of a normal close. (That a change
// still pending is written first is checked in process, with the save systems.)
TEST(Smoke, StopSignalsEndTheGameCleanly) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder tmp;
        make_asset_root(tmp.path() / "root", ew::test::file_bytes(fixture_config));
        const fs::path folder = tmp.path() / "home" / "emberwall";
        ew::test::put_file(folder / "save.json", R"({"gauntlet_runs": 3})");
        Running game = start_game(tmp.path() / "root", tmp.path() / "home", tmp.path() / "stderr.txt");
        ASSERT_GT(game.pid, 0);
        if (const std::optional<int> early = wait_for_exit(game.pid, 4)) {
            ADD_FAILURE() << "the game ended early, status " << *early << ":\n"
                          << ew::test::file_bytes(game.stderr_file);
            continue;
        }
        kill(game.pid, signal);
        const std::optional<int> status = wait_or_kill(game.pid, 30);
        ASSERT_TRUE(status.has_value()) << "the game did not end after the signal";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ":\n"
                                        << ew::test::file_bytes(game.stderr_file);
        EXPECT_EQ(WEXITSTATUS(*status), 0) << ew::test::file_bytes(game.stderr_file);
        // The save is as it was, and no write was left half done.
        EXPECT_EQ(ew::test::file_bytes(folder / "save.json"), R"({"gauntlet_runs": 3})");
        EXPECT_FALSE(fs::exists(folder / "save.json.tmp"));
        EXPECT_FALSE(fs::exists(folder / "save.json.bak.tmp"));
    }
}

// The path of a program on PATH, or empty.
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

// Runs a helper program with arguments and waits for it; its exit status, or -1.
int run_program(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A change the player makes is on disk when the desktop stops the game: F11 flips the window
// mode, which is a setting, and the stop signal follows once the game has taken the key. (A
// change still pending in the frame the signal lands is written too: that is checked in process,
// with the save systems, since from outside the key cannot be timed into one frame.)
TEST(Smoke, APlayersChangeIsSavedAndTheStopSignalEndsCleanly) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const std::string xdotool = on_path("xdotool");
    if (xdotool.empty())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup-deps.sh installs it)";
    TempFolder tmp;
    make_asset_root(tmp.path() / "root", ew::test::file_bytes(fixture_config));
    const fs::path folder = tmp.path() / "home" / "emberwall";
    fs::create_directories(tmp.path() / "home");
    Running game = start_game(tmp.path() / "root", tmp.path() / "home", tmp.path() / "stderr.txt");
    ASSERT_GT(game.pid, 0);
    if (const std::optional<int> early = wait_for_exit(game.pid, 4)) {
        FAIL() << "the game ended early, status " << *early << ":\n"
               << ew::test::file_bytes(game.stderr_file);
    }
    // Only this game's window: other tests may run their own game on the same display.
    const int keyed = run_program({xdotool, "search", "--sync", "--all", "--pid", std::to_string(game.pid),
                                   "--name", "Morvane", "windowfocus", "--sync", "key", "F11"});
    for (int i = 0; i < 100 && !fs::exists(folder / "save.json"); ++i)
        usleep(100'000);
    kill(game.pid, SIGTERM);
    const std::optional<int> status = wait_or_kill(game.pid, 30);
    ASSERT_EQ(keyed, 0) << "xdotool could not reach the game window";
    ASSERT_TRUE(status.has_value()) << "the game did not end after the signal";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ":\n"
                                    << ew::test::file_bytes(game.stderr_file);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << ew::test::file_bytes(game.stderr_file);
    ASSERT_TRUE(fs::exists(folder / "save.json")) << ew::test::file_bytes(game.stderr_file);
    EXPECT_NE(ew::test::file_bytes(folder / "save.json").find("\"fullscreen\": true"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "save.json.tmp"));
}

// Without a window the game has nothing to show: it says why and stops at once, rather than run
// unseen. A video driver without a display, chosen by name, is respected.
TEST(Smoke, NoWindowStopsWithTheReason) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const struct {
        const char* name;
        EnvChange env;
        std::string detail; // in the message
    } cases[] = {
        {"OpenGL older than 3.3", {{"MESA_GL_VERSION_OVERRIDE=3.0"}, {}}, "OpenGL 3.0"},
        {"no display", {{}, {"DISPLAY", "WAYLAND_DISPLAY"}}, "no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        make_asset_root(tmp.path() / "root", ew::test::file_bytes(fixture_config));
        fs::create_directories(tmp.path() / "home");
        Running game = start_game(tmp.path() / "root", tmp.path() / "home", tmp.path() / "stderr.txt", c.env);
        ASSERT_GT(game.pid, 0);
        // Start-up takes well under a second here; the game must not linger after it.
        const std::optional<int> status = wait_or_kill(game.pid, 10);
        ASSERT_TRUE(status.has_value()) << "the game kept running without a window";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_NE(WEXITSTATUS(*status), 0);
        const std::string message = ew::test::file_bytes(game.stderr_file);
        EXPECT_NE(message.find("Could not open the game window: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }

    // Asked for by name, the off-screen driver runs the game without a display until it is
    // stopped.
    TempFolder tmp;
    make_asset_root(tmp.path() / "root", ew::test::file_bytes(fixture_config));
    fs::create_directories(tmp.path() / "home");
    Running game = start_game(tmp.path() / "root", tmp.path() / "home", tmp.path() / "stderr.txt",
                              {{"SDL_VIDEODRIVER=offscreen"}, {"DISPLAY", "WAYLAND_DISPLAY"}});
    ASSERT_GT(game.pid, 0);
    if (const std::optional<int> early = wait_for_exit(game.pid, 3)) {
        const std::string message = ew::test::file_bytes(game.stderr_file);
        // Some machines have no GL for the off-screen driver; it must still not be the
        // no-display refusal.
        EXPECT_EQ(message.find("no display"), std::string::npos) << message;
        return;
    }
    kill(game.pid, SIGTERM);
    const std::optional<int> status = wait_or_kill(game.pid, 30);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ew::test::file_bytes(game.stderr_file);
}

// The fixture with its level list emptied.
std::string fixture_without_levels() {
    std::string text = ew::test::file_bytes(fixture_config);
    const std::size_t start = text.find("\"levels\": [");
    const std::size_t end = text.find("\"codex\":");
    return text.substr(0, start) + "\"levels\": [],\n  " + text.substr(end);
}

TEST(Smoke, UnusableConfigurationStopsWithItsError) {
    const struct {
        const char* name;
        std::string config;
        std::string message_start;
        std::string detail;
    } cases[] = {
        {"broken", "{\"player\": {\"sell_refund_ratio\": 0.7},\n  \"towers\": [",
         "Failed to load config.json: ", "line 2"},
        {"no levels", fixture_without_levels(), "Failed to start: config.json holds no levels to play", ""},
    };
    for (const auto& c : cases) {
        TempFolder tmp;
        make_asset_root(tmp.path() / "root", c.config);
        fs::create_directories(tmp.path() / "home");
        Running game = start_game(tmp.path() / "root", tmp.path() / "home", tmp.path() / "stderr.txt");
        ASSERT_GT(game.pid, 0);
        const std::optional<int> status = wait_for_exit(game.pid, 30);
        if (!status) {
            kill(game.pid, SIGKILL);
            waitpid(game.pid, nullptr, 0);
            ADD_FAILURE() << c.name << ": the game did not stop";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(*status)) << c.name;
        EXPECT_NE(WEXITSTATUS(*status), 0) << c.name;
        const std::string message = ew::test::file_bytes(game.stderr_file);
        EXPECT_TRUE(message.starts_with(c.message_start)) << c.name << ": " << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << c.name << ": " << message;
    }
}

} // namespace
