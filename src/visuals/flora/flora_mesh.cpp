/*
 * Collects vertices and triangles in plain arrays, then turns them into an engine mesh. Builders
 * push vertices first and pass the returned indices to push_triangle_facing, which reads the
 * stored positions to choose the winding. Faceted shapes go through flat_shaded before
 * finish_flora_mesh, since it splits shared corners. The position, normal and colour arrays must
 * stay the same length, because one index addresses all three.
 */
#include "visuals/flora/flora_mesh.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "eng/render/primitives.hpp"

namespace ew::flora {

glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback) {
    // A zero vector gives infinity and squares that overflow give 0, so both take the fallback
    // along with NaN.
    const float inv = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!std::isfinite(inv) || inv <= 0.0f) {
        return fallback;
    }
    return v * inv;
}

glm::vec3 face_cross(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return glm::cross(b - a, c - a);
}

std::uint32_t FloraMesh::push_vertex(glm::vec3 position, glm::vec3 normal, glm::vec3 color) {
    positions.push_back(position);
    normals.push_back(unit_or(normal, {0.0f, 1.0f, 0.0f}));
    colors.push_back(color);
    return vertex_count() - 1;
}

void FloraMesh::push_triangle_facing(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    const glm::vec3 n = face_cross(positions[a], positions[b], positions[c]);
    const float d = n.x * outward.x + n.y * outward.y + n.z * outward.z;
    // Zero area gives d 0 and keeps the order as passed; swapping b and c reverses the face.
    if (d >= 0.0f) {
        indices.insert(indices.end(), {a, b, c});
    } else {
        indices.insert(indices.end(), {a, c, b});
    }
}

void FloraMesh::append(const FloraMesh& other) {
    // Taken before the inserts, because the other mesh's index 0 must land on the first vertex
    // added here. other must be a different object, as a vector cannot insert its own range.
    const std::uint32_t base = vertex_count();
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) {
        indices.push_back(i + base);
    }
}

FloraMesh flat_shaded(const FloraMesh& mesh) {
    FloraMesh out;
    const std::size_t whole = mesh.indices.size() / 3 * 3;
    out.positions.reserve(whole);
    out.normals.reserve(whole);
    out.colors.reserve(whole);
    out.indices.reserve(whole);
    for (std::size_t t = 0; t < whole; t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
        const glm::vec3 n = unit_or(face_cross(pa, pb, pc), {0.0f, 1.0f, 0.0f});
        const glm::vec3 colour = (mesh.colors[a] + mesh.colors[b] + mesh.colors[c]) / 3.0f;
        // Corners are not shared, so each face keeps one normal and colour; color_stone_faces
        // relies on these groups of three.
        const std::uint32_t k = out.vertex_count();
        for (glm::vec3 p : {pa, pb, pc}) {
            out.positions.push_back(p);
            out.normals.push_back(n);
            out.colors.push_back(colour);
        }
        out.indices.insert(out.indices.end(), {k, k + 1, k + 2});
    }
    return out;
}

eng::Mesh finish_flora_mesh(FloraMesh mesh) {
    eng::Mesh out;
    out.uv0.reserve(mesh.positions.size());
    out.colors.reserve(mesh.colors.size());
    // The positions are read here, before they are moved out below.
    for (glm::vec3 p : mesh.positions) {
        out.uv0.emplace_back(p.x * 0.5f, (p.y + p.z) * 0.5f);
    }
    for (glm::vec3 c : mesh.colors) {
        out.colors.emplace_back(c, 1.0f);
    }
    out.positions = std::move(mesh.positions);
    out.normals = std::move(mesh.normals);
    out.indices = std::move(mesh.indices);
    return out;
}

IcoSphere ico_sphere(std::uint32_t subdivisions) {
    auto made = eng::icosphere_mesh(1.0f, subdivisions);
    // A failed build ends the program here, so callers need no failure check.
    if (!made) {
        std::fprintf(stderr, "valid icosphere: %s\n", made.error().c_str());
        std::abort();
    }
    IcoSphere out;
    out.positions = std::move(made.value().positions);
    out.indices = std::move(made.value().indices);
    return out;
}

} // namespace ew::flora
