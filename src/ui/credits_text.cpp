/*
 * Builds the text of the credits panel once and hands out the same string on each call. Fixed
 * paragraphs come first, followed by one line for each name from fixed_icon_names, so a new icon
 * in that list is credited without an edit here.
 */
#include <string>

#include "ui/icon_files.hpp"
#include "ui/menu_overlay.hpp"

namespace ew {

namespace {

std::string build_credits() {
    // One paragraph per line: the panel wraps them to its width.
    std::string text =
        "TYPEFACES\n"
        "Cinzel, by Natanael Gama. SIL Open Font License 1.1.\n"
        "Inter, by Rasmus Andersson and the Inter project authors. SIL Open Font License 1.1.\n"
        "DejaVu Sans, by the DejaVu fonts team, for the glyphs the others lack. Bitstream Vera Fonts "
        "licence with DejaVu changes in the public domain.\n"
        "\n"
        "MUSIC\n"
        "Every track is composed and rendered by the game's own music generator and released with the "
        "game under its licence. The tracks are mixed to one loudness and loop at a bar line.\n"
        "\n"
        "SOUND EFFECTS\n"
        "Every sound is synthesised by the game's own sound generator from noise, oscillators and "
        "filters, and released with the game under its licence.\n"
        "\n"
        "ICONS\n"
        "Drawn as vector shapes by the game's own icon generator and released with the game under its "
        "licence.\n";
    // The newline goes before each name: after the one ending the ICONS paragraph, the first
    // leaves a blank line, and the text ends without a trailing break.
    for (const char* name : fixed_icon_names())
        text += std::string("\n") + name + ": drawn by the game's own icon generator";
    return text;
}

} // namespace

const std::string& credits_text() {
    static const std::string text = build_credits();
    return text;
}

} // namespace ew
