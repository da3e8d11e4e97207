// The browser's side of engine::Window: a WebGL2 context on the page's canvas, which the page
// lets fill the screen. Sizes follow the canvas's CSS size times the device pixel ratio; the
// safe area comes from the page's CSS env(safe-area-inset-*) through a probe element.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Background.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/WebInput.h"

// The page's probe element carries the insets as its padding.
EM_JS(double, KeepfallSafeAreaInset, (int side), {
    var probe = document.getElementById('safe-area');
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var sides = [ style.paddingLeft, style.paddingBottom, style.paddingRight, style.paddingTop ];
    return parseFloat(sides[side]) || 0;
});

namespace engine {

namespace {
const char* const kCanvas = "#canvas";
bool gWindowOpen = false;

// CSS pixels of one safe-area inset of the page (0 left, 1 bottom, 2 right, 3 top).
double SafeAreaInset(int side) {
    return KeepfallSafeAreaInset(side);
}
}  // namespace

struct Window::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    WebInput input;
    double cssW = 0, cssH = 0, ratio = 0;
};

namespace {
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* impl = static_cast<Window::Impl*>(user);
    if (e->hidden) {
        // Right away: the page may get no animation frame until it shows again.
        impl->input.ReleaseAll();
        Background::Enter();
    } else {
        Background::Leave();
    }
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Error("window: the browser dropped the WebGL context; reload the page to play on");
    return EM_FALSE;
}
}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions&) {
    using R = Result<std::unique_ptr<Window>>;
    if (gWindowOpen) return R::Fail("a window is already open");
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    auto impl = std::make_unique<Impl>();
    impl->context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (impl->context <= 0)
        return R::Fail("this browser cannot make a WebGL 2 context on the page's canvas");
    if (emscripten_webgl_make_context_current(impl->context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(impl->context);
        return R::Fail("cannot make the WebGL 2 context current");
    }
    impl->input.Install(kCanvas);
    emscripten_set_visibilitychange_callback(impl.get(), EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnContextLost);
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::move(impl);
    w->es_ = true;
    w->RefreshSize();
    gWindowOpen = true;
    return R(std::move(w));
}

Window::~Window() {
    if (!impl_) return;
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(impl_->context);
    gWindowOpen = false;
}

void Window::RefreshSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    if (cssW <= 0 || cssH <= 0) return;  // not laid out yet: keep the last size
    if (cssW == impl_->cssW && cssH == impl_->cssH && ratio == impl_->ratio) return;
    impl_->cssW = cssW;
    impl_->cssH = cssH;
    impl_->ratio = ratio;
    const int dw = static_cast<int>(std::lround(cssW * ratio));
    const int dh = static_cast<int>(std::lround(cssH * ratio));
    emscripten_set_canvas_element_size(kCanvas, dw, dh);
    impl_->input.SetSizes(cssW, cssH, dw, dh);
    Screen::width = dw;
    Screen::height = dh;
    const double sx = dw / cssW, sy = dh / cssH;
    Screen::safeAreaInset = {static_cast<float>(std::round(SafeAreaInset(0) * sx)),
                             static_cast<float>(std::round(SafeAreaInset(1) * sy)),
                             static_cast<float>(std::round(SafeAreaInset(2) * sx)),
                             static_cast<float>(std::round(SafeAreaInset(3) * sy))};
}

int Window::drawableWidth() const {
    return Screen::width;
}
int Window::drawableHeight() const {
    return Screen::height;
}

void Window::PollEvents() {
    // The page delivers input between frames through the callbacks; what is left is noticing
    // a new size (a turned phone, a resized window, a page zoom that changes the pixel ratio).
    RefreshSize();
}

// The browser shows the canvas when the animation frame returns.
void Window::SwapBuffers() {}

}  // namespace engine
