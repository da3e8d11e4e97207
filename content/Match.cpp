#include "content/GameScene.h"

namespace content {

void BuildMatch() {}

}  // namespace content
