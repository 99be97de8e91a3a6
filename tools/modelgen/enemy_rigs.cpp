/*
 * Builds the skeletons, solid parts and materials of the enemy models in plain code and hands them
 * back as a list. A maker function opens a Build, registers materials, adds joints from the root
 * outwards, hangs shapes on those joints and then moves the finished Rig out beside its output
 * path. Materials and joints are referred to by the index returned when they were added, so both
 * must exist before a part can name them. Two-legged and robed figures share the biped and floater
 * skeletons and decorate them; the others lay out their own joints. Models stand on y = 0 and face
 * +z, with the right side at negative x.
 */
#include "enemy_rigs.hpp"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace ew::tools {

namespace {

// The sRGB decoding curve: a straight line near black and a power curve above it. It expects c in
// 0 to 1; for example 0.5 comes out at about 0.214.
float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Takes 0xRRGGBB, ignores bits above the low 24 and sets alpha to 1. The bytes are decoded to
// linear before they are stored, so 0xC8 in the red byte becomes 200 / 255 = 0.784 and then about
// 0.578.
glm::vec4 colour(std::uint32_t hex) {
    return {srgb_to_linear(static_cast<float>((hex >> 16) & 0xFF) / 255.0f),
            srgb_to_linear(static_cast<float>((hex >> 8) & 0xFF) / 255.0f),
            srgb_to_linear(static_cast<float>(hex & 0xFF) / 255.0f), 1.0f};
}

// Collects one rig. Joint offsets are relative to the parent, while parts are stored with
// model-space centres, so a part's joint and that joint's ancestors need their final offsets
// before the part is added.
class Build {
public:
    explicit Build(std::string name, Gait gait) {
        rig.name = std::move(name);
        rig.gait = gait;
    }

    // Returns the new material's index, which stays right because materials are only appended.
    // Names are not checked for duplicates.
    int mat(const char* name, std::uint32_t hex, float roughness = 0.8f, float metallic = 0.0f) {
        rig.materials.push_back({name, colour(hex), roughness, metallic, glm::vec3(0.0f)});
        return static_cast<int>(rig.materials.size() - 1);
    }
    // A glowing material (eyes, gems, embers): its colour also lights it.
    int glow(const char* name, std::uint32_t hex, float strength) {
        // The strength multiplies the linear colour, so the emitted light may exceed 1: a channel
        // of 0xFF at strength 5 gives 5.0.
        const glm::vec4 c = colour(hex);
        rig.materials.push_back({name, c, 0.5f, 0.0f, glm::vec3(c) * strength});
        return static_cast<int>(rig.materials.size() - 1);
    }

    // The parent is an index from an earlier call, or -1 for the root. The makers pass side as -1
    // for right, 1 for left and 0 for the middle, number segments outwards from the body starting
    // at 0, and give phase in radians.
    int joint(const char* name, int parent, glm::vec3 offset, Role role, float side = 0.0f, int segment = 0,
              float phase = 0.0f) {
        return rig.add_joint({name, parent, offset, role, side, segment, phase});
    }

    // Adds local to the joint's rest position without any rotation, so local runs along the model
    // axes even for a joint far down a chain.
    glm::vec3 at(int j, glm::vec3 local = glm::vec3(0.0f)) const { return rig.rest_position(j) + local; }

    // The centre is given relative to the joint and converted to model space here. The rotation
    // turns the shape about that centre and does not move it. The default quaternion has w first,
    // so 1, 0, 0, 0 means no turn.
    void part(int j, Shape shape, glm::vec3 local_centre, glm::vec3 size, int m,
              glm::quat r = glm::quat(1, 0, 0, 0)) {
        rig.parts.push_back({j, shape, at(j, local_centre), size, m, r, {}});
    }
    void box(int j, glm::vec3 c, glm::vec3 s, int m) { part(j, Shape::Box, c, s, m); }
    void ball(int j, glm::vec3 c, glm::vec3 s, int m) { part(j, Shape::Sphere, c, s, m); }
    void cone(int j, glm::vec3 c, glm::vec3 s, int m, glm::quat r = glm::quat(1, 0, 0, 0)) {
        part(j, Shape::Cone, c, s, m, r);
    }
    void cylinder(int j, glm::vec3 c, glm::vec3 s, int m) { part(j, Shape::Cylinder, c, s, m); }
    // A flat polygon `thick` through, its corners in model space, bound to joint j.
    void sheet(int j, std::vector<glm::vec3> outline, float thick, int m) {
        // The outline needs at least one point, because front() on an empty vector is undefined.
        // The first corner is read before the vector is moved away; braced initialisers run left
        // to right, so the two must keep this order. The thickness sits in the y slot of the size,
        // as the sheets lie flat.
        rig.parts.push_back({j, Shape::Sheet, outline.front(), glm::vec3(0.0f, thick, 0.0f), m,
                             glm::quat(1, 0, 0, 0), std::move(outline)});
    }

    // A box from one model-space point to another, `thick` across, bound to joint j.
    void limb(int j, glm::vec3 from, glm::vec3 to, float thick, int m, Shape shape = Shape::Box) {
        // Both ends must differ, or the division by len gives NaN. The shape is built with its
        // length along y, centred on the midpoint, then turned by the shortest rotation from +y to
        // d so that its ends land on from and to.
        const glm::vec3 d = to - from;
        const float len = glm::length(d);
        const glm::quat r = glm::rotation(glm::vec3(0, 1, 0), d / len);
        rig.parts.push_back({j, shape, (from + to) * 0.5f, glm::vec3(thick, len, thick), m, r, {}});
    }

    // Two glowing eyes on the front of a head of size `head` centred `c` (local to joint j).
    void eyes(int j, glm::vec3 c, float head, int m) {
        // Offsets scale with the head and push towards +z, the front. For a head of 0.24 the eyes
        // sit 0.053 either side of c, 0.019 above it and 0.101 in front, each 0.038 across.
        for (float s : {-1.0f, 1.0f})
            ball(j, c + glm::vec3(s * head * 0.22f, head * 0.08f, head * 0.42f), glm::vec3(head * 0.16f), m);
    }

