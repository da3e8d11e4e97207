#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlInput.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlInput input;
    bool fullScreen = false;           // what the window is now
    int windowedW = 0, windowedH = 0;  // the size to go back to when full screen ends
    bool hidden = false;               // off screen: no display to fit
};

namespace {
bool gWindowOpen = false;

// A size in screen points that fits the usable part of the display (no taller than the desktop
// leaves room for), with the shape asked for: a 720 x 1280 window on a 1024-pixel-tall screen
// opens smaller rather than running off its bottom.
void FitToDisplay(int display, int& w, int& h) {
    SDL_Rect usable;
    if (w <= 0 || h <= 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    if (usable.w <= 0 || usable.h <= 0) return;
    const double k =
        std::min({1.0, static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h});
    if (k >= 1.0) return;
    Log::Info("window: " + std::to_string(w) + "x" + std::to_string(h) + " does not fit the " +
              std::to_string(usable.w) + "x" + std::to_string(usable.h) +
              " display; opening it smaller with the same shape");
    w = std::max(64, static_cast<int>(w * k));
    h = std::max(64, static_cast<int>(h * k));
}

SDL_GLContext MakeContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}
}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& o) {
    using R = Result<std::unique_ptr<Window>>;
    if (gWindowOpen) return R::Fail("a window is already open");
    // The game counts its own frames; keep the screen saver from blanking a long match.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return R::Fail(std::string("cannot start video: ") + SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; a game nobody can see is
    // no game, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
        !(asked && std::string(asked) == driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return R::Fail(std::string("cannot start video: no display was found (only SDL's \"") +
                       driver + "\" driver, which shows nothing)");
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    auto impl = std::make_unique<Impl>();
    impl->hidden = o.hidden;
    int width = o.width, height = o.height;
    if (!o.hidden) FitToDisplay(0, width, height);
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
    if (!impl->window) {
        std::string error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return R::Fail(error);
    }
    bool es = false;
    impl->context = MakeContext(impl->window, false);
    if (!impl->context) {
        es = true;
        impl->context = MakeContext(impl->window, true);
    }
    if (!impl->context) {
        std::string error =
            std::string("cannot make an OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return R::Fail(error);
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::move(impl);
    w->es_ = es;
    w->RefreshSize();
    gWindowOpen = true;
    Screen::canFullScreen = true;
    Screen::hasFocus = true;
    return R(std::move(w));
}

Window::~Window() {
    if (!impl_) return;
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    gWindowOpen = false;
    Screen::canFullScreen = false;
}

void Window::RefreshSize() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised: keep the last size
    impl_->input.SetSizes(ww, wh, dw, dh);
    Screen::width = Screen::windowWidth = dw;
    Screen::height = Screen::windowHeight = dh;
}

void Window::SetSize(int width, int height) {
    if (impl_->fullScreen) {
        // Taken up when full screen ends.
        impl_->windowedW = width;
        impl_->windowedH = height;
        return;
    }
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (!impl_->hidden) FitToDisplay(display < 0 ? 0 : display, width, height);
    SDL_SetWindowSize(impl_->window, width, height);
    RefreshSize();
}

int Window::drawableWidth() const {
    return Screen::width;
}
int Window::drawableHeight() const {
    return Screen::height;
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            closeRequested_ = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                closeRequested_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     e.window.event == SDL_WINDOWEVENT_RESIZED)
                RefreshSize();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Screen::hasFocus = false;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Screen::hasFocus = true;
        } else {
            impl_->input.Handle(e);
        }
    }
    if (Screen::fullScreen != impl_->fullScreen) {
        // The desktop's own mode: no mode switch, the window covers the screen.
        const Uint32 mode = Screen::fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        if (Screen::fullScreen)
            SDL_GetWindowSize(impl_->window, &impl_->windowedW, &impl_->windowedH);
        if (SDL_SetWindowFullscreen(impl_->window, mode) == 0) {
            impl_->fullScreen = Screen::fullScreen;
            // Back from full screen the window takes its own size again: without a window
            // manager to restore it, it would keep the desktop's size.
            if (!impl_->fullScreen && impl_->windowedW > 0 && impl_->windowedH > 0)
                SDL_SetWindowSize(impl_->window, impl_->windowedW, impl_->windowedH);
            RefreshSize();
        } else {
            Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
            Screen::fullScreen = impl_->fullScreen;
        }
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine
