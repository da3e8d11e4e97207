// The browser's side of engine::Window: a WebGL2 context on the page's canvas, which the page
// lets fill the screen. Sizes follow the canvas's CSS size times the pixel ratio drawn at (the
// device's, or less on a phone, see DrawnPixelRatio); the safe area comes from the page's CSS
// env(safe-area-inset-*) through a probe element. Both are read again before every frame, so
// a turned phone, a resized window, a zoom or a new notch inset reach Screen at once.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Background.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/WebInput.h"
#include "engine/render/Quality.h"

// The page's probe element carries the insets as its padding.
EM_JS(double, KeepfallSafeAreaInset, (int side), {
    var probe = document.getElementById('safe-area');
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var sides = [ style.paddingLeft, style.paddingBottom, style.paddingRight, style.paddingTop ];
    return parseFloat(sides[side]) || 0;
});

// Device pixels per CSS pixel to draw at. A phone's screen packs up to 3 or 4; drawing every
// one of them costs the frame rate and the battery for detail a hand-held screen does not
// show (a frame of the field costs about its pixels' count on a slow GPU), so a device whose
// pointer is a finger draws at most kPhoneRatio. The page may set
// Module.keepfallPixelRatio (a number, or 'device' for every pixel) to choose otherwise.
EM_JS(double, KeepfallDrawnPixelRatio, (double phoneRatio), {
    var device = window.devicePixelRatio || 1;
    var asked = Module['keepfallPixelRatio'];
    if (asked == 'device') return device;
    if (typeof asked == 'number' && asked > 0) return Math.min(asked, device);
    var finger = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return finger ? Math.min(device, phoneRatio) : device;
});

// Whether the canvas is multisampled. A phone's dense screen shows little stair-stepping at
// one and a half pixels per CSS pixel, and four samples a pixel cost a slow device's GPU (and a
// software rasteriser) close to half the frame, so a device whose pointer is a finger draws
// without. Module.keepfallAntialias (true or false) chooses otherwise.
EM_JS(int, KeepfallAntialias, (), {
    var asked = Module['keepfallAntialias'];
    if (typeof asked == 'boolean') return asked ? 1 : 0;
    var finger = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return finger ? 0 : 1;
});

// Whether the pointer is a finger: a phone or a tablet, whose browser draws the field on a
// GPU (or a software rasteriser) that cannot afford high graphics at a steady frame rate, so
// a player who has not chosen starts on low there. Desktops keep high.
EM_JS(int, KeepfallFingerPointer, (),
      { return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; });

// The passes a profiling visit leaves out (Module.keepfallSkip, "shadows,sky"), as ASCII into
// `out` (at most size - 1 characters and a terminating zero).
EM_JS(void, KeepfallSkippedPasses, (char* out, int size), {
    var asked = Module['keepfallSkip'];
    var text = typeof asked == 'string' ? asked : '';
    var n = Math.min(text.length, size - 1);
    for (var i = 0; i < n; ++i)
        HEAPU8[out + i] = text.charCodeAt(i) & 127;
    HEAPU8[out + n] = 0;
});

// Focus and the page's life, which emscripten's HTML5 API does not all cover: the page is
// put away (pagehide: a closed tab, a navigation) and comes back from the browser's cache.
EM_JS(void, KeepfallListenToPage, (), {
    window.addEventListener(
        'pagehide', function() { _KeepfallPageHidden(); });
    window.addEventListener(
        'pageshow', function(e) {
            if (e.persisted) _KeepfallPageShown();
        });
});

namespace engine {

namespace {
const char* const kCanvas = "#canvas";
constexpr double kPhoneRatio = 1.5;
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
    Rect insets{};  // CSS pixels
    bool focused = true;
    // Focus went since the last frame: that frame sees it gone even when it is back already
    // (a tab switched away and back between two frames), so the game pauses all the same.
    bool focusLost = false;

    void GoAway() {
        // Right away: the page may get no animation frame until it shows again. A finger on
        // the glass is no lift: the aim is let go without a shot.
        input.ReleaseAll();
        focused = false;
        focusLost = true;
        Background::Enter();
    }
    void ComeBack() {
        Background::Leave();
        // A page shown again is in front; a blur follows if it is not.
        focused = true;
    }
};

namespace {
Window::Impl* gImpl = nullptr;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* impl = static_cast<Window::Impl*>(user);
    if (e->hidden)
        impl->GoAway();
    else
        impl->ComeBack();
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    auto* impl = static_cast<Window::Impl*>(user);
    if (type == EMSCRIPTEN_EVENT_BLUR) {
        impl->focused = false;
        impl->focusLost = true;
    } else {
        impl->focused = true;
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
    attrs.antialias = KeepfallAntialias() ? EM_TRUE : EM_FALSE;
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
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl.get(), EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl.get(), EM_FALSE, OnFocus);
    gImpl = impl.get();
    KeepfallListenToPage();
    if (KeepfallFingerPointer()) RenderQuality::deviceDefault = Quality::Low;
    char skip[128];
    KeepfallSkippedPasses(skip, sizeof skip);
    if (std::string error; !ParseRenderPasses(skip, &RenderPasses::skipped, &error))
        Log::Warning("window: ?skip=" + std::string(skip) + ": " + error);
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
    gImpl = nullptr;
    gWindowOpen = false;
}

void Window::RefreshSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW <= 0 || cssH <= 0) return;  // not laid out yet: keep the last size
    const double ratio = KeepfallDrawnPixelRatio(kPhoneRatio);
    const Rect insets{static_cast<float>(SafeAreaInset(0)), static_cast<float>(SafeAreaInset(1)),
                      static_cast<float>(SafeAreaInset(2)), static_cast<float>(SafeAreaInset(3))};
    const Rect& was = impl_->insets;
    if (cssW == impl_->cssW && cssH == impl_->cssH && ratio == impl_->ratio && insets.x == was.x &&
        insets.y == was.y && insets.width == was.width && insets.height == was.height)
        return;
    impl_->cssW = cssW;
    impl_->cssH = cssH;
    impl_->ratio = ratio;
    impl_->insets = insets;
    const int dw = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int dh = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    emscripten_set_canvas_element_size(kCanvas, dw, dh);
    impl_->input.SetSizes(cssW, cssH, dw, dh);
    Screen::width = Screen::windowWidth = dw;
    Screen::height = Screen::windowHeight = dh;
    const double sx = dw / cssW, sy = dh / cssH;
    Screen::safeAreaInset = {static_cast<float>(std::round(insets.x * sx)),
                             static_cast<float>(std::round(insets.y * sy)),
                             static_cast<float>(std::round(insets.width * sx)),
                             static_cast<float>(std::round(insets.height * sy))};
}

int Window::drawableWidth() const {
    return Screen::width;
}
int Window::drawableHeight() const {
    return Screen::height;
}

void Window::PollEvents() {
    // The page delivers input between frames through the callbacks; what is left is noticing
    // a new size or safe area (a turned phone, a resized window, a page zoom that changes the
    // pixel ratio) and the focus.
    RefreshSize();
    Screen::hasFocus = impl_->focused && !impl_->focusLost;
    impl_->focusLost = false;
}

// The browser shows the canvas when the animation frame returns.
void Window::SwapBuffers() {}

}  // namespace engine

extern "C" {
// From the page's pagehide and pageshow listeners.
EMSCRIPTEN_KEEPALIVE void KeepfallPageHidden() {
    if (engine::gImpl) engine::gImpl->GoAway();
}
EMSCRIPTEN_KEEPALIVE void KeepfallPageShown() {
    if (engine::gImpl) engine::gImpl->ComeBack();
}
}
