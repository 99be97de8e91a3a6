/*
 * Requests go to one asset server, and settle() then waits for it and applies finished loads to
 * the typed stores. load_all() settles before checking load states, so get() belongs after it.
 */
#include "engine_loading.hpp"

#include "eng/assets/engine_loaders.hpp"
#include "eng/assets/image.hpp"
#include "eng/audio/sound.hpp"
#include "eng/scene/gltf_model.hpp"

namespace ew::test {

EngineLoading::EngineLoading(const std::string& root) {
    server_ = std::make_unique<eng::AssetServer>(eng::AssetServerSettings{root});
    eng::register_engine_loaders(*server_);
    stores_.get<eng::GltfModel>();
    stores_.get<eng::SceneAsset>();
    stores_.get<eng::AnimationClip>();
    stores_.get<eng::Image>();
    stores_.get<eng::Sound>();
}

void EngineLoading::settle() {
    // Two rounds: a model's first load can queue its dependencies.
    for (int round = 0; round < 2; ++round) {
        server_->wait_idle();
        auto more = server_->update(stores_);
        // Warnings pile up across calls, so warnings() still includes those from earlier
        // load_all() batches.
        warnings_.insert(warnings_.end(), more.begin(), more.end());
    }
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

} // namespace ew::test
