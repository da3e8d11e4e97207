#include "content/Summary.h"

#include <string>

#include "content/MatchReplay.h"
#include "content/UiKit.h"
#include "engine/core/World.h"
#include "engine/ui/Builders.h"
#include "game/hud/ChallengeChoice.h"
#include "game/hud/LandscapePlace.h"
#include "game/hud/MatchSummaryPage.h"

namespace content {

using namespace engine;
using namespace engine::ui;
namespace pal = ui::palette;

namespace {

// The card's columns (reference units from its left edge): the captions, then each side's
// figures centred on its column.
constexpr float kCardW = 660.f, kCardH = 960.f;
constexpr float kCaptionX = 24.f, kCaptionW = 320.f;
constexpr float kYouX = 430.f, kThemX = 575.f, kColumnW = 150.f;
// On a landscape screen: the card across, the abilities in a second column right of the
// figures (`kWideColumn` units over), the chart along the bottom and the way back in the top
// left corner.
constexpr float kWideW = 1260.f, kWideH = 660.f, kWideColumn = 610.f, kWideChartTop = 460.f;
const Color kYou = HexColor(0x5B9BFF);   // the player's blue, lifted for the dark card
const Color kThem = HexColor(0xF08A45);  // the opponent's orange

using Place = game::LandscapePlace;

// A text at `x`, `y` down from the card's top left corner (`wide` on a landscape screen).
Text* Cell(Transform* card, const std::string& name, float x, float y, float size, float height,
           const Color& color, TextAnchor align, Vector2 wide) {
    const float w = align == TextAnchor::MiddleLeft ? kCaptionW : kColumnW;
    const float left = align == TextAnchor::MiddleLeft ? x : x - w * 0.5f;
    Text* t = ui::Label(card, name, "", size, {0.f, 1.f}, {left, -y}, {w, height}, color, align);
    t->raycastTarget = false;
    Place::On(t->rectTransform(), Place::At({0.f, 1.f}, {left + wide.x - x, -wide.y}, {w, height}));
    return t;
}

// A row: its caption on the left and one figure a side; the figures hang under the caption so
// that hiding it hides the row.
game::MatchSummaryPage::Row MakeRow(Transform* card, const std::string& name, float y, float size,
                                    float height, Vector2 wide) {
    game::MatchSummaryPage::Row r;
    r.label =
        Cell(card, name, kCaptionX, y, size, height, colors::white, TextAnchor::MiddleLeft, wide);
    Transform* row = &r.label->transform();
    auto figure = [&](const char* which, float x, const Color& c) {
        Text* t = ui::Label(row, which, "", size, {0.f, 0.5f},
                            {x - kCaptionX - kColumnW * 0.5f, 0.f}, {kColumnW, height}, c);
        t->raycastTarget = false;
        return t;
    };
    r.player = figure("You", kYouX, kYou);
    r.opponent = figure("Them", kThemX, kThem);
    return r;
}

void BuildChart(Transform* card, game::MatchSummaryPage* page, float top) {
    page->turnText = Cell(card, "Turn", kCaptionX, top, 26.f, 34.f, pal::kGold,
                          TextAnchor::MiddleLeft, {kCaptionX, kWideChartTop});
    page->turnText->rectTransform().sizeDelta.x = kCardW - 2.f * kCaptionX;
    Place::On(page->turnText->rectTransform(),
              Place::At({0.f, 1.f}, {kCaptionX, -kWideChartTop}, {kWideW - 2.f * kCaptionX, 34.f}));
    Image* bg = ui::Panel(card, "Chart", {0.f, 1.f}, {24.f, -(top + 40.f)},
                          {kCardW - 48.f, kCardH - top - 64.f}, HexColor(0x0E1526), 14.f);
    bg->raycastTarget = false;
    Place::On(bg->rectTransform(), Place::At({0.f, 1.f}, {24.f, -(kWideChartTop + 40.f)},
                                             {kWideW - 48.f, kWideH - kWideChartTop - 64.f}));
    RectTransform* plot = CreateRect(&bg->transform(), "Plot");
    // Pinned to the chart's corner with its own size, which the page reads to draw in it.
    const Vector2 size = {kCardW - 48.f - 24.f, kCardH - top - 64.f - 20.f};
    plot->Place({0.f, 0.f}, {12.f, 10.f}, size);
    Place::On(*plot, Place::At({0.f, 0.f}, {12.f, 10.f},
                               {kWideW - 48.f - 24.f, kWideH - kWideChartTop - 64.f - 20.f}));
    page->plot = plot;
    Transform* p = &plot->transform();
    // The turn's band and mark under the traces.
    page->turnBand = CreateImage(p, "Turn Band", nullptr, HexColor(0xFFC83D, 0.22f));
    page->turnBand->raycastTarget = false;
    // Half way: a faint line.
    Image* half = CreateImage(p, "Half", nullptr, HexColor(0xFFFFFF, 0.12f));
    half->raycastTarget = false;
    half->rectTransform().Place({0.f, 0.f}, {size.x * 0.5f, size.y * 0.5f}, {size.x, 2.f});
    half->rectTransform().pivot = {0.5f, 0.5f};
    const Vector2 wide = {kWideW - 48.f - 24.f, kWideH - kWideChartTop - 64.f - 20.f};
    Place::On(half->rectTransform(),
              {{0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, wide * 0.5f, {wide.x, 2.f}});
    constexpr int kPieces = 48;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < kPieces; ++i) {
            Image* piece = CreateImage(p, side == 0 ? "You" : "Them", Sprite::RoundedRect(3.f),
                                       side == 0 ? kYou : kThem);
            piece->raycastTarget = false;
            piece->gameObject().SetActive(false);
            (side == 0 ? page->playerTrace : page->enemyTrace).push_back(piece);
        }
    page->turnMark = CreateImage(p, "Turn Mark", Sprite::RoundedRect(2.f), pal::kGold);
    page->turnMark->raycastTarget = false;
}

game::MatchSummaryPage* BuildSummaryCard(Transform* page) {
    Image* card = ui::Panel(page, "Summary Card", {0.5f, 0.5f}, {0.f, -30.f}, {kCardW, kCardH},
                            HexColor(0x1B2540), 40.f);
    card->rectTransform().pivot = {0.5f, 0.5f};
    Transform* c = &card->transform();
    auto* s = card->gameObject().AddComponent<game::MatchSummaryPage>();
    Text* title = ui::Label(c, "Title", "MATCH SUMMARY", 44.f, {0.5f, 1.f}, {0.f, -22.f},
                            {kCardW, 56.f}, pal::kGold);
    title->raycastTarget = false;
    const auto middle = TextAnchor::MiddleCenter, left = TextAnchor::MiddleLeft;
    Cell(c, "You", kYouX, 84.f, 30.f, 40.f, kYou, middle, {kYouX, 84.f})->text = "YOU";
    Cell(c, "Them", kThemX, 84.f, 30.f, 40.f, kThem, middle, {kThemX, 84.f})->text = "THEM";
    // The rows of figures start a little lower across, clear of the way back in the corner.
    float y = 130.f;
    for (int i = 0; i < 8; ++i, y += 38.f)
        s->lines.push_back(
            MakeRow(c, "Line " + std::to_string(i), y, 28.f, 38.f, {kCaptionX, y + 20.f}));
    Cell(c, "Abilities", kCaptionX, y + 8.f, 26.f, 34.f, pal::kCaption, left,
         {kCaptionX + kWideColumn, 84.f})
        ->text = "ABILITIES: USES / ENERGY, CLOCK";
    y += 42.f;
    // A row for each of the nine abilities, should both sides use them all.
    for (int i = 0; i < 9; ++i, y += 32.f)
        s->abilities.push_back(
            MakeRow(c, "Ability " + std::to_string(i), y, 26.f, 32.f,
                    {kCaptionX + kWideColumn, 126.f + 32.f * static_cast<float>(i)}));
    BuildChart(c, s, y + 4.f);
    return s;
}

}  // namespace

void BuildGentleOffer(Transform* parent, float y, Vector2 wideAnchor, Vector2 wideCentre) {
    RectTransform* holder = CreateRect(parent, "Gentle Offer");
    holder->Stretch();
    auto* offer = holder->gameObject().AddComponent<game::GentleOfferCard>();
    Image* card = ui::Panel(&holder->transform(), "Card", {0.5f, 0.f}, {0.f, y}, {660.f, 200.f},
                            HexColor(0x1B2540, 0.95f), 32.f);
    card->rectTransform().pivot = {0.5f, 0.5f};
    Place::On(card->rectTransform(),
              {wideAnchor, wideAnchor, {0.5f, 0.5f}, wideCentre, {620.f, 200.f}});
    offer->card = &card->gameObject();
    Transform* c = &card->transform();
    Text* ask = ui::Label(c, "Text", "3 LOSSES IN A ROW: TRY GENTLE?", 30.f, {0.5f, 1.f},
                          {0.f, -12.f}, {640.f, 52.f}, colors::white);
    ask->raycastTarget = false;
    Ref<game::GentleOfferCard> o(offer);
    ui::Button yes = ui::BigButton(c, "Gentle", "GENTLE", {0.5f, 0.f}, {-160.f, 66.f},
                                   {290.f, 96.f}, HexColor(0x3FAE5A), pal::kGreenShade, 40.f);
    yes.click->AddListener([o] {
        if (o) o->Accept();
    });
    ui::Button no = ui::BigButton(c, "No Thanks", "NO, THANKS", {0.5f, 0.f}, {160.f, 66.f},
                                  {290.f, 96.f}, pal::kGrey, pal::kGreyShade, 36.f);
    no.click->AddListener([o] {
        if (o) o->Decline();
    });
}

void BuildSummaryPages(Transform* panel, GameObject* result, float x, float wideX) {
    auto* pages = panel->gameObject().AddComponent<game::EndPages>();
    RectTransform* page = CreateRect(panel, "Summary Page");
    page->Stretch();
    pages->summary = BuildSummaryCard(&page->transform());
    pages->pages = {result, &page->gameObject()};
    page->gameObject().SetActive(false);

    Ref<game::EndPages> p(pages);
    ui::Button open = ui::BigButton(&result->transform(), "Summary", "SUMMARY  >", {0.5f, 0.f},
                                    {x, 296.f}, {330.f, 100.f}, pal::kBlue, pal::kBlueShade, 40.f);
    ui::PlaceLandscape(open, {0.5f, 0.5f}, {wideX, 150.f}, {300.f, 100.f});
    open.click->AddListener([p] {
        if (p) p->Show(1);
    });
    // A replay's bars hold the top of the screen and its foot, where BACK would be: there the
    // card shrinks into the band between them, with BACK under it.
    const bool replayed = replay::Watching();
    if (replayed) {
        Transform& card = pages->summary->transform();
        card.SetLocalScale(Vector3(0.8f, 0.8f, 1.f));
        card.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0.f, 62.f};
    }
    // On a landscape screen the card stands across the middle (shrunk alike in a replay).
    Place::On(*pages->summary->GetComponent<RectTransform>(),
              Place::At({0.5f, 0.5f}, {0.f, 0.f}, {kWideW, kWideH}));
    ui::Button back = ui::BigButton(&page->transform(), "Back", "<  BACK", {0.5f, 0.f},
                                    {0.f, replayed ? 266.f : 62.f}, {300.f, replayed ? 80.f : 96.f},
                                    pal::kBlue, pal::kBlueShade, 40.f);
    // In the summary card's top left corner.
    const float k = replayed ? 0.8f : 1.f;
    ui::PlaceLandscape(back, {0.5f, 0.5f},
                       Vector2(-kWideW * 0.5f + 24.f + 150.f, kWideH * 0.5f - 70.f) * k,
                       {300.f * k, replayed ? 84.f : 96.f});
    back.click->AddListener([p] {
        if (p) p->Show(0);
    });
    pages->pageButtons = {{open.root->GetComponent<RectTransform>(), 1},
                          {back.root->GetComponent<RectTransform>(), 0}};
}

}  // namespace content
