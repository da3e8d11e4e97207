#pragma once

#include "engine/core/Component.h"

namespace game::framework {

// Marks the loader object of a development build; it has no behaviour of its own.
class Development : public engine::Component {};

}  // namespace game::framework
