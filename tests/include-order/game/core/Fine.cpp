#include <vector>
#include "engine/base/Up.h"
#include "game/framework/Below.h"
