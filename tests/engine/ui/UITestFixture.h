#pragma once

#include <string>
#include <vector>

#include "support/TestWorld.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Builders.h"
#include "engine/ui/UISystem.h"

// A world with the UI system and a screen of a chosen size; helpers to press the mouse and
// to build the overlay.
class UITest : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
        ui = world->AddSystem<engine::ui::UISystem>(world.get());
    }
    void TearDown() override {
        TestWorld::TearDown();
        engine::Screen::Reset();
    }
    void SetScreen(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }
    engine::DrawList2D Build() {
        engine::DrawList2D list;
        ui->BuildOverlay(list, engine::Screen::width, engine::Screen::height);
        return list;
    }
    // A mouse press and release at p, each in its own frame.
    void Tap(engine::Vector2 p) {
        engine::Input::PointerDown(p);
        Step();
        engine::Input::PointerUp(p);
        Step();
    }

    engine::ui::UISystem* ui = nullptr;
};

// Records the pointer events it receives as "name:down", "name:up", "name:click".
class PointerRecorder : public engine::Component,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerClickHandler {
  public:
    explicit PointerRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const engine::ui::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(const engine::ui::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(const engine::ui::PointerEventData& e) override { Add("click", e); }
    engine::ui::PointerEventData last;

  private:
    void Add(const char* what, const engine::ui::PointerEventData& e) {
        last = e;
        log_->push_back(gameObject().name + ":" + what);
    }
    std::vector<std::string>* log_;
};
