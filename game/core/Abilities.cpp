/*
 * Puts every card behind one table, so that callers can list, test and use an ability the same way
 * for either side. AbilityOf fetches a row by its card, Possible runs the row's own test, and the
 * row's use function passes the order on to GameManager or the current castle control. The rows
 * hold no match state: limits are asked for afresh at each call.
 */
#include "game/core/Abilities.h"

#include "engine/base/Check.h"
#include "game/core/CastleControl.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/Cues.h"

namespace game {

namespace {

// Looked up at each use and null when no castle control is current, so the rows test it first.
CastleControl* Castles() {
    return CastleControl::current.get();
}

// Indexed by CardType (checked by AbilityOf).
const std::array<Ability, 8> kAbilities{{
    {CardType::Giant, "Giant", 6, nullptr,
     [](PlayerType side) {
         GameManager& gm = GameManager::Get();
         return gm.CanSendGiants(side);
     },
     [](PlayerType side) { GameManager::Get().SendGiant(side); }, true, &GlobalSettings::sendGiant,
     cues::kGiantArrive},
    {CardType::Army, "Send army", 7, &GameManager::CanUseAttackersBooster,
     [](PlayerType side) {
         GameManager& gm = GameManager::Get();
         return gm.CanUseAttackersBooster() && gm.CanUseAttackers(side);
     },
     [](PlayerType side) { GameManager::Get().SendAttackers(side); }, true,
     &GlobalSettings::sendArmy, cues::kArmyMarch},
    {CardType::Cannoneer, "Cannoneers", 6, nullptr,
     [](PlayerType side) { return GameManager::Get().CanUseCannonier(side); },
     [](PlayerType side) { GameManager::Get().SendCannoneers(side); }, true,
     &GlobalSettings::sendCannoneers, nullptr},
    {CardType::Log, "Log", 5, &GameManager::CanUseLogBooster, nullptr,
     [](PlayerType side) { GameManager::Get().LaunchLog(side); }, false, &GlobalSettings::launchLog,
     nullptr},
    {CardType::Shield, "Character shields", 4, nullptr, nullptr,
     [](PlayerType side) { GameManager::Get().SetShield(side, true); }, true,
     &GlobalSettings::stickMenShieldUp, cues::kFiguresShieldUp},
    {CardType::Explosives, "Explosive arrows", 4, &GameManager::CanUseExplosiveArrowsBooster,
     [](PlayerType side) {
         auto* cm = Castles();
         return cm && cm->CanActivateExplosives(side);
     },
     [](PlayerType side) {
         // The player's press waits for the last shot's marker; the opponent arms at once.
         if (auto* cm = Castles()) {
             if (side == PlayerType::Player)
                 cm->ControlExplosive();
             else
                 cm->SetExplosives(side);
         }
     },
     true, &GlobalSettings::setExplosives, nullptr},
    {CardType::Archers, "Middle archers", 6, nullptr,
     [](PlayerType side) {
         GameManager& gm = GameManager::Get();
         return gm.CanSendArchers(side);
     },
     [](PlayerType side) { GameManager::Get().SendArchers(side); }, true,
     &GlobalSettings::sendArchers, nullptr},
    {CardType::Heal, "Heal", 3, &GameManager::CanUseHealBooster, nullptr,
     [](PlayerType side) {
         // The walking characters first, then the castle.
         GameManager::Get().Heal(side);
         // With no castle control the characters are still healed and only this half is left out.
         if (auto* cm = Castles()) cm->Heal(side);
     },
     true, &GlobalSettings::healed, cues::kHeal},
}};

}  // namespace

std::span<const Ability> Abilities() {
    return kAbilities;
}

const Ability& AbilityOf(CardType card) {
    // The card's value is its row number, so a new card needs its row at the matching place.
    const auto i = static_cast<size_t>(card);
    // The bound comes first, so a value of 8 stops at 8 < 8 and never reads past the array. A
    // failed check still returns a valid reference, the Log row.
    if (!KF_CHECK(i < kAbilities.size() && kAbilities[i].card == card,
                  "every CardType has its row, at its index"))
        return kAbilities[static_cast<size_t>(CardType::Log)];
    return kAbilities[i];
}

// A row without a test is possible for both sides. The booster gate is a separate column and is
// not asked here, so Log and Heal pass whatever their gates say, while Army's test asks its gate
// itself.
bool Possible(const Ability& a, PlayerType side) {
    return !a.possible || a.possible(side);
}

}  // namespace game
