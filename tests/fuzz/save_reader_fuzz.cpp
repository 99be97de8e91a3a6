// Any bytes as save.json, taken the way the save store takes them: text that is not UTF-8 is
// unreadable before the reader sees it. A save that reads must write out as text that reads back
// and writes out the same again, or the next start would lose it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ew/core/text_file.hpp"
#include "save/save_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ew::find_invalid_utf8(text) != std::string_view::npos)
        return 0;
    auto read = ew::parse_save(text);
    if (!read.ok()) {
        (void)read.error().to_string();
        return 0;
    }
    const std::string written = ew::encode_save(read.value());
    auto reread = ew::parse_save(written);
    if (!reread.ok() || ew::encode_save(reread.value()) != written)
        std::abort();
    return 0;
}
