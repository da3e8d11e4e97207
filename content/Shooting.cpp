#include "content/GameScene.h"

namespace content {

void BuildShooting() {}

}  // namespace content
