// Any bytes as config.json, taken the way start-up takes them: text that is not UTF-8 is refused
// before the reader sees it, and what reads as a configuration has its first battle built at
// every difficulty, which must succeed or refuse with the message to stop with.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ew/core/text_file.hpp"
#include "ew/sim/config/load_config.hpp"
#include "startup/startup_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ew::find_invalid_utf8(text) != std::string_view::npos)
        return 0;
    auto read = ew::sim::parse_config(text);
    if (!read.ok()) {
        (void)read.error().to_string();
        return 0;
    }
    const auto config = std::make_shared<const ew::sim::GameConfig>(std::move(read).value());
    ew::SaveData save;
    for (save.difficulty = 0; save.difficulty < 3; ++save.difficulty)
        (void)ew::build_first_battle(config, save);
    return 0;
}
