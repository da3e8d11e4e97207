/*
 * Feeds mouse and finger input to the UI and compares the exact sequence of events its targets
 * receive. Input is queued first and handled by the next Step, so where a test steps decides which
 * events share a frame. The recorders write to one common log, which also shows the order between
 * targets. The last test instead asks the UI system directly which targets a press can reach and
 * which texts are drawn.
 */
#include "UITestFixture.h"
#include "engine/time/Time.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Screen 720 x 1280 (canvas scale 1): canvas units are pixels.
class UIEventTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        SetScreen(720, 1280);
        canvas = CreateCanvas("Canvas");
    }
    // A recording image at canvas point (x, y), size w x h.
    Image* Target(Transform* parent, const std::string& name, float x, float y, float w, float h) {
        Image* img = CreateImage(parent, name);
        // Offsets are measured from the canvas centre at (360, 640), so a target at (200, 640)
        // gets (-160, 0).
        img->rectTransform().anchoredPosition = {x - 360, y - 640};
        img->rectTransform().sizeDelta = {w, h};
        img->gameObject().AddComponent<PointerRecorder>(&log);
        return img;
    }
    // Hands over the log and empties it, so each expectation sees only the events since the
    // previous call.
    std::vector<std::string> Taken() {
        auto out = log;
        log.clear();
        return out;
    }
    // Only queues the event; nothing reaches the UI until a Step, so a down and an up queued
    // together fall into one frame.
    void Finger(InputEvent::Kind kind, int id, Vector2 p) {
        InputEvent e;
        e.kind = kind;
        e.fingerId = id;
        e.position = p;
        Input::Queue(e);
    }

    Canvas* canvas = nullptr;
    // Recorders made by Target hold a pointer to this log, so it has to outlive them.
    std::vector<std::string> log;
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(UIEventTest, EventsGoToTheTopMostTarget) {
    Transform* root = &canvas->transform();
    Image* back = Target(root, "back", 360, 640, 720, 1280);
    Image* a = Target(root, "a", 300, 600, 200, 200);      // 200..400 x 500..700
    Image* b = Target(root, "b", 400, 600, 200, 200);      // 300..500: overlaps a on 300..400
    Image* icon = CreateImage(&a->transform(), "a.icon");  // no handler of its own
    icon->rectTransform().anchoredPosition = {-60, 0};
    icon->rectTransform().sizeDelta = {60, 60};  // 210..270 x 570..630

    Tap({350, 600});
    EXPECT_EQ(Taken(), (V{"b:down", "b:up", "b:click"})) << "later sibling over earlier";
    Tap({250, 520});
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"}));
    // This point lies on the icon, which has no recorder yet, so the events climb to its parent.
    Tap({240, 600});
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"})) << "a child's hit goes to its handler";
    Tap({600, 1000});
    EXPECT_EQ(Taken(), (V{"back:down", "back:up", "back:click"}));

    // A disabled handler is skipped for the nearest enabled one above it.
    auto* iconRec = icon->gameObject().AddComponent<PointerRecorder>(&log);
    iconRec->SetEnabled(false);
    Tap({240, 600});
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"}));

    // Targets that do not catch rays let the press through.
    b->raycastTarget = false;
    Tap({350, 600});
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"}));
    b->raycastTarget = true;
    // The image itself catches rays again, so here the group alone lets the press through to a.
    b->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({350, 600});
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"}));
    a->gameObject().SetActive(false);
    // With a inactive and b still passing rays through, only the full-screen image is left under
    // the point.
    Tap({350, 600});
    EXPECT_EQ(Taken(), (V{"back:down", "back:up", "back:click"}));
    (void)back;
}

TEST_F(UIEventTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
    Canvas* high = CreateCanvas("High", 5);
    Canvas* low = CreateCanvas("Low", -1);  // created later, draws earlier
    Target(&high->transform(), "high", 360, 640, 100, 100);
    Target(&low->transform(), "low", 360, 640, 100, 100);
    Target(&canvas->transform(), "mid", 360, 640, 100, 100);
    Tap({360, 640});
    EXPECT_EQ(Taken(), (V{"high:down", "high:up", "high:click"}));
    // The order is changed on a live canvas and counts from the next press: at -5 it now lies
    // under both others.
    high->sortingOrder = -5;
    Tap({360, 640});
    EXPECT_EQ(Taken(), (V{"mid:down", "mid:up", "mid:click"}));
    canvas->SetEnabled(false);
    // A disabled canvas takes no hits, and of the two left, -1 is above -5.
    Tap({360, 640});
    EXPECT_EQ(Taken(), (V{"low:down", "low:up", "low:click"}));
}

