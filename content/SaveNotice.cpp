#include "content/SaveNotice.h"

#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Builders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

namespace pal = ui::palette;

void ShowSaveNotice(const std::string& why) {
    // Above the HUD and the fade, so no screen hides it.
    engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Save Notice Canvas", 2000);
    engine::DontDestroyOnLoad(&canvas->gameObject());
    engine::ui::Image* panel = ui::Panel(&canvas->transform(), "Save Notice", {0.5f, 1.f},
                                         {0.f, -150.f}, {1000.f, 230.f}, pal::kRedShade, 30.f);
    panel->raycastTarget = false;
    engine::ui::Text* title =
        ui::Label(&panel->transform(), "Title", "PROGRESS CANNOT BE SAVED", 40.f, {0.5f, 1.f},
                  {0.f, -42.f}, {960.f, 56.f}, engine::ui::colors::white);
    title->raycastTarget = false;
    engine::ui::Text* detail = ui::Label(&panel->transform(), "Detail", why, 26.f, {0.5f, 0.f},
                                         {0.f, 80.f}, {940.f, 130.f}, engine::ui::colors::white);
    detail->raycastTarget = false;
}

}  // namespace content
