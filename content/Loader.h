#pragma once

namespace content {

// The loader scene (build index 0): the start-up object (Initialize, which keeps itself and adds
// the loader components), the loading screen with its fill bar, the black cover used by the
// black loading style, and the fade.
void BuildLoader();

// A full-screen black image on its own top canvas that fades the scene in when it opens and
// out before a scene load (FadeScript). Every scene has one.
void BuildFade();

}  // namespace content