    // Public because the makers set hip_height directly and move the rig out when done; the
    // builder must not be used after that.
    Rig rig;
};

// The makers override fields with designated initialisers, which must follow the declaration
// order, so reordering these fields breaks them. A field left out keeps its default.
struct BipedShape {
    float leg = 0.42f;   // foot to hip
    float torso = 0.4f;  // hip to shoulder
    float width = 0.34f; // across the shoulders
    // Front to back, along z.
    float depth = 0.2f;
    float head = 0.22f;
    // Thickness of the upper arm and shin; the thigh, forearm, hand and foot are multiples of it.
    float limb = 0.1f;
    // Shoulder to hand, split evenly at the elbow.
    float arm = 0.42f;
    float hunch = 0.0f; // how far the head sits in front of the shoulders
};

// In the paired arrays 0 is right and 1 is left. Despite its name, hand is the forearm joint and
// its origin is the elbow: the hand itself lies half an arm length below, which is why held items
// are placed around -s.arm * 0.5f.
struct BipedJoints {
    int root, spine, head;
    int arm[2], hand[2], thigh[2], shin[2];
};

// The common two-legged figure: pelvis, torso, head, arms and legs, feet on the ground.
BipedJoints biped(Build& b, const BipedShape& s, int skin, int torso_mat, int legs_mat, int feet_mat) {
    // The hips sit 0.02 above the leg length and the thighs 0.02 below the hips, so the legs end
    // exactly at y = 0. With leg 0.42 the hips are at 0.44, the thigh joint at 0.42 and the knee
    // at 0.21. Keep hip_height equal to the root's y offset.
    BipedJoints j{};
    b.rig.hip_height = s.leg + 0.02f;
    j.root = b.joint("Hips", -1, {0.0f, s.leg + 0.02f, 0.0f}, Role::Root);
    j.spine = b.joint("Spine", j.root, {0.0f, 0.06f, 0.0f}, Role::Spine);
    j.head = b.joint("Head", j.spine, {0.0f, s.torso, s.hunch}, Role::Head);
    const char* arm_names[2][2] = {{"UpperArm.R", "ForeArm.R"}, {"UpperArm.L", "ForeArm.L"}};
    const char* leg_names[2][2] = {{"Thigh.R", "Shin.R"}, {"Thigh.L", "Shin.L"}};
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // Right limbs run half a cycle apart from left ones. Upper and lower segments of a limb
        // share the phase so that they stay on one cycle.
        const float phase = i == 0 ? kPi : 0.0f;
        // Half the body width plus half the arm's thickness puts the arm flush against the torso.
        // At the defaults that is 0.17 + 0.05 = 0.22, so the arm covers 0.17 to 0.27.
        j.arm[i] = b.joint(arm_names[i][0], j.spine,
                           {side * (s.width * 0.5f + s.limb * 0.5f), s.torso - 0.08f, 0.0f}, Role::Arm, side,
                           0, phase);
        j.hand[i] =
            b.joint(arm_names[i][1], j.arm[i], {0.0f, -s.arm * 0.5f, 0.0f}, Role::Arm, side, 1, phase);
        j.thigh[i] = b.joint(leg_names[i][0], j.root, {side * s.width * 0.26f, -0.02f, 0.0f}, Role::Leg, side,
                             0, phase);
        j.shin[i] =
            b.joint(leg_names[i][1], j.thigh[i], {0.0f, -s.leg * 0.5f, 0.0f}, Role::Leg, side, 1, phase);
    }
    b.box(j.root, {0.0f, 0.02f, 0.0f}, {s.width * 0.8f, 0.16f, s.depth * 0.95f}, legs_mat);
    // The torso box covers 5% to 85% of the torso length and moves forward by only part of the
    // hunch, so a stooped head still leads the body. Ornaments on the chest or back have to clear
    // this shifted box.
    b.box(j.spine, {0.0f, s.torso * 0.45f, s.hunch * 0.3f}, {s.width, s.torso * 0.8f, s.depth}, torso_mat);
    // The ball rests on its joint, so the joint is the neck and the top of the head is at local y
    // = s.head.
    b.ball(j.head, {0.0f, s.head * 0.5f, 0.0f}, glm::vec3(s.head), skin);
    for (int i = 0; i < 2; ++i) {
        // Centred a quarter arm down and half an arm long, so the box runs exactly from shoulder
        // to elbow; the forearm and leg boxes follow the same pattern.
        b.box(j.arm[i], {0.0f, -s.arm * 0.25f, 0.0f}, {s.limb, s.arm * 0.5f, s.limb}, torso_mat);
        b.box(j.hand[i], {0.0f, -s.arm * 0.25f, 0.0f}, {s.limb * 0.85f, s.arm * 0.5f, s.limb * 0.85f}, skin);
        b.ball(j.hand[i], {0.0f, -s.arm * 0.5f, 0.0f}, glm::vec3(s.limb * 1.25f), skin);
        b.box(j.thigh[i], {0.0f, -s.leg * 0.25f, 0.0f}, {s.limb * 1.25f, s.leg * 0.5f, s.limb * 1.25f},
              legs_mat);
        b.box(j.shin[i], {0.0f, -s.leg * 0.25f, 0.0f}, {s.limb, s.leg * 0.5f, s.limb}, legs_mat);
        // The foot is pushed towards +z so that the toes show. With limb 0.1 it reaches from 0.07
        // behind the shin's axis to 0.16 in front.
        b.box(j.shin[i], {0.0f, -s.leg * 0.5f + 0.03f, s.limb * 0.45f}, {s.limb * 1.3f, 0.07f, s.limb * 2.3f},
              feet_mat);
    }
    return j;
}

// Radians. A positive angle leans the top of an upright shape towards -x, a negative one towards
// +x.
glm::quat tilt_z(float a) {
    return glm::angleAxis(a, glm::vec3(0, 0, 1));
}
// Radians. A positive angle tips the top of an upright shape towards +z, the front, and a negative
// one backwards. A turn of kPi makes a cone point straight down.
glm::quat tilt_x(float a) {
    return glm::angleAxis(a, glm::vec3(1, 0, 0));
}

// Horns on a head: cones leaning out and up.
void horns(Build& b, int head, float head_size, float length, int m) {
    // The tilt takes the opposite sign to the side, so both horns lean away from the head. The
    // centre is raised by only 0.3 of the length, which leaves the base sunk inside the head: with
    // head and length 0.26 the base centre is about 0.07 from the ball's centre, whose radius is
    // 0.13.
    for (float s : {-1.0f, 1.0f})
        b.cone(head, {s * head_size * 0.42f, head_size * 0.85f + length * 0.3f, 0.0f},
               {head_size * 0.22f, length, head_size * 0.22f}, m, tilt_z(-s * 0.5f));
}

// A crown: a band with points.
void crown(Build& b, int head, float head_size, int m) {
    // In head sizes, the band covers heights 0.85 to 1.05 and the points 1.025 to 1.275, so the
    // points are rooted slightly in the band. The first point faces the front, with the rest at
    // steps of 72 degrees.
    const float y = head_size * 0.95f;
    b.cylinder(head, {0.0f, y, 0.0f}, {head_size * 0.75f, head_size * 0.2f, head_size * 0.75f}, m);
    for (int k = 0; k < 5; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / 5.0f;
        b.cone(head, {std::sin(a) * head_size * 0.33f, y + head_size * 0.2f, std::cos(a) * head_size * 0.33f},
               {head_size * 0.14f, head_size * 0.25f, head_size * 0.14f}, m);
    }
}

