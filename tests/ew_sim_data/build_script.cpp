/*
 * Turns script text into a list of ScriptAction. parse_build_script splits the text into lines,
 * skips blanks and comments, and hands each remaining line to read_action, which picks the
 * operands by the verb. The first line that fails ends the parse with an error, so a caller gets
 * the whole script or nothing.
 */
#include "build_script.hpp"

#include <istream>
#include <sstream>

namespace ew::sim::balance {

namespace {

// A whole number written with digits only (no sign).
template <typename T>
bool read_number(std::istream& in, T& value) {
    std::string word;
    // At most nine digits keeps the value at 999999999 or below, so stoul cannot overflow; a sign
    // counts as a non-digit and is refused.
    if (!(in >> word) || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
        return false;
    value = static_cast<T>(std::stoul(word));
    return true;
}

bool read_mode(const std::string& word, TargetMode& mode) {
    if (word == "first")
        mode = TargetMode::First;
    else if (word == "nearest")
        mode = TargetMode::Nearest;
    else if (word == "strongest")
        mode = TargetMode::Strongest;
    else
        return false;
    return true;
}

// Reads one non-empty line into an action; false when it does not follow the grammar.
bool read_action(const std::string& text, ScriptAction& action) {
    std::istringstream in(text);
    std::string verb;
    in >> verb;
    std::string mode;
    bool read = false;
    if (verb == "build") {
        action.kind = ActionKind::Build;
        read = (in >> action.id) && read_number(in, action.cell.x) && read_number(in, action.cell.y);
    } else if (verb == "upgrade") {
        action.kind = ActionKind::Upgrade;
        read = read_number(in, action.tower);
    } else if (verb == "branch") {
        action.kind = ActionKind::Branch;
        read = read_number(in, action.tower) && (in >> action.id);
    } else if (verb == "target") {
        action.kind = ActionKind::Target;
        read = read_number(in, action.tower) && (in >> mode) && read_mode(mode, action.mode);
    }
    // Towers are counted from 1; anything left on the line is a mistake.
    const bool numbered = action.kind == ActionKind::Build || action.tower >= 1;
    // One more word after the operands makes the line fail: "build arbalest 4 5 6" leaves "6"
    // here.
    std::string rest;
    return read && numbered && !(in >> rest);
}

} // namespace

ew::Result<std::vector<ScriptAction>, std::string> parse_build_script(std::string_view text) {
    std::vector<ScriptAction> actions;
    std::istringstream in{std::string(text)};
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        // \r is in the set so that an empty line with a Windows line ending still counts as blank.
        if (first == std::string::npos || line[first] == '#')
            continue;
        ScriptAction action;
        action.line = number;
        if (!read_action(line, action))
            return ew::err("line " + std::to_string(number) + ": cannot read \"" + line + "\"");
        actions.push_back(std::move(action));
    }
    return actions;
}

} // namespace ew::sim::balance
