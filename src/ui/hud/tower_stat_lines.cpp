/*
 * Collects a tower's figures as labelled lines and joins them into one text. The kind of attack
 * picks the lines: a support returns early with its multipliers, a beam replaces the damage and
 * rate lines, and every other kind uses the plain ones.
 */
#include "ui/hud/tower_stat_lines.hpp"

#include <vector>

#include "ui/hud/hud_numbers.hpp"

namespace ew {

namespace {

// Suits multipliers of 1 or more, because the plus is fixed text: 1.25 gives (1.25 - 1) * 100 =
// 25, shown as "+25%".
std::string percent_gain(float mult) {
    return "+" + fixed_text((mult - 1.0f) * 100.0f, 0) + "%";
}

std::string line_joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        // The break goes in front of each later line, which is why none trails the last.
        if (!out.empty())
            out += '\n';
        out += line;
    }
    return out;
}

} // namespace

std::string tower_stat_lines(float damage, float range, float fire_rate, float splash, float slow,
                             bool anti_air, const sim::AttackKind& attack) {
    std::vector<std::string> lines;
    if (const auto* support = std::get_if<sim::AttackKind::Support>(&attack.value)) {
        lines.push_back("Aura range  " + fixed_text(range, 1));
        lines.push_back("Damage  " + percent_gain(support->damage_mult));
        lines.push_back("Range  " + percent_gain(support->range_mult));
        if (support->fire_rate_mult > 1.0f)
            lines.push_back("Fire rate  " + percent_gain(support->fire_rate_mult));
        // Leaves before the splash, slow and flyer lines; for a support, those arguments and
        // damage and fire_rate are ignored.
        return line_joined(lines);
    }
    if (const auto* beam = std::get_if<sim::AttackKind::Beam>(&attack.value)) {
        lines.push_back("Beam  " + fixed_text(damage, 0) + "/s");
        lines.push_back("Burns up to  x" + fixed_text(beam->max_mult, 1));
        lines.push_back("Range  " + fixed_text(range, 1));
    } else {
        lines.push_back("Damage  " + fixed_text(damage, 0));
        lines.push_back("Range  " + fixed_text(range, 1));
        lines.push_back("Fire rate  " + fixed_text(fire_rate, 1) + "/s");
    }
    if (splash > 0.0f)
        lines.push_back("Splash  " + fixed_text(splash, 1));
    if (slow > 0.0f)
        lines.push_back("Slow  " + fixed_text(slow * 100.0f, 0) + "%");
    lines.push_back(anti_air ? "Hits flying enemies" : "Ground only");
    return line_joined(lines);
}

} // namespace ew
