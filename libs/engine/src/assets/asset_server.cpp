/*
 * Loads asset files on one worker thread and hands the results over on the thread that calls
 * update. A request gives back an id at once and queues a Job; the worker reads the file, runs its
 * loader and leaves a Finished, which update settles into the stores and entry states. Requests,
 * results and states share one mutex, which is released while a file is read and decoded. Problems
 * become failed entries plus warnings, which the next update returns.
 */
#include "eng/assets/asset_server.hpp"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "read_file_bytes.hpp"

namespace eng {

namespace {

struct Loader {
    std::type_index type = typeid(void);
    std::function<ew::Result<ErasedAsset, std::string>(LoadContext&)> fn;
};

struct Entry {
    std::type_index type = typeid(void);
    LoadState state = LoadState::Loading;
    std::string path;                  // as normalised ("file" or "file#Label")
    AssetId file;                      // the file entry a labelled part comes from; itself for files
    std::vector<AssetId> labels;       // file entries: their labelled parts
    std::vector<AssetId> dependencies; // file entries: what their loader asked for
};

// Carries its own copy of the loader, so the worker can run it without the lock even if the
// extension is registered again meanwhile.
struct Job {
    AssetId file;
    std::string path;
    Loader loader;
};

struct Finished {
    AssetId file;
    std::string error; // empty on success
    ErasedAsset primary;
    std::vector<std::pair<std::string, ErasedAsset>> labeled;
    std::vector<AssetId> dependencies;
    std::vector<std::string> warnings;
};

// A dot in a folder name does not count: "a.b/c" has no extension, while "x/Tree.GLB" gives "glb".
std::string lower_extension(std::string_view path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ext(path.substr(dot + 1));
    // The unsigned char parameter matters, since tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::string failed_text(std::string_view path, std::string_view reason) {
    return "Failed to load asset \"" + std::string(path) + "\": " + std::string(reason);
}

} // namespace

// Lives on the heap behind AssetServer, so its address stays the same for the worker when the
// server is moved. Apart from settings, which are set before the worker starts, the shared members
// are used under mutex.
struct AssetServerState {
    AssetServerSettings settings;

    mutable std::mutex mutex;
    std::condition_variable wake; // the worker waits here for jobs
    std::condition_variable idle; // `wait_idle` waits here
    std::deque<Job> jobs;
    // Set while a job has left the queue but its result is not stored yet; an empty queue alone
    // does not mean the work is done.
    bool busy = false;
    bool stop = false;
    std::vector<Finished> finished;
    std::vector<std::string> warnings;

    std::map<std::string, Loader> loaders; // by lower-case extension
    // Keyed by path and type, so the same path asked for as two types has two entries.
    std::map<std::pair<std::string, std::type_index>, AssetId> ids;
    std::unordered_map<AssetId, Entry> entries;
    std::uint64_t next_id = 1;

    std::thread worker;

    // A new entry is Loading and counts as its own file; request and settle change that for
    // labelled parts. The mutex must be held.
    AssetId new_entry(const std::string& path, std::type_index type) {
        AssetId id{kServerAssetIdBit | next_id++};
        Entry e;
        e.type = type;
        e.path = path;
        e.file = id;
        entries.emplace(id, std::move(e));
        ids.emplace(std::make_pair(path, type), id);
        return id;
    }

    // An empty warning marks the entry as failed without a message, for parts whose file has
    // already been reported.
    void fail(AssetId id, std::string warning) {
        entries.at(id).state = LoadState::Failed;
        if (!warning.empty())
            warnings.push_back(std::move(warning));
    }

    // Finds or creates the entry of a whole file read by `loader`; queues its read when new.
    AssetId request_file(const std::string& path, const Loader& loader) {
        // A known file is never queued again, whatever its state, so a failed one is not retried.
        auto it = ids.find({path, loader.type});
        if (it != ids.end())
            return it->second;
        AssetId id = new_entry(path, loader.type);
        jobs.push_back({id, path, loader});
        wake.notify_one();
        return id;
    }

