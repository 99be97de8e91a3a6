/*
 * Reads a whole file into memory, giving a short reason without the path when it fails; callers
 * add the path.
 */
#include "read_file_bytes.hpp"

#include <fstream>
#include <system_error>

namespace eng {

ew::Result<std::vector<std::uint8_t>, std::string> read_file_bytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return ew::err(std::string("file not found"));
    // Some platforms let a stream open a folder, so this is tested beforehand.
    if (std::filesystem::is_directory(file, ec))
        return ew::err(std::string("it is a folder, not a file"));
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return ew::err(std::string("the file cannot be opened"));
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    // tellg gives -1 on failure.
    if (size < 0)
        return ew::err(std::string("the file cannot be read"));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    // An empty file is a success with no bytes, so the read is skipped.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return ew::err(std::string("the file cannot be read"));
    return bytes;
}

} // namespace eng
