/*
 * Turns the collected match figures into rows of text and a health chart, and turns the end
 * panel's pages. SummaryLines and SummaryAbilities build plain rows, Fill copies them into the
 * texts it was given, and DrawTrace lays a pool of images end to end as a line. EndPages fills the
 * summary when it is enabled, then shows page 0. After that the summary is filled again only when
 * the plot's size differs from the one it was last drawn for.
 */
#include "game/hud/MatchSummaryPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/framework/CanvasModifier.h"

namespace game {

namespace {

const SideStats& Mine(const MatchStats& m) {
    return m.of(PlayerType::Player);
}
const SideStats& Theirs(const MatchStats& m) {
    return m.of(PlayerType::AI);
}

void Set(engine::ui::Text* t, const std::string& s) {
    if (t) t->text = s;
}

void Show(engine::ui::Image* img, bool on) {
    if (img) img->gameObject().SetActive(on);
}

// The abilities as the summary names them, in ForEachAbility's order.
constexpr const char* kAbilityLabels[] = {"ARMY", "EXPLOSIVES", "GIANT",   "ARCHERS", "HEAL",
                                          "LOG",  "CANNONEERS", "SHIELDS", "DOME"};

}  // namespace

// If the opponent's bricksFallen is 12, the player's column reads 12. The coins line's -1 makes
// Fill print a dash.
std::vector<SummaryLine> SummaryLines(const MatchStats& m, int coinsEarned) {
    const SideStats &p = Mine(m), &o = Theirs(m);
    // Each side knocks bricks out of the other's castle.
    return {{"VOLLEYS", p.volleys, o.volleys},
            {"ARROWS LOOSED", p.arrowsLoosed, o.arrowsLoosed},
            {"HITS", p.hits, o.hits},
            {"BRICKS KNOCKED OUT", o.bricksFallen, p.bricksFallen},
            {"ARCHERS LOST", p.archersLost, o.archersLost},
            {"UNITS SENT", p.unitsSent, o.unitsSent},
            {"UNITS LOST", p.unitsLost, o.unitsLost},
            {"COINS EARNED", coinsEarned, -1}};
}

// One index reads both sides' counts, energy, clock and kAbilityLabels, so all of them must keep
// the same order, and the opponent's side must yield at least as many counts as the player's.
std::vector<SummaryAbility> SummaryAbilities(const MatchStats& m) {
    std::vector<int> mine, theirs;
    Mine(m).ForEachAbility([&](const char*, int n) { mine.push_back(n); });
    Theirs(m).ForEachAbility([&](const char*, int n) { theirs.push_back(n); });
    std::vector<SummaryAbility> used;
    for (size_t i = 0; i < mine.size() && i < std::size(kAbilityLabels); ++i) {
        // Abilities neither side used are dropped here, which lets the rows fill from the top
        // without gaps.
        if (mine[i] == 0 && theirs[i] == 0) continue;
        used.push_back(
            {kAbilityLabels[i], mine[i], Mine(m).energy[i], theirs[i], Theirs(m).clock[i]});
    }
    return used;
}

// Rounds to whole seconds before splitting them, so 59.6 gives 1:00 and not 0:60. Negative times
// give 0:00.
std::string MatchSummaryPage::Clock(float seconds) {
    const int s = std::max(0, static_cast<int>(std::lround(seconds)));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

void MatchSummaryPage::Fill() {
    const MatchStats& m = MatchStats::current;
    const GameManager* gm = GameManager::Find();
    // This is the net change since the start, so a total that dropped gives a negative figure.
    // Without a manager it is 0.
    const int earned = gm ? gm->coins - m.coinsAtStart : 0;
    const std::vector<SummaryLine> figures = SummaryLines(m, earned);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool on = i < figures.size();
        // Only the label's object is switched, so a spare row's figures hide with it only if they
        // are its children.
        if (lines[i].label) lines[i].label->gameObject().SetActive(on);
        if (!on) continue;
        Set(lines[i].label, figures[i].label);
        Set(lines[i].player, std::to_string(figures[i].player));
        Set(lines[i].opponent,
            figures[i].opponent < 0 ? std::string("-") : std::to_string(figures[i].opponent));
    }

    const std::vector<SummaryAbility> used = SummaryAbilities(m);
    for (size_t i = 0; i < abilities.size(); ++i) {
        const Row& r = abilities[i];
        const bool on = i < used.size();
        if (r.label) r.label->gameObject().SetActive(on);
        if (!on) continue;
        const SummaryAbility& a = used[i];
        Set(r.label, a.label);
        // Uses come first, then the player's energy or the opponent's rounded clock: 3 uses and 12
        // energy read "3 / 12", 2 uses at 7.6 read "2 / 8 s". A side with no uses gets a dash.
        Set(r.player, a.playerUses
                          ? std::to_string(a.playerUses) + " / " + std::to_string(a.playerEnergy)
                          : std::string("-"));
        Set(r.opponent, a.opponentUses
                            ? std::to_string(a.opponentUses) + " / " +
                                  std::to_string(static_cast<int>(std::lround(a.opponentClock))) +
                                  " s"
                            : std::string("-"));
    }
    // Must stay ahead of the early return below, or after a resize a match without a turn would be
    // filled again every frame.
    if (plot) drawnFor_ = plot->sizeDelta;
    DrawTrace(playerTrace, true);
    DrawTrace(enemyTrace, false);
    const MatchTurn turn = TurnOf(m.health);
    Show(turnBand, turn.found && plot);
    Show(turnMark, turn.found && plot);
    if (!turn.found || !plot) {
        Set(turnText, "NO HEALTH LOST");
        return;
    }
    const engine::Vector2 size = plot->sizeDelta;
    // The last sample's index stands for the full width: with 41 samples, a turn from 10 to 20
    // spans a quarter to a half of it. The lower bound of 1 prevents a division by zero.
    const float last = static_cast<float>(std::max(1, m.health.count - 1));
    const float x0 = size.x * static_cast<float>(turn.from) / last;
    const float x1 = size.x * static_cast<float>(turn.at) / last;
    // When both samples are close or the same, the band still gets a width of 6, centred between
    // them.
    if (turnBand) {
        turnBand->rectTransform().Place({0.f, 0.f}, {(x0 + x1) * 0.5f, size.y * 0.5f},
                                        {std::max(6.f, x1 - x0), size.y});
        turnBand->rectTransform().pivot = {0.5f, 0.5f};
    }
    if (turnMark) {
        turnMark->rectTransform().Place({0.f, 0.f}, {x1, size.y * 0.5f}, {5.f, size.y + 12.f});
        turnMark->rectTransform().pivot = {0.5f, 0.5f};
    }
    // The sign of swing picks the side: -0.25 reads "25% THEIR WAY", and zero counts as "YOUR
    // WAY".
    const int points = static_cast<int>(std::lround(std::fabs(turn.swing) * 100.f));
    Set(turnText, "TURNED AT " + Clock(turn.seconds) + ": " + std::to_string(points) + "% " +
                      (turn.swing >= 0.f ? "YOUR WAY" : "THEIR WAY"));
}

// Joins neighbouring points with one rotated image each. Fewer than two samples make no segment,
// so all pieces are hidden; past that check n - 1 and segments are at least 1 and can be divided
// by.
void MatchSummaryPage::DrawTrace(std::vector<engine::ui::Image*>& pieces, bool player) {
    const HealthTrace& t = MatchStats::current.health;
    const int n = t.count;
    if (!plot || n < 2 || pieces.empty()) {
        for (engine::ui::Image* p : pieces)
            Show(p, false);
        return;
    }
    const engine::Vector2 size = plot->sizeDelta;
    // The trace is drawn through at most one point a piece, spread over the samples.
    const int segments = std::min(static_cast<int>(pieces.size()), n - 1);
    // With 4 pieces and 9 samples, points 0 to 4 take samples 0, 2, 4, 6 and 8, so both ends of
    // the match are drawn. The x comes from the rounded sample index and not from k, which keeps
    // each point at its true time.
    auto point = [&](int k) {
        const int i = static_cast<int>(std::lround(
            static_cast<float>(k) * static_cast<float>(n - 1) / static_cast<float>(segments)));
        const HealthTrace::Sample& s = t.samples[static_cast<size_t>(i)];
        const float share = std::clamp(player ? s.player : s.enemy, 0.f, 1.f);
        return engine::Vector2(size.x * static_cast<float>(i) / static_cast<float>(n - 1),
                               size.y * share);
    };
    for (size_t k = 0; k < pieces.size(); ++k) {
        engine::ui::Image* piece = pieces[k];
        const bool on = static_cast<int>(k) < segments;
        Show(piece, on);
        if (!on || !piece) continue;
        const engine::Vector2 a = point(static_cast<int>(k)), b = point(static_cast<int>(k) + 1);
        const engine::Vector2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        engine::ui::RectTransform& r = piece->rectTransform();
        // The 4 extra units make neighbouring pieces overlap, so that a bend shows no gap.
        r.Place({0.f, 0.f}, (a + b) * 0.5f, {length + 4.f, 6.f});
        r.pivot = {0.5f, 0.5f};
        // atan2 gives radians and the factor makes them degrees: 10 up over 10 across is 45.
        piece->transform().SetLocalRotation(
            engine::math::Euler(0.f, 0.f, std::atan2(d.y, d.x) * 57.29578f));
    }
}

void MatchSummaryPage::LateUpdate() {
    if (plot && plot->sizeDelta != drawnFor_) Fill();
}

void EndPages::OnEnable() {
    if (summary) summary->Fill();
    Show(0);
}

// Brings the covered objects back when the panel closes on the summary; otherwise they would stay
// hidden.
void EndPages::OnDisable() {
    Uncover(false);
}

// Checked every frame and not only in Show, so turning the screen with the summary open hides or
// restores them too.
void EndPages::LateUpdate() {
    Uncover(current_ == 1);
}

void EndPages::Uncover(bool summaryShown) {
    const bool hide = summaryShown && framework::CanvasModifier::Landscape();
    // activeSelf equal to hide means the object is in the wrong state, so SetActive runs only to
    // change it. While the panel is enabled, this also overrules other code that switches these
    // objects.
    for (const auto& go : coveredInLandscape)
        if (go && go->activeSelf() == hide) go->SetActive(!hide);
}

void EndPages::Show(int page) {
    // Clamping makes a swipe past either end stay on the same page. The inner max keeps the upper
    // bound at 0 when there are no pages.
    current_ = std::clamp(page, 0, std::max(0, static_cast<int>(pages.size()) - 1));
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == current_);
}

