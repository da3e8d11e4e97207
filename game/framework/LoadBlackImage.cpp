/*
 * Matches the image's visibility to the loading style at Awake, at Start and on the first fixed
 * step, so a style changed between those points is still picked up.
 */
#include "game/framework/LoadBlackImage.h"

#include "engine/core/GameObject.h"

#include "engine/ui/Image.h"
#include "game/framework/SA.h"

namespace game::framework {

void LoadBlackImage::Apply() {
    if (auto* image = GetComponent<engine::ui::Image>())
        image->SetEnabled(SA::Settings.loadSettings.loadingStyle == LoadingStyle::black);
}

void LoadBlackImage::Awake() {
    Apply();
}

void LoadBlackImage::Start() {
    Apply();
}

void LoadBlackImage::FixedUpdate() {
    if (stepped_) return;
    stepped_ = true;
    Apply();
}

}  // namespace game::framework
