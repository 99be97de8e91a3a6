/*
 * Checks the text side of asset paths: splitting off a label, cleaning a path, placing it under
 * the asset folder, and resolving a reference found inside another file. Table rows pair an input
 * with the expected text, and a null pointer marks an input that must be refused. The calls return
 * a result, so a test confirms ok() before it reads the value and reads the error on failure.
 */
#include <gtest/gtest.h>

#include "eng/assets/asset_path.hpp"

namespace {

using eng::AssetPath;

TEST(AssetPath, ParseSplitsAtFirstHash) {
    EXPECT_EQ(AssetPath::parse("models/ogre.glb#Animation2"), (AssetPath{"models/ogre.glb", "Animation2"}));
    EXPECT_EQ(AssetPath::parse("a.png"), (AssetPath{"a.png", ""}));
    EXPECT_EQ(AssetPath::parse("a.glb#x#y"), (AssetPath{"a.glb", "x#y"}));
    EXPECT_EQ((AssetPath{"a.glb", "Scene0"}).to_string(), "a.glb#Scene0");
}

TEST(AssetPath, NormaliseKeepsDataInsideTheFolder) {
    struct Case {
        const char* input;
        const char* normal; // null: refused
    };
    // A ".." part is refused even where the result would stay inside the folder:
    // "models\\..\\x.glb" would come to "x.glb". References between files, tested below, are the
    // place where ".." is accepted.
    const Case cases[] = {
        {"icons/tower_arbalest.png", "icons/tower_arbalest.png"},
        {"./audio//sfx/arrow_1.ogg", "audio/sfx/arrow_1.ogg"},
        {"audio\\music_menu.ogg", "audio/music_menu.ogg"},
        {"a/./b.png", "a/b.png"},
        {"..a/b..png", "..a/b..png"}, // dots inside names are fine
        {"", nullptr},
        {".", nullptr},
        {"/etc/passwd", nullptr},
        {"\\server\\share", nullptr},
        {"C:/x.png", nullptr},
        {"../config.json", nullptr},
        {"models/../../x.glb", nullptr},
        {"models/..", nullptr},
        {"models\\..\\x.glb", nullptr},
    };
    for (const auto& c : cases) {
        auto r = eng::normalise_asset_path(c.input);
        if (c.normal == nullptr) {
            EXPECT_FALSE(r.ok()) << c.input;
            if (!r.ok()) {
                EXPECT_FALSE(r.error().empty());
            }
        } else {
            ASSERT_TRUE(r.ok()) << c.input << ": " << r.error();
            EXPECT_EQ(r.value(), c.normal);
        }
    }
    auto full = eng::resolve_asset_path("/data/assets", "fonts/Inter-Bold.ttf");
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.value(), std::filesystem::path("/data/assets/fonts/Inter-Bold.ttf"));
}

TEST(AssetPath, FileReferencesMayClimbOnlyWithinTheFolder) {
    struct Case {
        const char* file;
        const char* reference;
        const char* joined; // null: refused
    };
    // A reference starts from the folder of the file that holds it. From "models/orc/orc.gltf",
    // "./tex/../skin.png" enters and leaves tex and ends as "models/orc/skin.png". "ogre.gltf"
    // sits at the top, so a single ".." already climbs out.
    const Case cases[] = {
        {"models/ogre.gltf", "ogre.bin", "models/ogre.bin"},
        {"models/ogre.gltf", "../textures/skin.png", "textures/skin.png"},
        {"models/orc/orc.gltf", "./tex/../skin.png", "models/orc/skin.png"},
        {"ogre.gltf", "../secret.bin", nullptr},
        {"models/ogre.gltf", "../../x.bin", nullptr},
        {"models/ogre.gltf", "/abs/x.bin", nullptr},
        {"models/ogre.gltf", "", nullptr},
    };
    for (const auto& c : cases) {
        auto r = eng::join_asset_reference(c.file, c.reference);
        if (c.joined == nullptr) {
            EXPECT_FALSE(r.ok()) << c.reference;
        } else {
            ASSERT_TRUE(r.ok()) << c.reference << ": " << r.error();
            EXPECT_EQ(r.value(), c.joined);
        }
    }
}

} // namespace