// Wings on a joint at the shoulders: an arm bone to the wrist and three fingers fanning out from
// it, bone-coloured, with the membrane stretched between them in the horizontal plane, so the
// flap (about the body's long axis) sweeps them up and down. The trailing edge dips in between
// the fingers and each wing narrows to its leading tip: seen flat on at the top of a beat it
// still reads as a wing, not a board. `span` is tip to tip, so each wing reaches half of it: a
// wing as long as the whole span stands far out of the figure whenever it flaps towards the
// camera.
void wings(Build& b, int parent, glm::vec3 shoulder, float span, float chord, int membrane, int bone) {
    // The shoulder offset is given for the left wing and mirrored through side, so its x should be
    // positive. The span must not be zero, because the bones would then have no length and limb
    // would divide by zero.
    const char* names[2][2] = {{"Wing.R", "WingTip.R"}, {"Wing.L", "WingTip.L"}};
    const float reach = span * 0.5f;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const int w =
            b.joint(names[i][0], parent, {side * shoulder.x, shoulder.y, shoulder.z}, Role::Wing, side, 0);
        // The wrist is 45% of the way out, which gives the wing a second joint to bend at. For a
        // span of 1.5, reach is 0.75: the wrist lies 0.3375 from the shoulder and the leading
        // fingertip 0.7275.
        const int t = b.joint(names[i][1], w, {side * reach * 0.45f, 0.0f, 0.0f}, Role::Wing, side, 1);
        // Out along the wing and back along the chord from the shoulder, model space.
        const auto at = [&](float out, float back) {
            return b.at(w, {side * reach * out, 0.0f, -chord * back});
        };
        const glm::vec3 wrist = b.at(t);
        // The first finger runs almost straight out along the leading edge; each later one is
        // shorter in reach and further back. The points are measured from the shoulder joint even
        // though the outer parts are bound to the wrist.
        const glm::vec3 fingers[3] = {at(0.97f, 0.05f), at(0.8f, 0.55f), at(0.56f, 0.95f)};
        // Each dip lies a third of the way from its fingers' midpoint to the wrist.
        const auto dip = [&](glm::vec3 a, glm::vec3 c) { return glm::mix((a + c) * 0.5f, wrist, 0.33f); };
        // The corners go round the edge in order, alternating fingertip and dip; any other order
        // would make the polygon cross itself. The sheet belongs to the tip joint so that it bends
        // with the fingers.
        b.sheet(t,
                {wrist, fingers[0], dip(fingers[0], fingers[1]), fingers[1], dip(fingers[1], fingers[2]),
                 fingers[2]},
                0.02f, membrane);
        // The inner membrane has the edge from wrist to last fingertip in common with the outer
        // one, so at rest the two meet without a gap. It is bound to the shoulder joint and
        // follows the arm bone.
        b.sheet(w, {b.at(w), wrist, fingers[2], at(0.28f, 0.62f), at(0.03f, 0.7f)}, 0.02f, membrane);
        b.limb(w, b.at(w), wrist, 0.05f, bone);
        for (int k = 0; k < 3; ++k)
            b.limb(t, wrist, fingers[k], k == 0 ? 0.04f : 0.03f, bone);
    }
}

// Uses the default proportions unchanged. The scarf is slightly wider and deeper than the torso
// box, otherwise it would be hidden inside it.
EnemyModel raider() {
    Build b("raider", Gait::Biped);
    const int skin = b.mat("Skin", 0xC89070), leather = b.mat("Leather", 0x6B4A2E);
    const int cloth = b.mat("Scarf", 0x8C2F23), metal = b.mat("Iron", 0x8A8F96, 0.4f, 0.8f);
    const int boots = b.mat("Boots", 0x3A2A1E);
    const BipedShape s;
    const auto j = biped(b, s, skin, leather, leather, boots);
    b.box(j.spine, {0.0f, s.torso * 0.8f, 0.0f}, {s.width * 1.05f, 0.08f, s.depth * 1.1f}, cloth);
    b.cone(j.head, {0.0f, s.head * 1.0f, -0.01f}, {s.head * 1.05f, s.head * 0.45f, s.head * 1.05f}, metal);
    // An axe in the right hand: haft and blade.
    b.box(j.hand[0], {0.0f, -s.arm * 0.5f, 0.12f}, {0.04f, 0.04f, 0.42f}, leather);
    // The haft runs through the fist from 0.09 behind it to 0.33 in front; the blade covers 0.24
    // to 0.36, so it overlaps the far end, and it is raised by 0.06 to stand mostly above the
    // haft.
    b.box(j.hand[0], {0.0f, -s.arm * 0.5f + 0.06f, 0.3f}, {0.03f, 0.18f, 0.12f}, metal);
    // A member is not moved automatically on return, so without std::move the whole rig would be
    // copied.
    return {"models/raider.glb", std::move(b.rig)};
}

EnemyModel knight() {
    Build b("knight", Gait::Biped);
    const int steel = b.mat("Steel", 0x9AA3AD, 0.35f, 0.9f), tabard = b.mat("Tabard", 0x2F3B59);
    const int wood = b.mat("ShieldWood", 0x6B5A3A), dark = b.mat("Visor", 0x1A1C20, 0.5f, 0.5f);
    // Leg, torso and arm keep their defaults.
    const BipedShape s{.width = 0.4f, .depth = 0.24f, .head = 0.24f, .limb = 0.12f};
    const auto j = biped(b, s, steel, steel, steel, dark);
    // The forward shift makes the cloth show on the front alone: its front face is at about 0.150
    // against the torso's 0.12, while its back, at about -0.110, stays inside the torso's -0.12.
    b.box(j.spine, {0.0f, s.torso * 0.25f, 0.02f}, {s.width * 0.9f, s.torso * 0.7f, s.depth * 1.08f}, tabard);
    b.box(j.head, {0.0f, s.head * 0.55f, s.head * 0.42f}, {s.head * 0.7f, 0.04f, 0.04f}, dark);
    b.cylinder(j.head, {0.0f, s.head * 1.02f, 0.0f}, {0.04f, 0.12f, 0.1f}, tabard);
    for (int i = 0; i < 2; ++i)
        b.ball(j.arm[i], {0.0f, 0.0f, 0.0f}, glm::vec3(s.limb * 1.7f), steel);
    // A tall shield on the left forearm, a sword in the right hand.
    b.box(j.hand[1], {0.09f, -s.arm * 0.3f, 0.08f}, {0.05f, 0.5f, 0.34f}, wood);
    // The shield's outer face is at x = 0.115 and this plate reaches 0.13, so it stands 0.015
    // proud. Moving the shield means moving both.
    b.box(j.hand[1], {0.12f, -s.arm * 0.3f, 0.08f}, {0.02f, 0.12f, 0.12f}, steel);
    b.box(j.hand[0], {0.0f, -s.arm * 0.5f, 0.28f}, {0.03f, 0.06f, 0.5f}, steel);
    return {"models/knight.glb", std::move(b.rig)};
}

EnemyModel ghoul() {
    Build b("ghoul", Gait::Biped);
    const int skin = b.mat("PaleSkin", 0x9DA88A), rags = b.mat("Rags", 0x4A4A3A);
    const int eye = b.glow("Eyes", 0xD8F060, 3.0f), claws = b.mat("Claws", 0x2A2A24);
    // Long arms on short legs bring the hands low. The shoulder is at 0.38 + 0.06 + 0.28 = 0.72,
    // and an arm of 0.56 leaves the hand at 0.16, just below the knee at 0.18.
    const BipedShape s{.leg = 0.36f,
                       .torso = 0.36f,
                       .width = 0.3f,
                       .head = 0.2f,
                       .limb = 0.08f,
                       .arm = 0.56f,
                       .hunch = 0.14f};
    const auto j = biped(b, s, skin, skin, rags, claws);
    b.box(j.root, {0.0f, -0.08f, 0.0f}, {s.width * 0.85f, 0.2f, s.depth * 1.05f}, rags);
    b.eyes(j.head, {0.0f, s.head * 0.5f, 0.0f}, s.head, eye);
    // Two claws a hand, turned over to point down. They start inside the hand's ball and come out
    // below it.
    for (int i = 0; i < 2; ++i)
        for (float dx : {-0.03f, 0.03f})
            b.cone(j.hand[i], {dx, -s.arm * 0.5f - 0.06f, 0.03f}, {0.025f, 0.1f, 0.025f}, claws, tilt_x(kPi));
    return {"models/ghoul.glb", std::move(b.rig)};
}

