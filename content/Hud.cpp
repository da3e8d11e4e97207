#include <algorithm>

#include "content/GameScene.h"
#include "content/Loader.h"
#include "content/MatchReplay.h"
#include "content/Summary.h"
#include "content/UiKit.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "game/castles/CastlesManager.h"
#include "game/framework/AnimationPopup.h"
#include "game/framework/AnimationPopupList.h"
#include "game/framework/CanvasModifier.h"
#include "game/framework/DamageIndicator.h"
#include "game/framework/ImageFadeIn.h"
#include "game/framework/Manager.h"
#include "game/framework/PanelTypeHolder.h"
#include "game/hud/CameraFraming.h"
#include "game/hud/CastleHealthPlace.h"
#include "game/hud/HandedSide.h"
#include "game/hud/LandscapeAside.h"
#include "game/hud/LandscapePlace.h"
#include "game/hud/MatchSummaryPage.h"
#include "game/hud/ShieldTimer.h"
#include "game/hud/TopBarFlow.h"
#include "game/hud/TrayDock.h"
#include "game/hud/UIManager.h"

namespace content {

using namespace engine;
using namespace engine::ui;
namespace fw = game::framework;
namespace pal = ui::palette;

namespace {

Image* Tile(Transform* parent, const char* name, Vector2 pos, Vector2 size, const Color& c,
            float radius = 4.f) {
    Image* img = CreateImage(parent, name, Sprite::RoundedRect(radius), c);
    img->rectTransform().Place({0.5f, 0.5f}, pos, size);
    img->raycastTarget = false;
    return img;
}

enum class Icon { Castle, Health, Arrows };

void ShopIcon(Transform* row, Icon kind) {
    const Color bg = kind == Icon::Castle   ? HexColor(0x8C95A3)
                     : kind == Icon::Health ? HexColor(0x3FAE5A)
                                            : pal::kOrange;
    Image* tile = ui::Panel(row, "Icon", {0.f, 0.5f}, {14.f, 0.f}, {76.f, 76.f}, bg, 18.f);
    tile->raycastTarget = false;
    Transform* t = &tile->transform();
    const Color w = colors::white;
    switch (kind) {
        case Icon::Castle:
            Tile(t, "Tower", {0.f, -8.f}, {38.f, 34.f}, w);
            for (int i = 0; i < 3; ++i)
                Tile(t, "Merlon", {-14.f + 14.f * static_cast<float>(i), 14.f}, {10.f, 12.f}, w,
                     2.f);
            Tile(t, "Door", {0.f, -15.f}, {12.f, 20.f}, bg, 5.f);
            break;
        case Icon::Health:
            Tile(t, "Across", {0.f, 0.f}, {44.f, 14.f}, w);
            Tile(t, "Down", {0.f, 0.f}, {14.f, 44.f}, w);
            break;
        case Icon::Arrows: {
            Image* shaft = Tile(t, "Shaft", {-3.f, -3.f}, {46.f, 7.f}, w, 3.f);
            shaft->transform().SetLocalRotation(math::Euler(0.f, 0.f, 45.f));
            Image* head = Tile(t, "Head", {12.f, 12.f}, {18.f, 18.f}, w, 2.f);
            head->transform().SetLocalRotation(math::Euler(0.f, 0.f, 45.f));
            Image* fin = Tile(t, "Fin", {-18.f, -18.f}, {14.f, 6.f}, w, 2.f);
            fin->transform().SetLocalRotation(math::Euler(0.f, 0.f, -45.f));
            break;
        }
    }
}

struct ShopRow {
    Text *level = nullptr, *value = nullptr, *price = nullptr;
    GameObject *activeShadow = nullptr, *deactiveShadow = nullptr, *coin = nullptr;
    fw::ButtonClick* button = nullptr;
};

// The shop's rows are tall enough for a headline on two lines (what the purchase does, with the
// figures now and after it) and a line under it; both stay at least 26 units high, 14 pixels
// on a 390-pixel-wide phone.
constexpr float kRowW = 636.f, kRowH = 128.f, kRowGap = 10.f, kBuyW = 150.f;
constexpr float kHeadlineSize = 28.f, kDetailSize = 26.f;
// On a landscape screen: the shop's distance under the top of the safe area, the width it
// takes from the right with its margins, and the top of the controls in the bottom left.
constexpr float kShopTopGap = 170.f, kShopSide = 18.f + kRowW + 24.f + 14.f;
constexpr float kControlsTop = 238.f;

ShopRow BuildRow(Transform* card, int index, const char* title, Icon icon) {
    ShopRow r;
    Image* bg = ui::Panel(card, std::string(title) + " Row", {0.5f, 1.f},
                          {0.f, -58.f - (kRowH + kRowGap) * static_cast<float>(index)},
                          {kRowW, kRowH}, pal::kRow, 22.f);
    Transform* row = &bg->transform();
    ShopIcon(row, icon);
    const float textX = 102.f, textW = kRowW - textX - kBuyW - 22.f;
    r.level = ui::Label(row, "Headline", title, kHeadlineSize, {0.f, 0.5f}, {textX, 18.f},
                        {textW, 76.f}, colors::white, TextAnchor::MiddleLeft);
    r.level->horizontalOverflow = Text::Wrap::Wrap;
    r.level->raycastTarget = false;
    r.value = ui::Label(row, "Detail", "", kDetailSize, {0.f, 0.5f}, {textX, -40.f}, {textW, 34.f},
                        pal::kGold, TextAnchor::MiddleLeft);
    r.value->raycastTarget = false;

    // The buy button: green while affordable, grey otherwise; the coin and price on top.
    RectTransform* root = CreateRect(row, "Buy");
    root->Place({1.f, 0.5f}, {-10.f - kBuyW * 0.5f, 0.f}, {kBuyW, 100.f});
    root->pivot = {0.5f, 0.5f};
    Image* hit = CreateImage(&root->transform(), "Button", nullptr, colors::clear);
    hit->rectTransform().Stretch();
    r.button = hit->gameObject().AddComponent<fw::ButtonClick>();
    r.activeShadow =
        ui::ButtonFace(&hit->transform(), "Affordable", pal::kGreen, pal::kGreenShade, 24.f);
    r.deactiveShadow =
        ui::ButtonFace(&hit->transform(), "Unaffordable", pal::kGrey, pal::kGreyShade, 24.f);
    r.deactiveShadow->SetActive(false);
    r.coin = ui::Coin(&hit->transform(), "Coin", {0.5f, 0.5f}, {-44.f, 5.f}, 40.f);
    r.price =
        ui::Label(&hit->transform(), "Price", "0", 34.f, {0.5f, 0.5f}, {18.f, 5.f}, {96.f, 50.f});
    return r;
}

void BuildMenu(Transform* menu, game::UIManager* ui, fw::Manager* panels) {
    // The shop.
    Image* card =
        ui::Panel(menu, "Upgrade Cards", {0.5f, 0.f}, {0.f, 640.f},
                  {kRowW + 24.f, 58.f + 3.f * (kRowH + kRowGap) + 4.f}, pal::kPanel, 32.f);
    card->rectTransform().pivot = {0.5f, 0.5f};
    card->gameObject().AddComponent<fw::AnimationPopup>();
    Transform* c = &card->transform();
    ui::Label(c, "Heading", "UPGRADES", 34.f, {0.5f, 1.f}, {0.f, -8.f}, {400.f, 46.f}, pal::kGold);
    ShopRow castle = BuildRow(c, 0, "Castle", Icon::Castle);
    ShopRow health = BuildRow(c, 1, "Health", Icon::Health);
    ShopRow arrows = BuildRow(c, 2, "Arrows", Icon::Arrows);
    // On a landscape screen the shop stands on the right under the coins, high enough for the
    // hint's hand under its last row.
    game::LandscapePlace::On(card->rectTransform(), {{1.f, 1.f},
                                                     {1.f, 1.f},
                                                     {1.f, 1.f},
                                                     {-18.f, -kShopTopGap},
                                                     card->rectTransform().sizeDelta});
    ui->upgradeCards = &card->gameObject();
    ui->castleLevel_T = castle.level;
    ui->castleCurLevel_T = castle.value;
    ui->castlePrice_T = castle.price;
    ui->castle_activeShadow = castle.activeShadow;
    ui->castle_deactiveShadow = castle.deactiveShadow;
    ui->castle_BC = castle.button;
    ui->castleCoins_O = castle.coin;
    ui->archersLevel_T = health.level;
    ui->archersCurLevel_T = health.value;
    ui->archersPrice_T = health.price;
    ui->archers_activeShadow = health.activeShadow;
    ui->archers_deactiveShadow = health.deactiveShadow;
    ui->archers_BC = health.button;
    ui->archersCoins_O = health.coin;
    ui->arrowsLevel_T = arrows.level;
    ui->arrowsCurLevel_T = arrows.value;
    ui->arrowsPrice_T = arrows.price;
    ui->arrows_activeShadow = arrows.activeShadow;
    ui->arrows_deactiveShadow = arrows.deactiveShadow;
    ui->arrows_BC = arrows.button;
    ui->arrowsCoins_O = arrows.coin;
    Ref<game::UIManager> u(ui);
    castle.button->AddListener([u] {
        if (u) u->UpgradeCastle();
    });
    health.button->AddListener([u] {
        if (u) u->UpgradeCharactersHealth();
    });
    arrows.button->AddListener([u] {
        if (u) u->UpgradeArrows();
    });

    // The play control.
    ui::Button play = ui::BigButton(menu, "Play", "PLAY", {0.5f, 0.f}, {0.f, 270.f}, {460.f, 150.f},
                                    pal::kGreen, pal::kGreenShade, 84.f);
    play.click->singleClick = true;
    // On a landscape screen the controls stand in the bottom left corner (SETTINGS and the
    // challenge beside PLAY, see BuildPause), the castles above them, left of the shop.
    ui::PlaceLandscape(play, {0.f, 0.f}, {168.f, 121.f}, {300.f, 206.f});
    Ref<fw::Manager> m(panels);
    play.click->AddListener([m, u] {
        if (m) m->StartGame();
        if (u) u->StartGame();
    });
}

RectTransform* BuildInGame(Transform* game, game::UIManager* ui) {
    Image* hint =
        ui::Panel(game, "Drag Hint", {0.5f, 0.f}, {0.f, 440.f}, {600.f, 80.f}, pal::kPanel, 40.f);
    hint->raycastTarget = false;  // the press that hides it is an aim press
    hint->gameObject().AddComponent<fw::ImageFadeIn>();
    // Over the middle of the field it would cover the castles' health on a landscape screen.
    hint->gameObject().AddComponent<game::LandscapeAside>();
    // Lower on a landscape screen, clear of the top bar, and smaller, clear of the opponent's
    // health over the field's middle (its text still 28 units); its x the aside's.
    game::LandscapePlace::On(hint->rectTransform(),
                             game::LandscapePlace::At({0.5f, 0.f}, {0.f, 300.f}, {600.f, 80.f}),
                             0.875f);
    Text* t = ui::Label(&hint->transform(), "Text", "DRAG TO AIM, LIFT TO SHOOT", 32.f,
                        {0.5f, 0.5f}, {0.f, 0.f}, {580.f, 70.f});
    t->raycastTarget = false;
    ui->dragToMove = &hint->gameObject();
    // The energy gauge and ability cards go along the bottom (HudBoosters.cpp); a left hand
    // finds them mirrored.
    RectTransform* boosters = BuildBoosters(game, ui);

    // What is left of the player's shields, under the level pill while one is up.
    auto timer = [game](const char* name, const char* label, float y, const engine::Color& tint) {
        RectTransform* holder = CreateRect(game, name);
        holder->Place({0.f, 1.f}, {144.f, y}, {252.f, 48.f});
        holder->gameObject().AddComponent<game::HandedSide>();  // under the level, either hand
        Text* figure = ui::Label(&holder->transform(), "Figure", label, 34.f, {0.5f, 0.5f},
                                 {0.f, 0.f}, {252.f, 48.f}, tint);
        figure->raycastTarget = false;
        figure->gameObject().SetActive(false);
        auto* t = holder->gameObject().AddComponent<game::ShieldTimer>();
        t->text = figure;
        t->label = label;
        return t;
    };
    ui->castleShieldTimer = timer("Castle Shield Timer", "DOME", -200.f, HexColor(0x9FDCFF));
    ui->castleShieldTimer->source = [] {
        return game::CastlesManager::Get().CastleShieldRemaining(game::PlayerType::Player);
    };
    ui->shieldTimer = timer("Shield Timer", "SHIELDS", -250.f, HexColor(0xFFE08A));

    // Floating figures over the field (a heal's "+30"), from a pool made here.
    engine::Instantiate(
        [](Transform* parent) -> GameObject* {
            RectTransform* layer = CreateRect(parent, "Damage Numbers");
            layer->Stretch();
            auto* numbers = layer->gameObject().AddComponent<game::DamageIndicator>();
            numbers->textTemplate = [](Transform* p) -> GameObject* {
                Text* t = ui::Label(p, "Number", "", 44.f, {0.f, 0.f}, {0.f, 0.f}, {220.f, 70.f});
                t->raycastTarget = false;
                t->rectTransform().pivot = {0.5f, 0.5f};  // centred on the point it is shown at
                return &t->gameObject();
            };
            return &layer->gameObject();
        },
        game);
    return boosters;
}

void BuildEndPanel(Transform* panel, bool win, game::UIManager* ui, fw::Manager* panels) {
    ui::GradientFill(panel, "Dim", HexColor(0x05070D, 0.8f), HexColor(0x16223D, 0.55f),
                     "end-panel-dim");
    // The result is the panel's first page; the match summary is the second.
    RectTransform* page = CreateRect(panel, "Result Page");
    page->Stretch();
    Transform* result = &page->transform();
    // Opaque: the match behind does not show through the reward.
    Image* card = ui::Panel(result, "Card", {0.5f, 0.5f}, {0.f, 20.f}, {600.f, 560.f},
                            HexColor(0x1B2540), 40.f);
    card->gameObject().AddComponent<fw::AnimationPopup>();
    // On a landscape screen the card keeps to the left half, the buttons and the offer of
    // Gentle beside it on the right.
    game::LandscapePlace::On(
        card->rectTransform(),
        game::LandscapePlace::At({0.5f, 0.5f}, {-320.f, -30.f}, {600.f, 560.f}));
    Image* edge = ui::Panel(&card->transform(), "Edge", {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 560.f},
                            HexColor(0x000000, 0.f), 40.f);
    edge->raycastTarget = false;
    Transform* c = &card->transform();

    // Revealed one after another when the panel opens: ribbon, coins, button.
    Image* ribbon = ui::Panel(c, "Ribbon", {0.5f, 1.f}, {0.f, 0.f}, {540.f, 140.f},
                              win ? pal::kGoldShade : pal::kRedShade, 36.f);
    ribbon->rectTransform().pivot = {0.5f, 0.5f};
    Image* ribbonFace = ui::Panel(&ribbon->transform(), "Face", {0.5f, 0.5f}, {0.f, 6.f},
                                  {540.f, 128.f}, win ? pal::kGold : pal::kRed, 36.f);
    ribbonFace->raycastTarget = false;
    ui::Label(&ribbonFace->transform(), "Title", win ? "VICTORY" : "DEFEAT", 88.f, {0.5f, 0.5f},
              {0.f, 0.f}, {540.f, 120.f});

    RectTransform* reward = CreateRect(c, "Reward");
    reward->Place({0.5f, 0.5f}, {0.f, 30.f}, {560.f, 220.f});
    Transform* r = &reward->transform();
    ui::Label(r, "Caption", win ? "COINS WON" : "COINS", 36.f, {0.5f, 0.5f}, {0.f, 70.f},
              {500.f, 50.f}, pal::kCaption);
    ui::Coin(r, "Coin", {0.5f, 0.5f}, {-90.f, -30.f}, 96.f);
    Text* figure = ui::Label(r, "Figure", "0", 84.f, {0.5f, 0.5f}, {60.f, -30.f}, {200.f, 110.f},
                             pal::kGold, TextAnchor::MiddleLeft);
    (win ? ui->levelWinCoins_T : ui->levelLoseCoins_T) = figure;
    RectTransform* start = CreateRect(r, "Coins Start");
    start->Place({0.5f, 0.5f}, {-90.f, -30.f}, {10.f, 10.f});
    (win ? ui->winCoinsStartPos : ui->loseCoinsStartPos) = start;

    ui::Button next = ui::BigButton(c, win ? "Next" : "Retry", win ? "NEXT" : "RETRY", {0.5f, 0.f},
                                    {0.f, 110.f}, {400.f, 136.f}, win ? pal::kGreen : pal::kBlue,
                                    win ? pal::kGreenShade : pal::kBlueShade, 72.f);
    next.click->singleClick = true;
    Ref<fw::Manager> m(panels);
    next.click->AddListener([m, win] {
        if (!m) return;
        if (win)
            m->NextScene();
        else
            m->ReloadScene();
    });

    auto* list = card->gameObject().AddComponent<fw::AnimationPopupList>();
    list->parentList.childList = {
        {{&ribbon->gameObject()}}, {{&reward->gameObject()}}, {{next.root}}};
    // A replay's way on is its own EXIT: no recorded tap comes after the result, so the
    // viewer would find NEXT (or RETRY) and the offer dead.
    if (replay::Watching()) {
        auto* unseen = next.root->AddComponent<CanvasGroup>();
        unseen->alpha = 0.f;
        unseen->blocksRaycasts = false;
    }

    // Under the reward, on the defeat's page: the offer of Gentle after three losses.
    if (!win && !replay::Watching()) BuildGentleOffer(result, 130.f, {0.5f, 0.5f}, {320.f, -100.f});
    // Under the card, side by side: the match just played, shown again (only a recorded match
    // has one; not in a replay's own end panel, whose controls are the way on from there), and
    // the summary's page.
    const bool watchable = replay::Recording() && !replay::Watching();
    BuildSummaryPages(panel, &page->gameObject(), watchable ? 172.f : 0.f,
                      watchable ? 475.f : 320.f);
    if (!watchable) return;
    ui::Button again = ui::BigButton(c, "Watch Again", "WATCH AGAIN", {0.5f, 0.f}, {-172.f, -84.f},
                                     {330.f, 100.f}, pal::kBlue, pal::kBlueShade, 40.f);
    again.click->singleClick = true;
    ui::PlaceLandscape(again, {1.f, 0.5f}, {185.f, 180.f}, {300.f, 100.f});
    again.click->AddListener([] {
        if (const auto* match = replay::LastRecord()) {
            std::string why;
            if (!replay::Watch(*match, &why)) engine::Log::Warning("WATCH AGAIN: " + why);
        }
    });
}

void BuildLevelPill(Transform* level, game::UIManager* ui) {
    // In the top bar's row from the top left corner (the top right for a left hand), so the
    // middle of the screen's top stays free for the opponent's keep, whose tower reaches up
    // there at the higher castle levels. The pause button takes the corner (see BuildPause).
    Image* pill = ui::Panel(level, "Level Pill", {0.f, 1.f}, {18.f, -116.f}, {252.f, 76.f},
                            pal::kPanel, 38.f);
    ui->level_T = ui::Label(&pill->transform(), "Level Text", "LEVEL 1", 38.f, {0.5f, 0.5f},
                            {0.f, 0.f}, {252.f, 72.f});
    auto* flow = level->gameObject().AddComponent<game::TopBarFlow>();
    flow->pieces.emplace_back(&pill->rectTransform());
}

RectTransform* BuildCoinCounter(Transform* coins, game::UIManager* ui) {
    Image* pill = ui::Panel(coins, "Coin Pill", {1.f, 1.f}, {-18.f, -116.f}, {176.f, 76.f},
                            pal::kPanel, 38.f);
    pill->gameObject().AddComponent<game::HandedSide>();
    GameObject* coin = ui::Coin(&pill->transform(), "Coin Icon", {0.f, 0.5f}, {-10.f, 0.f}, 80.f);
    ui->coinIcon = coin->GetComponent<RectTransform>();
    ui->coins_T = ui::Label(&pill->transform(), "Coins Text", "0", 40.f, {0.5f, 0.5f}, {24.f, 0.f},
                            {130.f, 70.f});
    return &pill->rectTransform();
}

// Marks in the safe area where the HUD's bands end, for the camera's framing: the top of the
// energy gauge over the tray, the bottom of the top bar, and before the match the top of the
// play button and of the shop. Plain rects, so no pop-in moves them.
void ConnectFraming(Transform* safe, game::UIManager* ui, RectTransform* boosters) {
    auto* framing = FindObjectOfType<game::CameraFraming>();
    if (!framing) return;
    auto mark = [safe](const char* name, Vector2 anchor, float y) {
        RectTransform* r = CreateRect(safe, name);
        r->Place(anchor, {0.f, y}, {0.f, 0.f});
        return Ref<RectTransform>(r);
    };
    Ref<RectTransform> tray = mark("Tray Top", {0.5f, 0.f}, 396.f);
    Ref<RectTransform> bar = mark("Top Bar Bottom", {0.5f, 1.f}, -162.f);
    Ref<RectTransform> play = mark("Play Top", {0.5f, 0.f}, 352.f);
    Ref<RectTransform> shop = mark("Shop Top", {0.5f, 0.f}, 806.f);
    // On a landscape screen the controls' top in the bottom left and the shop's left edge.
    for (RectTransform* r : {play.get(), shop.get()})
        game::LandscapePlace::On(
            *r, game::LandscapePlace::At({0.5f, 0.f}, {0.f, kControlsTop}, {0.f, 0.f}));
    Ref<RectTransform> shopLeft = mark("Shop Left", {1.f, 0.5f}, 0.f);
    shopLeft->anchoredPosition.x = -kShopSide;
    // The castles' health displays stay under the top bar.
    for (auto* place : FindObjectsOfType<game::CastleHealthPlace>()) {
        place->keepBelow = bar;
        for (game::ShieldTimer* t : {ui->castleShieldTimer, ui->shieldTimer})
            if (t && t->text) place->avoid.emplace_back(&t->text->rectTransform());
    }
    Ref<game::UIManager> u(ui);
    Ref<RectTransform> dock(boosters);
    framing->bands = [tray, bar, play, shop, shopLeft, u, dock] {
        game::ScreenBands b;
        const float h = static_cast<float>(std::max(1, engine::Screen::height));
        auto at = [h](const Ref<RectTransform>& r, float fallback) {
            return r ? r->screenRect().y / h : fallback;
        };
        b.trayTop = at(tray, b.trayTop);
        if (dock) {
            // A docked tray's inner edge, on whichever side it stands.
            const float w = static_cast<float>(std::max(1, engine::Screen::width));
            const Rect r = dock->screenRect();
            b.trayClearHalf = std::max(0.f, std::min(r.x / w - 0.5f, 0.5f - (r.x + r.width) / w));
            if (r.width >= w - 1.f) b.trayClearHalf = 0.5f;  // across the whole width
        }
        b.topBar = at(bar, b.topBar);
        const bool shopShown = u && u->upgradeCards && u->upgradeCards->activeSelf();
        b.clearTop = at(shopShown ? shop : play, b.clearTop);
        if (shopShown && shopLeft && fw::CanvasModifier::Landscape())
            b.clearRight =
                shopLeft->screenRect().x / static_cast<float>(std::max(1, engine::Screen::width));
        return b;
    };
}

}  // namespace

void BuildHud() {
    fw::Manager* panels = FindObjectOfType<fw::Manager>();
    if (!panels) {
        Log::Error("BuildHud: no panel Manager in the scene; the screens cannot switch");
        return;
    }
    Canvas* canvas = CreateCanvas("HUD Canvas", 10);
    canvas->gameObject().AddComponent<fw::CanvasModifier>();
    auto* ui = canvas->gameObject().AddComponent<game::UIManager>();
    RectTransform* safe = ui::SafeArea(&canvas->transform());

    // Drawn in this order, so the level and coin counters sit over the end panels.
    auto panel = [&](const char* name, game::PanelType type) {
        RectTransform* rt = CreateRect(&safe->transform(), name);
        rt->Stretch();
        return rt->gameObject().AddComponent<fw::PanelTypeHolder>(type);
    };
    fw::PanelTypeHolder* menu = panel("Menu Panel", game::PanelType::menu);
    fw::PanelTypeHolder* game = panel("Game Panel", game::PanelType::game);
    fw::PanelTypeHolder* win = panel("Win Panel", game::PanelType::win);
    fw::PanelTypeHolder* lose = panel("Lose Panel", game::PanelType::lose);
    fw::PanelTypeHolder* settings = panel("Settings Panel", game::PanelType::settings);
    fw::PanelTypeHolder* level = panel("Level Panel", game::PanelType::level);
    fw::PanelTypeHolder* coins = panel("Coins Panel", game::PanelType::coins);
    // Listed by type: the win panel is entry 2, where the coin flight looks for it.
    panels->allPanels = {menu, game, win, lose, level, coins, settings};

    BuildMenu(&menu->transform(), ui, panels);
    RectTransform* boosters = BuildInGame(&game->transform(), ui);
    BuildEndPanel(&win->transform(), true, ui, panels);
    BuildEndPanel(&lose->transform(), false, ui, panels);
    BuildLevelPill(&level->transform(), ui);
    RectTransform* coinPill = BuildCoinCounter(&coins->transform(), ui);
    // A docked tray stands on the coins' side, under them.
    if (auto* dock = boosters->GetComponent<game::TrayDock>()) dock->under = coinPill;
    for (fw::PanelTypeHolder* end : {win, lose})
        if (auto* pages = end->GetComponent<game::EndPages>())
            pages->coveredInLandscape.emplace_back(&coinPill->gameObject());
    ui->beforeGameCanvas = &menu->gameObject();
    ui->InGameCanvas = &game->gameObject();
    // Over every panel, so the coins fly over the counter they land on.
    BuildCoinFlight(&safe->transform());
    ConnectFraming(&safe->transform(), ui, boosters);

    BuildFade();
}

}  // namespace content
