// The castle archers: made with their castle's blocks and standing on them; they aim and shoot
// with their side's input (PlayerArcher.cpp). No pool, no card, no send.
#include "game/units/UnitKinds.h"

namespace game {

const UnitKind kCastleArcherKind{
    .kind = CharacterType::Archer,
    .name = "castle archer",
};

}  // namespace game
