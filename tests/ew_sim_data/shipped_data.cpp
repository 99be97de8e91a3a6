/*
 * Finds the shipped data under EW_SOURCE_DIR, so the tests do not depend on the working directory.
 * The config is parsed once and shared, while build scripts are read from disk on each call.
 */
#include "shipped_data.hpp"

#include <cstdio>

#include "ew/core/text_file.hpp"
#include "ew/sim/config/load_config.hpp"

namespace ew::sim::balance {

namespace {

// Either config is set and error is empty, or config is null and error holds the reason.
struct Loaded {
    std::shared_ptr<const GameConfig> config;
    std::string error;
};

Loaded load_shipped() {
    auto loaded = load_config(std::string(EW_SOURCE_DIR) + "/config.json");
    if (!loaded.ok())
        return {nullptr, loaded.error().to_string()};
    return {std::make_shared<const GameConfig>(std::move(loaded).value()), {}};
}

} // namespace

std::shared_ptr<const GameConfig> shipped_config(std::string* error) {
    // Read once: every test of the program looks at the same file.
    static const Loaded loaded = load_shipped();
    if (error != nullptr)
        *error = loaded.error;
    return loaded.config;
}

std::string build_script_text(const std::string& name) {
    auto text = ew::read_text_file(std::string(EW_SOURCE_DIR) + "/tests/ew_sim_data/builds/" + name);
    return text.ok() ? std::move(text).value() : std::string();
}

std::string build_script_name(std::uint64_t level, bool old_guard) {
    char name[32];
    // Files count from 1, so level 0 gives "level_01.txt". Even a 20-digit number needs only 31
    // bytes with its terminator.
    std::snprintf(name, sizeof name, "level_%02llu.txt", static_cast<unsigned long long>(level + 1));
    return old_guard ? "old_guard/" + std::string(name) : std::string(name);
}

} // namespace ew::sim::balance
