#pragma once

// The GL entry points: libepoxy on the desktop, the browser's WebGL2 (GL ES 3.0) in the web
// build. The renderer includes this and nothing else of GL.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// True for a GL ES context (always in the browser), false for desktop GL.
inline bool GlIsES() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor. WebGL2 is GL ES 3.0.
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace engine
