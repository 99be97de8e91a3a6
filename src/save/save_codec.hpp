#pragma once
// SaveData as the text of save.json, both ways. The text is pretty-printed with a two-space
// indent, every key in field order and no line break after the closing brace; reading is strict
// about types, ranges, repeated keys and trailing text, lenient about missing and unknown keys,
// and converts saves of the older campaign.

#include <string>
#include <string_view>

#include "ew/core/result.hpp"
#include "ew/json/error.hpp"
#include "save/save_data.hpp"
#include "save/save_store.hpp"

namespace ew {

Result<SaveData, json::Error> parse_save(std::string_view text);
std::string encode_save(const SaveData& save);

// The two above as the save store's text form; errors become their description with position.
const SaveCodec& json_save_codec();

} // namespace ew
