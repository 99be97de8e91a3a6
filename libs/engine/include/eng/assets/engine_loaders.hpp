#pragma once
// The loaders of every asset type the engine reads: images (PNG, JPEG), sounds (Ogg Vorbis),
// shader files, fonts and glTF scenes.

#include "eng/assets/asset_server.hpp"

namespace eng {

void register_engine_loaders(AssetServer& server);

} // namespace eng