    // Always gives an id, even for a request that cannot work; that one gets a failed entry and a
    // warning. The mutex must be held.
    AssetId request(std::string_view text, std::type_index type) {
        AssetPath parsed = AssetPath::parse(text);
        auto normal = normalise_asset_path(parsed.path);
        // A refused path has no normal form, so its raw text is the key. Asking again then finds
        // the failed entry and does not warn twice.
        std::string key =
            normal.ok() ? AssetPath{normal.value(), parsed.label}.to_string() : std::string(text);
        if (auto it = ids.find({key, type}); it != ids.end())
            return it->second;
        if (!normal.ok()) {
            AssetId id = new_entry(key, type);
            fail(id, failed_text(text, normal.error()));
            return id;
        }
        std::string ext = lower_extension(normal.value());
        auto loader = loaders.find(ext);
        if (loader == loaders.end()) {
            AssetId id = new_entry(key, type);
            fail(id, failed_text(text, ext.empty() ? "the file has no extension to pick a loader by"
                                                   : "no loader reads \"." + ext + "\" files"));
            return id;
        }
        if (parsed.label.empty()) {
            if (loader->second.type != type) {
                AssetId id = new_entry(key, type);
                fail(id, failed_text(text, "the file does not hold an asset of the requested type"));
                return id;
            }
            return request_file(key, loader->second);
        }
        // The whole file is requested under its loader's own type, whatever type the part has.
        // Asking for two parts of one file therefore reads it once.
        AssetId file = request_file(normal.value(), loader->second);
        AssetId id = new_entry(key, type);
        entries.at(id).file = file;
        Entry& f = entries.at(file);
        f.labels.push_back(id);
        // If the file has been settled already, no later settle will decide this part, so it is
        // decided here. A loaded file has registered the parts it delivered, and the lookup above
        // would have found this one. While the file is still loading, the part waits in labels.
        if (f.state == LoadState::Failed)
            fail(id, {}); // the file's own failure was the warning
        else if (f.state == LoadState::Loaded)
            fail(id,
                 failed_text(text, "the file has no part \"" + parsed.label + "\" of the requested type"));
        return id;
    }

    // Combines an asset's own state with that of everything it needs, directly or further down. An
    // asset that is not loaded itself answers with its own state, before its needs are looked at.
    LoadState dependency_state(AssetId id, std::set<AssetId>& seen) const {
        auto it = entries.find(id);
        if (it == entries.end())
            return LoadState::NotLoaded;
        const Entry& e = it->second;
        // Dependencies may form a loop; an asset met a second time answers with its own state and
        // is not followed again.
        if (e.state != LoadState::Loaded || !seen.insert(id).second)
            return e.state;
        std::vector<AssetId> needs = e.dependencies;
        // A labelled part has no dependency list of its own, so it takes on its file's through
        // this link.
        if (e.file != id)
            needs.push_back(e.file);
        LoadState result = LoadState::Loaded;
        for (AssetId dep : needs) {
            LoadState s = dependency_state(dep, seen);
            // One failure outweighs the rest: needs that are Loaded, Loading and Failed give
            // Failed, and without the failed one they give Loading.
            if (s == LoadState::Failed)
                return LoadState::Failed;
            if (s != LoadState::Loaded)
                result = LoadState::Loading;
        }
        return result;
    }

    // Takes the lock itself, so it must not be called with the mutex held. Loaders reach it from
    // the worker through LoadContext.
    AssetId load_locked(std::string_view text, std::type_index type) {
        std::lock_guard lock(mutex);
        return request(text, type);
    }

