/*
 * Drives AssetServer with real files in a fresh folder and checks handles, states, stores and
 * warnings. A load returns a handle at once while a worker reads the file; wait_idle lets that
 * work end, and update then moves results into the stores, settles the states and returns the
 * warnings. A test therefore writes its files first, asks for them, settles, and looks at the
 * outcome. The fixture keeps the server, the stores and the warnings gathered so far, and a tiny
 * pack loader provides parts, dependencies and failures on demand. The last test exercises a store
 * without a server.
 */
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "eng/assets/asset_server.hpp"
#include "eng/assets/engine_loaders.hpp"
#include "eng/assets/font_data.hpp"
#include "eng/assets/image.hpp"
#include "eng/assets/shader_source.hpp"
#include "eng/audio/sound.hpp"
#include "test_files.hpp"

namespace {

using eng::AssetServer;
using eng::Handle;
using eng::Image;
using eng::LoadState;
using ::testing::HasSubstr;

// A test-only file kind: "<n>.pack" files hold labelled parts (an int "Count" and a text
// "Text"), and a "needs" line asks for another asset as a dependency.
struct Pack {
    std::string body;
};

// The file's text chooses the outcome. "throw" raises an exception and "bad" returns an error, so
// both ways a loader can fail are covered. Any other text succeeds: "hello" gives Count 5, Text
// "hello" and the pack itself. "needs tex/a.png" does the same and also requests "tex/a.png", the
// text after the six characters of "needs ".
ew::Result<Pack, std::string> load_pack(eng::LoadContext& ctx) {
    std::string body(ctx.bytes().begin(), ctx.bytes().end());
    if (body == "throw")
        throw std::runtime_error("boom");
    if (body == "bad")
        return ew::err(std::string("bad pack"));
    ctx.add_labeled<int>("Count", static_cast<int>(body.size()));
    ctx.add_labeled<std::string>("Text", body);
    if (body.rfind("needs ", 0) == 0)
        ctx.load_dependency<Image>(body.substr(6));
    return Pack{body};
}

class AssetServerTest : public ::testing::Test {
protected:
    // Each stores.get call opens the store for one type, which update needs before it can hand
    // over an asset of that type; the FontsShadersAndAMissingStore test shows the failure without
    // one. A test that loads a new type needs a line here.
    void SetUp() override {
        root = eng::test::fresh_folder();
        folder = root / "assets";
        std::filesystem::create_directories(folder);
        server = std::make_unique<AssetServer>(eng::AssetServerSettings{folder});
        eng::register_engine_loaders(*server);
        server->register_loader<Pack>({"pack"}, load_pack);
        stores.get<Image>();
        stores.get<Pack>();
        stores.get<int>();
        stores.get<std::string>();
        stores.get<eng::FontData>();
        stores.get<eng::ShaderSource>();
        stores.get<eng::Sound>();
    }

    // Lets the worker finish and hands the results over, as a frame would.
    void settle() {
        // The wait must come first: update hands over what the worker has finished, so without it
        // the outcome would depend on timing.
        server->wait_idle();
        collect(server->update(stores));
    }

    std::filesystem::path root;
    void collect(std::vector<std::string> more) { warnings.insert(warnings.end(), more.begin(), more.end()); }

