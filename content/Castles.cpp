#include "content/GameScene.h"

namespace content {

void BuildCastles() {}

}  // namespace content
