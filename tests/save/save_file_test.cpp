// The game's save file end to end: the process environment picks the folder and capture mode,
// the real JSON form and the real files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "save/save_codec.hpp"
#include "save/save_file.hpp"
#include "temp_folder.hpp"

namespace ew {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::put_file;

// Points the configuration home at a temporary folder for the test and puts back what was there.
class SaveFile : public testing::Test {
protected:
    test::TempFolder temp;
    // The same folder the code under test should reach through XDG_CONFIG_HOME, which SetUp points
    // at temp, so the tests can place and inspect files without passing a path to it.
    SavePaths paths = save_paths(temp.path() / "emberwall");

    void SetUp() override {
        // Both variables belong to the whole process and outlast the fixture, so their values are
        // kept before either is changed.
        keep("XDG_CONFIG_HOME", saved_config_home_);
        keep("EW_CAPTURE_DIR", saved_capture_);
        ::setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
        ::unsetenv("EW_CAPTURE_DIR");
    }
    void TearDown() override {
        restore("XDG_CONFIG_HOME", saved_config_home_);
        restore("EW_CAPTURE_DIR", saved_capture_);
    }

private:
    // An unset variable leaves the slot empty, while one set to nothing stores "". The text is
    // copied because a later setenv may invalidate the pointer from getenv.
    static void keep(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name))
            slot = v;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            ::setenv(name, slot->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> saved_config_home_;
    std::optional<std::string> saved_capture_;
};

TEST_F(SaveFile, FirstStartThenFirstWrite) {
    LoadedSave loaded = load_save();
    EXPECT_EQ(loaded.data, SaveData{});
    EXPECT_TRUE(loaded.warnings.empty());
    // Loading alone must not create the folder.
    EXPECT_FALSE(fs::exists(paths.save.parent_path()));

    SaveData save;
    save.tutorial_done = true;
    EXPECT_EQ(write_save_file(save), std::nullopt);
    EXPECT_EQ(file_bytes(paths.save), encode_save(save));
    EXPECT_FALSE(fs::exists(paths.bak));
    EXPECT_EQ(load_save().data, save);
}

TEST_F(SaveFile, LoneBraceIsDamaged) {
    put_file(paths.save, "{");
    LoadedSave loaded = load_save();
    EXPECT_EQ(loaded.data, SaveData{});
    ASSERT_EQ(loaded.warnings.size(), 1u);
    const std::string& w = loaded.warnings[0];
    // rfind with position 0 can match only at the start, so this is a prefix check that leaves out
    // the rest of the parser's message.
    EXPECT_EQ(w.rfind("Save file " + paths.save.string() + " is damaged (EOF while parsing", 0), 0u) << w;
    EXPECT_NE(w.find("); trying the backup"), std::string::npos) << w;
    EXPECT_EQ(file_bytes(paths.corrupt), "{");
    EXPECT_EQ(file_bytes(paths.save), "{");
}

TEST_F(SaveFile, OldFormSaveBecomesTheBackup) {
    const std::string old = R"({"unlocked_levels": 2, "stars": {"1:easy": 2}})";
    put_file(paths.save, old);
    LoadedSave loaded = load_save();
    EXPECT_TRUE(loaded.warnings.empty());
    // Stars on level 1 prove levels 0 and 1 beaten, which opens a third; that beats the stored
    // count of 2.
    EXPECT_EQ(loaded.data.unlocked_levels, 3u);
    EXPECT_EQ(write_save_file(loaded.data), std::nullopt);
    // The backup is the old text byte for byte, not the migrated save encoded again.
    EXPECT_EQ(file_bytes(paths.bak), old);
}

TEST_F(SaveFile, BackupRestoresWhenSaveIsMissing) {
    SaveData save;
    save.gauntlet_runs = 4;
    put_file(paths.bak, encode_save(save));
    LoadedSave loaded = load_save();
    EXPECT_EQ(loaded.data, save);
    EXPECT_EQ(loaded.warnings, std::vector<std::string>{"Restored progress from " + paths.bak.string()});
}

TEST_F(SaveFile, CaptureModeEvenWhenEmpty) {
    ::setenv("EW_CAPTURE_DIR", "", 1);
    // A skipped write also returns nullopt, so only the folder check below shows that nothing was
    // written.
    EXPECT_EQ(write_save_file(SaveData{}), std::nullopt);
    EXPECT_FALSE(fs::exists(paths.save.parent_path()));
}

} // namespace
} // namespace ew