    void worker_loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            // Tested before the queue is touched, which is how jobs still waiting at shutdown are
            // dropped.
            if (stop)
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Set before the lock is released, or wait_idle could see an empty queue and return
            // while this job is still running.
            busy = true;
            // The loader may request dependencies, which lock the same mutex; holding it here
            // would deadlock, and would also block other threads for the whole read.
            lock.unlock();
            Finished done = run(job);
            lock.lock();
            finished.push_back(std::move(done));
            busy = false;
            // The loader may have queued further files, so the queue is looked at again after it
            // has run.
            if (jobs.empty())
                idle.notify_all();
        }
    }

    // Runs on the worker without the mutex, so it touches only the job, the settings and its own
    // context.
    Finished run(const Job& job) {
        Finished done;
        done.file = job.file;
        auto bytes = read_file_bytes(settings.folder / job.path);
        if (!bytes.ok()) {
            done.error = bytes.error();
            return done;
        }
        LoadContext ctx(*this, job.file, AssetPath{job.path, {}}, std::move(bytes).value());
        // An exception leaving a thread's function ends the program, so whatever a loader throws
        // becomes an error text.
        try {
            auto result = job.loader.fn(ctx);
            if (result.ok())
                done.primary = std::move(result).value();
            else
                done.error = result.error().empty() ? std::string("the loader failed") : result.error();
        } catch (const std::exception& e) {
            done.error = std::string("the loader failed: ") + e.what();
        } catch (...) {
            done.error = "the loader failed";
        }
        done.labeled = std::move(ctx.labeled_);
        done.dependencies = std::move(ctx.dependencies_);
        for (auto& w : ctx.warnings_)
            done.warnings.push_back("Asset \"" + job.path + "\": " + w);
        return done;
    }

    // Moves one value into its store; false (with a warning) when the program keeps none.
    bool deliver(AssetStoreLookup& stores, AssetId id, ErasedAsset& asset, const std::string& path) {
        AssetStoreBase* store = stores.find(asset.type);
        // The value is passed on as a bare pointer, so the store's type has to be checked first.
        if (store == nullptr || store->type() != asset.type) {
            warnings.push_back(failed_text(path, "no asset store holds its type"));
            return false;
        }
        store->insert_erased(id, asset.value.get());
        return true;
    }

    // Settles the file itself first, then the parts its loader produced, then the requested parts
    // that never turned up. If the file fails, its parts are not delivered, but the loader's
    // warnings are still passed on.
    void settle(AssetStoreLookup& stores, Finished& done) {
        Entry& file = entries.at(done.file);
        std::string path = file.path;
        for (auto& w : done.warnings)
            warnings.push_back(std::move(w));
        if (done.error.empty()) {
            file.dependencies = std::move(done.dependencies);
            file.state =
                deliver(stores, done.file, done.primary, path) ? LoadState::Loaded : LoadState::Failed;
        } else {
            fail(done.file, failed_text(path, done.error));
        }
        if (file.state == LoadState::Loaded) {
            for (auto& [label, asset] : done.labeled) {
                std::string key = AssetPath{path, label}.to_string();
                auto it = ids.find({key, asset.type});
                // Parts nobody has asked for get an entry too, so a later request finds them
                // loaded.
                AssetId id = it != ids.end() ? it->second : new_entry(key, asset.type);
                Entry& part = entries.at(id);
                // Inserting into a std::map does not change its end iterator, so this still tells
                // whether the entry was new after new_entry has added it.
                if (it == ids.end()) {
                    part.file = done.file;
                    entries.at(done.file).labels.push_back(id);
                }
                part.state = deliver(stores, id, asset, key) ? LoadState::Loaded : LoadState::Failed;
            }
        }
        for (AssetId id : entries.at(done.file).labels) {
            Entry& part = entries.at(id);
            // A part still Loading here was requested but not produced by the loader.
            if (part.state != LoadState::Loading)
                continue;
            if (entries.at(done.file).state == LoadState::Failed)
                fail(id, {});
            else
                fail(id, failed_text(part.path, "the file has no such part of the requested type"));
        }
    }
};

AssetServer::AssetServer(AssetServerSettings settings) : state_(std::make_unique<AssetServerState>()) {
    state_->settings = std::move(settings);
    // The worker gets the state's address and not the server's, since the server may be moved
    // while the thread runs.
    AssetServerState* state = state_.get();
    state_->worker = std::thread([state] { state->worker_loop(); });
}

