#pragma once

#include <memory>
#include <string>

#include "engine/base/Result.h"

namespace engine {

struct WindowOptions {
    std::string title = "Keepfall";
    int width = 540;  // window size in screen points; the drawable may have more pixels
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // tests render offscreen without showing a window
    bool vsync = false;   // the app caps frames itself
};

// The window with its GL context: on the desktop an SDL window (OpenGL 3.3 core, else OpenGL
// ES 3.0), in the browser the page's canvas (WebGL 2, engine/platform/web). While it lives,
// input becomes Input events and Screen's size is kept current. Only one window at a time.
class Window {
  public:
    // Starts SDL video and opens the window. Fails with a message when there is no display
    // or no suitable GL context.
    static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event: input goes to Input::Queue, resizes to Screen, a close
    // request to closeRequested().
    void PollEvents();
    bool closeRequested() const { return closeRequested_; }
    void SwapBuffers();

    // Asks for a new size in screen points (a resized window, a turned phone in a test). Like
    // the size the window opens at, it is fitted into the display keeping its shape; the new
    // size reaches Screen with the events that confirm it.
    void SetSize(int width, int height);

    int drawableWidth() const;
    int drawableHeight() const;
    bool glES() const { return es_; }

    struct Impl;

  private:
    Window() = default;
    void RefreshSize();
    std::unique_ptr<Impl> impl_;
    bool closeRequested_ = false;
    bool es_ = false;
};

}  // namespace engine
