// Body parts: plinths, stone and wood bodies, masonry towers, trims, battlements, banners, doors
// and the timber gallery.

#include <cmath>

#include "eng/render/mesh_ops.hpp"
#include "ew/core/angles.hpp"
#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/part_shapes.hpp"

namespace ew {

namespace {

// A cloth 13 × 9 vertices, hanging from y = 0 with a notched lower edge and rippling more
// towards the bottom. No vertex colours: the banner material carries the picture.
eng::Mesh banner_cloth() {
    // Rows run from the top edge (w = 0) down to the hem (w = 1) with nine vertices each; the
    // index loop below relies on that order.
    eng::Mesh m;
    for (int i = 0; i <= 12; ++i) {
        const float w = static_cast<float>(i) / 12.0f;
        for (int j = 0; j <= 8; ++j) {
            const float u = static_cast<float>(j) / 8.0f;
            // The hem hangs lowest at the two sides and is cut highest in the middle: u = 0 or 1
            // gives -0.52, u = 0.5 gives -0.52 + 0.11 = -0.41.
            const float edge = -0.52f + 0.11f * (1.0f - std::abs(2.0f * u - 1.0f));
            // The factor w in the ripple holds the whole top row at x = 0, and scaling the hem by
            // w spreads the notch gradually over the rows.
            m.positions.emplace_back(0.02f * w * std::sin(3.0f * w + 7.0f * u), w * edge, 0.3f * (u - 0.5f));
            m.uv0.emplace_back(u, w);
        }
    }
    for (std::uint32_t i = 0; i < 12; ++i) {
        for (std::uint32_t j = 0; j < 8; ++j) {
            // k + 9 is the vertex one row down. Stopping at 12 and 8 keeps the largest index, k +
            // 10 with k = 9 × 11 + 7 = 106, at 116, the last of the 117 vertices.
            const std::uint32_t k = 9 * i + j;
            m.indices.insert(m.indices.end(), {k, k + 9, k + 10, k, k + 10, k + 1});
        }
    }
    eng::compute_smooth_normals(m);
    return m;
}

// A plate with a face on each side; the far side's u is mirrored so the icon reads correctly
// from both.
eng::Mesh emblem_plate() {
    eng::Mesh m;
    const glm::vec2 corners[] = {{0.075f, -0.075f}, {0.075f, 0.075f}, {-0.075f, 0.075f}, {-0.075f, -0.075f}};
    const glm::vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const float f : {1.0f, -1.0f}) {
        // Each side has four vertices of its own, since a shared corner could hold only one
        // normal; indices 4 to 7 belong to the side at x = -0.014.
        for (int k = 0; k < 4; ++k) {
            m.positions.emplace_back(0.014f * f, corners[k].x, corners[k].y * f);
            m.normals.emplace_back(f, 0.0f, 0.0f);
            m.uv0.emplace_back(f > 0.0f ? uvs[k].x : 1.0f - uvs[k].x, uvs[k].y);
        }
    }
    m.indices = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    return m;
}

// Stacks three shrinking rings of masonry, each closed by a lathed ledge that rises just past the
// next tier's base, so no gap opens between them. Tier one ends at 0.1 + 0.48 = 0.58, its ledge at
// 0.625, and tier two starts at 0.62. After changing a base or height, check that overlap again.
MeshBuilder tiered_spire(bool plain_stones) {
    struct Tier {
        float radius, base, height;
        std::uint32_t courses, stones;
    };
    constexpr Tier tiers[] = {
        {0.42f, 0.1f, 0.48f, 5, 18}, {0.35f, 0.62f, 0.5f, 5, 15}, {0.28f, 1.16f, 0.34f, 4, 12}};
    const eng::Color c = eng::Color::srgb(0.34f, 0.3f, 0.4f);
    MeshBuilder b(0.5f);
    b.plain_stones = plain_stones;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Tier& t = tiers[i];
        b.masonry_ring(t.radius, t.base, t.height, t.courses, t.stones, 0.12f, c, 43 + 10 * i);
        // The masonry gets its colour as an argument, but the ledge is drawn in the builder's
        // current one, so that has to be set before the lathe.
        b.set_colour(eng::darker(c, 0.05f));
        const float top = t.base + t.height;
        add_lathe(b,
                  {{t.radius + 0.02f, top - 0.01f},
                   {t.radius + 0.07f, top + 0.02f},
                   {t.radius + 0.07f, top + 0.045f},
                   {0.0f, top + 0.045f}},
                  24, Caps::both);
    }
    return b;
}