EnemyModel shaman() {
    Build b("shaman", Gait::Biped);
    const int robe = b.mat("Robe", 0x5A4632), bone = b.mat("BoneMask", 0xE0D6BC);
    const int skin = b.mat("Skin", 0x7A6A58), wood = b.mat("Staff", 0x6B4A2E);
    const int gem = b.glow("Gem", 0x7CFF9A, 4.0f), feather = b.mat("Feathers", 0x2E5A4A);
    const BipedShape s{.leg = 0.4f, .width = 0.3f, .limb = 0.085f, .hunch = 0.05f};
    const auto j = biped(b, s, skin, robe, robe, robe);
    // The robe falls from the waist as a cone over the legs.
    b.cone(j.root, {0.0f, -0.12f, 0.0f}, {0.44f, 0.5f, 0.36f}, robe);
    b.box(j.head, {0.0f, s.head * 0.5f, s.head * 0.38f}, {s.head * 0.8f, s.head * 0.95f, 0.05f}, bone);
    // The three feathers fan out: the first leans towards -x, the middle one stands upright and
    // the last leans towards +x.
    for (int k = 0; k < 3; ++k)
        b.cone(j.head, {(static_cast<float>(k) - 1.0f) * 0.07f, s.head * 1.1f, -0.02f}, {0.05f, 0.22f, 0.03f},
               feather, tilt_z((1.0f - static_cast<float>(k)) * 0.4f));
    // The staff is 1.0 long and centred 0.2 above the hand, so its lower end clears the ground by
    // 0.08 and its upper end, 0.49 above the elbow, finishes inside the gem centred at 0.51.
    // Change its length and the gem has to move too.
    b.cylinder(j.hand[0], {0.0f, -s.arm * 0.5f + 0.2f, 0.05f}, {0.035f, 1.0f, 0.035f}, wood);
    b.ball(j.hand[0], {0.0f, -s.arm * 0.5f + 0.72f, 0.05f}, glm::vec3(0.1f), gem);
    return {"models/shaman.glb", std::move(b.rig)};
}

EnemyModel golem() {
    Build b("golem", Gait::Biped);
    const int stone = b.mat("Stone", 0x8A8A85, 0.95f), dark = b.mat("DarkStone", 0x5E5E5A, 0.95f);
    const int eye = b.glow("Core", 0xFFB347, 3.0f);
    const BipedShape s{.leg = 0.42f,
                       .torso = 0.55f,
                       .width = 0.62f,
                       .depth = 0.4f,
                       .head = 0.22f,
                       .limb = 0.2f,
                       .arm = 0.62f,
                       .hunch = 0.12f};
    const auto j = biped(b, s, stone, stone, dark, dark);
    // Blocks larger than the limb cover the shoulder and the end of the forearm, swallowing the
    // biped's own hand ball, which is 1.25 limbs across against 1.5 for the fist.
    for (int i = 0; i < 2; ++i) {
        b.box(j.arm[i], {0.0f, 0.02f, 0.0f}, glm::vec3(s.limb * 1.6f), dark);
        b.box(j.hand[i], {0.0f, -s.arm * 0.5f, 0.0f}, glm::vec3(s.limb * 1.5f), dark);
    }
    b.box(j.spine, {0.0f, s.torso * 0.55f, s.depth * 0.45f}, {0.14f, 0.14f, 0.06f}, eye);
    b.eyes(j.head, {0.0f, s.head * 0.45f, 0.0f}, s.head, eye);
    return {"models/golem.glb", std::move(b.rig)};
}

// Low and broad: the ball on the spine is larger than the torso box and rounds it out. The claws
// tilt by 0.6 of a half turn, 108 degrees, so they point forwards and slightly down instead of
// hanging.
EnemyModel tunneler() {
    Build b("tunneler", Gait::Biped);
    const int hide = b.mat("Hide", 0x7A5A3A), claw = b.mat("Claws", 0x3A3A3A, 0.5f, 0.4f);
    const int lamp = b.glow("Lamp", 0xE0B050, 3.0f), nose = b.mat("Snout", 0xC07A6A);
    const BipedShape s{.leg = 0.26f,
                       .torso = 0.34f,
                       .width = 0.46f,
                       .depth = 0.34f,
                       .head = 0.26f,
                       .limb = 0.13f,
                       .arm = 0.36f,
                       .hunch = 0.1f};
    const auto j = biped(b, s, hide, hide, hide, claw);
    b.ball(j.spine, {0.0f, s.torso * 0.45f, -0.04f}, {s.width * 1.2f, s.torso * 1.1f, s.depth * 1.3f}, hide);
    b.ball(j.head, {0.0f, s.head * 0.35f, s.head * 0.5f}, glm::vec3(0.1f), nose);
    b.ball(j.head, {0.0f, s.head * 1.0f, s.head * 0.3f}, glm::vec3(0.08f), lamp);
    // Big digging claws.
    for (int i = 0; i < 2; ++i)
        for (float dx : {-0.05f, 0.0f, 0.05f})
            b.cone(j.hand[i], {dx, -s.arm * 0.5f - 0.02f, 0.1f}, {0.05f, 0.18f, 0.05f}, claw,
                   tilt_x(kPi * 0.6f));
    return {"models/tunneler.glb", std::move(b.rig)};
}

EnemyModel warchief() {
    Build b("warchief", Gait::Biped);
    const int skin = b.mat("Skin", 0x6E8A4E), leather = b.mat("Armour", 0x5A3A26);
    const int metal = b.mat("Iron", 0x7C7F84, 0.4f, 0.8f), horn = b.mat("Horn", 0xE8DCC0);
    const int cape = b.mat("Cape", 0x8E1E1E), eye = b.glow("Eyes", 0xFF5030, 2.0f);
    const BipedShape s{.leg = 0.44f,
                       .torso = 0.5f,
                       .width = 0.52f,
                       .depth = 0.3f,
                       .head = 0.26f,
                       .limb = 0.15f,
                       .arm = 0.5f,
                       .hunch = 0.06f};
    const auto j = biped(b, s, skin, leather, leather, metal);
    for (int i = 0; i < 2; ++i) {
        // The flattened ball tops out 0.125 above the shoulder joint and the spikes reach 0.17, so
        // their tips show while their bases stay buried.
        b.ball(j.arm[i], {0.0f, 0.02f, 0.0f}, {s.limb * 2.0f, s.limb * 1.4f, s.limb * 2.0f}, metal);
        for (int k = 0; k < 2; ++k)
            b.cone(j.arm[i], {(i == 0 ? -1.0f : 1.0f) * 0.04f, 0.1f, (static_cast<float>(k) - 0.5f) * 0.08f},
                   {0.05f, 0.14f, 0.05f}, horn);
    }
    horns(b, j.head, s.head, 0.26f, horn);
    b.eyes(j.head, {0.0f, s.head * 0.5f, 0.0f}, s.head, eye);
    // The cape is a rigid panel that moves with the spine. Its near face is at z = -0.166 and the
    // torso's back at -0.132, which leaves a small gap between them.
    b.box(j.spine, {0.0f, s.torso * 0.35f, -s.depth * 0.62f}, {s.width * 0.95f, s.torso * 1.2f, 0.04f}, cape);
    // A great cleaver.
    b.box(j.hand[0], {0.0f, -s.arm * 0.5f, 0.2f}, {0.05f, 0.05f, 0.5f}, leather);
    // The cleaver's blade overlaps the end of the haft: the haft stops 0.45 in front of the hand's
    // axis, and the blade covers 0.31 to 0.53.
    b.box(j.hand[0], {0.0f, -s.arm * 0.5f + 0.1f, 0.42f}, {0.04f, 0.3f, 0.22f}, metal);
    return {"models/warchief.glb", std::move(b.rig)};
}

