#pragma once

#include "engine/base/Result.h"

namespace engine::nrbf {

// The format layer reports errors with the engine's value-or-error type.
using engine::Result;

}  // namespace engine::nrbf
