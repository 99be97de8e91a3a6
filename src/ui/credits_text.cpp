#include <string>

#include "ui/menu_overlay.hpp"

namespace ew {

namespace {

std::string build_credits() {
    std::string text =
        "TYPEFACES\n"
        "Cinzel, by Natanael Gama. SIL Open Font License 1.1.\n"
        "Inter, by Rasmus Andersson and the Inter project authors. SIL Open Font License 1.1.\n"
        "DejaVu Sans, by the DejaVu fonts team, for the glyphs the others lack. Bitstream Vera licence.\n"
        "\n"
        "MUSIC\n"
        "\"Hearthsong\", \"The Long Road\", \"Ember Tide\" and \"Last Light\": composed note by note and\n"
        "rendered by the game's own music generator. Released with the game under its own licence.\n"
        "Every track is mixed to the same loudness and looped at a bar line so it can play without end.\n"
        "\n"
        "SOUND EFFECTS\n"
        "\"Siege Engines\", \"Spell Book\" and \"Field Sounds\": synthesised by the game's own sound\n"
        "generator from noise, oscillators and filters. Released with the game under its own licence.\n"
        "\n"
        "ICONS\n"
        "Drawn as vector shapes by the game's own icon generator. Released with the game under its own\n"
        "licence.\n";
    static const char* const icons[] = {
        "lives",        "gold",          "score",        "wave",       "speed",       "settings",
        "pause",        "play",          "upgrade",      "sell",       "target",      "close",
        "star",         "lock",          "exit",         "back",       "trophy",      "defeat",
        "hourglass",    "castle",        "info",         "flying",     "trait_armor", "trait_shield",
        "trait_regen",  "trait_heal",    "trait_brood",  "trait_rage", "trait_ghost", "trait_burrow",
        "trait_freeze", "trait_disable", "trait_embers", "trait_boss", "trait_ward",  "trait_evasive",
        "trait_plated", "trait_warded",  "codex",        "challenge",
    };
    for (const char* name : icons)
        text += std::string("\n") + name + ": the Emberwall icon generator";
    return text;
}

} // namespace

const std::string& credits_text() {
    static const std::string text = build_credits();
    return text;
}

} // namespace ew
