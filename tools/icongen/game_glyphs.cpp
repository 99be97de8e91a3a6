/*
 * Builds icon glyphs for towers, enemies and abilities as lists of coloured layers, each layer a
 * distance shape in a unit square with y growing downward. The order of layers counts: eyes, faces
 * and highlights come after the bodies they sit on. Towers and abilities are picked by exact id,
 * while enemies are picked by words found inside the model name and coloured from their config. An
 * id or model that matches nothing still gets a simple fallback glyph.
 */
#include <cmath>
#include <string>

#include "glyphs.hpp"

namespace ew::tools {

using namespace palette;
using glm::vec2;

namespace {

// "#RRGGBB" to sRGB 0..1; anything else gives cream.
glm::vec3 hex_colour(const std::string& text) {
    // Leading # signs are all stripped, so the text works with or without one.
    std::string s = text;
    while (!s.empty() && s.front() == '#')
        s.erase(s.begin());
    if (s.size() != 6)
        return cream;
    // Channel i reads the two characters from position 2i: "FF8000" gives 1.0, 128 / 255 = 0.502
    // and 0.
    auto channel = [&](int i) {
        return static_cast<float>(std::stoi(s.substr(i * 2, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(0), channel(1), channel(2)};
}

// Brightens dark colours so a glyph never sinks into a dark panel.
glm::vec3 readable(glm::vec3 c) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // The darker the colour, the further it moves toward white: black goes 0.35 / 0.65 + 0.1 =
    // 0.64 of the way, and a grey of 0.2 goes 0.33 of the way to about 0.47. The added 0.1 means
    // that a colour just under the threshold still gets a clear lift. The share can't exceed 0.64
    // for input in 0..1, so the hue is never lost entirely.
    return luma < 0.35f ? glm::mix(c, glm::vec3(1.0f), (0.35f - luma) / 0.65f + 0.1f) : c;
}

// Appends the layers of `b` after those of `a`, so the second argument ends up later in the
// drawing order. `a` is taken by value, which leaves the caller's glyph unchanged.
Glyph join(Glyph a, const Glyph& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives two separate layers, left eye first; spider_glyph picks them by index, so the count of two
// must stay.
Glyph eyes(vec2 c, float spread, float r, glm::vec3 colour) {
    return {{circle(c - vec2(spread, 0.0f), r), colour, false},
            {circle(c + vec2(spread, 0.0f), r), colour, false}};
}

// A bust: shoulders in the enemy's colour, a head in `head`.
Glyph bust(glm::vec3 body, glm::vec3 head, float head_r = 0.18f) {
    return {{rounded_box({0.5f, 0.8f}, {0.32f, 0.13f}, 0.1f), body}, {circle({0.5f, 0.5f}, head_r), head}};
}

Glyph wings_pair(glm::vec3 c) {
    Sdf right = polygon({{0.56f, 0.5f}, {0.94f, 0.2f}, {0.86f, 0.5f}, {0.92f, 0.62f}, {0.6f, 0.62f}});
    Sdf left = polygon({{0.44f, 0.5f}, {0.08f, 0.62f}, {0.14f, 0.5f}, {0.06f, 0.2f}, {0.4f, 0.62f}});
    // Both wings are united into a single layer, because tower_glyph takes just element 0 of this
    // result and would otherwise lose a wing.
    return {{unite(left, right), c}};
}

Glyph spider_glyph(glm::vec3 c, glm::vec3 eye) {
    Sdf legs = capsule({0.3f, 0.5f}, {0.08f, 0.3f}, 0.025f);
    // Adds three legs to the first one, with feet at y 0.52, 0.66 and 0.8, for four on the left
    // side.
    for (float y : {0.42f, 0.56f, 0.7f})
        legs = unite(legs, capsule({0.34f, 0.56f}, {0.08f, y + 0.1f}, 0.025f));
    // The right legs are the left ones read at 1 - x, so changing a left leg changes both sides.
    // The shape is captured by copy because it is evaluated after this function has returned.
    Sdf right = [legs](vec2 p) { return legs({1.0f - p.x, p.y}); };
    return {{unite(legs, right), darker(c, 0.8f)},
            {ellipse({0.5f, 0.64f}, {0.2f, 0.22f}), c},
            {circle({0.5f, 0.4f}, 0.13f), c},
            {eyes({0.5f, 0.38f}, 0.05f, 0.03f, eye)[0]},
            {eyes({0.5f, 0.38f}, 0.05f, 0.03f, eye)[1]}};
}

// Tries the words in order, and the first of the early branches that matches returns, so the order
// decides for a name that contains two of them. From the plain bust onward, the branches mostly
// add parts to `g` instead of returning, so several can apply to one model.
Glyph enemy_by_model(const std::string& model, glm::vec3 c, glm::vec3 eye) {
    if (model.find("spider") != std::string::npos)
        return spider_glyph(c, eye);
    if (model.find("hound") != std::string::npos) {
        // The outline is symmetric about x 0.5: the two points at y 0.14 are the ears, and the
        // sides narrow to the muzzle at y 0.86.
        Sdf head = polygon({{0.22f, 0.3f},
                            {0.36f, 0.14f},
                            {0.42f, 0.3f},
                            {0.58f, 0.3f},
                            {0.64f, 0.14f},
                            {0.78f, 0.3f},
                            {0.74f, 0.56f},
                            {0.58f, 0.86f},
                            {0.42f, 0.86f},
                            {0.26f, 0.56f}});
        return join({{head, c}, {ellipse({0.5f, 0.78f}, {0.08f, 0.05f}), shadow, false}},
                    eyes({0.5f, 0.46f}, 0.1f, 0.04f, eye));
    }
    if (model.find("harpy") != std::string::npos || model.find("imp") != std::string::npos ||
        model.find("drake") != std::string::npos || model.find("voidling") != std::string::npos) {
        // The wings come first so that the body and head lie over their inner ends, and they are
        // darker to stay distinct from them.
        Glyph g = wings_pair(darker(c, 0.75f));
        // Returns early with one central eye, so this kind gets neither the body nor the pair of
        // eyes below.
        if (model.find("voidling") != std::string::npos)
            return join(join(g, {{circle(kCentre, 0.2f), c}}), {{circle(kCentre, 0.08f), eye, false}});
        g = join(g, {{ellipse({0.5f, 0.62f}, {0.1f, 0.2f}), c}, {circle({0.5f, 0.36f}, 0.12f), c}});
        // Horns are for these two; a harpy goes on without them.
        if (model.find("imp") != std::string::npos || model.find("drake") != std::string::npos)
            g = join(g, {{unite(polygon({{0.4f, 0.3f}, {0.34f, 0.12f}, {0.46f, 0.26f}}),
                                polygon({{0.6f, 0.3f}, {0.66f, 0.12f}, {0.54f, 0.26f}})),
                          bone}});
        return join(g, eyes({0.5f, 0.36f}, 0.045f, 0.025f, eye));
    }
    if (model.find("golem") != std::string::npos)
        return join({{rounded_box({0.5f, 0.77f}, {0.38f, 0.15f}, 0.04f), c},
                     {rounded_box({0.5f, 0.48f}, {0.2f, 0.18f}, 0.03f), c},
                     {rounded_box({0.5f, 0.62f}, {0.14f, 0.02f}, 0.0f), shadow, false}},
                    eyes({0.5f, 0.46f}, 0.08f, 0.035f, eye));
    if (model.find("wraith") != std::string::npos || model.find("shaman") != std::string::npos) {
        // The hood's cone and round top form one shape, so no seam shows between them. The dark
        // face comes next, and the eyes last so that they stand out against it.
        Sdf hood =
            unite(polygon({{0.5f, 0.12f}, {0.78f, 0.5f}, {0.84f, 0.92f}, {0.16f, 0.92f}, {0.22f, 0.5f}}),
                  circle({0.5f, 0.44f}, 0.22f));
        return join({{hood, c}, {ellipse({0.5f, 0.5f}, {0.13f, 0.16f}), shadow, false}},
                    eyes({0.5f, 0.5f}, 0.055f, 0.03f, eye));
    }
    // The eyes are drawn in `shadow` here, so the eye colour from the config has no effect on this
    // model.
    if (model.find("tunneler") != std::string::npos)
        return join(
            join(bust(c, darker(c, 0.85f), 0.22f), {{ellipse({0.5f, 0.62f}, {0.07f, 0.05f}), bone, false}}),
            join(eyes({0.5f, 0.46f}, 0.08f, 0.03f, shadow),
                 {{unite(capsule({0.14f, 0.62f}, {0.24f, 0.9f}, 0.03f),
                         capsule({0.86f, 0.62f}, {0.76f, 0.9f}, 0.03f)),
                   steel}}));
    // The head is bone for a ghoul; for the others it is the body colour moved 55% toward cream,
    // which keeps it apart from the shoulders.
    Glyph g = bust(c, model.find("ghoul") != std::string::npos ? bone : glm::mix(c, cream, 0.55f));
    // Starts again from a new bust with a steel head, dropping `g`, and returns without eyes: a
    // dark visor slit takes their place.
    if (model.find("knight") != std::string::npos)
        return join(bust(c, steel), {{rounded_box({0.5f, 0.48f}, {0.12f, 0.025f}, 0.0f), shadow, false},
                                     {capsule({0.5f, 0.2f}, {0.5f, 0.32f}, 0.03f), ember_red}});
    // The helmet is a circle slightly larger than the head, cut by a box so that just its upper
    // part remains.
    if (model.find("raider") != std::string::npos)
        g = join(g, {{intersect(circle({0.5f, 0.46f}, 0.2f), rounded_box({0.5f, 0.32f}, {0.3f, 0.12f}, 0.0f)),
                      steel}});
    if (model.find("warchief") != std::string::npos || model.find("demon_king") != std::string::npos)
        g = join(g, {{unite(polygon({{0.36f, 0.38f}, {0.16f, 0.1f}, {0.4f, 0.3f}}),
                            polygon({{0.64f, 0.38f}, {0.84f, 0.1f}, {0.6f, 0.3f}})),
                      bone}});
    // "demon_king" also contains "king", so the second test keeps the crown off a model that
    // already has horns.
    if (model.find("king") != std::string::npos && model.find("demon") == std::string::npos)
        g = join(g, {{polygon({{0.32f, 0.36f},
                               {0.32f, 0.18f},
                               {0.41f, 0.28f},
                               {0.5f, 0.14f},
                               {0.59f, 0.28f},
                               {0.68f, 0.18f},
                               {0.68f, 0.36f}}),
                      gold}});
    // The eyes are joined last so that helmet, horns or crown can't cover them.
    return join(g, eyes({0.5f, 0.52f}, 0.07f, 0.03f, eye));
}

} // namespace

Glyph tower_glyph(std::string_view id) {
    // The bow is the top arc of a ring: centre y 0.62 less radius 0.36 puts its top at 0.26, and
    // the box cuts away the rest.
    if (id == "arbalest")
        return {{capsule({0.5f, 0.2f}, {0.5f, 0.86f}, 0.05f), wood},
                {intersect(ring({0.5f, 0.62f}, 0.36f, 0.04f), rounded_box({0.5f, 0.3f}, {0.5f, 0.1f}, 0.0f)),
                 steel},
                {capsule({0.16f, 0.4f}, {0.84f, 0.4f}, 0.012f), cream},
                {polygon({{0.5f, 0.08f}, {0.56f, 0.2f}, {0.44f, 0.2f}}), steel}};
    if (id == "catapult")
        return {{rounded_box({0.5f, 0.82f}, {0.34f, 0.06f}, 0.02f), wood},
                {capsule({0.3f, 0.78f}, {0.7f, 0.24f}, 0.045f), wood},
                {circle({0.72f, 0.2f}, 0.13f), steel},
                {unite(circle({0.26f, 0.86f}, 0.07f), circle({0.74f, 0.86f}, 0.07f)), bronze}};
    if (id == "frost_obelisk")
        return {
            {polygon({{0.5f, 0.08f}, {0.68f, 0.3f}, {0.62f, 0.9f}, {0.38f, 0.9f}, {0.32f, 0.3f}}), blue},
            {polygon({{0.5f, 0.14f}, {0.58f, 0.3f}, {0.5f, 0.82f}}), glm::vec3(0.85f, 0.95f, 1.0f), false}};
    if (id == "arcane_spire")
        return {{polygon({{0.5f, 0.3f}, {0.7f, 0.9f}, {0.3f, 0.9f}}), darker(violet, 0.7f)},
                {circle({0.5f, 0.24f}, 0.13f), violet},
                {circle({0.46f, 0.2f}, 0.04f), cream, false},
                {star({0.5f, 0.66f}, 0.07f, 0.03f, 4), gold, false}};
    // Takes only the shape from the wings, because they are united with the shaft into one red
    // layer.
    if (id == "skyhunter")
        return {{unite(wings_pair(red)[0].shape, capsule({0.5f, 0.88f}, {0.5f, 0.3f}, 0.035f)), red},
                {polygon({{0.5f, 0.08f}, {0.6f, 0.28f}, {0.4f, 0.28f}}), steel}};
    if (id == "plague_mortar")
        return {{unite(circle({0.5f, 0.62f}, 0.26f), rounded_box({0.5f, 0.28f}, {0.09f, 0.14f}, 0.02f)),
                 glm::vec3(0.49f, 0.7f, 0.26f)},
                {rounded_box({0.5f, 0.13f}, {0.13f, 0.04f}, 0.02f), wood},
                {circle({0.42f, 0.62f}, 0.06f), pale_green, false},
                {circle({0.58f, 0.72f}, 0.04f), pale_green, false}};
    if (id == "sun_lens") {
        // One upright triangle serves as the pattern for all eight rays; the lambda turns it about
        // the centre by the angle it is given.
        Sdf rays = around(8, [](float a) {
            return rotated(polygon({{0.5f, 0.06f}, {0.56f, 0.22f}, {0.44f, 0.22f}}), kCentre, a);
        });
        return {{rays, gold}, {circle(kCentre, 0.22f), gold}, {circle(kCentre, 0.14f), cream, false}};
    }
    if (id == "warding_beacon")
        return join({{polygon({{0.3f, 0.56f}, {0.7f, 0.56f}, {0.6f, 0.72f}, {0.4f, 0.72f}}), bronze},
                     {rounded_box({0.5f, 0.82f}, {0.06f, 0.1f}, 0.0f), bronze}},
                    flame_glyph({0.5f, 0.56f}, 0.48f, cyan, glm::vec3(0.85f, 1.0f, 0.98f)));
    // An id without a branch above gets this star, so a new tower has an icon before its own glyph
    // is written.
    return {{star(kCentre, 0.3f, 0.15f, 6), cream}};
}

// A tint takes precedence over the base colour. Just the body colour is lifted by `readable`; the
// glow is used as given, and eyes are gold when there is none.
Glyph enemy_glyph(const ew::sim::EnemyConfig& e) {
    const glm::vec3 body = readable(hex_colour(e.tint ? *e.tint : e.color_hex));
    const glm::vec3 eye = e.glow ? hex_colour(*e.glow) : gold;
    return enemy_by_model(e.model, body, eye);
}

Glyph ability_glyph(std::string_view id) {
    if (id == "meteor")
        return {{polygon({{0.6f, 0.3f}, {0.92f, 0.06f}, {0.72f, 0.42f}}), orange},
                {polygon({{0.56f, 0.36f}, {0.78f, 0.14f}, {0.64f, 0.44f}}), gold, false},
                {circle({0.42f, 0.58f}, 0.24f), ember_red},
                {circle({0.36f, 0.54f}, 0.07f), darker(ember_red), false},
                {circle({0.5f, 0.66f}, 0.05f), darker(ember_red), false}};
    if (id == "blizzard")
        return snowflake_glyph(cream);
    if (id == "barricade") {
        Sdf stakes = polygon({{0.2f, 0.82f}, {0.2f, 0.3f}, {0.27f, 0.16f}, {0.34f, 0.3f}, {0.34f, 0.82f}});
        Sdf all = stakes;
        // Shifting the sample point left moves the shape right, so the copies put the stake tips
        // at x 0.27, 0.5 and 0.73.
        for (float dx : {0.23f, 0.46f})
            all = unite(all, [stakes, dx](vec2 p) { return stakes(p - vec2(dx, 0.0f)); });
        return {{all, wood}, {rounded_box({0.5f, 0.56f}, {0.4f, 0.05f}, 0.01f), darker(wood, 0.75f)}};
    }
    if (id == "time_rift") {
        Sdf spiral = [](vec2 p) {
            const vec2 q = p - kCentre;
            const float r = glm::length(q);
            const float a = std::atan2(q.y, q.x);
            // Distance to the nearest turn of an Archimedean spiral r = k (a + 2 pi n).
            const float k = 0.1f / (2.0f * kPi);
            // Starts above any distance that can occur, so the first turn always replaces it.
            float best = 1e9f;
            // Adding pi turns atan2's range into 0 to 2 pi. Turns are 0.1 apart, so at angle 0
            // they lie at radius 0.05, 0.15, 0.25 and 0.35; four of them reach 0.4, the radius of
            // the disc behind.
            for (int n = 0; n < 4; ++n)
                best = std::min(best, std::abs(r - k * (a + kPi + 2.0f * kPi * static_cast<float>(n))));
            // The line extends 0.03 to either side of the spiral. Beyond radius 0.42 the value is
            // positive and grows with distance, so nothing is drawn there.
            return r > 0.42f ? r - 0.42f + 0.03f : best - 0.03f;
        };
        return {{circle(kCentre, 0.4f), darker(violet, 0.55f)}, {spiral, violet, false}};
    }
    if (id == "holy_strike") {
        // The twelve short rays all come from one upright stroke turned about the centre, and they
        // precede the sword so that it lies over them.
        Sdf rays = around(12, [](float a) {
            return rotated(capsule({0.5f, 0.08f}, {0.5f, 0.2f}, 0.02f), kCentre, a);
        });
        return {
            {rays, gold},
            {polygon({{0.46f, 0.7f}, {0.46f, 0.22f}, {0.5f, 0.14f}, {0.54f, 0.22f}, {0.54f, 0.7f}}), cream},
            {rounded_box({0.5f, 0.7f}, {0.14f, 0.03f}, 0.01f), gold},
            {rounded_box({0.5f, 0.8f}, {0.03f, 0.07f}, 0.01f), gold}};
    }
    // The upper coin is joined last, so it overlaps the two below it.
    if (id == "gold_rush")
        return join(join(coin_glyph({0.34f, 0.64f}, 0.2f), coin_glyph({0.66f, 0.62f}, 0.2f)),
                    coin_glyph({0.5f, 0.36f}, 0.2f));
    if (id == "war_horn")
        return {
            {polygon(
                 {{0.14f, 0.36f}, {0.7f, 0.2f}, {0.86f, 0.12f}, {0.9f, 0.5f}, {0.74f, 0.44f}, {0.18f, 0.5f}}),
             bone},
            {rounded_box({0.3f, 0.42f}, {0.03f, 0.09f}, 0.0f), bronze, false},
            {rounded_box({0.56f, 0.34f}, {0.03f, 0.12f}, 0.0f), bronze, false},
            {capsule({0.26f, 0.52f}, {0.6f, 0.72f}, 0.02f), ember_red}};
    // The fallback for an unknown id is a plain disc, unlike the star used for towers.
    return {{circle(kCentre, 0.3f), cream}};
}

} // namespace ew::tools
