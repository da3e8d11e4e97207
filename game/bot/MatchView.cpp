/*
 * Fills the bot's per-frame snapshot from the scene's controllers. Read runs five readers, each of
 * which looks up its controller, sets a has... flag and copies what it finds into the view. No
 * reader uses what another has put in the view, but a shop row is filled by two of them: price and
 * affordability by ReadMatch, button by ReadHud. When a controller is missing, ReadCastles resets
 * its numbers and flags, while the others mostly leave the previous frame's values standing, so
 * the has... flag must be checked before the fields it covers.
 */
#include "game/bot/MatchView.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/MatchStats.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"
#include "game/hud/UIManager.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/InputManager.h"
#include "game/units/Player.h"

namespace game {

namespace {

// A control popping in counts as shown once it has (almost) its full size.
constexpr float kFullSize = 0.98f;

// A null button gives the default Control, whose null object makes tappable() false. A button
// without a RectTransform can be shown, but its fullSize stays false, so it is not tappable
// either.
MatchView::Control ControlOf(const framework::ButtonClick* button) {
    MatchView::Control c;
    if (!button) return c;
    c.object = &button->gameObject();
    c.shown = c.object->activeInHierarchy();
    if (auto* rect = button->GetComponent<engine::ui::RectTransform>()) {
        // The world scale includes the parents' scale, so a button also counts as small while the
        // panel around it pops in. At half scale, 0.5 is below 0.98 and the control can't be
        // tapped yet.
        c.fullSize = rect->transform().lossyScale().x >= kFullSize;
        c.rect = rect;
    }
    return c;
}

// Looks through the arrows listed by each archer of the player's shown blocks and stops at the
// first one flying.
bool VolleyInFlight(const CastlesManager& cm) {
    for (CastleBlock* b : cm.playerCastleBlocks) {
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        for (Player* p : b->players)
            if (p)
                for (Arrow* a : p->test)
                    // A shot arrow whose archer has gone (hidden with it) never lands: it is
                    // not in the air for anyone watching.
                    if (a && a->IsFlying()) return true;
    }
    return false;
}

void ReadCastles(MatchView& v) {
    const CastlesManager* cm = CastlesManager::Find();
    v.hasCastles = cm != nullptr;
    v.enemyBlocks.clear();
    v.archers.clear();
    // The view is reused from frame to frame, so without this reset the numbers of an earlier
    // castle would stay in it.
    if (!cm) {
        v.playerHealth = v.playerStartHealth = v.enemyHealth = 0.f;
        v.enemyDome = v.volleyInFlight = false;
        v.maxLevelCoin = v.playerBricksFallen = v.enemyBricksFallen = 0;
        return;
    }
    v.playerHealth = cm->playerHealth;
    v.playerStartHealth = cm->playerStartHP;
    v.enemyHealth = cm->enemyHealth;
    v.enemyDome = cm->IsCastleShieldUp(PlayerType::AI);
    v.maxLevelCoin = cm->maxLevelCoin;
    v.aimPoint = cm->mousePos;
    v.volleyInFlight = VolleyInFlight(*cm);
    // Once the match has ended, its own record of the end (what the end panel's summary
    // shows), taken the first time it is read.
    const GameManager* gm = GameManager::Find();
    if (gm && gm->matchEnded()) {
        // Has to come before the two reads below, which take their numbers from
        // MatchStats::current. The manager is looked up again because `cm` points to const and
        // recording changes it.
        CastlesManager::Find()->RecordMatchEnd();
        v.playerBricksFallen = MatchStats::current.of(PlayerType::Player).bricksFallen;
        v.enemyBricksFallen = MatchStats::current.of(PlayerType::AI).bricksFallen;
    } else {
        // Until the match has ended the counts are the manager's live ones.
        v.playerBricksFallen = cm->FallenBricks(PlayerType::Player);
        v.enemyBricksFallen = cm->FallenBricks(PlayerType::AI);
    }
    // Room for every block and archer the castle has, so that no frame grows the lists.
    size_t places = 0;
    // Counts whole player lists, hidden archers and blocks included. The loop below adds at most
    // that many, so its push_back calls stay within the reserved room.
    for (const CastleBlock* b : cm->enemyCastleBlocks)
        if (b) places += b->players.size();
    v.enemyBlocks.reserve(cm->enemyCastleBlocks.size());
    v.archers.reserve(places);
    for (CastleBlock* b : cm->enemyCastleBlocks) {
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        MatchView::Block block;
        block.position = b->transform().position();
        block.manned = b->IsThereActivePlayers();
        // Begin and end form a half-open range in `archers`. If the first block adds 3 archers and
        // the second 2, their ranges are 0 to 3 and 3 to 5; an unmanned block gets an empty range
        // with both ends equal.
        block.archersBegin = v.archers.size();
        if (block.manned) {
            // The capacity is raised to 0 before the cast, since a negative int would turn into a
            // huge size_t. With 5 players, a capacity of 3 gives 3 and a capacity of -1 gives 0.
            const size_t count =
                std::min(b->players.size(), static_cast<size_t>(std::max(b->maxCapacity, 0)));
            for (size_t i = 0; i < count; ++i)
                if (Player* p = b->players[i]; p && p->gameObject().activeInHierarchy())
                    v.archers.push_back(p->transform().position());
        }
        block.archersEnd = v.archers.size();
        v.enemyBlocks.push_back(block);
    }
}

void ReadMatch(MatchView& v) {
    const GameManager* gm = GameManager::Find();
    v.hasMatch = gm != nullptr;
    // Cleared before the early return, so that a scene without a GameManager shows no units left
    // from the last one.
    v.enemyUnits.clear();
    if (!gm) return;
    v.prepared = gm->prepared();
    v.started = gm->isGameStarted;
    v.coins = gm->coins;
    v.levelCoins = gm->levelCoins;
    v.savedCoins = gm->savedCoins();
    v.castleLevel = gm->castleLevel;
    v.healthLevel = gm->healthLevel;
    v.arrowsLevel = gm->arrowsLevel;
    v.levelNumber = framework::SA::saveData().levelNumber();
    const Level* level = Level::Find();
    v.tutorialLevel = level && level->isTutorialLevel;
    // The opponent's units a player sees coming: alive and shown. Room for every pool member,
    // so that no frame grows the list.
    const auto lists = {&gm->enemyAttackers, &gm->enemyGiants, &gm->enemyArchers,
                        &gm->enemyCannoneers};
    size_t members = 0;
    for (const auto* list : lists)
        members += list->size();
    v.enemyUnits.reserve(members);
    for (const auto* list : lists)
        for (Player* p : *list)
            if (p && !p->isDead && p->gameObject().activeInHierarchy())
                v.enemyUnits.push_back(p->transform().position());
    // The controller's own checks decide what is affordable, so the bot needs no copy of the price
    // rules. The rows' buttons are filled in by ReadHud.
    v.arrowsRow.affordable = gm->CanUpgradeArrows();
    v.arrowsRow.price = gm->arrowsUpgradePrice;
    v.castleRow.affordable = gm->CanUpgradeCastle();
    v.castleRow.price = gm->castleUpgradePrice;
    v.healthRow.affordable = gm->CanUpgradeHealth();
    v.healthRow.price = gm->healthUpgradePrice;
}

void ReadHud(MatchView& v) {
    const UIManager* ui = UIManager::Find();
    v.hasHud = ui != nullptr;
    if (!ui) return;
    const UIManager& u = *ui;
    // One row per card ties together its report name, its button, its ready flag and the SideStats
    // member that counts its uses. The member pointer lets a reader of the view fetch that count
    // from either side's stats without a switch over cards.
    const struct {
        const char* name;
        const framework::ButtonClick* button;
        bool ready;
        int SideStats::*count;
    } cards[] = {{"army", u.attackers_BC, u.attackersOnce, &SideStats::army},
                 {"explosives", u.explosives_BC, u.explosivesOnce, &SideStats::explosives},
                 {"giant", u.sendGiant_BC, u.giantOnce, &SideStats::giant},
                 {"archers", u.sendArchers_BC, u.archersOnce, &SideStats::archers},
                 {"heal", u.heal_BC, u.healOnce, &SideStats::heal},
                 {"log", u.log_BC, u.logOnce, &SideStats::log},
                 {"cannoneers", u.cannonier_BC, u.cannonierOnce, &SideStats::cannoneers},
                 {"shield", u.shield_BC, u.shieldOnce, &SideStats::shield}};
    // The loop below indexes both arrays with the same i, so a table shorter than the view's array
    // would be read past its end.
    static_assert(std::size(cards) == std::tuple_size_v<decltype(v.cards)>);
    for (size_t i = 0; i < v.cards.size(); ++i) {
        MatchView::Card& c = v.cards[i];
        c.name = cards[i].name;
        c.count = cards[i].count;
        c.ready = cards[i].ready;
        c.control = ControlOf(cards[i].button);
    }
    v.shopShown = u.upgradeCards && u.upgradeCards->activeInHierarchy();
    v.arrowsRow.control = ControlOf(u.arrows_BC);
    v.castleRow.control = ControlOf(u.castle_BC);
    // The health row's button is archers_BC; the archers ability card above uses sendArchers_BC.
    v.healthRow.control = ControlOf(u.archers_BC);
    // Reset on each read, or a hint from an earlier frame would remain after the hand is hidden.
    v.hintedShopRow = -1;
    if (u.hands[2] && u.hands[2]->activeInHierarchy()) {
        const engine::Transform& hand = u.hands[2]->transform();
        // The order gives hintedShopRow its meaning, so it must stay arrows, castle, health. A
        // hand placed below castle_BC in the hierarchy gives 1.
        const framework::ButtonClick* rows[] = {u.arrows_BC, u.castle_BC, u.archers_BC};
        for (int k = 0; k < 3; ++k)
            if (rows[k] && hand.IsChildOf(&rows[k]->transform())) v.hintedShopRow = k;
    }
}

void ReadTutorial(MatchView& v) {
    const Tutorial* t = Tutorial::Find();
    v.hasTutorial = t != nullptr;
    if (!t) return;
    v.tutorialShown = t->enabled();
    v.tutorialEnded = t->isTutorialEnded;
    v.tutorialWaits = t->wait;
    v.step = t->ttype;
    v.swipeSensitivity = t->sensitivity;
}

void ReadInput(MatchView& v) {
    const InputManager* im = InputManager::Find();
    v.hasInput = im != nullptr;
    if (!im) return;
    // A press counts as possible only when all of these hold at once. With playerReleaseDuration
    // at 0.4 the bow is still reloading, so canShoot is false and reloading true; a held press
    // likewise makes aiming true and canShoot false.
    v.canShoot = InputManager::IsGameStarted && im->isEnded && im->PlayerInput &&
                 im->playerReleaseDuration <= 0.f && !im->isAlreadyDown && im->isFinishedAim &&
                 !im->usePlayerAlternativeInput;
    v.aiming = im->isAlreadyDown;
    v.reloading = im->playerReleaseDuration > 0.f;
    v.aimDuration = im->standardAimDuration;
}

}  // namespace

// Call it once a frame with the same view, so the lists keep their storage. It is not purely a
// read: after the match has ended, ReadCastles has the manager record the end.
void MatchView::Read(MatchView& view) {
    // The load count tells the caller when the scene has changed. The object and rect pointers in
    // the view belong to the scene they were read from.
    view.scene = engine::SceneManager::loadCount();
    ReadMatch(view);
    ReadCastles(view);
    ReadHud(view);
    ReadTutorial(view);
    ReadInput(view);
}

// Without a rect the answer is the zero vector, which can't be told from a real position. Check
// tappable() first: it needs fullSize, which ControlOf sets only when there is a rect.
engine::Vector2 MatchView::Control::at() const {
    return rect ? rect->screenPosition() : engine::Vector2(0.f);
}

}  // namespace game
