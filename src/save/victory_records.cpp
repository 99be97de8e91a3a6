/*
 * Turns a won battle into lasting progress in the save. The stars for the result screen are worked
 * out first, and only a battle that counts goes on to change the save, through either the level's
 * stars or the challenge set, and then the achievements. The award for full stars is a separate
 * check that reads the stars already stored, so it must run after the win is recorded.
 */
#include "save/victory_records.hpp"

#include <algorithm>
#include <string>

#include "save/save_keys.hpp"

namespace ew {
namespace {

// A stored challenge byte past the three challenges means none.
bool no_challenge(sim::ChallengeKind challenge) {
    return static_cast<std::uint8_t>(challenge) >= 3;
}

} // namespace

// With 20 lives at most, 20 left give 3 stars, 10 give 2 (twice 10 reaches 20) and 9 give 1.
std::uint8_t stars_for_lives(std::int32_t lives_left, std::int32_t max_lives) {
    if (lives_left >= max_lives)
        return 3;
    // In 64 bits so that twice the lives cannot overflow.
    if (2 * std::int64_t(lives_left) >= std::int64_t(max_lives))
        return 2;
    return 1;
}

std::vector<std::string_view> victory_achievements(std::uint64_t level, std::uint64_t level_count,
                                                   sim::Difficulty difficulty, sim::ChallengeKind challenge,
                                                   bool flawless) {
    std::vector<std::string_view> earned{"first_victory"};
    // The fixed levels come before the last-level test, so in a campaign of 12 levels winning
    // level 11 earns "demon_king" and not "withered_crown". The count is tested against 0 because
    // 0 - 1 would wrap to the highest level number.
    if (level == 3)
        earned.push_back("act_one");
    else if (level == 7)
        earned.push_back("act_two");
    else if (level == 11)
        earned.push_back("demon_king");
    else if (level_count > 0 && level == level_count - 1)
        earned.push_back("withered_crown");
    if (flawless)
        earned.push_back("flawless");
    if (no_challenge(challenge)) {
        if (difficulty == 2)
            earned.push_back("hard_won");
    } else {
        earned.push_back(challenge_word(challenge));
    }
    return earned;
}

VictoryOutcome record_won_battle(SaveData& save, const WonBattle& battle) {
    VictoryOutcome outcome;
    outcome.last.challenge = static_cast<std::uint8_t>(battle.challenge);
    outcome.last.stars = stars_for_lives(battle.lives, battle.max_lives);
    // The outcome already holds the challenge and stars here, so the result screen has them though
    // the save stays untouched.
    if (battle.god_mode || battle.autopilot || battle.gauntlet_battle)
        return outcome;
    outcome.recorded = true;
    // A challenge win adds no stars and opens no level; it leaves only its own entry and the
    // achievements.
    if (no_challenge(battle.challenge))
        save.record_victory(battle.level, battle.difficulty, outcome.last.stars, battle.level_count);
    else
        save.challenges.insert(challenge_key(battle.level, battle.challenge));
    // The same condition that gives 3 stars.
    const bool flawless = battle.lives >= battle.max_lives;
    for (std::string_view id : victory_achievements(battle.level, battle.level_count, battle.difficulty,
                                                    battle.challenge, flawless))
        save.achievements.emplace(id);
    return outcome;
}

bool award_all_stars(SaveData& save, std::uint64_t level_count) {
    // Without this test for 0 levels the loop would check nothing and the award would be given.
    if (level_count == 0 || save.achievements.count("all_stars") > 0)
        return false;
    for (std::uint64_t level = 0; level < level_count; ++level) {
        // The 3 stars may come from a different difficulty on each level; one level short of them
        // ends the check.
        if (save.best_level_stars(level) < 3)
            return false;
    }
    save.achievements.emplace("all_stars");
    return true;
}

} // namespace ew