    std::filesystem::path folder;
    std::vector<std::string> warnings;
    eng::AssetStores stores;
    // Declared last and so destroyed first, while the stores and the other members still exist.
    std::unique_ptr<AssetServer> server;
};

TEST_F(AssetServerTest, LoadsAnImageOnTheWorkerAndHandsItOverInUpdate) {
    eng::test::write_file(folder / "icons/a.png", eng::test::png_bytes(3, 2));
    Handle<Image> h = server->load<Image>("icons/a.png");
    EXPECT_EQ(server->load_state(h), LoadState::Loading);
    server->wait_idle();
    // The worker is done here, yet the state is still Loading and the store is empty, because
    // results cross over inside update.
    EXPECT_EQ(server->load_state(h), LoadState::Loading) << "only the frame loop settles a load";
    EXPECT_EQ(stores.get<Image>().get(h), nullptr);
    collect(server->update(stores));
    EXPECT_EQ(server->load_state(h), LoadState::Loaded);
    EXPECT_TRUE(server->is_loaded_with_dependencies(h));
    const Image* image = stores.get<Image>().get(h);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->format, eng::ImageFormat::Rgba8Srgb);
    // Three by two pixels of four bytes make 24. Rows are packed without padding, so pixel (2, 1)
    // starts at (1 × 3 + 2) × 4 = 20 and fills the last four bytes.
    ASSERT_EQ(image->pixels.size(), 24u);
    // pixel (2, 1) = (2, 1, 7, 255)
    EXPECT_EQ(std::vector<std::uint8_t>(image->pixels.begin() + 20, image->pixels.end()),
              (std::vector<std::uint8_t>{2, 1, 7, 255}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AssetServerTest, TheSamePathGivesTheSameHandleAndOneRead) {
    eng::test::write_file(folder / "icons/a.png", eng::test::png_bytes(1, 1));
    auto a = server->load<Image>("icons/a.png");
    // Handles are matched on the cleaned path, so "./", doubled slashes and backslashes all lead
    // to the entry made by the first request, and path_of reports the clean spelling.
    auto b = server->load<Image>("./icons//a.png");
    auto c = server->load<Image>("icons\\a.png");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    settle();
    EXPECT_EQ(stores.get<Image>().size(), 1u);
    // The match also holds after the load has settled, not just while it is pending.
    EXPECT_EQ(server->load<Image>("icons/a.png"), a);
    EXPECT_EQ(server->path_of(a.id), "icons/a.png");
}

TEST_F(AssetServerTest, FailuresAreOneWarningAndAFailedState) {
    // A real file just outside the asset folder: refusing it must not depend on its absence.
    eng::test::write_file(root / "outside.png", eng::test::png_bytes(1, 1));
    eng::test::write_file(folder / "broken.png", std::string_view("not an image"));
    eng::test::write_file(folder / "broken.ogg", std::string_view("OggS but not really"));
    eng::test::write_file(folder / "broken.ttf", std::string_view("no font here"));
    eng::test::write_file(folder / "notes.txt", std::string_view("hello"));
    eng::test::write_file(folder / "p.pack", std::string_view("bad"));
    eng::test::write_file(folder / "q.pack", std::string_view("throw"));
    struct Case {
        std::string path;
        const char* reason;
        eng::AssetId id;
    };
    // Each row has the path, a piece of text expected among the warnings, and an id filled in by
    // the loop below. Some rows are refused for their path alone, others fail while the file is
    // looked up, read or decoded; all of them must end in the same state.
    std::vector<Case> cases = {
        {"missing.png", "file not found", {}},
        {"../outside.png", "leave the asset folder", {}},
        {(root / "outside.png").string(), "absolute", {}},
        {"broken.png", "cannot be decoded", {}},
        {"broken.ogg", "Ogg Vorbis", {}},
        {"broken.ttf", "font", {}},
        {"notes.txt", "no loader", {}},
        {"p.pack", "bad pack", {}},
        {"q.pack", "boom", {}},
        {"icons", "no extension", {}},
    };
    for (auto& c : cases) {
        // The requested type follows the extension so that a row fails for its own reason and not
        // for a type mismatch. Paths with another extension or none, such as "notes.txt" and
        // "icons", are requested as images.
        auto ext = std::filesystem::path(c.path).extension();
        if (ext == ".ogg")
            c.id = server->load<eng::Sound>(c.path).id;
        else if (ext == ".ttf")
            c.id = server->load<eng::FontData>(c.path).id;
        else if (ext == ".pack")
            c.id = server->load<Pack>(c.path).id;
        else
            c.id = server->load<Image>(c.path).id;
    }
    settle();
    ASSERT_EQ(warnings.size(), cases.size());
    for (const auto& c : cases) {
        EXPECT_EQ(server->load_state(c.id), LoadState::Failed) << c.path;
        EXPECT_EQ(server->dependency_load_state(c.id), LoadState::Failed) << c.path;
        int matching = 0;
        // The quotes make this a match on the whole path, so a short one such as icons cannot be
        // counted inside a longer path.
        for (const auto& w : warnings)
            if (w.find("\"" + c.path + "\"") != std::string::npos)
                ++matching;
        EXPECT_EQ(matching, 1) << c.path;
    }
    for (const auto& c : cases)
        EXPECT_THAT(warnings, testing::Contains(HasSubstr(c.reason))) << c.path;
    // Nothing outside the folder was read, nothing failed reached a store.
    EXPECT_EQ(stores.get<Image>().size(), 0u);
    // Asking again gives the same failed handle and no new warning.
    warnings.clear();
    EXPECT_EQ(server->load<Image>("missing.png").id, cases[0].id);
    settle();
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AssetServerTest, AMovedServerKeepsItsLoadsAndWorker) {
    eng::test::write_file(folder / "a.png", eng::test::png_bytes(1, 1));
    eng::test::write_file(folder / "b.png", eng::test::png_bytes(2, 1));
    // This load may still be queued or running when the server is moved. Asking the new server for
    // the same path must give the same handle, and its update must deliver both images.
    auto a = server->load<Image>("a.png");
    AssetServer moved = std::move(*server);
    auto b = moved.load<Image>("b.png");
    EXPECT_EQ(moved.load<Image>("a.png"), a);
    moved.wait_idle();
    collect(moved.update(stores));
    EXPECT_EQ(moved.load_state(a), LoadState::Loaded);
    EXPECT_EQ(moved.load_state(b), LoadState::Loaded);
    EXPECT_TRUE(warnings.empty());
    server.reset(); // the moved-from server owns nothing and goes quietly
}

TEST_F(AssetServerTest, WrongTypeForAFileFails) {
    eng::test::write_file(folder / "a.png", eng::test::png_bytes(1, 1));
    // One path asked for under two types gives two independent loads. The sound request fails
    // because the png loader does not make sounds, and it must not spoil the image request.
    auto as_sound = server->load<eng::Sound>("a.png");
    auto as_image = server->load<Image>("a.png");
    settle();
    EXPECT_EQ(server->load_state(as_sound), LoadState::Failed);
    EXPECT_EQ(server->load_state(as_image), LoadState::Loaded);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AssetServerTest, LabelledPartsComeWithTheirFile) {
    eng::test::write_file(folder / "m.pack", std::string_view("hello"));
    // Asking for a part is enough to load the file; nobody has requested the whole pack yet.
    // Whether the part exists, and with which type, is known once the loader has run, so all three
    // requests begin as Loading.
    auto count = server->load<int>("m.pack#Count");
    auto missing = server->load<int>("m.pack#Nothing");
    auto wrong_type = server->load<std::string>("m.pack#Count");
    EXPECT_EQ(server->load_state(count), LoadState::Loading);
    settle();
    EXPECT_EQ(server->load_state(count), LoadState::Loaded);
    ASSERT_NE(stores.get<int>().get(count), nullptr);
    EXPECT_EQ(*stores.get<int>().get(count), 5);
    EXPECT_EQ(server->load_state(missing), LoadState::Failed);
    EXPECT_EQ(server->load_state(wrong_type), LoadState::Failed);
    // One warning for the unknown label and one for the label of another type. The good part adds
    // none.
    EXPECT_EQ(warnings.size(), 2u);

    // Parts nobody asked for are there too, and later requests find them loaded at once.
    auto text = server->load<std::string>("m.pack#Text");
    EXPECT_EQ(server->load_state(text), LoadState::Loaded);
    EXPECT_EQ(*stores.get<std::string>().get(text), "hello");
    auto whole = server->load<Pack>("m.pack");
    EXPECT_EQ(server->load_state(whole), LoadState::Loaded);
    // A part asked for after the file loaded that does not exist fails at once.
    auto late = server->load<int>("m.pack#Late");
    EXPECT_EQ(server->load_state(late), LoadState::Failed);
    settle();
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(AssetServerTest, PartsOfAMissingFileFailWithOneWarning) {
    auto a = server->load<int>("gone.pack#Count");
    auto b = server->load<std::string>("gone.pack#Text");
    // Both parts hang on the same file, so its absence is reported once and not once for each
    // part.
    settle();
    EXPECT_EQ(server->load_state(a), LoadState::Failed);
    EXPECT_EQ(server->load_state(b), LoadState::Failed);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AssetServerTest, LoadedWithDependenciesWaitsForWhatTheFileNeeds) {
    eng::test::write_file(folder / "ok.pack", std::string_view("needs tex/a.png"));
    eng::test::write_file(folder / "tex/a.png", eng::test::png_bytes(2, 2));
    eng::test::write_file(folder / "bad.pack", std::string_view("needs tex/none.png"));
    // A file's own state and that of its dependencies are separate. bad.pack is read correctly and
    // counts as Loaded, while the missing texture turns its dependency state to Failed. A part
    // shares the dependencies of its file, so ok_part waits for "tex/a.png" as ok does.
    auto ok = server->load<Pack>("ok.pack");
    auto ok_part = server->load<int>("ok.pack#Count");
    auto bad = server->load<Pack>("bad.pack");
    settle();
    EXPECT_EQ(server->load_state(ok), LoadState::Loaded);
    EXPECT_TRUE(server->is_loaded_with_dependencies(ok));
    EXPECT_TRUE(server->is_loaded_with_dependencies(ok_part));
    EXPECT_EQ(server->load_state(bad), LoadState::Loaded);
    EXPECT_EQ(server->dependency_load_state(bad), LoadState::Failed);
    EXPECT_EQ(server->load_state(server->load<Image>("tex/a.png")), LoadState::Loaded);
    // The one warning concerns the texture; the pack that needed it adds none of its own.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("tex/none.png"));
}

TEST_F(AssetServerTest, FontsShadersAndAMissingStore) {
    std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The font belongs to the machine and may be absent. The request for "f.ttf" then fails and
    // leaves a warning, so this test neither expects an empty warning list nor checks the font
    // without have_font.
    bool have_font = std::filesystem::exists(font);
    if (have_font)
        std::filesystem::copy_file(font, folder / "f.ttf");
    eng::test::write_file(folder / "shaders/prop.frag", std::string_view("void main() {}\n"));
    auto f = server->load<eng::FontData>("f.ttf");
    auto s = server->load<eng::ShaderSource>("shaders/prop.frag");
    settle();
    const auto* shader = stores.get<eng::ShaderSource>().get(s);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->text, "void main() {}\n");
    EXPECT_EQ(shader->path, "shaders/prop.frag");
    if (have_font) {
        const auto* data = stores.get<eng::FontData>().get(f);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->family, "DejaVu Sans");
        EXPECT_EQ(data->bytes.size(), std::filesystem::file_size(font));
    }

    // A program that keeps no store for a type gets a failed state, not a crash.
    eng::AssetStores empty;
    eng::test::write_file(folder / "b.png", eng::test::png_bytes(1, 1));
    auto b = server->load<Image>("b.png");
    server->wait_idle();
    // The worker decodes the image as usual, and the failure arises at the handover, since this
    // set has no image store. back() picks the newest warning because an absent font may have left
    // an earlier one.
    collect(server->update(empty));
    EXPECT_EQ(server->load_state(b), LoadState::Failed);
    EXPECT_THAT(warnings.back(), HasSubstr("b.png"));
}

TEST(AssetStore, EventsTellTheRendererWhatChanged) {
    eng::Assets<int> store;
    auto a = store.add(1);
    auto b = store.add(2);
    EXPECT_NE(a, b);
    // Ids given out by a store's own add leave this bit clear.
    EXPECT_FALSE(a.id.value & eng::kServerAssetIdBit);
    *store.get_mut(a) = 10;
    store.mark_modified(b);
    EXPECT_TRUE(store.remove(b));
    EXPECT_FALSE(store.remove(b));
    auto events = store.take_events();
    using K = eng::AssetEventKind;
    // Two adds, a change through get_mut, a change through mark_modified and one successful remove
    // make five, in call order. The second remove finds nothing, returns false and records no
    // event.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, K::Added);
    EXPECT_EQ(events[2].kind, K::Modified);
    EXPECT_EQ(events[2].id, a.id);
    EXPECT_EQ(events[4].kind, K::Removed);
    // Taking the events empties the list, so a reader sees each of them once.
    EXPECT_TRUE(store.take_events().empty());
    EXPECT_EQ(*store.get(a), 10);
    EXPECT_EQ(store.get(b), nullptr);
}

} // namespace
