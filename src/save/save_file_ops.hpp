#pragma once
// The file operations the save store needs, behind one interface so that a test can make any
// single step fail. posix_save_file_ops() is the real file system.

#include <filesystem>
#include <string>
#include <string_view>

#include "ew/core/result.hpp"
#include "ew/core/text_file.hpp"

namespace ew {

// An operating-system error as its own text ("No such file or directory").
using FileOpResult = Result<Unit, std::string>;

class SaveFileOps {
public:
    virtual ~SaveFileOps() = default;

    // The whole file as UTF-8 text; bytes that are not UTF-8 make it unreadable.
    virtual Result<std::string, FileError> read_text(const std::filesystem::path& path) = 0;
    // The folder and any missing parents.
    virtual FileOpResult create_folders(const std::filesystem::path& folder) = 0;
    // Creates or truncates the file, writes all of `text` and flushes it to the disk before closing.
    virtual FileOpResult write_flushed(const std::filesystem::path& path, std::string_view text) = 0;
    // Copies `from` to `to`, replacing `to`.
    virtual FileOpResult copy_replacing(const std::filesystem::path& from,
                                        const std::filesystem::path& to) = 0;
    // Renames `from` to `to` in one step, replacing `to`.
    virtual FileOpResult rename_replacing(const std::filesystem::path& from,
                                          const std::filesystem::path& to) = 0;
    // Flushes the folder's own entries to the disk, so that renames inside it survive a power
    // loss.
    virtual FileOpResult flush_folder(const std::filesystem::path& folder) = 0;
};

// The real files. Stateless; one instance serves every caller.
SaveFileOps& posix_save_file_ops();

} // namespace ew
