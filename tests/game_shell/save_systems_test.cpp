/*
 * Runs the two save systems in a headless app and checks the file they leave on disk. Changed
 * settings are first copied into the save, then a changed save is written, so one update carries a
 * setting all the way to the file. Inserting the save does not count as a change, so the tests run
 * one update before the change they want written.
 */
#include "shell/save_systems.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../save/temp_folder.hpp"
#include "eng/app/app.hpp"
#include "eng/app/stop_signals.hpp"
#include "eng/diagnostics/log.hpp"

namespace {

namespace fs = std::filesystem;

// A headless app with the two systems chained, a save folder under a temporary configuration
// home and the log's warnings captured.
class SaveSystems : public ::testing::Test {
protected:
    // Declared before the app, so it is destroyed after it and the folder outlives the systems
    // that write there.
    ew::test::TempFolder home;
    eng::App app;
    // Shared with the log's sink, which keeps its own pointer to the list.
    std::shared_ptr<std::vector<std::string>> warnings = std::make_shared<std::vector<std::string>>();

    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        ::unsetenv("EW_CAPTURE_DIR");
        eng::Log log;
        log.sink = [w = warnings](eng::LogLevel level, std::string_view text) {
            if (level == eng::LogLevel::Warn)
                w->emplace_back(text);
        };
        app.insert_resource(std::move(log));
        ew::SaveData save;
        // The settings must be copied out before the next line moves the save away.
        app.insert_resource(save.settings);
        app.insert_resource(std::move(save));
        // Without the chain the writer could run before the copy and miss a setting changed in
        // that frame.
        app.add_systems(eng::Update, ew::sync_settings_to_save, ew::write_save).chain();
    }
    void TearDown() override { ::unsetenv("EW_CAPTURE_DIR"); }

    fs::path save_file() const { return home.path() / "emberwall" / "save.json"; }
};

TEST_F(SaveSystems, InsertionIsNoChangeButTheNextChangeIsWritten) {
    app.world().resource<ew::SaveData>().tutorial_done = true; // in the insertion span
    app.update();
    EXPECT_FALSE(fs::exists(save_file()));
    // A second quiet frame shows that the early change is not merely written late.
    app.update();
    EXPECT_FALSE(fs::exists(save_file()));
    app.world().resource<ew::SaveData>().gauntlet_runs = 4;
    app.update();
    ASSERT_TRUE(fs::exists(save_file()));
    EXPECT_NE(ew::test::file_bytes(save_file()).find("\"gauntlet_runs\": 4"), std::string::npos);
    EXPECT_TRUE(warnings->empty());
}

// A stop signal ends the frame loop only after one more frame, so a change made since the save
// was last written still reaches the file.
TEST_F(SaveSystems, AStopSignalWritesAPendingChangeFirst) {
    app.add_message<eng::AppExit>();
    app.update();
    app.world().resource<ew::SaveData>().gauntlet_runs = 9; // after this frame's write
    eng::clear_stop_signal();
    // The handler must be in place before the signal is raised, or SIGTERM would kill the test
    // process.
    eng::catch_stop_signals();
    std::raise(SIGTERM);
    const int code = app.run();
    // Signal handling and the stop flag are process-wide, so both are reset for the tests that
    // follow.
    std::signal(SIGTERM, SIG_DFL);
    eng::clear_stop_signal();
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(fs::exists(save_file()));
    EXPECT_NE(ew::test::file_bytes(save_file()).find("\"gauntlet_runs\": 9"), std::string::npos);
}

TEST_F(SaveSystems, ChangedSettingsReachTheSaveAndTheFile) {
    app.update();
    // Only the settings are touched here; the save changes through the copying system alone.
    app.world().resource<ew::GameSettings>().music_volume = 0.25f;
    app.update();
    EXPECT_EQ(app.world().resource<const ew::SaveData>().settings.music_volume, 0.25f);
    EXPECT_NE(ew::test::file_bytes(save_file()).find("\"music_volume\": 0.25"), std::string::npos);
}

TEST_F(SaveSystems, CaptureModeNeverWrites) {
    ::setenv("EW_CAPTURE_DIR", "", 1);
    // Uses up the insertion frame, so that the missing file below is due to capture mode.
    app.update();
    app.world().resource<ew::SaveData>().gauntlet_runs = 1;
    app.update();
    EXPECT_FALSE(fs::exists(save_file()));
}

TEST_F(SaveSystems, FailedWriteLogsOneWarning) {
    // A plain file at the folder's path makes it impossible to create the save folder.
    ew::test::put_file(home.path() / "emberwall", "a file where the folder should be");
    app.update();
    app.world().resource<ew::SaveData>().gauntlet_runs = 1;
    app.update();
    // No new change is made before this frame, so the failed write must not be reported again.
    app.update();
    ASSERT_EQ(warnings->size(), 1u);
    EXPECT_TRUE(warnings->front().starts_with("Could not write save file ")) << warnings->front();
}

} // namespace