EnemyModel barrow_king() {
    Build b("barrow_king", Gait::Biped);
    const int bronze = b.mat("Armour", 0x5C4A32, 0.45f, 0.7f), bone = b.mat("Bone", 0xD8CCB0);
    const int gold = b.mat("Gold", 0xD9A93A, 0.3f, 1.0f), cape = b.mat("Cape", 0x3A2A4A);
    const int eye = b.glow("Eyes", 0x7FC8FF, 4.0f);
    const BipedShape s{.leg = 0.46f,
                       .torso = 0.48f,
                       .width = 0.46f,
                       .depth = 0.26f,
                       .head = 0.24f,
                       .limb = 0.12f,
                       .arm = 0.48f};
    const auto j = biped(b, s, bone, bronze, bronze, bronze);
    crown(b, j.head, s.head, gold);
    b.eyes(j.head, {0.0f, s.head * 0.5f, 0.0f}, s.head, eye);
    b.box(j.spine, {0.0f, s.torso * 0.3f, -s.depth * 0.6f}, {s.width * 1.1f, s.torso * 1.4f, 0.04f}, cape);
    for (int i = 0; i < 2; ++i)
        b.ball(j.arm[i], {0.0f, 0.0f, 0.0f}, glm::vec3(s.limb * 1.9f), gold);
    // A long blade held point down.
    b.box(j.hand[0], {0.0f, -s.arm * 0.5f - 0.2f, 0.06f}, {0.04f, 0.5f, 0.08f}, bone);
    // The guard lies across the blade's upper end, 0.19 below the elbow. With these proportions
    // the elbow is at 0.70 and the blade ends 0.69 below it, so the point hovers 0.01 above the
    // ground; a change to leg, torso or arm shifts that.
    b.box(j.hand[0], {0.0f, -s.arm * 0.5f + 0.05f, 0.06f}, {0.2f, 0.04f, 0.06f}, gold);
    return {"models/barrow_king.glb", std::move(b.rig)};
}

EnemyModel demon_king() {
    Build b("demon_king", Gait::Biped);
    const int hide = b.mat("Hide", 0x5A1A14), plate = b.mat("Plate", 0x2A2226, 0.4f, 0.8f);
    const int horn = b.mat("Horn", 0xD8C8A8), wing = b.mat("Wings", 0x3A1410);
    const int fire = b.glow("Fire", 0xFF4A14, 5.0f);
    const BipedShape s{.leg = 0.48f,
                       .torso = 0.52f,
                       .width = 0.54f,
                       .depth = 0.32f,
                       .head = 0.26f,
                       .limb = 0.15f,
                       .arm = 0.52f,
                       .hunch = 0.05f};
    const auto j = biped(b, s, hide, plate, hide, plate);
    horns(b, j.head, s.head, 0.36f, horn);
    b.eyes(j.head, {0.0f, s.head * 0.5f, 0.0f}, s.head, fire);
    // The hunch moves the torso's front face to 0.015 + 0.16 = 0.175, and this plate reaches
    // 0.181, so it only just shows. A deeper hunch would bury it.
    b.box(j.spine, {0.0f, s.torso * 0.5f, s.depth * 0.52f}, {0.16f, 0.2f, 0.03f}, fire);
    wings(b, j.spine, {0.12f, s.torso * 0.85f, -s.depth * 0.5f}, 1.5f, 0.45f, wing, horn);
    // A burning flail head in the right hand.
    b.ball(j.hand[0], {0.0f, -s.arm * 0.5f - 0.12f, 0.1f}, glm::vec3(0.18f), fire);
    // Fixed to the hips, with no joint of its own. The angle turns the tip past horizontal, so it
    // points backwards and down.
    b.cone(j.root, {0.0f, -0.25f, -0.16f}, {0.08f, 0.5f, 0.08f}, hide, tilt_x(-2.3f)); // tail
    return {"models/demon_king.glb", std::move(b.rig)};
}

// Lays out its own four-legged skeleton, with the front legs on the chest and the back legs on the
// body. The root's extra height * 0.2f is taken off again at the back legs, which puts their tops
// at 0.392 - 0.052 = 0.34, the leg length.
EnemyModel hound() {
    Build b("hound", Gait::Quadruped);
    const int fur = b.mat("Fur", 0x5B4A3F), dark = b.mat("DarkFur", 0x3A2E27);
    const int eye = b.glow("Eyes", 0xFF3020, 3.0f), fang = b.mat("Fangs", 0xE8E0D0);
    const float leg = 0.34f, len = 0.8f, width = 0.28f, height = 0.26f;
    b.rig.hip_height = leg + height * 0.2f;
    const int root = b.joint("Body", -1, {0.0f, leg + height * 0.2f, 0.0f}, Role::Root);
    const int chest = b.joint("Chest", root, {0.0f, 0.02f, len * 0.3f}, Role::Spine);
    const int head = b.joint("Head", chest, {0.0f, height * 0.45f, len * 0.22f}, Role::Head);
    const int tail = b.joint("Tail", root, {0.0f, height * 0.3f, -len * 0.45f}, Role::Tail, 0.0f, 0);
    const int tail2 = b.joint("TailTip", tail, {0.0f, 0.05f, -0.16f}, Role::Tail, 0.0f, 1);
    b.box(root, {0.0f, height * 0.1f, -len * 0.15f}, {width * 0.9f, height * 0.9f, len * 0.55f}, fur);
    // Overlaps the body box so that no gap opens at rest: the body ends at z = 0.10 and the chest
    // starts at 0.08.
    b.box(chest, {0.0f, height * 0.12f, 0.0f}, {width, height * 1.15f, len * 0.4f}, dark);
    b.box(head, {0.0f, 0.05f, 0.06f}, {0.2f, 0.18f, 0.2f}, fur);
    b.box(head, {0.0f, 0.0f, 0.2f}, {0.12f, 0.1f, 0.16f}, dark);
    for (float sx : {-1.0f, 1.0f}) {
        b.cone(head, {sx * 0.07f, 0.17f, 0.0f}, {0.06f, 0.1f, 0.04f}, dark);
        b.cone(head, {sx * 0.04f, -0.07f, 0.25f}, {0.02f, 0.05f, 0.02f}, fang, tilt_x(kPi));
    }
    b.eyes(head, {0.0f, 0.06f, 0.02f}, 0.2f, eye);
    // Both tail joints have to exist by now, since the limb runs between their rest positions. The
    // last segment has no child joint to aim at, so its end is given as an offset.
    b.limb(tail, b.at(tail), b.at(tail2), 0.06f, dark);
    b.limb(tail2, b.at(tail2), b.at(tail2, {0.0f, 0.06f, -0.16f}), 0.05f, dark);
    const char* names[4][2] = {{"FrontLeg.R", "FrontPaw.R"},
                               {"FrontLeg.L", "FrontPaw.L"},
                               {"BackLeg.R", "BackPaw.R"},
                               {"BackLeg.L", "BackPaw.L"}};
    // The order is front right, front left, back right, back left, giving phases kPi, 0, 0 and
    // kPi. Front right therefore moves with back left, and front left with back right.
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const bool front = i < 2;
        // Diagonal pairs step together.
        const float phase = (front == (side > 0)) ? 0.0f : kPi;
        const int parent = front ? chest : root;
        const glm::vec3 top = front ? glm::vec3(side * width * 0.32f, -height * 0.2f, 0.04f)
                                    : glm::vec3(side * width * 0.32f, -height * 0.2f, -len * 0.32f);
        const int upper = b.joint(names[i][0], parent, top, Role::Leg, side, 0, phase);
        const int lower = b.joint(names[i][1], upper, {0.0f, -leg * 0.5f, 0.0f}, Role::Leg, side, 1, phase);
        b.box(upper, {0.0f, -leg * 0.2f, 0.0f}, {0.09f, leg * 0.55f, 0.11f}, fur);
        b.box(lower, {0.0f, -leg * 0.25f, 0.0f}, {0.07f, leg * 0.5f, 0.07f}, dark);
        // Half the paw's height is added back, so its sole is level with the end of the leg.
        b.box(lower, {0.0f, -leg * 0.5f + 0.025f, 0.03f}, {0.09f, 0.05f, 0.12f}, dark);
    }
    return {"models/hound.glb", std::move(b.rig)};
}

