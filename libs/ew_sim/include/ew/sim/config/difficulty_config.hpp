#pragma once
// The three difficulties and what each scales in a battle started at it.

#include <cstdint>
#include <string>

namespace ew::sim {

struct DifficultyConfig {
    std::string name;
    std::string description;
    float enemy_hp_mult = 0.0f;
    float enemy_speed_mult = 0.0f;
    float gold_reward_mult = 0.0f;
    std::int32_t starting_gold = 0;
    std::int32_t lives = 0;
    friend bool operator==(const DifficultyConfig&, const DifficultyConfig&) = default;
};

// Selects a DifficultyConfig by position: 0 easy, 1 normal, 2 hard.
using Difficulty = std::uint8_t;

struct DifficultiesConfig {
    DifficultyConfig easy;
    DifficultyConfig normal;
    DifficultyConfig hard;
    friend bool operator==(const DifficultiesConfig&, const DifficultiesConfig&) = default;
};

// The record a Difficulty selects; a value past hard selects hard.
const DifficultyConfig& difficulty_config(const DifficultiesConfig& all, Difficulty difficulty);
DifficultyConfig& difficulty_config(DifficultiesConfig& all, Difficulty difficulty);

} // namespace ew::sim
