/*
 * Builds a frame plan from the main camera, hands it to the GL backend together with the
 * registered overlays, and keeps the resulting counts as stats. The overlay list is shared by all
 * Renderer instances and sorted whenever a source is added, so a frame only copies the pointers
 * out in order. Without a GL backend a frame ends after the plan and its stats, and it gets that
 * far only if planWithoutBackend is set.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Profiler.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Quality.h"

namespace engine {

namespace {
struct OverlayEntry {
    OverlaySource* source;
    int order;
    uint64_t seq;
};
std::vector<OverlayEntry>& Overlays() {
    static std::vector<OverlayEntry> v;
    return v;
}
uint64_t gOverlaySeq = 0;
}  // namespace

// Adding a source again moves it: the old entry is dropped first, so a source is listed once, and
// the new one gets a later seq. With A and B both at order 0, adding A again gives B, A.
void Renderer::AddOverlay(OverlaySource* source, int sortOrder) {
    if (!source) return;
    RemoveOverlay(source);
    auto& v = Overlays();
    v.push_back({source, sortOrder, gOverlaySeq++});
    std::stable_sort(v.begin(), v.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
}

void Renderer::RemoveOverlay(OverlaySource* source) {
    std::erase_if(Overlays(), [&](const OverlayEntry& e) { return e.source == source; });
}

int Renderer::overlayCount() {
    return static_cast<int>(Overlays().size());
}

// If Init fails, gl_ stays null, so backend() reports Null and Render behaves as with the null
// backend.
Renderer::Renderer(Backend backend) {
    if (backend == Backend::OpenGL) {
        auto gl = std::make_unique<GlRenderer>();
        std::string error;
        if (gl->Init(&error))
            gl_ = std::move(gl);
        else
            Log::Error("renderer: " + error + "; nothing will be drawn");
    }
}

// Defined here because unique_ptr needs the complete GlRenderer to delete it, and the header only
// declares that class.
Renderer::~Renderer() = default;

void Renderer::Render() {
    if (!gl_ && !planWithoutBackend) return;
    // A skipped frame keeps the previous plan and stats, and a requested capture stays pending
    // until a frame is drawn.
    if (!drawFrames) return;
    ProfileScope scope(ProfileSection::Render);
    const int w = Screen::width, h = Screen::height;
    Camera* camera = Camera::main();
    if (camera) {
        ProfileScope planScope(ProfileSection::FramePlan);
        BuildFramePlan(*camera, w, h, plan_);
    } else {
        // Without a camera the plan is emptied, so lastPlan() and the stats carry nothing over
        // from an earlier frame. Overlays are still drawn.
        plan_.width = w;
        plan_.height = h;
        plan_.instances.clear();
        plan_.groups.clear();
        plan_.lineVertices.clear();
        plan_.lineIndices.clear();
        plan_.culledInstances = 0;
        plan_.skyGradient = false;
        plan_.clearColor = Color(0.f, 0.f, 0.f, 1.f);
    }
    stats_ = {};
    stats_.groups = static_cast<int>(plan_.groups.size());
    stats_.instances = static_cast<int>(plan_.instances.size());
    stats_.culledInstances = plan_.culledInstances;
    if (!gl_) {
        stats_.drawCalls = camera ? plan_.drawCalls() : 0;
        return;
    }
    std::vector<OverlaySource*>& overlays = overlays_;
    overlays.clear();
    for (const OverlayEntry& e : Overlays())
        overlays.push_back(e.source);
    const bool capture = captureRequested_;
    captureRequested_ = false;
    // A replay on a window of another shape than its match's screen: drawn at the match's size
    // and letterboxed into the window.
    GlRenderer::Letterbox box;
    if (Screen::letterboxed()) {
        const Rect s = Screen::shown();
        box = {Screen::windowWidth,   Screen::windowHeight,      static_cast<int>(s.x),
               static_cast<int>(s.y), static_cast<int>(s.width), static_cast<int>(s.height)};
    }
    GlFrameResult r =
        gl_->DrawFrame(camera ? &plan_ : nullptr, overlays, w, h, capture ? &capture_ : nullptr,
                       RenderQuality::resolutionScale(), Screen::letterboxed() ? &box : nullptr);
    stats_.drawCalls = r.drawCalls;
    stats_.sceneWidth = r.sceneWidth;
    stats_.sceneHeight = r.sceneHeight;
    stats_.overlayDrawCalls = r.overlayDrawCalls;
    // Only a requested frame changes hasCapture_, so an earlier result stays valid through the
    // frames after it.
    if (capture) hasCapture_ = r.captured;
}

}  // namespace engine
