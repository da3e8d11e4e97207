#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FramePlan.h"

namespace engine {

class GlRenderer;

// An RGBA8 image read back from the renderer; row 0 is the top row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Pixel (x, y) with y = 0 at the bottom row (screen coordinates), as r, g, b, a.
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    }
};

// Writes `image` as a PNG file. On failure returns false and says why in `error`.
[[nodiscard]] bool WritePng(const std::string& path, const Image& image, std::string* error);

struct RenderStats {
    int drawCalls = 0;  // 3D and overlay draws issued in the last frame
    int groups = 0;
    int instances = 0;
    int culledInstances = 0;
    int overlayDrawCalls = 0;
    // The size the 3D scene was drawn at: the screen's, or less at a lower quality (0 without
    // a GL backend).
    int sceneWidth = 0, sceneHeight = 0;
};

// The render system: after LateUpdate it builds the frame plan for Camera::main() and draws
// it, then draws every registered overlay (the UI) on top. The OpenGL backend needs a current
// GL 3.3 core (or ES 3.0) context, made by engine::Window; the null backend (headless runs and
// tests) makes no GL call and draws nothing, while every component works as usual.
class Renderer : public System {
  public:
    enum class Backend { Null, OpenGL };
    explicit Renderer(Backend backend = Backend::Null);
    ~Renderer() override;

    void Render() override;

    // Overlay sources are drawn after the 3D scene in ascending sortOrder (ties: the order
    // they were added). A source must be removed before it is destroyed.
    static void AddOverlay(OverlaySource* source, int sortOrder = 0);
    static void RemoveOverlay(OverlaySource* source);
    static int overlayCount();

    // The next frame renders offscreen (a framebuffer at the drawable size), is read back
    // into captured() and then shown. Ignored by the null backend.
    void RequestCapture() { captureRequested_ = true; }
    bool hasCapture() const { return hasCapture_; }
    const Image& captured() const { return capture_; }

    Backend backend() const { return gl_ ? Backend::OpenGL : Backend::Null; }
    const RenderStats& stats() const { return stats_; }
    const FramePlan& lastPlan() const { return plan_; }
    // Build the frame plan even without GL (benchmarks and tests of what would be drawn).
    bool planWithoutBackend = false;
    // Off: frames step the world and draw nothing (the extra steps of a sped-up frame, a
    // replay re-simulated to a point).
    bool drawFrames = true;

  private:
    std::unique_ptr<GlRenderer> gl_;
    FramePlan plan_;
    std::vector<OverlaySource*> overlays_;
    RenderStats stats_;
    Image capture_;
    bool captureRequested_ = false;
    bool hasCapture_ = false;
};

}  // namespace engine
