// The recovery and write sequence, over a small stand-in text form so that the file logic is
// judged on its own: "good <n>" is a save with n unlocked levels, anything else is damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/save_store.hpp"
#include "temp_folder.hpp"

namespace ew {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::put_file;

Result<SaveData, std::string> parse_stand_in(std::string_view text) {
    if (text.substr(0, 5) != "good ")
        return err(std::string("not a save"));
    SaveData save;
    save.unlocked_levels = std::stoull(std::string(text.substr(5)));
    return save;
}

std::string encode_stand_in(const SaveData& save) {
    return "good " + std::to_string(save.unlocked_levels);
}

constexpr SaveCodec stand_in{parse_stand_in, encode_stand_in};

SaveData with_levels(std::uint64_t n) {
    SaveData save;
    save.unlocked_levels = n;
    return save;
}

// The real files, except that one named operation fails; records the operations made, each as
// its name and the file it makes or changes ("rename_replacing save.json.bak"). A failing write
// gets half of its text into the file first, as a full disk would leave it.
class FlakyOps final : public SaveFileOps {
public:
    std::string fail_on; // an operation's name alone, or with its file
    std::vector<std::string> calls;

    Result<std::string, FileError> read_text(const fs::path& path) override {
        calls.push_back("read " + path.filename().string());
        return real().read_text(path);
    }
    FileOpResult create_folders(const fs::path& folder) override {
        return step("create_folders", folder, [&] { return real().create_folders(folder); });
    }
    FileOpResult write_flushed(const fs::path& path, std::string_view text) override {
        if (fails("write_flushed", path))
            (void)real().write_flushed(path, text.substr(0, text.size() / 2));
        return step("write_flushed", path, [&] { return real().write_flushed(path, text); });
    }
    FileOpResult copy_replacing(const fs::path& from, const fs::path& to) override {
        return step("copy_replacing", to, [&] { return real().copy_replacing(from, to); });
    }
    FileOpResult rename_replacing(const fs::path& from, const fs::path& to) override {
        return step("rename_replacing", to, [&] { return real().rename_replacing(from, to); });
    }
    FileOpResult flush_folder(const fs::path& folder) override {
        return step("flush_folder", folder, [&] { return real().flush_folder(folder); });
    }

private:
    static SaveFileOps& real() { return posix_save_file_ops(); }
    bool fails(const std::string& name, const fs::path& file) const {
        return fail_on == name || fail_on == name + " " + file.filename().string();
    }
    template <typename F>
    FileOpResult step(const std::string& name, const fs::path& file, F&& run) {
        calls.push_back(name + " " + file.filename().string());
        if (fails(name, file))
            return err(std::string("Input/output error"));
        return run();
    }
};

class SaveStore : public testing::Test {
protected:
    test::TempFolder temp;
    fs::path folder = temp.path() / "cfg" / "emberwall";
    SavePaths paths = save_paths(folder);
    SaveEnvironment env{(temp.path() / "cfg").string(), std::nullopt, false};
    FlakyOps ops;