EnemyModel spider() {
    Build b("spider", Gait::Spider);
    const int body = b.mat("Carapace", 0x2B2430, 0.5f), belly = b.mat("Abdomen", 0x4A2A55, 0.6f);
    const int mark = b.mat("Markings", 0xA01E2A), eye = b.glow("Eyes", 0xFF2A2A, 3.0f);
    const float h = 0.2f;
    b.rig.hip_height = h;
    const int root = b.joint("Body", -1, {0.0f, h, 0.0f}, Role::Root);
    // The abdomen takes the tail role and hinges near its front: its ball is centred 0.22 behind
    // the joint, so a turn swings the bulk behind the body.
    const int abdomen = b.joint("Abdomen", root, {0.0f, 0.03f, -0.14f}, Role::Tail, 0.0f, 0);
    const int head = b.joint("Head", root, {0.0f, 0.0f, 0.16f}, Role::Head);
    b.ball(root, {0.0f, 0.0f, 0.0f}, {0.3f, 0.18f, 0.32f}, body);
    b.ball(abdomen, {0.0f, 0.05f, -0.22f}, {0.44f, 0.28f, 0.5f}, belly);
    b.box(abdomen, {0.0f, 0.19f, -0.22f}, {0.1f, 0.02f, 0.26f}, mark);
    b.ball(head, {0.0f, 0.0f, 0.05f}, {0.18f, 0.14f, 0.16f}, body);
    b.eyes(head, {0.0f, 0.03f, 0.06f}, 0.16f, eye);
    const float zs[4] = {0.12f, 0.04f, -0.04f, -0.12f};
    // Legs 0 to 3 are on the right and 4 to 7 on the left, with i % 4 giving the place from front
    // to back.
    for (int i = 0; i < 8; ++i) {
        const float side = i < 4 ? -1.0f : 1.0f;
        const float z = zs[i % 4];
        // Neighbours on one side and opposite legs get different phases. Right 0 and 2 move with
        // left 1 and 3, and the other four run half a cycle apart from them.
        const float phase = ((i % 4) + (side > 0 ? 1 : 0)) % 2 == 0 ? 0.0f : kPi;
        const std::string n = std::string("Leg") + std::to_string(i % 4) + (side > 0 ? ".L" : ".R");
        const std::string kn = std::string("Knee") + std::to_string(i % 4) + (side > 0 ? ".L" : ".R");
        const int hip = b.joint(n.c_str(), root, {side * 0.12f, 0.0f, z}, Role::SpiderLeg, side, 0, phase);
        const int knee =
            b.joint(kn.c_str(), hip, {side * 0.24f, 0.1f, z * 0.8f}, Role::SpiderLeg, side, 1, phase);
        b.limb(hip, b.at(hip), b.at(knee), 0.045f, body);
        // The foot's height is set to 0 outright, so the leg reaches the ground wherever the knee
        // is. For the front right leg the hip is at (-0.12, 0.2, 0.12), the knee at (-0.36, 0.3,
        // 0.216) and the foot at (-0.56, 0, 0.36). Scaling by z splays front legs forwards and
        // rear legs backwards.
        const glm::vec3 foot(b.at(knee).x + side * 0.2f, 0.0f, b.at(knee).z + z * 1.2f);
        b.limb(knee, b.at(knee), foot, 0.035f, body);
    }
    return {"models/spider.glb", std::move(b.rig)};
}

// A biped with the flyer gait, so it keeps its arms and legs and gains wings on the spine. The
// wing bones reuse the hair material.
EnemyModel harpy() {
    Build b("harpy", Gait::Flyer);
    const int skin = b.mat("Skin", 0xC9A27E), feathers = b.mat("Feathers", 0x7A5C8C);
    const int wing = b.mat("Wings", 0x5E4470), talon = b.mat("Talons", 0x333333);
    const int hair = b.mat("Hair", 0x2A1E30);
    const BipedShape s{.leg = 0.3f,
                       .torso = 0.32f,
                       .width = 0.26f,
                       .depth = 0.18f,
                       .head = 0.2f,
                       .limb = 0.07f,
                       .arm = 0.3f};
    const auto j = biped(b, s, skin, feathers, feathers, talon);
    b.cone(j.head, {0.0f, s.head * 0.45f, -s.head * 0.35f}, {s.head * 0.9f, s.head * 1.3f, s.head * 0.5f},
           hair, tilt_x(2.4f));
    wings(b, j.spine, {0.1f, s.torso * 0.8f, -0.06f}, 1.3f, 0.4f, wing, hair);
    // Tilted a little past horizontal, so the tail points back and slightly down.
    b.cone(j.root, {0.0f, -0.08f, -0.18f}, {0.16f, 0.3f, 0.06f}, feathers, tilt_x(-2.0f)); // tail feathers
    return {"models/harpy.glb", std::move(b.rig)};
}

