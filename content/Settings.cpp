#include "content/GameScene.h"

namespace content {

void BuildSettings() {}

}  // namespace content