TEST_F(UIEventTest, PointerOverUIInsideAndOutsideAButton) {
    Button* button = CreateButton(&canvas->transform(), "Play", "PLAY", {300, 120}, colors::white);
    Rect r = button->GetComponent<RectTransform>()->screenRect();
    // The outside point is 5 pixels left of the button, the edge point 1 pixel inside its corner.
    Vector2 inside = RectCenter(r), outside{r.x - 5, r.y + 10}, edge{r.x + 1, r.y + 1};
    Input::PointerMove(inside);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // The mouse pointer has id -1, and the call without an argument asks about it too.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
    Input::PointerMove(edge);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::PointerMove(outside);
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    // Touches by finger id.
    Finger(InputEvent::Kind::FingerDown, 3, inside);
    Finger(InputEvent::Kind::FingerDown, 4, outside);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7)) << "no such finger";
    canvas->gameObject().SetActive(false);
    // There is no Step after hiding the canvas, so the query has to look at its present state and
    // not repeat an answer from the last frame.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3)) << "hidden canvas";
}

TEST_F(UIEventTest, PressStartedOnUIHoldsFromPressToRelease) {
    Target(&canvas->transform(), "a", 360, 640, 200, 200);
    Input::PointerDown({360, 640});
    Step();
    EXPECT_TRUE(EventSystem::PressStartedOnUI());
    // This flag is true only in the frame of the press, while PressStartedOnUI lasts through the
    // frame of the release.
    EXPECT_TRUE(EventSystem::pressStartedOnUIThisFrame());
    Input::PointerMove({100, 100});  // dragging off the UI keeps the press the UI's
    Step();
    EXPECT_TRUE(EventSystem::PressStartedOnUI());
    EXPECT_FALSE(EventSystem::pressStartedOnUIThisFrame());
    Input::PointerUp({100, 100});
    Step();
    EXPECT_TRUE(EventSystem::PressStartedOnUI()) << "the release frame still belongs to the UI";
    Step();
    EXPECT_FALSE(EventSystem::PressStartedOnUI());
    // The release at (100, 100) is off the target, which still gets its up event but no click.
    EXPECT_EQ(Taken(), (V{"a:down", "a:up"}));

    Input::PointerDown({50, 50});  // on the game
    Step();
    EXPECT_FALSE(EventSystem::PressStartedOnUI());
    EXPECT_FALSE(EventSystem::pressStartedOnUIThisFrame());
    Input::PointerMove({360, 640});  // and onto the UI: still the game's press
    Step();
    EXPECT_FALSE(EventSystem::PressStartedOnUI());
    // The two queries differ here on purpose: one asks where the pointer is now, the other where
    // the press began.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::PointerUp({360, 640});
    Step();
    EXPECT_TRUE(Taken().empty()) << "a press that began on the game sends no UI events";
}

TEST_F(UIEventTest, ClickNeedsPressAndReleaseOnTheSameTarget) {
    Image* a = Target(&canvas->transform(), "a", 200, 640, 100, 100);
    Target(&canvas->transform(), "b", 500, 640, 100, 100);
    Input::PointerDown({200, 640});
    Step();
    Input::PointerUp({500, 640});
    Step();
    // The up event goes to the target that was pressed, and b, under the release, hears nothing.
    EXPECT_EQ(Taken(), (V{"a:down", "a:up"})) << "released over b";

    Input::PointerDown({205, 645});
    Step();
    Input::PointerMove({500, 640});
    Step();
    Input::PointerMove({200, 640});
    Step();
    Input::PointerUp({210, 650});
    Step();
    // Leaving the target does not cancel the press; what counts for a click is where the release
    // happens.
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"})) << "left and came back";
    auto* rec = a->GetComponent<PointerRecorder>();
    // The press position stays where the press began, although the pointer has since moved away,
    // come back and been released at (210, 650).
    EXPECT_EQ(rec->last.pressPosition, Vector2(205, 645));
    EXPECT_EQ(rec->last.position, Vector2(210, 650));
    EXPECT_EQ(rec->last.pointerPress, &a->gameObject());
    EXPECT_EQ(rec->last.pointerId, -1);

    Input::PointerDown({360, 1000});  // nothing there
    Step();
    Input::PointerUp({200, 640});
    Step();
    // A press that began on nothing has no target, so releasing over a sends neither an up nor a
    // click.
    EXPECT_TRUE(Taken().empty());

    // Press and release within one frame still make a click.
    Input::PointerDown({200, 640});
    Input::PointerUp({200, 640});
    Step();
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"}));

    // A target destroyed while pressed gets nothing more.
    Input::PointerDown({200, 640});
    Step();
    Destroy(&a->gameObject());
    Step();
    Input::PointerUp({200, 640});
    Step();
    // The down came before the target was destroyed; the later release must not reach it or turn
    // into a click.
    EXPECT_EQ(Taken(), (V{"a:down"}));
}