// Nothing needs storing on the press, because the release event carries the press position as
// well.
void EndPages::OnPointerDown(const engine::ui::PointerEventData&) {}

void EndPages::OnPointerUp(const engine::ui::PointerEventData& e) {
    Stroke(e.pressPosition, e.position);
}

// Buttons under a switched-off page are not active in the hierarchy and cannot be hit. Where two
// overlap, the earlier in the list wins.
int EndPages::PageButtonAt(engine::Vector2 p) const {
    for (size_t i = 0; i < pageButtons.size(); ++i) {
        const engine::ui::RectTransform* r = pageButtons[i].rect;
        if (r && r->gameObject().activeInHierarchy() && r->screenRect().Contains(p))
            return static_cast<int>(i);
    }
    return -1;
}

void EndPages::Stroke(engine::Vector2 from, engine::Vector2 to) {
    // A sideways stroke of a tenth of the screen's width or more, more across than up:
    // leftward shows the next page, rightward the one before.
    const engine::Vector2 d = to - from;
    const float w = static_cast<float>(std::max(1, engine::Screen::width));
    // The height sets a floor for narrow screens: at 1000 by 2000 the reach is 120 and not 100,
    // while at 2000 by 1000 it is 200.
    const float reach = std::max(0.1f * w, 0.06f * static_cast<float>(engine::Screen::height));
    // A stroke 150 across and 110 up is refused, as 1.5 times 110 is 165.
    if (std::fabs(d.x) < reach || std::fabs(d.x) < 1.5f * std::fabs(d.y)) return;
    Show(current_ + (d.x < 0.f ? 1 : -1));
}

}  // namespace game
