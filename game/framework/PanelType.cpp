/*
 * Gives each panel type a fixed text for the log.
 */
#include "game/framework/PanelType.h"

namespace game {

const char* PanelTypeName(PanelType type) {
    switch (type) {
        case PanelType::menu:
            return "menu";
        case PanelType::game:
            return "game";
        case PanelType::win:
            return "win";
        case PanelType::lose:
            return "lose";
        case PanelType::level:
            return "level";
        case PanelType::coins:
            return "coins";
        case PanelType::settings:
            return "settings";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn about a
    // type left out above.
    return "unknown";
}

}  // namespace game