AssetServer::~AssetServer() {
    shut_down();
}

AssetServer::AssetServer(AssetServer&& other) noexcept : state_(std::move(other.state_)) {}

AssetServer& AssetServer::operator=(AssetServer&& other) noexcept {
    if (this != &other) {
        // This server's worker must be joined first: destroying a std::thread that is still
        // joinable ends the program.
        shut_down();
        state_ = std::move(other.state_);
    }
    return *this;
}

// Stops the worker; a file it is reading is finished first, queued ones are dropped.
void AssetServer::shut_down() {
    if (!state_)
        return;
    {
        // Set under the lock, so the worker cannot miss the wake-up between testing the flag and
        // going to sleep.
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    // The worker uses the state until it returns, so the state may be destroyed only after the
    // join.
    state_->worker.join();
    state_.reset();
}

// Extensions are stored in lower case and without a dot, as lower_extension returns them.
// Registering one again replaces its loader for files requested from then on.
void AssetServer::register_erased(std::vector<std::string> extensions, std::type_index type,
                                  ErasedLoaderFn loader) {
    std::lock_guard lock(state_->mutex);
    for (auto& ext : extensions) {
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        state_->loaders[ext] = Loader{type, loader};
    }
}

AssetId AssetServer::load_erased(std::string_view path, std::type_index type) const {
    return state_->load_locked(path, type);
}

LoadState AssetServer::load_state(AssetId id) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->entries.find(id);
    return it == state_->entries.end() ? LoadState::NotLoaded : it->second.state;
}

LoadState AssetServer::dependency_load_state(AssetId id) const {
    std::lock_guard lock(state_->mutex);
    std::set<AssetId> seen;
    return state_->dependency_state(id, seen);
}

std::string AssetServer::path_of(AssetId id) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->entries.find(id);
    return it == state_->entries.end() ? std::string() : it->second.path;
}

// The lock is held while values go into the stores, so a store or its lookup must not call back
// into this server. The warnings returned include those from requests made since the last call.
std::vector<std::string> AssetServer::update(AssetStoreLookup& stores) {
    std::lock_guard lock(state_->mutex);
    std::vector<Finished> finished = std::exchange(state_->finished, {});
    for (auto& done : finished)
        state_->settle(stores, done);
    return std::exchange(state_->warnings, {});
}

// Waits for reading and decoding only; the assets stay Loading until update runs. A loader must
// not call this, because its own job keeps busy set and the wait would never end.
void AssetServer::wait_idle() const {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->jobs.empty() && !state_->busy; });
}

const std::filesystem::path& AssetServer::folder() const {
    return state_->settings.folder;
}

// The id is recorded even when the request fails at once, so the failure shows in the dependency
// state of the asset being loaded.
AssetId LoadContext::load_dependency_erased(std::string_view asset_path, std::type_index type) {
    AssetId id = server_.load_locked(asset_path, type);
    dependencies_.push_back(id);
    return id;
}

bool LoadContext::asset_file_exists(std::string_view asset_path) const {
    auto file = resolve_asset_path(server_.settings.folder, asset_path);
    std::error_code ec;
    // The error_code form gives false where the other form would throw.
    return file.ok() && std::filesystem::is_regular_file(file.value(), ec);
}

// Reads at once on the calling thread and creates neither an entry nor a dependency. The error
// names this path, because the server's own message names only the file being loaded.
ew::Result<std::vector<std::uint8_t>, std::string>
LoadContext::read_asset_file(std::string_view asset_path) const {
    auto file = resolve_asset_path(server_.settings.folder, asset_path);
    if (!file.ok())
        return ew::err(std::move(file).error());
    auto bytes = read_file_bytes(file.value());
    if (!bytes.ok())
        return ew::err("\"" + std::string(asset_path) + "\": " + bytes.error());
    return bytes;
}

} // namespace eng
