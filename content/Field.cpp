#include "content/GameScene.h"

namespace content {

void BuildField() {}

}  // namespace content
