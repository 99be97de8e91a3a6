#include "save/save_store.hpp"

namespace ew {

LoadedSave load_save_from(const std::optional<std::filesystem::path>& folder, const SaveCodec& codec,
                          SaveFileOps& files) {
    LoadedSave out;
    if (!folder)
        return out;
    const SavePaths paths = save_paths(*folder);

    auto text = files.read_text(paths.save);
    if (text.ok()) {
        auto parsed = codec.parse(text.value());
        if (parsed.ok()) {
            out.data = std::move(parsed).value();
            return out;
        }
        out.warnings.push_back("Save file " + paths.save.string() + " is damaged (" + parsed.error() +
                               "); trying the backup");
        // Keeping the damaged copy is a courtesy; failing to do so changes nothing.
        (void)files.copy_replacing(paths.save, paths.corrupt);
    } else if (text.error().kind != FileErrorKind::NotFound) {
        out.warnings.push_back("Could not read save file " + paths.save.string() + ": " +
                               text.error().message);
    }

    auto backup = files.read_text(paths.bak);
    if (!backup.ok())
        return out;
    auto restored = codec.parse(backup.value());
    if (!restored.ok())
        return out;
    out.data = std::move(restored).value();
    out.warnings.push_back("Restored progress from " + paths.bak.string());
    return out;
}

std::optional<std::string> write_save_to(const SaveData& save, const SaveEnvironment& env,
                                         const SaveCodec& codec, SaveFileOps& files) {
    if (env.capture)
        return std::nullopt;
    const std::optional<std::filesystem::path> folder = save_folder(env);
    if (!folder)
        return std::nullopt;
    const SavePaths paths = save_paths(*folder);
    const auto failed = [&](const std::string& why) {
        return "Could not write save file " + paths.save.string() + ": " + why;
    };

    if (auto made = files.create_folders(*folder); !made.ok())
        return failed(made.error());
    const std::string text = codec.encode(save);
    if (auto written = files.write_flushed(paths.tmp, text); !written.ok())
        return failed(written.error());

    // Only a save that still reads is worth keeping as the backup. It is copied, not moved, so
    // that save.json stays in place until the rename below replaces it in one step; and the copy
    // is made beside the backup and renamed over it, so that a copy failing part-way leaves the
    // previous backup whole.
    auto current = files.read_text(paths.save);
    if (current.ok() && codec.parse(current.value()).ok()) {
        if (auto copied = files.write_flushed(paths.bak_tmp, current.value()); !copied.ok())
            return failed(copied.error());
        if (auto kept = files.rename_replacing(paths.bak_tmp, paths.bak); !kept.ok())
            return failed(kept.error());
    }
    if (auto replaced = files.rename_replacing(paths.tmp, paths.save); !replaced.ok())
        return failed(replaced.error());
    // The renames live in the folder's entries; until those reach the disk a power loss can
    // bring back the old names.
    if (auto flushed = files.flush_folder(*folder); !flushed.ok())
        return failed(flushed.error());
    return std::nullopt;
}

} // namespace ew
