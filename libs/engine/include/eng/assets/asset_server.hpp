#pragma once
// The asset server: loads files from the asset folder on a worker thread and hands the results
// to the stores on the frame loop (`update`). A missing, refused or broken file is one warning
// and a failed state, never a crash.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/asset_path.hpp"
#include "eng/assets/erased_asset.hpp"
#include "eng/assets/load_state.hpp"
#include "ew/core/result.hpp"

namespace eng {

class AssetServer;
struct AssetServerState;

// What a loader sees while it turns one file into assets. Lives on the worker thread.
class LoadContext {
public:
    const AssetPath& path() const { return path_; }
    // The id of the file being loaded (its parts can refer to it before it is stored).
    AssetId id() const { return id_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Adds a part of the file that can be requested as "<path>#<label>".
    template <typename U>
    void add_labeled(std::string label, U value) {
        labeled_.emplace_back(std::move(label), ErasedAsset::of(std::move(value)));
    }

    // Requests another asset (asset-relative path) that this one needs; the file counts as
    // loaded with its dependencies only once they are loaded too.
    template <typename U>
    Handle<U> load_dependency(std::string_view asset_path) {
        return Handle<U>{load_dependency_erased(asset_path, typeid(U))};
    }

    // Reads another file of the asset folder (asset-relative path, checked like any path).
    ew::Result<std::vector<std::uint8_t>, std::string> read_asset_file(std::string_view asset_path) const;
    bool asset_file_exists(std::string_view asset_path) const;

    // A warning about this file that does not fail it.
    void warn(std::string text) { warnings_.push_back(std::move(text)); }

private:
    friend struct AssetServerState;
    LoadContext(AssetServerState& server, AssetId id, AssetPath path, std::vector<std::uint8_t> bytes)
        : server_(server), id_(id), path_(std::move(path)), bytes_(std::move(bytes)) {}
    AssetId load_dependency_erased(std::string_view asset_path, std::type_index type);

    AssetServerState& server_;
    AssetId id_;
    AssetPath path_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::string, ErasedAsset>> labeled_;
    std::vector<AssetId> dependencies_;
    std::vector<std::string> warnings_;
};

template <typename T>
using AssetLoaderFn = std::function<ew::Result<T, std::string>(LoadContext&)>;

struct AssetServerSettings {
    std::filesystem::path folder = "assets";
};

class AssetServer {
public:
    explicit AssetServer(AssetServerSettings settings);
    ~AssetServer();
    AssetServer(AssetServer&& other) noexcept;
    AssetServer& operator=(AssetServer&& other) noexcept;

    // Files whose extension (case-insensitive, without the dot) is listed are read by `loader`.
    template <typename T>
    void register_loader(std::vector<std::string> extensions, AssetLoaderFn<T> loader) {
        register_erased(
            std::move(extensions), typeid(T),
            [loader = std::move(loader)](LoadContext& ctx) -> ew::Result<ErasedAsset, std::string> {
                auto result = loader(ctx);
                if (!result.ok())
                    return ew::err(std::move(result).error());
                return ErasedAsset::of(std::move(result).value());
            });
    }

    // Requests an asset by path ("file" or "file#Label"). The same path and type always give
    // the same handle; the file is read once.
    // Callable from any system holding the server read-only: requests are thread-safe.
    template <typename T>
    Handle<T> load(std::string_view path) const {
        return Handle<T>{load_erased(path, typeid(T))};
    }

    LoadState load_state(AssetId id) const;
    template <typename T>
    LoadState load_state(Handle<T> h) const {
        return load_state(h.id);
    }

    // The state of the asset together with everything it depends on: Failed when any of them
    // failed, Loaded when all are loaded, Loading otherwise.
    LoadState dependency_load_state(AssetId id) const;
    template <typename T>
    LoadState dependency_load_state(Handle<T> h) const {
        return dependency_load_state(h.id);
    }
    template <typename T>
    bool is_loaded_with_dependencies(Handle<T> h) const {
        return dependency_load_state(h.id) == LoadState::Loaded;
    }

    // The path a handle was requested by, or empty.
    std::string path_of(AssetId id) const;

    // Frame loop: moves finished loads into their stores and settles the states. Returns the
    // warnings gathered since the last call (one per failed asset), for the caller to log.
    std::vector<std::string> update(AssetStoreLookup& stores);

    // Blocks until the worker has nothing left to read (tests, loading screens).
    void wait_idle() const;

    const std::filesystem::path& folder() const;

private:
    using ErasedLoaderFn = std::function<ew::Result<ErasedAsset, std::string>(LoadContext&)>;
    void register_erased(std::vector<std::string> extensions, std::type_index type, ErasedLoaderFn loader);
    AssetId load_erased(std::string_view path, std::type_index type) const;

    void shut_down();
    std::unique_ptr<AssetServerState> state_;
};

} // namespace eng
