/*
 * Builds glyphs from the painter's shapes and hands them out by name. ui_glyph looks the name up
 * in a table of functions and runs the match, which either composes layers on the spot or calls a
 * helper with a colour, angle or variant. Layer order is drawing order, so marks come after the
 * body they sit on. Parts united in one layer share a colour, while marks inside a body turn
 * outlining off because the body's rim already surrounds them. The coin, snowflake and flame
 * helpers have external linkage, so glyphs declared elsewhere can use them too.
 */
#include <cmath>
#include <map>
#include <string>

#include "glyphs.hpp"

namespace ew::tools {

using namespace palette;
using glm::vec2;

namespace {

Glyph heart(glm::vec3 c) {
    // The two circles meet between about y = 0.304 and 0.496 on the centre line. The triangle's
    // top edge at 0.47 falls within that span, so the union has a notch on top but no hole in the
    // middle.
    Sdf h = unite(unite(circle({0.36f, 0.4f}, 0.17f), circle({0.64f, 0.4f}, 0.17f)),
                  polygon({{0.21f, 0.47f}, {0.79f, 0.47f}, {0.5f, 0.84f}}));
    // The highlight is the heart's own colour mixed halfway to white, so it follows whatever
    // colour is passed in.
    return {{h, c}, {circle({0.36f, 0.36f}, 0.06f), glm::mix(c, glm::vec3(1.0f), 0.5f), false}};
}

// Points up at angle 0 and turns clockwise on screen, so kPi points it down and -kPi / 2 points it
// left. The shaft starts at y = 0.44, above the head's base at 0.48, which keeps the two joined at
// any angle.
Glyph arrow(float angle, glm::vec3 c) {
    Sdf a = unite(polygon({{0.5f, 0.14f}, {0.82f, 0.48f}, {0.18f, 0.48f}}),
                  rounded_box({0.5f, 0.64f}, {0.12f, 0.2f}, 0.03f));
    return {{rotated(a, kCentre, angle), c}};
}

Glyph cross_mark(glm::vec3 c) {
    return {{unite(capsule({0.25f, 0.25f}, {0.75f, 0.75f}, 0.08f),
                   capsule({0.75f, 0.25f}, {0.25f, 0.75f}, 0.08f)),
             c}};
}

// `kind` chooses the mark drawn on the shield: 1, 2 or 3 as below. Any other value leaves it
// plain.
Glyph shield_shape(glm::vec3 c, glm::vec3 mark, int kind) {
    Sdf s =
        polygon({{0.22f, 0.2f}, {0.5f, 0.12f}, {0.78f, 0.2f}, {0.76f, 0.52f}, {0.5f, 0.88f}, {0.24f, 0.52f}});
    Glyph g{{s, c}};
    if (kind == 1) // bands of plate
        for (float y : {0.36f, 0.52f, 0.68f})
            g.push_back({intersect(s, rounded_box({0.5f, y}, {0.4f, 0.018f}, 0.0f)), mark, false});
    if (kind == 2) // a cross of light
        g.push_back({unite(rounded_box({0.5f, 0.46f}, {0.04f, 0.22f}, 0.01f),
                           rounded_box({0.5f, 0.4f}, {0.15f, 0.04f}, 0.01f)),
                     mark, false});
    if (kind == 3) // breastplate ridge
        g.push_back({capsule({0.5f, 0.2f}, {0.5f, 0.78f}, 0.02f), mark, false});
    return g;
}

Glyph gear() {
    // One tooth is drawn at the top and repeated every 45 degrees. It reaches down to y = 0.26
    // while the disc's top is at 0.23, so teeth and disc overlap by 0.03.
    Sdf teeth = around(8, [](float a) {
        return rotated(rounded_box({0.5f, 0.17f}, {0.07f, 0.09f}, 0.02f), kCentre, a);
    });
    // The hole is cut after the union so that it goes through everything. The rim also grows
    // inwards from its edge, leaving the middle transparent within a radius of roughly 0.05.
    Sdf body = subtract(unite(circle(kCentre, 0.27f), teeth), circle(kCentre, 0.1f));
    return {{body, cream}};
}

Glyph skull() {
    // Skull and jaw form one layer, giving a single silhouette; the sockets, nose and mouth are
    // dark marks on top without outlines.
    Sdf head = unite(circle({0.5f, 0.42f}, 0.26f), rounded_box({0.5f, 0.68f}, {0.15f, 0.1f}, 0.04f));
    return {{head, bone},
            {circle({0.4f, 0.45f}, 0.07f), shadow, false},
            {circle({0.6f, 0.45f}, 0.07f), shadow, false},
            {polygon({{0.5f, 0.54f}, {0.46f, 0.62f}, {0.54f, 0.62f}}), shadow, false},
            {rounded_box({0.5f, 0.72f}, {0.1f, 0.015f}, 0.0f), shadow, false}};
}

Glyph hourglass() {
    // The neck is 0.04 wide at y = 0.5. The caps are part of this silhouette and are drawn again
    // in wood at the end, so they cover the cream beneath them.
    Sdf glass = unite(
        polygon({{0.28f, 0.2f}, {0.72f, 0.2f}, {0.52f, 0.5f}, {0.72f, 0.8f}, {0.28f, 0.8f}, {0.48f, 0.5f}}),
        unite(rounded_box({0.5f, 0.17f}, {0.28f, 0.04f}, 0.02f),
              rounded_box({0.5f, 0.83f}, {0.28f, 0.04f}, 0.02f)));
    return {{glass, cream},
            {polygon({{0.36f, 0.3f}, {0.64f, 0.3f}, {0.5f, 0.48f}}), gold, false},
            {polygon({{0.5f, 0.62f}, {0.66f, 0.77f}, {0.34f, 0.77f}}), gold, false},
            {rounded_box({0.5f, 0.17f}, {0.28f, 0.04f}, 0.02f), wood},
            {rounded_box({0.5f, 0.83f}, {0.28f, 0.04f}, 0.02f), wood}};
}

Glyph castle() {
    Sdf wall = rounded_box({0.5f, 0.62f}, {0.3f, 0.2f}, 0.01f);
    Sdf towers = unite(rounded_box({0.22f, 0.5f}, {0.1f, 0.32f}, 0.01f),
                       rounded_box({0.78f, 0.5f}, {0.1f, 0.32f}, 0.01f));
    Sdf keep = rounded_box({0.5f, 0.42f}, {0.12f, 0.2f}, 0.01f);
    // The merlons reach down to y = 0.2 and the towers start at 0.18. That 0.02 overlap makes them
    // one shape.
    Sdf merlons = unite(unite(rounded_box({0.16f, 0.16f}, {0.04f, 0.04f}, 0.0f),
                              rounded_box({0.28f, 0.16f}, {0.04f, 0.04f}, 0.0f)),
                        unite(rounded_box({0.72f, 0.16f}, {0.04f, 0.04f}, 0.0f),
                              rounded_box({0.84f, 0.16f}, {0.04f, 0.04f}, 0.0f)));
    // All masonry is merged because it shares one colour; only the door and the flag need layers
    // of their own.
    Sdf all = unite(unite(wall, towers), unite(keep, merlons));
    return {
        {all, cream},
        {unite(rounded_box({0.5f, 0.74f}, {0.07f, 0.09f}, 0.05f), circle({0.5f, 0.66f}, 0.07f)), wood, false},
        {polygon({{0.5f, 0.08f}, {0.62f, 0.14f}, {0.5f, 0.2f}}), ember_red}};
}

Glyph book() {
    return {{rounded_box({0.5f, 0.5f}, {0.28f, 0.34f}, 0.03f), ember_red},
            {rounded_box({0.26f, 0.5f}, {0.04f, 0.34f}, 0.01f), darker(ember_red), false},
            {rounded_box({0.55f, 0.36f}, {0.14f, 0.03f}, 0.0f), gold, false},
            {star({0.55f, 0.56f}, 0.1f, 0.045f, 4), gold, false}};
}

Glyph crossed_swords() {
    // Blade and hilt are returned separately because they take different colours. Both turn by the
    // same angle about the icon's centre, not the sword's own middle, so they stay aligned. With
    // 0.7 radians the tip moves from (0.5, 0.1) to about (0.76, 0.19).
    auto sword = [](float angle) {
        Sdf blade = polygon({{0.47f, 0.7f}, {0.47f, 0.16f}, {0.5f, 0.1f}, {0.53f, 0.16f}, {0.53f, 0.7f}});
        Sdf guard = rounded_box({0.5f, 0.72f}, {0.12f, 0.03f}, 0.01f);
        Sdf grip = rounded_box({0.5f, 0.8f}, {0.03f, 0.07f}, 0.01f);
        return std::pair{rotated(blade, kCentre, angle), rotated(unite(guard, grip), kCentre, angle)};
    };
    auto [b1, h1] = sword(0.7f);
    auto [b2, h2] = sword(-0.7f);
    // The second sword comes last and therefore lies over the first where they cross. No dark line
    // separates them there, since the rim is laid under all fills.
    return {{b1, steel}, {h1, gold}, {b2, steel}, {h2, gold}};
}

Glyph ghost() {
    // The polygon's top corners at x = 0.26 and 0.74 are exactly the ends of the circle's diameter
    // at y = 0.4, so the head runs into the sides without a step. The lower points form the ragged
    // hem.
    Sdf body = unite(circle({0.5f, 0.4f}, 0.24f), polygon({{0.26f, 0.4f},
                                                           {0.74f, 0.4f},
                                                           {0.76f, 0.84f},
                                                           {0.64f, 0.74f},
                                                           {0.5f, 0.86f},
                                                           {0.36f, 0.74f},
                                                           {0.24f, 0.84f}}));
    return {{body, blue},
            {ellipse({0.42f, 0.42f}, {0.04f, 0.06f}), shadow, false},
            {ellipse({0.58f, 0.42f}, {0.04f, 0.06f}), shadow, false}};
}

Glyph crown(glm::vec3 c) {
    // The points' base at y = 0.72 lies inside the band, which spans 0.70 to 0.82, so no gap shows
    // between the two layers.
    Sdf s = polygon({{0.18f, 0.72f},
                     {0.16f, 0.3f},
                     {0.34f, 0.5f},
                     {0.5f, 0.22f},
                     {0.66f, 0.5f},
                     {0.84f, 0.3f},
                     {0.82f, 0.72f}});
    return {{s, c},
            {rounded_box({0.5f, 0.76f}, {0.33f, 0.06f}, 0.02f), c},
            {circle({0.5f, 0.6f}, 0.05f), ember_red, false},
            {circle({0.32f, 0.64f}, 0.035f), blue, false},
            {circle({0.68f, 0.64f}, 0.035f), blue, false}};
}

Glyph wing(glm::vec3 c) {
    // Going round from the shoulder, the points along the right side alternate outwards and
    // inwards to form the feather tips. The order matters, as polygon joins neighbours and closes
    // the last point to the first.
    Sdf w = polygon({{0.18f, 0.7f},
                     {0.3f, 0.32f},
                     {0.55f, 0.18f},
                     {0.86f, 0.2f},
                     {0.7f, 0.34f},
                     {0.8f, 0.4f},
                     {0.62f, 0.5f},
                     {0.7f, 0.58f},
                     {0.45f, 0.66f}});
    return {{w, c}, {capsule({0.24f, 0.66f}, {0.62f, 0.26f}, 0.015f), darker(c), false}};
}

} // namespace

Glyph coin_glyph(vec2 c, float r) {
    return {{circle(c, r), gold},
            {ring(c, r * 0.72f, r * 0.07f), darker(gold, 0.7f), false},
            {rounded_box(c, {r * 0.12f, r * 0.4f}, r * 0.05f), darker(gold, 0.7f), false}};
}

Glyph snowflake_glyph(glm::vec3 colour) {
    Sdf arms = around(6, [](float a) {
        return rotated(capsule(kCentre, {0.5f, 0.16f}, 0.035f), kCentre, a);
    });
    // The barbs start at y = 0.3 on the upright arm and slope outwards to 0.22 on both sides.
    // Turning them by the same six angles as the arms keeps each pair on its arm.
    Sdf barbs = around(6, [](float a) {
        return rotated(
            unite(capsule({0.5f, 0.3f}, {0.4f, 0.22f}, 0.025f), capsule({0.5f, 0.3f}, {0.6f, 0.22f}, 0.025f)),
            kCentre, a);
    });
    return {{unite(arms, barbs), colour}, {circle(kCentre, 0.06f), glm::vec3(1.0f), false}};
}

// `base` is the lowest point and `h` the height up to the tip. For a base at y = 0.86 and h = 0.7,
// the round part has radius 0.196 and the tip is at 0.16.
Glyph flame_glyph(vec2 base, float h, glm::vec3 outer, glm::vec3 inner) {
    auto flame = [&](float s) {
        return unite(circle({base.x, base.y - h * 0.28f * s}, h * 0.28f * s),
                     polygon({{base.x - h * 0.27f * s, base.y - h * 0.32f * s},
                              {base.x, base.y - h * s},
                              {base.x + h * 0.27f * s, base.y - h * 0.32f * s}}));
    };
    // Both flames stand on the same base point, so the inner one, at 0.55 of the size, sits low
    // inside the outer one.
    return {{flame(1.0f), outer}, {flame(0.55f), inner, false}};
}

// Names must match exactly, including case. The result is a new glyph that the caller owns.
std::optional<Glyph> ui_glyph(std::string_view name) {
    // Built once, on the first call. It stores functions rather than finished glyphs, so a lookup
    // draws only what was asked for, and std::less<> lets a string_view be searched without making
    // a string.
    static const std::map<std::string, std::function<Glyph()>, std::less<>> table = {
        {"lives", [] { return heart(red); }},
        {"gold",
         [] {
             Glyph g = coin_glyph({0.42f, 0.58f}, 0.24f);
             // The upper coin's layers are appended as a group, so its face also hides the lower
             // coin's groove and bar where they overlap.
             Glyph top = coin_glyph({0.6f, 0.4f}, 0.22f);
             g.insert(g.end(), top.begin(), top.end());
             return g;
         }},
        {"score",
         [] {
             // The ribbons come first so that the medal, whose top is at y = 0.38, covers their
             // ends at 0.42.
             return Glyph{{unite(polygon({{0.34f, 0.12f}, {0.46f, 0.12f}, {0.52f, 0.42f}, {0.4f, 0.42f}}),
                                 polygon({{0.66f, 0.12f}, {0.54f, 0.12f}, {0.48f, 0.42f}, {0.6f, 0.42f}})),
                           ember_red},
                          {circle({0.5f, 0.62f}, 0.24f), gold},
                          {star({0.5f, 0.62f}, 0.14f, 0.06f, 5), darker(gold, 0.7f), false}};
         }},
        {"wave",
         [] {
             return Glyph{
                 {capsule({0.28f, 0.14f}, {0.28f, 0.88f}, 0.035f), wood},
                 {polygon({{0.31f, 0.16f}, {0.82f, 0.24f}, {0.66f, 0.38f}, {0.82f, 0.52f}, {0.31f, 0.52f}}),
                  ember_red},
                 {circle({0.28f, 0.13f}, 0.05f), gold}};
         }},
        {"speed",
         [] {
             // The first triangle's tip at x = 0.5 passes the second one's back edge at 0.46,
             // which joins them into a single shape.
             return Glyph{{unite(polygon({{0.14f, 0.24f}, {0.5f, 0.5f}, {0.14f, 0.76f}}),
                                 polygon({{0.46f, 0.24f}, {0.84f, 0.5f}, {0.46f, 0.76f}})),
                           cream}};
         }},
        {"settings", gear},
        {"pause",
         [] {
             return Glyph{{unite(rounded_box({0.36f, 0.5f}, {0.09f, 0.3f}, 0.03f),
                                 rounded_box({0.64f, 0.5f}, {0.09f, 0.3f}, 0.03f)),
                           cream}};
         }},
        {"play",
         [] {
             return Glyph{{polygon({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}), cream}};
         }},
        {"upgrade", [] { return arrow(0.0f, green); }},
        {"sell",
         [] {
             Glyph g = coin_glyph({0.5f, 0.4f}, 0.24f);
             Glyph a = arrow(kPi, cream);
             // Shrinks the arrow 2.4 times and centres it at (0.5, 0.78), so it spans y = 0.64 to
             // 0.93, just below the coin. Dividing the result by 2.4 turns it back into
             // unit-square lengths; without that the arrow's rim would be 2.4 times too thin. The
             // old shape is copied into the closure before the assignment replaces it.
             a[0].shape = [s = a[0].shape](vec2 p) {
                 return s((p - vec2(0.5f, 0.78f)) * 2.4f + vec2(0.5f, 0.5f)) / 2.4f;
             };
             g.insert(g.end(), a.begin(), a.end());
             return g;
         }},
        {"target",
         [] {
             // The ticks cross the ring, whose radius is 0.3, and stop short of the middle so the
             // dot stays separate.
             Sdf lines = unite(unite(capsule({0.5f, 0.13f}, {0.5f, 0.34f}, 0.03f),
                                     capsule({0.5f, 0.66f}, {0.5f, 0.87f}, 0.03f)),
                               unite(capsule({0.13f, 0.5f}, {0.34f, 0.5f}, 0.03f),
                                     capsule({0.66f, 0.5f}, {0.87f, 0.5f}, 0.03f)));
             return Glyph{{unite(ring(kCentre, 0.3f, 0.035f), lines), red}, {circle(kCentre, 0.06f), red}};
         }},
        {"close", [] { return cross_mark(cream); }},
        {"star",
         [] {
             return Glyph{{star(kCentre, 0.4f, 0.17f, 5), gold}};
         }},
        {"lock",
         [] {
             return Glyph{
                 {subtract(rounded_box({0.5f, 0.34f}, {0.2f, 0.2f}, 0.2f),
                           rounded_box({0.5f, 0.36f}, {0.11f, 0.13f}, 0.11f)),
                  steel},
                 {rounded_box({0.5f, 0.64f}, {0.28f, 0.22f}, 0.04f), gold},
                 {unite(circle({0.5f, 0.6f}, 0.05f), rounded_box({0.5f, 0.68f}, {0.02f, 0.07f}, 0.0f)),
                  shadow, false}};
         }},
        {"exit",
         [] {
             Glyph g{{rounded_box({0.36f, 0.5f}, {0.2f, 0.34f}, 0.02f), wood},
                     {circle({0.46f, 0.52f}, 0.03f), gold, false}};
             // Added last so that the shaft, which starts at x = 0.46, lies over the door's right
             // edge at 0.56 and seems to lead out of it.
             g.push_back({unite(polygon({{0.62f, 0.32f}, {0.9f, 0.5f}, {0.62f, 0.68f}}),
                                rounded_box({0.56f, 0.5f}, {0.1f, 0.07f}, 0.0f)),
                          cream});
             return g;
         }},
        {"back", [] { return arrow(-kPi * 0.5f, cream); }},
        {"trophy",
         [] {
             // The handles are full rings centred on the cup's outer edge; drawing the cup
             // afterwards covers their inner parts.
             return Glyph{{unite(ring({0.26f, 0.36f}, 0.1f, 0.03f), ring({0.74f, 0.36f}, 0.1f, 0.03f)), gold},
                          {polygon({{0.26f, 0.16f},
                                    {0.74f, 0.16f},
                                    {0.66f, 0.5f},
                                    {0.54f, 0.6f},
                                    {0.46f, 0.6f},
                                    {0.34f, 0.5f}}),
                           gold},
                          {rounded_box({0.5f, 0.68f}, {0.05f, 0.1f}, 0.0f), gold},
                          {rounded_box({0.5f, 0.82f}, {0.2f, 0.06f}, 0.02f), wood},
                          {star({0.5f, 0.34f}, 0.09f, 0.04f, 5), cream, false}};
         }},
        {"defeat", skull},
        {"hourglass", hourglass},
        {"castle", castle},
        {"info",
         [] {
             return Glyph{{circle(kCentre, 0.38f), blue},
                          {circle({0.5f, 0.3f}, 0.055f), cream, false},
                          {rounded_box({0.5f, 0.58f}, {0.05f, 0.17f}, 0.02f), cream, false}};
         }},
        {"flying", [] { return wing(cream); }},
        {"trait_armor", [] { return shield_shape(steel, darker(steel), 3); }},
        {"trait_shield",
         [] {
             return Glyph{{circle(kCentre, 0.36f), blue},
                          {ring(kCentre, 0.27f, 0.025f), darker(blue), false},
                          {circle(kCentre, 0.09f), steel}};
         }},
        {"trait_regen",
         [] {
             Sdf plus =
                 unite(rounded_box(kCentre, {0.1f, 0.3f}, 0.03f), rounded_box(kCentre, {0.3f, 0.1f}, 0.03f));
             return Glyph{{plus, green}};
         }},
        {"trait_heal",
         [] {
             Glyph g = heart(green);
             // The heart's own layers come first, so the plus lands on top of both the body and
             // its highlight.
             g.push_back({unite(rounded_box({0.5f, 0.5f}, {0.04f, 0.12f}, 0.01f),
                                rounded_box({0.5f, 0.5f}, {0.12f, 0.04f}, 0.01f)),
                          cream, false});
             return g;
         }},
        {"trait_brood",
         [] {
             return Glyph{{ellipse({0.36f, 0.6f}, {0.15f, 0.2f}), red},
                          {ellipse({0.64f, 0.6f}, {0.15f, 0.2f}), red},
                          {ellipse({0.5f, 0.38f}, {0.15f, 0.2f}), red},
                          {circle({0.46f, 0.32f}, 0.04f), glm::mix(red, glm::vec3(1.0f), 0.5f), false}};
         }},
        {"trait_rage",
         [] {
             Sdf slashes = unite(unite(capsule({0.24f, 0.2f}, {0.44f, 0.82f}, 0.045f),
                                       capsule({0.42f, 0.16f}, {0.62f, 0.84f}, 0.045f)),
                                 capsule({0.6f, 0.2f}, {0.8f, 0.8f}, 0.045f));
             return Glyph{{slashes, red}};
         }},
        {"trait_ghost", ghost},
        {"trait_burrow",
         [] {
             return Glyph{
                 {intersect(circle({0.5f, 0.9f}, 0.4f), rounded_box({0.5f, 0.7f}, {0.42f, 0.2f}, 0.0f)),
                  earth},
                 {rotated(polygon({{0.5f, 0.14f}, {0.7f, 0.34f}, {0.3f, 0.34f}}), {0.5f, 0.3f}, kPi), cream},
                 {rounded_box({0.5f, 0.2f}, {0.06f, 0.1f}, 0.0f), cream}};
         }},
        {"trait_freeze", [] { return snowflake_glyph(blue); }},
        {"trait_disable",
         [] {
             return Glyph{
                 {rounded_box({0.5f, 0.55f}, {0.12f, 0.26f}, 0.02f), bronze},
                 {polygon({{0.34f, 0.28f}, {0.66f, 0.28f}, {0.5f, 0.12f}}), bronze},
                 {subtract(ring(kCentre, 0.34f, 0.05f), rounded_box(kCentre, {0.0f, 0.0f}, 0.0f)), cyan},
                 {rotated(rounded_box(kCentre, {0.04f, 0.34f}, 0.0f), kCentre, -0.8f), cyan}};
         }},
        {"trait_embers",
         [] {
             Glyph g = flame_glyph({0.5f, 0.86f}, 0.7f, orange, gold);
             // The loose sparks keep the default outline because they lie away from the flame and
             // need a rim of their own.
             g.push_back({circle({0.24f, 0.3f}, 0.04f), orange});
             g.push_back({circle({0.8f, 0.22f}, 0.03f), orange});
             return g;
         }},
        {"trait_boss", [] { return crown(gold); }},
        {"trait_ward",
         [] {
             Glyph g = shield_shape(green, cream, 2);
             return g;
         }},
        {"trait_evasive",
         [] {
             Sdf arcs = unite(unite(capsule({0.16f, 0.3f}, {0.56f, 0.3f}, 0.04f),
                                    capsule({0.26f, 0.5f}, {0.7f, 0.5f}, 0.04f)),
                              capsule({0.16f, 0.7f}, {0.56f, 0.7f}, 0.04f));
             return Glyph{{arcs, pale_green}, {circle({0.76f, 0.34f}, 0.1f), pale_green}};
         }},
        {"trait_plated", [] { return shield_shape(bone, darker(bone), 1); }},
        {"trait_warded",
         [] {
             return Glyph{
                 {ring(kCentre, 0.33f, 0.04f), violet},
                 {polygon({{0.5f, 0.22f}, {0.7f, 0.5f}, {0.5f, 0.78f}, {0.3f, 0.5f}}), violet},
                 {polygon({{0.5f, 0.36f}, {0.6f, 0.5f}, {0.5f, 0.64f}, {0.4f, 0.5f}}), cream, false}};
         }},
        {"codex", book},
        {"challenge", crossed_swords},
    };
    const auto it = table.find(name);
    if (it == table.end())
        return std::nullopt;
    // The function runs on every call, so changing a returned glyph cannot affect later lookups.
    return it->second();
}

} // namespace ew::tools
