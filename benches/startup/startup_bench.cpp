// Time from process start to the first presented frame, and peak resident memory, of the game
// started with the shell's fixture configuration. Each sample is a fresh process (this program
// again, in its child mode, building the game exactly as the game does); the parent times it
// from just before the spawn to the child's report, which it writes when its second frame
// begins, that is right after the first frame was presented.
//
//   startup_bench [samples]     (default 10; run under a display, e.g. xvfb-run)
//
// Targets: under 1 s to the first frame and under 300 MB resident.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "eng/app/app.hpp"
#include "shell/app_assembly.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

// The game, stopped at the start of its second frame after reporting the time.
int run_child() {
    auto startup = ew::prepare_startup();
    if (!startup.ok()) {
        std::fprintf(stderr, "%s\n", startup.error().c_str());
        return 1;
    }
    ew::GameApp game;
    if (auto built = ew::build_game_app(game, std::move(startup).value()); !built.ok()) {
        std::fprintf(stderr, "%s\n", built.error().c_str());
        return 1;
    }
    game.app.add_systems(eng::First,
                         [](eng::Res<eng::FrameCount> frames, eng::MessageWriter<eng::AppExit> exit) {
                             if (frames->value == 1) {
                                 std::printf("%lld\n", monotonic_ns());
                                 std::fflush(stdout);
                                 exit.send(eng::AppExit{0});
                             }
                         });
    return game.app.run();
}

struct Sample {
    double seconds = 0.0;
    double peak_mb = 0.0;
};

// An asset root with the fixture configuration and the repository's assets, and a save folder.
fs::path prepare_folders() {
    char pattern[] = "/tmp/ew_startup_bench_XXXXXX";
    const fs::path base = mkdtemp(pattern);
    fs::create_directories(base / "root");
    fs::copy_file(fs::path(EW_SOURCE_DIR) / "tests/game_shell/fixtures/config.json",
                  base / "root/config.json");
    const fs::path assets = fs::path(EW_SOURCE_DIR) / "assets";
    if (fs::is_directory(assets))
        fs::create_directory_symlink(assets, base / "root/assets");
    else
        fs::create_directories(base / "root/assets");
    fs::create_directories(base / "home");
    return base;
}

bool run_sample(const std::string& self, Sample& out) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::string program = self;
    std::string mode = "--child";
    char* argv[] = {program.data(), mode.data(), nullptr};
    const long long start = monotonic_ns();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return false;
    }
    std::string text;
    char buf[64];
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return false;
    out.seconds = static_cast<double>(std::stoll(text) - start) * 1e-9;
    out.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--child")
        return run_child();
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path base = prepare_folders();
    setenv("EW_ASSET_ROOT", (base / "root").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base / "home").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("EW_BENCH", "1", 1); // no vertical sync: the first frame is not held for the display
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    std::vector<Sample> got;
    for (int i = 0; i < samples; ++i) {
        Sample s;
        if (!run_sample(self, s)) {
            std::fprintf(stderr, "startup_bench: sample %d failed (no display?)\n", i + 1);
            fs::remove_all(base);
            return 1;
        }
        got.push_back(s);
    }
    fs::remove_all(base);

    std::vector<double> times;
    double peak = 0.0;
    for (const Sample& s : got) {
        times.push_back(s.seconds);
        peak = std::max(peak, s.peak_mb);
    }
    std::sort(times.begin(), times.end());
    std::printf("startup: %d samples, first presented frame after median %.3f s (min %.3f s, max %.3f s); "
                "peak resident memory %.1f MB (targets: under 1 s, under 300 MB)\n",
                samples, times[times.size() / 2], times.front(), times.back(), peak);
    return 0;
}