EnemyModel imp() {
    Build b("imp", Gait::Flyer);
    const int skin = b.mat("Skin", 0xB8402A), wing = b.mat("Wings", 0x5A1E14);
    const int horn = b.mat("Horns", 0x2A1A14), eye = b.glow("Eyes", 0xFFD040, 4.0f);
    const int ember = b.glow("Embers", 0xFF5A1F, 3.0f);
    const BipedShape s{.leg = 0.22f,
                       .torso = 0.24f,
                       .width = 0.22f,
                       .depth = 0.16f,
                       .head = 0.22f,
                       .limb = 0.06f,
                       .arm = 0.24f,
                       .hunch = 0.04f};
    const auto j = biped(b, s, skin, skin, skin, horn);
    horns(b, j.head, s.head, 0.14f, horn);
    b.eyes(j.head, {0.0f, s.head * 0.5f, 0.0f}, s.head, eye);
    wings(b, j.spine, {0.08f, s.torso * 0.8f, -0.05f}, 1.1f, 0.3f, wing, horn);
    // Hangs just under the right hand, with its top reaching the centre of the hand's ball so that
    // the two stay joined.
    b.ball(j.hand[0], {0.0f, -s.arm * 0.5f - 0.05f, 0.0f}, glm::vec3(0.1f), ember);
    b.cone(j.root, {0.0f, -0.1f, -0.14f}, {0.04f, 0.3f, 0.04f}, skin, tilt_x(-2.2f));
    return {"models/imp.glb", std::move(b.rig)};
}

EnemyModel voidling() {
    Build b("voidling", Gait::Flyer);
    const int shell = b.mat("Shell", 0x2A1F4A, 0.4f), core = b.glow("Core", 0x22D3EE, 5.0f);
    const int tendril = b.mat("Tendrils", 0x3A2A6A), fin = b.mat("Fins", 0x4A3A8A);
    const float h = 0.45f;
    b.rig.hip_height = h;
    const int root = b.joint("Body", -1, {0.0f, h, 0.0f}, Role::Root);
    // This joint sits at the body's centre while the eye itself lies in front, so turning the
    // joint slides the eye across the shell. The eye reaches z = 0.22 against the shell's 0.21.
    const int eye = b.joint("Eye", root, {0.0f, 0.0f, 0.0f}, Role::Head);
    b.ball(root, {0.0f, 0.05f, 0.0f}, {0.42f, 0.38f, 0.42f}, shell);
    b.ball(eye, {0.0f, 0.07f, 0.16f}, {0.2f, 0.2f, 0.12f}, core);
    for (int k = 0; k < 4; ++k) {
        // Starts at 45 degrees so that the tendrils hang at the diagonals, leaving the front
        // clear.
        const float a = kPi * 0.5f * static_cast<float>(k) + kPi * 0.25f;
        const glm::vec3 base(std::sin(a) * 0.12f, -0.1f, std::cos(a) * 0.12f);
        const std::string n = "Tendril" + std::to_string(k);
        const std::string n2 = "TendrilTip" + std::to_string(k);
        // Each tendril is a quarter cycle from the next, so they do not swing in step. Its two
        // joints share the phase.
        const float phase = kPi * 0.5f * static_cast<float>(k);
        const int t0 = b.joint(n.c_str(), root, base, Role::Tentacle, 0.0f, 0, phase);
        const int t1 = b.joint(n2.c_str(), t0, {0.0f, -0.16f, 0.0f}, Role::Tentacle, 0.0f, 1, phase);
        b.limb(t0, b.at(t0), b.at(t1), 0.06f, tendril, Shape::Cylinder);
        // Carries on from the lower joint and tapers downwards. The tip ends at 0.45 - 0.1 - 0.16
        // - 0.18 = 0.01 above the ground, so longer tendrils need a larger h.
        b.cone(t1, {0.0f, -0.09f, 0.0f}, {0.05f, 0.18f, 0.05f}, tendril, tilt_x(kPi));
    }
    wings(b, root, {0.18f, 0.08f, -0.02f}, 0.6f, 0.22f, fin, tendril);
    return {"models/voidling.glb", std::move(b.rig)};
}

EnemyModel drake() {
    Build b("drake", Gait::Flyer);
    const int scale = b.mat("Scales", 0x3E6A9A, 0.5f), belly = b.mat("Belly", 0xA8C0D0);
    const int wing = b.mat("Wings", 0x2A4A70), eye = b.glow("Eyes", 0x9FC8FF, 4.0f);
    const int horn = b.mat("Horns", 0xD0D8E0);
    const float leg = 0.26f, len = 1.0f, width = 0.36f, height = 0.3f;
    b.rig.hip_height = leg + height * 0.2f;
    const int root = b.joint("Body", -1, {0.0f, leg + height * 0.2f, 0.0f}, Role::Root);
    const int chest = b.joint("Chest", root, {0.0f, 0.03f, len * 0.28f}, Role::Spine);
    const int head = b.joint("Head", chest, {0.0f, height * 0.7f, len * 0.3f}, Role::Head);
    b.ball(root, {0.0f, 0.05f, -0.05f}, {width, height, len * 0.6f}, scale);
    b.ball(root, {0.0f, -0.03f, 0.0f}, {width * 0.8f, height * 0.7f, len * 0.5f}, belly);
    // The neck: it spans the gap between the chest and head joints but is bound to the chest, so
    // turning the head leaves it in place.
    b.limb(chest, b.at(chest), b.at(head), 0.14f, scale, Shape::Cylinder);
    b.box(head, {0.0f, 0.03f, 0.1f}, {0.18f, 0.14f, 0.3f}, scale);
    for (float sx : {-1.0f, 1.0f})
        b.cone(head, {sx * 0.06f, 0.12f, -0.04f}, {0.04f, 0.16f, 0.04f}, horn, tilt_x(-0.9f));
    b.eyes(head, {0.0f, 0.06f, 0.05f}, 0.18f, eye);
    // Builds the tail as a chain in which each joint is the child of the one before. The first
    // offset is from the body; later ones equal the segment length, so each segment starts where
    // the last ended. Thickness falls from 0.12 to 0.09 to 0.06.
    int prev = root;
    glm::vec3 off(0.0f, 0.04f, -len * 0.32f);
    for (int k = 0; k < 3; ++k) {
        const std::string n = "Tail" + std::to_string(k);
        const int t = b.joint(n.c_str(), prev, off, Role::Tail, 0.0f, k);
        const glm::vec3 next = b.at(t, {0.0f, 0.0f, -0.24f});
        b.limb(t, b.at(t), next, 0.12f - 0.03f * static_cast<float>(k), scale, Shape::Cylinder);
        prev = t;
        off = glm::vec3(0.0f, 0.0f, -0.24f);
    }
    // After the loop prev is the last tail joint. The quarter turn points the cone backwards and
    // lays its thin side vertical, making a flat fin. It starts at -0.23, just inside the
    // segment's end at -0.24.
    b.cone(prev, {0.0f, 0.0f, -0.3f}, {0.14f, 0.14f, 0.04f}, horn, tilt_x(-kPi * 0.5f));
    wings(b, chest, {0.14f, height * 0.35f, -0.05f}, 2.2f, 0.6f, wing, horn);
    const char* names[4][2] = {{"FrontLeg.R", "FrontFoot.R"},
                               {"FrontLeg.L", "FrontFoot.L"},
                               {"BackLeg.R", "BackFoot.R"},
                               {"BackLeg.L", "BackFoot.L"}};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const bool front = i < 2;
        const int parent = front ? chest : root;
        const glm::vec3 top(side * width * 0.35f, -height * 0.2f, front ? 0.0f : -len * 0.2f);
        // Unlike the hound, legs pair by front and back: both front legs share phase 0 and both
        // back legs kPi.
        const int upper = b.joint(names[i][0], parent, top, Role::Leg, side, 0, front ? 0.0f : kPi);
        const int lower =
            b.joint(names[i][1], upper, {0.0f, -leg * 0.5f, 0.0f}, Role::Leg, side, 1, front ? 0.0f : kPi);
        b.box(upper, {0.0f, -leg * 0.22f, 0.0f}, {0.1f, leg * 0.55f, 0.12f}, scale);
        b.box(lower, {0.0f, -leg * 0.3f, 0.04f}, {0.08f, leg * 0.45f, 0.14f}, belly);
    }
    return {"models/drake.glb", std::move(b.rig)};
}

