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
    // Below the level and coin counters, across the 720-unit-wide reference screen.
    engine::ui::Image* panel = ui::Panel(&canvas->transform(), "Save Notice", {0.5f, 1.f},
                                         {0.f, -250.f}, {680.f, 180.f}, pal::kRedShade, 24.f);
    panel->raycastTarget = false;
    engine::ui::Text* title =
        ui::Label(&panel->transform(), "Title", "PROGRESS CANNOT BE SAVED", 34.f, {0.5f, 1.f},
                  {0.f, -20.f}, {640.f, 48.f}, engine::ui::colors::white);
    title->raycastTarget = false;
    engine::ui::Text* detail = ui::Label(&panel->transform(), "Detail", why, 22.f, {0.5f, 0.f},
                                         {0.f, 14.f}, {640.f, 92.f}, engine::ui::colors::white);
    detail->horizontalOverflow = engine::ui::Text::Wrap::Wrap;  // a long folder path wraps
    detail->raycastTarget = false;
}

}  // namespace content
