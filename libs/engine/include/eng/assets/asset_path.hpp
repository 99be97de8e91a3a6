#pragma once
// Asset paths as data names them: a file under the asset folder, optionally with a label that
// picks one part of the file ("models/ogre.glb#Animation2").

#include <filesystem>
#include <string>
#include <string_view>

#include "ew/core/result.hpp"

namespace eng {

struct AssetPath {
    std::string path;  // relative to the asset folder, '/'-separated
    std::string label; // empty for the whole file

    // Splits at the first '#'.
    static AssetPath parse(std::string_view text);
    std::string to_string() const;

    friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

// Normalises a path from data to its '/'-separated asset-relative form. Refused: empty paths,
// absolute paths and any ".." component ('\\' counts as a separator too, so "..\\x" is refused
// as well). "." components and repeated separators are dropped. The error is the warning text.
ew::Result<std::string, std::string> normalise_asset_path(std::string_view relative);

// Resolves a path from data inside the asset folder, by the rules of `normalise_asset_path`.
ew::Result<std::filesystem::path, std::string> resolve_asset_path(const std::filesystem::path& folder,
                                                                  std::string_view relative);

// Joins a reference found inside an asset file (a glTF buffer or image URI) to the folder of
// that file and normalises it. ".." may climb within the asset folder but never out of it;
// absolute references are refused. Returns the joined asset-relative path.
ew::Result<std::string, std::string> join_asset_reference(std::string_view referring_file,
                                                          std::string_view reference);

} // namespace eng
