// Writes one skinned, animated binary glTF model per enemy figure under the asset root given
// as the first argument ("models/<name>.glb"). "--only a,b" limits the run to the named
// files' stems.
//
//   modelgen <asset root> [--only raider,hound]

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "enemy_rigs.hpp"
#include "glb_writer.hpp"

namespace {

// Keeps each figure cheap to draw many times over.
constexpr std::size_t kMaxTriangles = 3000;

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: modelgen <asset root> [--only name,name]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::set<std::string> only;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--only") {
            std::stringstream list(argv[i + 1]);
            for (std::string n; std::getline(list, n, ',');)
                only.insert(n);
        }
    int written = 0;
    for (const auto& model : ew::tools::enemy_models()) {
        if (!only.empty() && !only.contains(model.rig.name))
            continue;
        const std::size_t triangles = ew::tools::triangle_count(ew::tools::mesh_rig(model.rig));
        if (triangles > kMaxTriangles) {
            std::fprintf(stderr, "modelgen: %s has %zu triangles\n", model.file.c_str(), triangles);
            return 1;
        }
        if (!ew::tools::write_enemy_glb(model.rig, root / model.file)) {
            std::fprintf(stderr, "modelgen: could not write %s\n", model.file.c_str());
            return 1;
        }
        std::printf("modelgen: %s, %zu joints, %zu triangles\n", model.file.c_str(), model.rig.joints.size(),
                    triangles);
        ++written;
    }
    std::printf("modelgen: %d files\n", written);
    return 0;
}