// The column at full detail has lathes of 32 segments and a shaft of four bands; far, lathes of
// 16 and one band. The shaft tapers linearly, so its flute strips are planar and one band is the
// same shape as four.
constexpr std::uint32_t column_lathe = 32, far_column_lathe = 16;
// The largest radius in either lathe of the column; the capital stops at 0.35. The far copy's
// stray is worked out from it, so a profile point further out would make that figure too small.
constexpr float column_widest = 0.37f;

// Joins three pieces that overlap by 0.01: a base up to y = 0.3, a shaft from 0.29 to 1.09 and a
// capital from 1.08. The overlaps cover the seams where the fluted outline meets the round ones.
MeshBuilder fluted_column(bool far) {
    const std::uint32_t lathe = far ? far_column_lathe : column_lathe;
    const int bands = far ? 1 : 4;
    // Dividing a fixed 0.8 keeps the shaft's ends in place at either detail: four bands of 0.2 and
    // one of 0.8 both stop at 1.09.
    const float band = 0.8f / static_cast<float>(bands);
    MeshBuilder b(0.5f);
    add_lathe(b,
              {{column_widest, 0.1f},
               {column_widest, 0.18f},
               {0.33f, 0.2f},
               {0.31f, 0.24f},
               {0.33f, 0.27f},
               {0.27f, 0.3f}},
              lathe, Caps::start);
    // Sixteen flutes 7 % deep cut into a gently tapering shaft.
    auto radius = [](float y) { return 0.255f - 0.0375f * (y - 0.29f); };
    // The factor is 1 on a ridge and 0.93 at the bottom of a flute. 0.5 - 0.5 × cos is never
    // negative, so the fractional power is defined, and an exponent below 1 gives narrow ridges
    // between wide grooves. With 96 strips each flute gets six, with factors of about 1, 0.97,
    // 0.94 and 0.93 down one side; a strip count that is not a multiple of 16 would sample the
    // flutes unevenly.
    auto flute = [](float a) { return 1.0f - 0.07f * std::pow(0.5f - 0.5f * std::cos(16.0f * a), 0.6f); };
    auto at = [&](float a, float y) {
        const float r = radius(y) * flute(a);
        return glm::vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    for (int k = 0; k < bands; ++k) {
        const float y0 = 0.29f + band * static_cast<float>(k);
        const float y1 = 0.29f + band * static_cast<float>(k + 1);
        for (int s = 0; s < 96; ++s) {
            const float a0 = static_cast<float>(s) / 96.0f * kTwoPi;
            const float a1 = static_cast<float>(s + 1) / 96.0f * kTwoPi;
            // Going up first and then round, with the angle turning from +X towards +Z, makes each
            // quad counter-clockwise seen from outside.
            b.quad(at(a0, y0), at(a0, y1), at(a1, y1), at(a1, y0));
        }
    }
    add_lathe(b,
              {{0.22f, 1.08f},
               {0.25f, 1.1f},
               {0.235f, 1.13f},
               {0.3f, 1.18f},
               {0.35f, 1.21f},
               {0.35f, 1.26f},
               {0.0f, 1.26f}},
              lathe, Caps::end);
    return b;
}

// Alternates two masonry blocks, the upper one narrower, with two plain slabs that stand out past
// the block below them. The lower slab spans 0.68 ± 0.025, so 0.655 to 0.705, and the upper one
// 1.36 to 1.44.
MeshBuilder stepped_monolith(bool plain_stones) {
    const eng::Color c = eng::Color::srgb(0.36f, 0.37f, 0.4f);
    MeshBuilder b(0.5f);
    b.plain_stones = plain_stones;
    b.masonry_block({0.5f, 0.56f, 0.5f}, {0.0f, 0.38f, 0.0f}, 4, 0.17f, c, 47);
    b.set_colour(eng::darker(c, 0.05f));
    add_box(b, {0.58f, 0.05f, 0.58f}, 0.012f, {0.0f, 0.68f, 0.0f});
    b.masonry_block({0.4f, 0.66f, 0.4f}, {0.0f, 1.03f, 0.0f}, 5, 0.14f, c, 52);
    // Set again after the second block, so the top slab's colour does not depend on what the
    // masonry call leaves in the builder.
    b.set_colour(eng::darker(c, 0.05f));
    add_box(b, {0.5f, 0.08f, 0.5f}, 0.015f, {0.0f, 1.4f, 0.0f});
    return b;
}

MeshBuilder arched_door() {
    MeshBuilder b(0.3f);
    add_box(b, {0.2f, 0.28f, 0.06f}, 0.01f, {0.0f, 0.14f, 0.5f});
    // The arch is eight upright beams whose tops follow a half circle of radius 0.09 above y =
    // 0.28. They start at 0.27, inside the door box, so no slit shows. The half step makes beams k
    // and 7 - k mirror each other: k = 0 tops out near 0.298, k = 3 near 0.368.
    for (int k = 0; k < 8; ++k) {
        const float a = kPi * (static_cast<float>(k) + 0.5f) / 8.0f;
        b.beam({0.09f * std::cos(a), 0.27f, 0.5f}, {0.09f * std::cos(a), 0.28f + 0.09f * std::sin(a), 0.5f},
               0.04f, 0.06f, 0.005f);
    }
    return b;
}

// A timber gallery around a tower top: joists and braces, a floor, a ring of planks with every
// fifth one left out, posts and a rail; its timbers sharp for the copy seen from far.
MeshBuilder hoarding(bool sharp) {
    MeshBuilder b(0.4f);
    b.plain_stones = sharp;
    for (int k = 0; k < 10; ++k) {
        const float a = (static_cast<float>(k) + 0.5f) / 10.0f * kTwoPi;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // The joist runs outwards under the floor; the brace after it slants from below the
        // joist's outer part back in towards the tower wall.
        b.beam({0.36f * c, -0.06f, 0.36f * s}, {0.66f * c, -0.06f, 0.66f * s}, 0.06f, 0.06f, 0.01f);
        b.beam({0.6f * c, -0.07f, 0.6f * s}, {0.53f * c, -0.26f, 0.53f * s}, 0.04f, 0.04f, 0.008f);
    }
    add_lathe(b, {{0.64f, -0.03f}, {0.66f, -0.01f}, {0.66f, 0.02f}, {0.0f, 0.02f}}, 20, Caps::both);
    for (int k = 0; k < 30; ++k) {
        // Leaves out planks 2, 7, 12, 17, 22 and 27, so 24 of the 30 are built and six evenly
        // spaced openings remain.
        if (k % 5 == 2)
            continue;
        const float a = (static_cast<float>(k) + 0.5f) / 30.0f * kTwoPi;
        // Varies the plank heights without a random source, so each build gives the same gallery.
        // Over five planks the heights are 0.13, 0.136, an opening, 0.133 and 0.139.
        const float h = 0.13f + 0.015f * (static_cast<float>((7 * k) % 5) / 5.0f);
        MeshBuilder plank(0.4f);
        // The plank is shaped in a builder of its own, which does not know the gallery's setting,
        // so the flag is passed on by hand.
        plank.plain_stones = sharp;
        // At radius 0.62 thirty planks stand about 0.13 apart, so this width leaves gaps of about
        // 0.01.
        plank.stone_box({0.11946f, h, 0.03f}, 0.006f);
        eng::Transform at =
            eng::Transform::from_xyz(0.62f * std::cos(a), h / 2.0f + 0.02f, 0.62f * std::sin(a));
        // Turns the plank's thin Z axis to point outwards: a turn of π/2 - a about Y takes +Z to
        // (cos a, 0, sin a). The offset h / 2 + 0.02 above stands its lower edge on the floor's
        // top.
        at.rotation = glm::angleAxis(kPi / 2.0f - a, glm::vec3(0.0f, 1.0f, 0.0f));
        b.append(plank, at);
    }
    // The same ten angles as the joists, so each post stands over the outer end of one.
    for (int k = 0; k < 10; ++k) {
        const float a = (static_cast<float>(k) + 0.5f) / 10.0f * kTwoPi;
        const float c = std::cos(a);
        const float s = std::sin(a);
        b.beam({0.645f * c, -0.04f, 0.645f * s}, {0.645f * c, 0.18f, 0.645f * s}, 0.045f, 0.045f, 0.008f);
    }
    // The rail's height range, 0.15 to 0.175, takes in the plank tops, which lie between 0.15 and
    // 0.159. The profile gives it an outer side, a top and an inner side; caps would close the
    // opening in the middle.
    add_lathe(b, {{0.66f, 0.15f}, {0.66f, 0.175f}, {0.6f, 0.175f}, {0.6f, 0.15f}}, 20, Caps::none);
    return b;
}

MeshBuilder ring_part(float radius, float base, float height, std::uint32_t courses, std::uint32_t stones,
                      eng::Color c, std::uint32_t seed, bool plain_stones) {
    MeshBuilder b(0.6f);
    b.plain_stones = plain_stones;
    b.masonry_ring(radius, base, height, courses, stones, 0.14f, c, seed);
    return b;
}

} // namespace

