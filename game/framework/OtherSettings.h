#pragma once

#include "engine/core/Component.h"

namespace game::framework {

// Marks the loader object that carries the app's other settings (SA::Settings.otherSettings
// holds the values); it has no behaviour of its own.
class OtherSettings : public engine::Component {};

}  // namespace game::framework