    LoadedSave load() { return load_save_from(folder, stand_in, ops); }
    std::optional<std::string> write(const SaveData& save) { return write_save_to(save, env, stand_in, ops); }
};

TEST_F(SaveStore, RecoveryMatrix) {
    enum class File { Missing, Good, Damaged, NotUtf8, Folder };
    struct Case {
        const char* name;
        File save, bak;
        std::uint64_t levels; // of the save used; 1 = fresh
        std::vector<std::string> warnings;
        bool corrupt_copy;
    };
    const std::string s = folder.string() + "/save.json";
    const std::string damaged = "Save file " + s + " is damaged (not a save); trying the backup";
    const std::string restored = "Restored progress from " + s + ".bak";
    const std::string unreadable_utf8 =
        "Could not read save file " + s + ": stream did not contain valid UTF-8";
    const std::string unreadable_dir = "Could not read save file " + s + ": Is a directory";
    const std::vector<Case> cases = {
        {"nothing", File::Missing, File::Missing, 1, {}, false},
        {"good save", File::Good, File::Good, 5, {}, false},
        {"missing save, good backup", File::Missing, File::Good, 9, {restored}, false},
        {"missing save, damaged backup", File::Missing, File::Damaged, 1, {}, false},
        {"damaged save, no backup", File::Damaged, File::Missing, 1, {damaged}, true},
        {"damaged save, good backup", File::Damaged, File::Good, 9, {damaged, restored}, true},
        {"damaged save, damaged backup", File::Damaged, File::Damaged, 1, {damaged}, true},
        {"save not UTF-8, good backup", File::NotUtf8, File::Good, 9, {unreadable_utf8, restored}, false},
        {"save unreadable, unreadable backup", File::Folder, File::Folder, 1, {unreadable_dir}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const auto place = [](const fs::path& p, File f, const std::string& good) {
            switch (f) {
            case File::Missing:
                break;
            case File::Good:
                put_file(p, good);
                break;
            case File::Damaged:
                put_file(p, "{");
                break;
            case File::NotUtf8:
                put_file(p, "good \xff");
                break;
            case File::Folder:
                fs::create_directories(p);
                break;
            }
        };
        place(paths.save, c.save, "good 5");
        place(paths.bak, c.bak, "good 9");

        LoadedSave loaded = load();
        EXPECT_EQ(loaded.data, with_levels(c.levels));
        EXPECT_EQ(loaded.warnings, c.warnings);
        EXPECT_EQ(fs::exists(paths.corrupt), c.corrupt_copy);
        if (c.corrupt_copy) {
            EXPECT_EQ(file_bytes(paths.corrupt), "{");
        }
        // Reading never moves the save or the backup.
        EXPECT_EQ(fs::exists(paths.save), c.save != File::Missing);
        EXPECT_EQ(fs::exists(paths.bak), c.bak != File::Missing);
    }
}

TEST_F(SaveStore, NoFolderGivesTheFreshSaveAndNeverWrites) {
    EXPECT_EQ(load_save_from(std::nullopt, stand_in, ops).data, SaveData{});
    SaveEnvironment nowhere{std::nullopt, std::nullopt, false};
    EXPECT_EQ(write_save_to(with_levels(3), nowhere, stand_in, ops), std::nullopt);
    EXPECT_TRUE(ops.calls.empty());
}

TEST_F(SaveStore, CaptureModeNeverWrites) {
    env.capture = true;
    EXPECT_EQ(write(with_levels(3)), std::nullopt);
    EXPECT_TRUE(ops.calls.empty());
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SaveStore, FirstWriteCreatesTheFolderAndNoBackup) {
    EXPECT_EQ(write(with_levels(2)), std::nullopt);
    EXPECT_EQ(file_bytes(paths.save), "good 2");
    EXPECT_FALSE(fs::exists(paths.bak));
    EXPECT_FALSE(fs::exists(paths.tmp));
}

TEST_F(SaveStore, BackupHoldsThePreviousWrite) {
    ASSERT_EQ(write(with_levels(2)), std::nullopt);
    ASSERT_EQ(write(with_levels(3)), std::nullopt);
    EXPECT_EQ(file_bytes(paths.save), "good 3");
    EXPECT_EQ(file_bytes(paths.bak), "good 2");
    ops.calls.clear();
    ASSERT_EQ(write(with_levels(4)), std::nullopt);
    EXPECT_EQ(file_bytes(paths.bak), "good 3");
    // Each file is whole on the disk before a rename puts it in place, and the folder's entries
    // are flushed once both renames are made.
    const std::vector<std::string> sequence = {
        "create_folders emberwall",        "write_flushed save.json.tmp",    "read save.json",
        "write_flushed save.json.bak.tmp", "rename_replacing save.json.bak", "rename_replacing save.json",
        "flush_folder emberwall",
    };
    EXPECT_EQ(ops.calls, sequence);
    EXPECT_FALSE(fs::exists(paths.bak_tmp));
}

TEST_F(SaveStore, DamagedOrUnreadableSaveIsNeverMadeTheBackup) {
    for (const std::string& old : {std::string("{"), std::string("good \xff")}) {
        put_file(paths.save, old);
        put_file(paths.bak, "good 7");
        ASSERT_EQ(write(with_levels(2)), std::nullopt);
        EXPECT_EQ(file_bytes(paths.save), "good 2");
        EXPECT_EQ(file_bytes(paths.bak), "good 7");
    }
}

TEST_F(SaveStore, AFailedStepIsReportedOnceAndLeavesTheOldSaveReadable) {
    enum class Tmp { Absent, Half, Whole }; // what save.json.tmp holds of the new save afterwards
    struct Case {
        const char* step;
        Tmp tmp;
        std::uint64_t save, bak; // the levels save.json and save.json.bak hold afterwards
    };
    // Before each write save.json holds 5 and save.json.bak holds 4; the write is of 6. Up to the
    // rename over save.json.bak both keep what they held, the backup included.
    const Case cases[] = {
        {"create_folders", Tmp::Absent, 5, 4},
        {"write_flushed save.json.tmp", Tmp::Half, 5, 4},
        {"write_flushed save.json.bak.tmp", Tmp::Whole, 5, 4},
        {"rename_replacing save.json.bak", Tmp::Whole, 5, 4},
        {"rename_replacing save.json", Tmp::Whole, 5, 5},
        // The new save is in place but may not outlast a power loss: still reported.
        {"flush_folder", Tmp::Absent, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        fs::remove_all(folder);
        put_file(paths.save, "good 5");
        put_file(paths.bak, "good 4");
        ops.fail_on = c.step;
        ops.calls.clear();

        EXPECT_EQ(write(with_levels(6)),
                  "Could not write save file " + paths.save.string() + ": Input/output error");
        // The write stopped at the failing step.
        EXPECT_EQ(ops.calls.back().rfind(c.step, 0), 0u) << ops.calls.back();
        EXPECT_EQ(file_bytes(paths.save), "good " + std::to_string(c.save));
        EXPECT_EQ(file_bytes(paths.bak), "good " + std::to_string(c.bak));
        EXPECT_EQ(load().data, with_levels(c.save));
        EXPECT_EQ(fs::exists(paths.tmp), c.tmp != Tmp::Absent);
        if (c.tmp != Tmp::Absent) {
            EXPECT_EQ(file_bytes(paths.tmp), c.tmp == Tmp::Whole ? "good 6" : "goo");
        }

        // Nothing is retried; the next write, with the fault gone, completes.
        ops.fail_on.clear();
        EXPECT_EQ(write(with_levels(7)), std::nullopt);
        EXPECT_EQ(file_bytes(paths.save), "good 7");
        EXPECT_EQ(file_bytes(paths.bak), "good " + std::to_string(c.save));
        EXPECT_FALSE(fs::exists(paths.bak_tmp));
    }
}

TEST_F(SaveStore, RealFailureNamesTheSaveFile) {
    // The folder's place is taken by a file, so it cannot be created.
    put_file(temp.path() / "cfg" / "emberwall", "not a folder");
    std::optional<std::string> warning = write(with_levels(2));
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->rfind("Could not write save file " + paths.save.string() + ": ", 0), 0u) << *warning;
}

} // namespace
} // namespace ew
