/*
 * Parses asset paths and turns them into one normal form relative to the asset folder, refusing
 * those that are absolute, empty or lead out of it. Text is split at either kind of slash, checked
 * part by part and joined again with "/", so different spellings of a path end up as the same
 * string. The checks work on the text alone and never ask the file system.
 */
#include "eng/assets/asset_path.hpp"

#include <vector>

namespace eng {

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// The loop runs one step past the end to close the last part. Empty parts are dropped, so "a//b/"
// gives "a" and "b". The views point into text, which must outlive them.
std::vector<std::string_view> split_components(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || is_separator(text[i])) {
            if (i > start)
                parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string join_components(const std::vector<std::string_view>& parts) {
    std::string out;
    for (auto part : parts) {
        if (!out.empty())
            out += '/';
        out += part;
    }
    return out;
}

bool looks_absolute(std::string_view text) {
    if (!text.empty() && is_separator(text[0]))
        return true;
    // A drive letter ("C:...") names a place outside the folder on any platform.
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

} // namespace

// Splits at the first "#" only: "m.glb#Mesh#1" has the path "m.glb" and the label "Mesh#1".
AssetPath AssetPath::parse(std::string_view text) {
    auto hash = text.find('#');
    if (hash == std::string_view::npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, hash)), std::string(text.substr(hash + 1))};
}

std::string AssetPath::to_string() const {
    return label.empty() ? path : path + "#" + label;
}

// Turns ".\tex//a.png" into "tex/a.png". Any ".." is refused, even in "a/../b", which would stay
// inside the folder.
ew::Result<std::string, std::string> normalise_asset_path(std::string_view relative) {
    std::string quoted = "\"" + std::string(relative) + "\"";
    if (relative.empty())
        return ew::err(std::string("Refused an empty asset path"));
    if (looks_absolute(relative))
        return ew::err("Refused asset path " + quoted + ": absolute paths are not allowed");
    std::vector<std::string_view> kept;
    for (auto part : split_components(relative)) {
        if (part == "..")
            return ew::err("Refused asset path " + quoted + ": \"..\" would leave the asset folder");
        if (part != ".")
            kept.push_back(part);
    }
    if (kept.empty())
        return ew::err("Refused asset path " + quoted + ": it names no file");
    return join_components(kept);
}

ew::Result<std::filesystem::path, std::string> resolve_asset_path(const std::filesystem::path& folder,
                                                                  std::string_view relative) {
    auto normal = normalise_asset_path(relative);
    if (!normal.ok())
        return ew::err(std::move(normal).error());
    // The joined part has to be relative, because the path operator / drops the folder when its
    // right side is absolute.
    return folder / normal.value();
}

// Resolves a reference as seen from the folder of the file that holds it, and here ".." is
// allowed. From "models/tree/a.gltf", the reference "../tex/b.png" starts at "models/tree", steps
// back to "models" and gives "models/tex/b.png".
ew::Result<std::string, std::string> join_asset_reference(std::string_view referring_file,
                                                          std::string_view reference) {
    std::string quoted = "\"" + std::string(reference) + "\"";
    if (reference.empty())
        return ew::err(std::string("Refused an empty file reference"));
    if (looks_absolute(reference))
        return ew::err("Refused file reference " + quoted + ": absolute paths are not allowed");
    std::vector<std::string_view> parts = split_components(referring_file);
    if (!parts.empty())
        parts.pop_back(); // the referring file's own name
    for (auto part : split_components(reference)) {
        if (part == ".")
            continue;
        if (part == "..") {
            // Checked at every step, not just at the end, so a reference that climbs out and comes
            // back in is refused too.
            if (parts.empty())
                return ew::err("Refused file reference " + quoted + ": it leaves the asset folder");
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty())
        return ew::err("Refused file reference " + quoted + ": it names no file");
    return join_components(parts);
}

} // namespace eng
