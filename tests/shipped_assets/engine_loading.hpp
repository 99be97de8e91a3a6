#pragma once
// Loading shipped files through the engine's own asset server and loaders, the way the game
// reads them.

#include <memory>
#include <string>
#include <vector>

#include "eng/assets/asset_server.hpp"
#include "eng/assets/assets.hpp"

namespace ew::test {

class EngineLoading {
public:
    explicit EngineLoading(const std::string& root);

    // Requests every path as a T, waits until the server is idle and returns the paths that
    // did not load, each with the warnings the server gave.
    template <typename T>
    std::vector<std::string> load_all(const std::vector<std::string>& paths,
                                      std::vector<eng::Handle<T>>* out = nullptr) {
        std::vector<eng::Handle<T>> handles;
        for (const auto& p : paths)
            handles.push_back(server_->load<T>(p));
        settle();
        std::vector<std::string> failed;
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (server_->load_state(handles[i]) != eng::LoadState::Loaded)
                failed.push_back(paths[i]);
        if (out)
            *out = std::move(handles);
        return failed;
    }

    template <typename T>
    const T* get(eng::Handle<T> h) {
        return stores_.get<T>().get(h);
    }

    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    void settle();

    eng::AssetStores stores_;
    std::unique_ptr<eng::AssetServer> server_;
    std::vector<std::string> warnings_;
};

std::string joined(const std::vector<std::string>& items);

} // namespace ew::test
