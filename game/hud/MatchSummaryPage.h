#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventSystem.h"
#include "game/core/MatchStats.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// One line of the match summary: what it counts and each side's figure (-1: the side has none,
// as the opponent has no coins).
struct SummaryLine {
    const char* label;
    int player = 0;
    int opponent = 0;
};
// The summary's lines for a match, read from the figures the match collected (the same ones the
// headless report writes).
std::vector<SummaryLine> SummaryLines(const MatchStats& m, int coinsEarned);

// An ability either side used: its uses, the player's energy spent on it and the period of the
// opponent's clock that fired it.
struct SummaryAbility {
    const char* label;
    int playerUses = 0, playerEnergy = 0;
    int opponentUses = 0;
    float opponentClock = 0.f;
};
std::vector<SummaryAbility> SummaryAbilities(const MatchStats& m);

// The end panel's summary page: both sides' figures side by side, the abilities used, and both
// castles' health over the match with the moment it turned marked. The scene builder makes the
// rows and the chart's pieces; Fill writes the running match's figures into them.
class MatchSummaryPage : public engine::Component {
  public:
    struct Row {
        engine::ui::Text *label = nullptr, *player = nullptr, *opponent = nullptr;
    };
    std::vector<Row> lines;      // as many as SummaryLines gives
    std::vector<Row> abilities;  // one a kind of ability; those used fill it from the top
    // The chart: its plot area, a pool of line pieces per castle, the turn's band and mark.
    engine::ui::RectTransform* plot = nullptr;
    std::vector<engine::ui::Image*> playerTrace, enemyTrace;
    engine::ui::Image *turnBand = nullptr, *turnMark = nullptr;
    engine::ui::Text* turnText = nullptr;

    // Writes MatchStats::current and the coins the match earned into the page.
    void Fill();
    // "0:34"
    static std::string Clock(float seconds);

  protected:
    // Drawn again when the plot changes size (a turn to or from landscape lays it out anew).
    void LateUpdate() override;

  private:
    void DrawTrace(std::vector<engine::ui::Image*>& pieces, bool player);
    engine::Vector2 drawnFor_{0.f};
};

// The end panel's pages: the result (page 0) and the summary (page 1). A sideways swipe across
// the panel turns the page, as do the panel's page buttons; it opens on the result.
class EndPages : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler {
  public:
    std::vector<engine::GameObject*> pages;
    MatchSummaryPage* summary = nullptr;
    // Hidden while the summary shows on a landscape screen, whose card reaches under them (the
    // coin counter in the corner).
    std::vector<engine::Ref<engine::GameObject>> coveredInLandscape;
    // The buttons that turn the page (SUMMARY, BACK) and the page each shows.
    struct PageButton {
        engine::ui::RectTransform* rect = nullptr;
        int page = 0;
    };
    std::vector<PageButton> pageButtons;
    int current() const { return current_; }
    void Show(int page);
    // For a pointer the UI does not hear (a replay's viewer, whose match takes only its
    // recorded input), in pixels: the page button shown at `p` (an index of pageButtons), or
    // -1; and the page turned by a stroke from `from` to `to`, as a swipe turns it.
    int PageButtonAt(engine::Vector2 p) const;
    void Stroke(engine::Vector2 from, engine::Vector2 to);

    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Uncover(bool summaryShown);
    int current_ = 0;
};

}  // namespace game
