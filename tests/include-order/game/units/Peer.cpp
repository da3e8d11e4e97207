#include "game/castles/Up.h"
#include "game/core/Below.h"