// Builds one masonry part by name, at full detail or with plain stones. Sizes, colours and seeds
// do not depend on the flag, which keeps the near and far copies matched.
eng::Mesh masonry_part_mesh(std::string_view name, bool plain_stones) {
    auto built = [](MeshBuilder&& b) { return std::move(b).into_mesh(); };
    if (name == "obelisk2")
        return build_stepped_obelisk(eng::Color::srgb(0.62f, 0.74f, 0.92f), plain_stones).mesh;
    if (name == "spire2")
        return built(tiered_spire(plain_stones));
    if (name == "monolith2")
        return built(stepped_monolith(plain_stones));
    // The round stone bodies: radius, base, height, courses, stones a course, colour, seed.
    struct Ring {
        std::string_view name;
        float radius, base, height;
        std::uint32_t courses, stones;
        float r, g, b;
        std::uint32_t seed;
    };
    // In each row the base is minus half the height, which centres the body on y = 0; keep the two
    // in step when resizing.
    static constexpr Ring rings[] = {{"arb_tower", 0.5f, -0.4f, 0.8f, 7, 14, 0.6f, 0.59f, 0.56f, 11},
                                     {"mortar_body", 0.56f, -0.31f, 0.62f, 5, 14, 0.42f, 0.41f, 0.4f, 17},
                                     {"keep_body", 0.66f, -1.1f, 2.2f, 13, 15, 0.62f, 0.6f, 0.57f, 31},
                                     {"tall_body", 0.55f, -0.5f, 1.0f, 7, 12, 0.66f, 0.64f, 0.6f, 7}};
    for (const Ring& ring : rings)
        if (ring.name == name)
            return built(ring_part(ring.radius, ring.base, ring.height, ring.courses, ring.stones,
                                   eng::Color::srgb(ring.r, ring.g, ring.b), ring.seed, plain_stones));
    // An unknown name gives an empty mesh and no error. A name added to masonry_part_names
    // therefore needs a branch or a row here, or the far catalogue will hold an empty part under
    // it.
    return {};
}

