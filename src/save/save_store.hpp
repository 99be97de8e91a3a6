#pragma once
// Reading the save with its recovery steps and writing it safely, over any text form of the
// record (SaveCodec) and any file operations (SaveFileOps). save_file.hpp binds both to the
// real ones.
//
// Reading never fails: a damaged save.json is copied to save.json.corrupt and the backup is
// tried, then a fresh save is used. Writing goes through save.json.tmp, flushed to the disk; the
// previous save.json is copied to save.json.bak.tmp, flushed and renamed over save.json.bak only
// when it is still a good save, and the temporary file then replaces save.json in one rename, so
// save.json and the previous backup are readable at every step. The folder is flushed last.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ew/core/result.hpp"
#include "save/save_data.hpp"
#include "save/save_file_ops.hpp"
#include "save/save_location.hpp"

namespace ew {

struct SaveCodec {
    // The record from its text, or the reader's description of what is wrong with it.
    Result<SaveData, std::string> (*parse)(std::string_view text) = nullptr;
    std::string (*encode)(const SaveData& save) = nullptr;
};

struct LoadedSave {
    SaveData data;
    std::vector<std::string> warnings; // for the log, in the order they arose
};

// Reads the save from `folder`; with no folder the fresh save, silently.
LoadedSave load_save_from(const std::optional<std::filesystem::path>& folder, const SaveCodec& codec,
                          SaveFileOps& files);

// Writes the whole record into the save folder of `env`. Does nothing in capture mode or without
// a folder. Returns the one warning of a failed write, which ends the write at the failing step.
std::optional<std::string> write_save_to(const SaveData& save, const SaveEnvironment& env,
                                         const SaveCodec& codec, SaveFileOps& files);

} // namespace ew
