#include "content/GameScene.h"

namespace content {

void BuildHud() {}

}  // namespace content
