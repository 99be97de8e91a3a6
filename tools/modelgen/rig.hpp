#pragma once
// An enemy figure as plain data: a joint tree in its rest pose (every joint unrotated, so a
// joint's bind transform is its summed offsets), rigid parts each bound wholly to one joint,
// and a few flat-coloured materials. Shapes are meshed into one list of triangles per
// material.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ew::tools {

inline constexpr float kPi = 3.14159265358979f;

// What a joint does when the figure moves; see rig_poses.cpp.
enum class Role : std::uint8_t { Root, Spine, Head, Arm, Leg, Wing, Tail, Robe, Tentacle, SpiderLeg };

// The figure's way of moving.
enum class Gait : std::uint8_t {
    Biped,     // two legs, arms swinging
    Quadruped, // four legs, diagonal pairs together
    Spider,    // eight legs, alternating fours
    Flyer,     // hovers on flapping wings, legs hanging
    Floater,   // drifts without legs, robe or tentacles swaying
};

struct Joint {
    std::string name;
    int parent = -1;        // index of the parent joint, -1 for the root
    glm::vec3 offset{0.0f}; // rest translation from the parent
    Role role = Role::Root;
    float side = 0.0f;  // -1 left, +1 right, 0 middle
    int segment = 0;    // 0 the limb's first bone, 1 the next
    float phase = 0.0f; // gait phase offset in radians
};

// A Sheet is a thin flat polygon given by its outline (a wing's membrane); the other shapes are
// solids sized by `size`.
enum class Shape : std::uint8_t { Box, Sphere, Cone, Cylinder, Sheet };

struct Part {
    int joint = 0;
    Shape shape = Shape::Box;
    glm::vec3 centre{0.0f}; // in model space, rest pose
    glm::vec3 size{1.0f};   // full extents
    int material = 0;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // of the shape about its centre
    // A Sheet's corners in model space, rest pose, in order round a point they all see (the
    // first); `size.y` is its thickness. Empty for the solids.
    std::vector<glm::vec3> outline;
};

struct MaterialSpec {
    std::string name;
    glm::vec4 colour{1.0f}; // linear
    float roughness = 0.8f;
    float metallic = 0.0f;
    glm::vec3 emissive{0.0f};
};

struct Rig {
    std::string name;
    Gait gait = Gait::Biped;
    float hip_height = 0.5f; // the root joint's rest height above the feet
    std::vector<Joint> joints;
    std::vector<Part> parts;
    std::vector<MaterialSpec> materials;

    int add_joint(Joint j);
    glm::vec3 rest_position(int joint) const; // in model space
    int joint_named(const std::string& name) const;
};

struct MeshData {
    std::vector<glm::vec3> positions, normals;
    std::vector<std::uint16_t> joints; // one joint slot per vertex (weight 1)
    std::vector<std::uint32_t> indices;
};

// One mesh per material, in material order.
std::vector<MeshData> mesh_rig(const Rig& rig);
std::size_t triangle_count(const std::vector<MeshData>& meshes);

} // namespace ew::tools
