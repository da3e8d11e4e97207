#pragma once
#include "content/Scene.h"
#include "game/castles/Same.h"
#include "game/units/Below.h"
