#include "game/hud/Below.h"