eng::Mesh fluted_column_mesh(bool far) {
    return fluted_column(far).into_mesh();
}

// A chord lies at most r × (1 - cos(π / segments)) inside its circle, which grows with the radius,
// so the widest ring sets the bound: about 0.007 for 0.37 and 16 segments.
float far_fluted_column_stray() {
    return chord_depth(column_widest, far_column_lathe);
}

eng::Mesh hoarding_mesh(bool sharp_timbers) {
    return hoarding(sharp_timbers).into_mesh();
}

PartCatalogue build_far_masonry_parts() {
    PartCatalogue far;
    for (const std::string_view name : masonry_part_names)
        add_mesh(far, name, masonry_part_mesh(name, true));
    return far;
}

// Adds the parts in the order of the bodies section of tower_part_names, so a new part belongs at
// the same place in both.
void add_body_parts(PartCatalogue& c) {
    // On the coarse lathes the segment count is the shape: 8 makes this plinth octagonal, 6 the
    // hex base and 4 the square obelisk.
    add_built(c, "plinth",
              lathe_part(1.0f,
                         {{0.84f, -0.15f}, {0.84f, -0.05f}, {0.79f, -0.01f}, {0.74f, 0.03f}, {0.74f, 0.15f}},
                         8, Caps::both));
    add_built(c, "corner_block", box_part(0.6f, {0.22f, 0.4f, 0.22f}, 0.03f));
    add_built(c, "corner_cap", box_part(0.6f, {0.28f, 0.06f, 0.28f}, 0.02f));
    // The size constant is shared with the far copy of this ring, so a change here reaches both;
    // the iron band works the same way.
    add_mesh(c, "trim_ring", part_torus(trim_ring_size));
    add_built(c, "merlon", box_part(0.6f, {0.16f, 0.18f, 0.14f}, 0.025f));
    add_mesh(c, "banner", banner_cloth());
    add_mesh(c, "emblem", emblem_plate());
    add_built(c, "banner_bar", box_part(0.5f, {0.03f, 0.03f, 0.36f}, 0.006f));
    add_built(c, "banner_pole", box_part(0.5f, {0.04f, 0.78f, 0.04f}, 0.008f));
    add_result(c, "finial", part_icosphere(0.028f, 2));
    // The last profile point at radius 0 already closes the top, and without caps the underside
    // stays open.
    add_built(c, "wood_body",
              lathe_part(0.8f,
                         {{0.49f, -0.35f}, {0.53f, -0.1f}, {0.53f, 0.1f}, {0.49f, 0.35f}, {0.0f, 0.35f}}, 20,
                         Caps::none));
    add_mesh(c, "iron_band", part_torus(iron_band_size));
    add_mesh(c, "obelisk2", masonry_part_mesh("obelisk2", false));
    add_mesh(c, "spire2", masonry_part_mesh("spire2", false));
    add_mesh(c, "fluted_column", fluted_column_mesh(false));
    add_mesh(c, "monolith2", masonry_part_mesh("monolith2", false));
    add_built(c, "rune_plate", box_part(0.4f, {0.2f, 0.44f, 0.03f}, 0.008f));
    add_mesh(c, "arb_tower", masonry_part_mesh("arb_tower", false));
    add_mesh(c, "hoarding", hoarding_mesh(false));
    add_built(c, "door", arched_door());
    add_mesh(c, "mortar_body", masonry_part_mesh("mortar_body", false));
    MeshBuilder block(0.6f);
    block.masonry_block({1.2f, 0.4f, 1.2f}, {0.0f, 0.0f, 0.0f}, 2, 0.4f, eng::Color::srgb(0.62f, 0.6f, 0.56f),
                        21);
    add_built(c, "stone_block", std::move(block));
    add_built(
        c, "hex_base",
        lathe_part(1.0f, {{0.58f, -0.11f}, {0.58f, 0.03f}, {0.52f, 0.08f}, {0.48f, 0.11f}}, 6, Caps::both));
    add_built(c, "obelisk",
              lathe_part(1.0f,
                         {{0.38f, -0.575f},
                          {0.38f, -0.46f},
                          {0.31f, -0.41f},
                          {0.29f, 0.28f},
                          {0.24f, 0.32f},
                          {0.24f, 0.36f},
                          {0.19f, 0.4f},
                          {0.15f, 0.575f}},
                         4, Caps::both));
    add_built(c, "monolith", box_part(0.6f, {0.36f, 1.3f, 0.36f}, 0.04f));
    add_built(c, "runestone", box_part(0.4f, {0.17f, 0.26f, 0.08f}, 0.02f));
    add_built(c, "spire",
              lathe_part(1.0f,
                         {{0.45f, -0.65f},
                          {0.43f, -0.56f},
                          {0.37f, -0.52f},
                          {0.34f, -0.12f},
                          {0.38f, -0.08f},
                          {0.38f, -0.02f},
                          {0.3f, 0.02f},
                          {0.26f, 0.44f},
                          {0.3f, 0.48f},
                          {0.3f, 0.53f},
                          {0.22f, 0.58f},
                          {0.2f, 0.65f}},
                         8, Caps::both));
    add_mesh(c, "rune_band", part_cylinder(0.37f, 0.08f, 32));
    add_mesh(c, "keep_body", masonry_part_mesh("keep_body", false));
    add_mesh(c, "tall_body", masonry_part_mesh("tall_body", false));
    add_built(
        c, "roof_platform",
        lathe_part(0.8f, {{0.6f, -0.04f}, {0.66f, -0.01f}, {0.66f, 0.04f}, {0.0f, 0.04f}}, 20, Caps::both));
}

} // namespace ew