TEST_F(UIEventTest, TouchesDeliverOnceEachWithTheirIds) {
    Image* a = Target(&canvas->transform(), "a", 200, 640, 100, 100);
    Image* b = Target(&canvas->transform(), "b", 500, 640, 100, 100);
    // The first finger also drives the mouse; the tap must still count once.
    Finger(InputEvent::Kind::FingerDown, 0, {200, 640});
    Step();
    EXPECT_TRUE(EventSystem::PressStartedOnUI(0));
    // The same touch is known under its finger id 0 and under the mouse id -1.
    EXPECT_TRUE(EventSystem::PressStartedOnUI(-1));
    Finger(InputEvent::Kind::FingerUp, 0, {200, 640});
    Step();
    EXPECT_EQ(Taken(), (V{"a:down", "a:up", "a:click"}));
    // The recorded id is the finger's, so the single delivery came from the touch and not from the
    // mouse it drives.
    EXPECT_EQ(a->GetComponent<PointerRecorder>()->last.pointerId, 0);

    // Two fingers at once, one of them tapping within a single frame.
    Finger(InputEvent::Kind::FingerDown, 1, {200, 640});
    Step();
    Finger(InputEvent::Kind::FingerDown, 2, {500, 640});
    Finger(InputEvent::Kind::FingerUp, 2, {500, 640});
    Step();
    Finger(InputEvent::Kind::FingerUp, 1, {200, 640});
    Step();
    // Finger 1 stays down on a while finger 2 taps b, so each finger needs its own press target
    // for both clicks to come out.
    EXPECT_EQ(Taken(), (V{"a:down", "b:down", "b:up", "b:click", "a:up", "a:click"}));
    EXPECT_EQ(b->GetComponent<PointerRecorder>()->last.pointerId, 2);
}

TEST_F(UIEventTest, ButtonClicksTintsAndSquashesInRealTime) {
    Button* button = CreateButton(&canvas->transform(), "Play", "PLAY", {300, 120}, colors::white);
    int clicks = 0;
    Connection c = button->onClick.Connect([&] { ++clicks; });
    Vector2 centre{360, 640};
    Time::timeScale = 0.f;  // paused: the squash still plays
    Input::PointerDown(centre);
    // Ten frames are enough for the squash to reach its full depth, and with a time scale of 0 it
    // gets there only on unscaled time.
    Step(10);
    EXPECT_TRUE(button->pressed());
    EXPECT_NEAR(button->transform().localScale().x, button->pressedScale, 1e-4f);
    EXPECT_EQ(button->targetGraphic->tint(), button->pressedColor);
    Input::PointerUp(centre);
    Step(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(button->transform().localScale().x, 1.f, 1e-4f);
    EXPECT_EQ(button->targetGraphic->tint(), button->normalColor);

    button->interactable = false;
    Tap(centre);
    // The tap changes nothing in the count; the button shows its disabled tint instead.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->targetGraphic->tint(), button->disabledColor);
    button->interactable = true;
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    // The button's own flag is on again, so only the group on the canvas above it can stop this
    // click.
    group->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1) << "a non-interactable group above";
    group->interactable = true;
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIEventTest, CensusListsWhatAPressReachesAndTheTextsDrawn) {
    SetScreen(360, 640);  // canvas scale 0.5: screen boxes and ems are half the units
    Transform* root = &canvas->transform();
    Image* a = Target(root, "a", 200, 600, 100, 80);  // 150..250 x 560..640
    Image* label = CreateImage(&a->transform(), "a.label");
    label->rectTransform().anchoredPosition = {80, 0};  // sticks out to 300, hits go to a
    label->rectTransform().sizeDelta = {40, 40};
    Target(root, "b", 500, 600, 100, 100);
    CreateImage(root, "no handler")->rectTransform().sizeDelta = {50, 50};
    Text* shown = CreateText(root, "shown", "PLAY", 40.f, colors::white);
    CreateText(root, "collapsed", "LATER", 40.f, colors::white)
        ->transform()
        .SetLocalScale({0, 0, 0});
    CreateText(root, "empty", "", 40.f, colors::white);

    std::vector<UISystem::PressTarget> targets;
    std::vector<UISystem::ShownText> texts;
    // A single call fills both lists, with no Step since the objects were made.
    ui->Census(targets, texts);
    // Only a and b are listed: the image without a handler is left out, and the label adds to the
    // entry of a.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].handler, &a->gameObject());
    EXPECT_FLOAT_EQ(targets[0].rect.x, 75.f);
    // The label spans 260 to 300 on the canvas and a spans 150 to 250. Together they reach from
    // 150 to 300, which at scale 0.5 is 75 pixels.
    EXPECT_FLOAT_EQ(targets[0].rect.width, 75.f) << "the label's hit area is a's";
    EXPECT_FLOAT_EQ(targets[0].rect.height, 40.f);
    ASSERT_EQ(texts.size(), 1u) << "a text scaled to nothing or without letters is not drawn";
    EXPECT_EQ(texts[0].text, shown);
    // A 40 unit text at canvas scale 0.5 is 20 pixels high.
    EXPECT_FLOAT_EQ(texts[0].pixels, 20.f);

    // Under a screen that takes every press, nothing is in reach.
    Image* dim = Target(root, "dim", 360, 640, 720, 1280);
    // The image covers the whole canvas and still catches rays with its recorder disabled. It
    // therefore hides a and b without being a target itself.
    dim->gameObject().GetComponent<PointerRecorder>()->SetEnabled(false);
    // The vectors still hold the earlier results, so the call has to clear them before it fills
    // them again.
    ui->Census(targets, texts);
    EXPECT_TRUE(targets.empty());
}
