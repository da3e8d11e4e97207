#pragma once

#include <string>

#include "engine/render/Color.h"

namespace engine {

// How a surface looks. Renderers share materials by pointer: every object drawn with the same
// mesh and the same material pointer goes into one instanced draw, so make one material per
// look (the palette) and point many renderers at it. The owner keeps it alive while it is used.
struct Material {
    std::string name;
    Color color{1.f};               // base colour; alpha below 1 puts it in the transparent pass
    Vector3 emission{0.f};          // added after lighting (flames, sparks)
    bool unlit = false;             // colour as is, no light (effects, markers)
    bool forceTransparent = false;  // transparent pass even at full alpha (fading objects)
    bool castsShadows = true;       // opaque lit surfaces only; ground and far scenery need not
    // The extra looks of the high quality setting:
    float rim = 0.f;         // a light rim on edges turned away from the camera (figures)
    float mortar = 0.f;      // darker edge lines this wide (world units) on box meshes (bricks)
    float freshFaces = 0.f;  // lightens the faces across the mesh's x (a broken brick's ends)
    // Closer to the eye than this (world units) the surface thins out in a fine screen pattern
    // until it is gone at a third of it: debris flying at the camera never fills the view.
    float nearFade = 0.f;

    bool transparent() const { return forceTransparent || color.w < 0.999f; }
    // Whether two materials draw alike but for their colour (an instance carries its colour,
    // so such opaque materials can share one draw).
    bool SameLook(const Material& o) const {
        return emission == o.emission && unlit == o.unlit && castsShadows == o.castsShadows &&
               rim == o.rim && mortar == o.mortar && freshFaces == o.freshFaces &&
               nearFade == o.nearFade && transparent() == o.transparent();
    }
};

}  // namespace engine