// Robed figures without legs: the root floats, a robe joint swings the hem.
struct FloaterJoints {
    // The robe is a separate child of the root, so the hem can swing without moving the spine or
    // arms. As in the biped, 0 is right and hand starts at the elbow.
    int root, spine, head, robe;
    int arm[2], hand[2];
};

// The total height drives the hips, shoulders and neck, while the arm length and head size are
// given separately. The hem ends at 5% of the hip height: for a height of 1.1 the hips are at
// 0.495 and the hem at about 0.025.
FloaterJoints floater(Build& b, float height, float width, float head, float arm, int robe_mat, int hands) {
    FloaterJoints j{};
    const float hip = height * 0.45f;
    b.rig.hip_height = hip;
    j.root = b.joint("Hips", -1, {0.0f, hip, 0.0f}, Role::Root);
    j.spine = b.joint("Spine", j.root, {0.0f, 0.05f, 0.0f}, Role::Spine);
    j.head = b.joint("Head", j.spine, {0.0f, height * 0.4f, 0.04f}, Role::Head);
    // No offset from the hips, so the robe pivots at the waist.
    j.robe = b.joint("Robe", j.root, {0.0f, 0.0f, 0.0f}, Role::Robe, 0.0f, 0, 0.0f);
    const char* names[2][2] = {{"UpperArm.R", "ForeArm.R"}, {"UpperArm.L", "ForeArm.L"}};
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        j.arm[i] = b.joint(names[i][0], j.spine, {side * width * 0.55f, height * 0.34f, 0.0f}, Role::Arm,
                           side, 0, i == 0 ? kPi : 0.0f);
        j.hand[i] = b.joint(names[i][1], j.arm[i], {0.0f, -arm * 0.5f, 0.0f}, Role::Arm, side, 1,
                            i == 0 ? kPi : 0.0f);
        b.box(j.arm[i], {0.0f, -arm * 0.25f, 0.0f}, {0.1f, arm * 0.5f, 0.1f}, robe_mat);
        // The cone's wide end is downwards, at the wrist, and the hand's ball is placed near that
        // end so that it shows below the sleeve.
        b.cone(j.hand[i], {0.0f, -arm * 0.2f, 0.0f}, {0.14f, arm * 0.5f, 0.14f},
               robe_mat); // a widening sleeve
        b.ball(j.hand[i], {0.0f, -arm * 0.48f, 0.0f}, glm::vec3(0.08f), hands);
    }
    // The robe hangs from the chest and flares to a hem just above the ground.
    b.cone(j.robe, {0.0f, -hip * 0.25f, 0.0f}, {width * 1.5f, hip * 1.4f, width * 1.3f}, robe_mat);
    b.box(j.spine, {0.0f, height * 0.2f, 0.0f}, {width, height * 0.4f, width * 0.6f}, robe_mat);
    b.ball(j.head, {0.0f, head * 0.5f, 0.0f}, glm::vec3(head), robe_mat);
    return j;
}

EnemyModel wraith() {
    Build b("wraith", Gait::Floater);
    const int robe = b.mat("Shroud", 0x2E3A4A), hands = b.mat("Hands", 0xC8D8E0);
    const int face = b.mat("Void", 0x0A0C10), eye = b.glow("Eyes", 0x9FE2FF, 5.0f);
    const float head = 0.24f;
    const auto j = floater(b, 1.1f, 0.3f, head, 0.46f, robe, hands);
    b.cone(j.head, {0.0f, head * 0.9f, -0.03f}, {head * 1.1f, head * 0.8f, head * 1.2f},
           robe); // the hood's peak
    // The dark face is set forward until it just breaks through the head ball, at about 0.125
    // against 0.12. The eyes are further out still, reaching 0.14, so they remain visible against
    // it.
    b.ball(j.head, {0.0f, head * 0.45f, head * 0.22f}, {head * 0.7f, head * 0.75f, head * 0.6f}, face);
    b.eyes(j.head, {0.0f, head * 0.45f, 0.02f}, head, eye);
    return {"models/wraith.glb", std::move(b.rig)};
}

EnemyModel withered_king() {
    Build b("withered_king", Gait::Floater);
    const int robe = b.mat("Robe", 0x4A5058), skin = b.mat("WitheredSkin", 0xB8B8A0);
    const int silver = b.mat("Silver", 0xC0C8D0, 0.3f, 1.0f), eye = b.glow("Eyes", 0x9FE2FF, 5.0f);
    const int mantle = b.mat("Mantle", 0x2A2E3A);
    const float head = 0.22f;
    const auto j = floater(b, 1.35f, 0.36f, head, 0.6f, robe, skin);
    // Slightly smaller than the robe-coloured head but moved forward by 0.02, so skin shows at the
    // face and cloth still covers the back.
    b.ball(j.head, {0.0f, head * 0.5f, 0.02f}, glm::vec3(head * 0.95f), skin);
    crown(b, j.head, head, silver);
    b.eyes(j.head, {0.0f, head * 0.5f, 0.02f}, head, eye);
    // The 1.35 repeats the height passed to floater, and the -0.3 used for the staff and its light
    // is half the arm length of 0.6. Change those arguments and these numbers must follow.
    b.box(j.spine, {0.0f, 1.35f * 0.36f, -0.02f}, {0.62f, 0.1f, 0.3f}, mantle);
    // A tall staff topped with a cold light.
    b.cylinder(j.hand[1], {0.0f, -0.3f + 0.2f, 0.06f}, {0.04f, 1.3f, 0.04f}, silver);
    // The staff ends 0.55 above the elbow and the light spans 0.51 to 0.65, so it encloses the
    // tip.
    b.ball(j.hand[1], {0.0f, -0.3f + 0.88f, 0.06f}, glm::vec3(0.14f), eye);
    return {"models/withered_king.glb", std::move(b.rig)};
}

} // namespace

// Builds all the rigs afresh on each call and returns them by value, in the order listed below.
std::vector<EnemyModel> enemy_models() {
    std::vector<EnemyModel> models;
    // The makers have one signature, which lets the braced list deduce a single function pointer
    // type. A new maker must be added here to appear in the result, and must take no arguments and
    // return an EnemyModel.
    for (auto make : {raider, hound, knight, harpy, warchief, ghoul, spider, wraith, shaman, barrow_king,
                      tunneler, voidling, golem, imp, demon_king, drake, withered_king})
        models.push_back(make());
    return models;
}

} // namespace ew::tools
