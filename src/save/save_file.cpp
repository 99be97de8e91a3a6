/*
 * Binds the save store's load and write to the process environment, the JSON codec and the POSIX
 * file operations.
 */
#include "save/save_file.hpp"

#include "save/save_codec.hpp"

namespace ew {

LoadedSave load_save() {
    return load_save_from(save_folder(read_save_environment()), json_save_codec(), posix_save_file_ops());
}

std::optional<std::string> write_save_file(const SaveData& save) {
    return write_save_to(save, read_save_environment(), json_save_codec(), posix_save_file_ops());
}

} // namespace ew
