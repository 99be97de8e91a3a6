#pragma once
// The material recipes of the tower library: shared surfaces, per-tower accents and the
// projectile materials.

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/color.hpp"
#include "eng/render/material.hpp"

namespace ew {

// The two images of a texture set once they are in the image store.
struct TextureSetHandles {
    eng::Handle<eng::Image> diffuse;
    eng::Handle<eng::Image> normal;
};

// A lit material with a base colour and, optionally, a texture set; roughness, metallic and
// reflectance as given.
eng::StandardMaterial surface_material(eng::Color base, const TextureSetHandles* set, float roughness,
                                       float metallic, float reflectance = 0.5f);

struct AccentImages {
    eng::Handle<eng::Image> vein;
    eng::Handle<eng::Image> marble;
    eng::Handle<eng::Image> rune;
    eng::Handle<eng::Image> banner; // this tower's banner picture
    eng::Handle<eng::Image> icon;   // may be invalid (no asset server)
    TextureSetHandles bricks;
};

struct AccentMaterials {
    eng::StandardMaterial gem, core, lens, emblem, banner, runes;
};

// The six accents of a tower whose colour is `c` (sRGB, opaque).
AccentMaterials accent_materials(eng::Color c, const AccentImages& images);

// The tint (sRGB) of a tower's banner picture: its colour darkened by 0.12.
glm::vec3 banner_tint(eng::Color c);

} // namespace ew
