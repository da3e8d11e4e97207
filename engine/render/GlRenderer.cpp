/*
 * Draws one frame with GL. Init builds the shader programs, vertex arrays and shadow map and must
 * succeed before DrawFrame. DrawFrame uploads the plan's instances once, then runs shadow map,
 * opaque groups, sky, lines, transparent groups and overlays in that order, going through
 * offscreen targets when the scene is scaled, letterboxed or captured. Meshes and textures upload
 * on first use into caches stamped with the frame counter, which EvictUnused reads at the end of
 * the frame. The passes share GL state (depth, blending, culling, active texture unit), so a pass
 * that changes it must restore what the next one relies on.
 */
#include "engine/render/GlRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Shader bodies in the common subset of GLSL 3.30 and GLSL ES 3.00; the version line is
// prepended at load.
// The mesh program comes in builds: plain for the low quality setting; with SHADOWS for the
// high one, adding RIM (figures) or STONE (mortar edges and fresh faces) for the materials
// that have them; each also with NEARFADE for draws that may thin out near the eye. A
// software rasteriser runs both sides of every branch, so each surface runs only the code of
// its own looks; and a shader that may discard keeps the rasteriser from rejecting hidden
// pixels by depth before shading them, so only the draws that need it carry the test.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uHazeShape;  // start, distance, most
out vec3 vNormal;
out vec4 vColor;
out float vHaze;
#ifdef NEARFADE
out float vEyeDistance;
#endif
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
out vec4 vShadow;
#endif
#ifdef RIM
out vec3 vToEye;
#endif
#ifdef STONE
out vec3 vLocal;
out vec3 vScale;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // Inverse transpose of a rotation-and-scale matrix without inverting it.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-12)));
    vColor = aColor;
    vec4 world = model * vec4(aPosition, 1.0);
    // The haze changes slowly with distance: worked out per vertex (large surfaces are
    // divided finely enough for it).
    float dist = length(uEye - world.xyz);
    vHaze = uHazeShape.z * (1.0 - exp(-max(dist - uHazeShape.x, 0.0) / uHazeShape.y));
#ifdef NEARFADE
    vEyeDistance = dist;
#endif
#ifdef SHADOWS
    // Looking the map up a little off the surface keeps lit faces from shadowing themselves.
    vShadow = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * 0.05, 1.0);
#endif
#ifdef RIM
    vToEye = uEye - world.xyz;
#endif
#ifdef STONE
    vLocal = aPosition;
    vScale = sqrt(s2);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Near fade by numbers: with uNearFade 3, a pixel at distance 1 has keep 0 and goes, at 2 keep is
// 0.5 and about half stay, and from 3 on keep is 1 and all stay, as t is below 1. STONE takes
// local positions to span -0.5 to 0.5: on an x face with e = (0, 0.2, 0.5) the sum less smallest
// and largest leaves 0.2, the way to the nearest edge. Emission is added after the unlit mix, so
// it shows on lit and unlit surfaces alike, and haze comes last, so it covers both.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in float vHaze;
#ifdef NEARFADE
in float vEyeDistance;
uniform float uNearFade;
#endif
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform float uUnlit;
uniform vec3 uHaze;
#ifdef SHADOWS
precision highp sampler2DShadow;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;

// The share of sunlight that reaches the point: two filtered taps of the map (each a 2 x 2
// blend of comparisons), so shadow edges come out soft. Outside the map everything is lit.
float Sunlit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    float s = texture(uShadowMap, p);
    bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    return inside ? s : 1.0;
}
#endif
#ifdef RIM
in vec3 vToEye;
uniform float uRim;
#endif
#ifdef STONE
in vec3 vLocal;
in vec3 vScale;
uniform float uMortar;
uniform float uFresh;
#endif
layout(location = 0) out vec4 oColor;
void main() {
#ifdef NEARFADE
    // Close to the eye the surface keeps a thinning share of its pixels, picked by a fine
    // screen pattern: no sorting, and what lies behind shows through.
    float keep = smoothstep(uNearFade / 3.0, uNearFade, vEyeDistance);
    float t = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    if (keep <= t) discard;
#endif
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    float sun = max(dot(n, -uLightDirection), 0.0);
#ifdef STONE
    // Distance to the nearest edge of the face: of the three distances to the box's faces,
    // the smallest is the face itself, the middle one its nearest edge.
    vec3 e = (0.5 - abs(vLocal)) * vScale;
    float edge = e.x + e.y + e.z - min(e.x, min(e.y, e.z)) - max(e.x, max(e.y, e.z));
    float aa = fwidth(edge);
    base *= 1.0 - 0.3 * (1.0 - smoothstep(uMortar - aa, uMortar + aa, edge));
    // The faces across x are where the local x reaches the side.
    base = mix(base, vec3(1.0, 0.97, 0.9), uFresh * step(0.499, abs(vLocal.x)));
#endif
#ifdef SHADOWS
    sun *= 1.0 - uShadowStrength * (1.0 - Sunlit());
#endif
    // A little more ambient from above keeps the unlit faces of flat shapes apart.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 lit = base * (ambient + uLightColor * sun);
#ifdef RIM
    float rim = 1.0 - max(dot(n, normalize(vToEye)), 0.0);
    lit += uRim * rim * rim * rim * mix(base, vec3(1.0), 0.6);
#endif
    vec3 c = mix(lit, base, uUnlit) + uEmission;
    oColor = vec4(mix(c, uHaze, vHaze), vColor.w);
}
)";

// Depth only, from the light, for the shadow map.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Empty because depth is written without any fragment code and the shadow framebuffer has no
// colour buffer. The stage itself must exist: GL ES 3.0 does not link a program that lacks a
// fragment shader.
const char* kShadowFragment = R"(
void main() {
}
)";

// The ribbons are already in world space, so there is no model matrix. Locations 0 and 1 must
// match the ColorVertex layout that Init records in lineVao_.
const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour goes out with neither light nor haze; its alpha is what the blending set in DrawFrame
// works with.
const char* kColorFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), so the draw needs no
// vertex buffer. The depth comes out as exactly 1, the value the buffer is cleared to, so the sky
// passes only with the GL_LEQUAL test that DrawSky sets.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    // The way from the eye to the far plane's point, scaled by its homogeneous w, which has
    // one sign over the whole plane: linear across the screen, so it is worked out per vertex
    // and only normalised per pixel.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = (far.xyz - uEye * far.w) * sign(far.w);
    // On the far plane: drawn after the opaque scene, it fills only what nothing covers.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The divisor makes t exactly 1 straight up. At dir.y = 0.1 the numbers are 0.33 / 0.98, so a
// third of the change to uTop is already done about six degrees above the horizon. Below it, the
// mix by uHazeMost repeats what the mesh shader does to a surface at full haze; the two must
// change together or a seam shows where the ground ends.
const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uHazeMost;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 dir = normalize(vRay);
    // Most of the change happens in the first degrees above the horizon, which is the sky a
    // camera looking down on the field sees.
    float t = (1.0 - exp(-4.0 * max(dir.y, 0.0))) / (1.0 - exp(-4.0));
    vec3 sky = mix(uHorizon, uTop, t);
    // Below the horizon: the ground at the far end of the haze, where the meshes fade to.
    vec3 far = uHazeMost > 0.0 ? mix(uGround, uHorizon, uHazeMost) : uHorizon;
    oColor = vec4(dir.y >= 0.0 ? sky : far, 1.0);
}
)";

// The scene drawn at a reduced size, stretched over the output with filtering. A draw rather
// than a framebuffer blit: WebGL 2 refuses a blit into a multisampled canvas.
const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever alpha the scene target holds after blending does not reach the
// output.
const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

// Maps pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. y is
// not flipped, so y = 0 is the bottom edge of the target.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A white texel leaves the vertex colour as it is, which is how untextured shapes share this
// program with images: both UploadToAtlas and TextureFor supply white where there is no texture.
const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

// Compiles one stage. On success the caller owns the shader in `out`; on failure the shader is
// deleted, `out` keeps its old value and `error` holds the compiler's log.
bool Compile(GLenum type, const char* version, const char* defines, const char* body, GLuint* out,
             std::string* error) {
    GLuint s = glCreateShader(type);
    // The order is fixed: GLSL wants the version line before anything else, the defines must
    // precede the #ifdefs of the body, and GLSL ES has no default float precision in fragment
    // shaders, so that line must come before the first float.
    const char* parts[] = {version, defines, "precision highp float;\n", body};
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so it is a valid empty string even if GL writes no log; a longer log is cut
        // at 2047 characters.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return false;
    }
    *out = s;
    return true;
}

// Returns a program the caller owns, or 0 with `error` set. Both stages get the same defines,
// since an `out` of the vertex stage under an #ifdef needs its matching `in` in the fragment
// stage.
GLuint Link(const char* version, const char* vs, const char* fs, std::string* error,
            const char* defines = "") {
    GLuint v = 0, f = 0;
    if (!Compile(GL_VERTEX_SHADER, version, defines, vs, &v, error)) return 0;
    if (!Compile(GL_FRAGMENT_SHADER, version, defines, fs, &f, error)) {
        // The vertex stage did compile, so it has to be freed here or it would leak.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Only marks the shaders: GL keeps them while they are attached and frees them together with
    // the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        *error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer; this makes the cast in one place.
void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Square, fitted to the field: about 14 texels a unit, enough for a figure's shadow once
// filtered, and cheap to clear and fill on a software rasteriser.
constexpr int kShadowMapSize = 1024;

}  // namespace

// Needs the GL context that made these objects to be current. Programs made before Init gave up
// are in the members too, so they are freed here as well.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // The white texture is not in this map, as TextureFor returns it without making an entry, so
    // it is deleted separately below.
    for (auto& [p, t] : textures_)
        glDeleteTextures(1, &t.id);
    GLuint buffers[] = {instanceBuffer_, lineVbo_, lineIbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {lineVao_, overlayVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &whiteTexture_);
    for (unsigned page : atlasPages_)
        glDeleteTextures(1, &page);
    DeleteTarget(captureTarget_);
    DeleteTarget(sceneTarget_);
    DeleteTarget(frameTarget_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    for (const MeshProgram& p : meshPrograms_)
        if (p.id) glDeleteProgram(p.id);
    for (GLuint p : {lineProgram_, skyProgram_, overlayProgram_, shadowProgram_, stretchProgram_})
        if (p) glDeleteProgram(p);
}

// Call once with the context current, before DrawFrame. Returns false with `error` set when the
// version is too low, a program does not build or GL reports an error; objects made up to that
// point stay in the members for the destructor.
bool GlRenderer::Init(std::string* error) {
    es_ = GlIsES();
    int version = GlVersion();
    // Versions are major * 10 + minor, so desktop 3.2 arrives as 32 and is refused, while ES 3.0
    // arrives as 30 and passes.
    if ((es_ && version < 30) || (!es_ && version < 33)) {
        *error = "OpenGL " + std::string(es_ ? "ES 3.0" : "3.3") + " is needed, the context has " +
                 std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    const char* v = es_ ? "#version 300 es\n" : "#version 330 core\n";
    // ProgramFor picks builds by position in this list: 0 plain, 1 shadows, 2 rim, 3 stone.
    // Reordering it means changing the numbers there.
    const char* looks[kMeshBuilds / 2] = {"", "#define SHADOWS 1\n",
                                          "#define SHADOWS 1\n#define RIM 1\n",
                                          "#define SHADOWS 1\n#define STONE 1\n"};
    for (int i = 0; i < kMeshBuilds; ++i) {
        // The second half of the builds repeats the looks of the first with NEARFADE added, so
        // adding kMeshBuilds / 2 to an index switches the fade on.
        const std::string defines = std::string(looks[i % (kMeshBuilds / 2)]) +
                                    (i >= kMeshBuilds / 2 ? "#define NEARFADE 1\n" : "");
        if (!BuildMeshProgram(v, defines.c_str(), meshPrograms_[i], error)) return false;
    }
    if (!(shadowProgram_ = Link(v, kShadowVertex, kShadowFragment, error))) return false;
    if (!(lineProgram_ = Link(v, kLineVertex, kColorFragment, error))) return false;
    if (!(skyProgram_ = Link(v, kSkyVertex, kSkyFragment, error))) return false;
    if (!(overlayProgram_ = Link(v, kOverlayVertex, kOverlayFragment, error))) return false;
    if (!(stretchProgram_ = Link(v, kStretchVertex, kStretchFragment, error))) return false;

    // Locations can be looked up once because they stay fixed until a program is linked again. A
    // uniform the compiler dropped gives -1, which the glUniform calls ignore.
    uShadowLightViewProj_ = glGetUniformLocation(shadowProgram_, "uLightViewProjection");
    uLineViewProj_ = glGetUniformLocation(lineProgram_, "uViewProjection");
    uSkyInverse_ = glGetUniformLocation(skyProgram_, "uInverseViewProjection");
    uSkyEye_ = glGetUniformLocation(skyProgram_, "uEye");
    uSkyTop_ = glGetUniformLocation(skyProgram_, "uTop");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    uSkyGround_ = glGetUniformLocation(skyProgram_, "uGround");
    uSkyHazeMost_ = glGetUniformLocation(skyProgram_, "uHazeMost");
    uOverlayScreen_ = glGetUniformLocation(overlayProgram_, "uScreen");
    uOverlayTexture_ = glGetUniformLocation(overlayProgram_, "uTexture");
    uStretchScene_ = glGetUniformLocation(stretchProgram_, "uScene");

    glGenBuffers(1, &instanceBuffer_);
    // Holds no attributes. The core profile refuses to draw with no vertex array bound, so the
    // full-screen triangles, which work from gl_VertexID alone, bind this one.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glGenBuffers(1, &lineIbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // The index buffer binding is part of the vertex array, so it is recorded in lineVao_ and
    // DrawLines can upload indices after binding only the array. The GL_ARRAY_BUFFER binding is
    // not; it is the attribute pointer calls that remember lineVbo_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          Offset(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          Offset(offsetof(ColorVertex, color)));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          Offset(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          Offset(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    // Four bytes, normalised: 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          Offset(offsetof(Vertex2D, rgba)));
    // Unbound so that a later index buffer binding cannot replace the one recorded in the
    // overlay's array.
    glBindVertexArray(0);

    // White is neutral when multiplied with the vertex colour, so this stands in wherever a
    // texture is absent or unusable.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EnsureShadowMap();
    // GL_SAMPLES describes the bound framebuffer, so the window's must be bound for the query
    // below. DrawFrame uses the answer to choose between a blit and a draw.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    windowMultisampled_ = samples > 0;

    // Reports an error flag raised by any of the calls above, not just the last one, since GL
    // holds it until it is asked.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        *error = "OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

// Links one build and looks up its uniforms. Those that the build's defines leave out come back as
// -1, which DrawGroups tests for before it sets the look-specific ones. On failure p.id is 0 and
// `error` is set.
bool GlRenderer::BuildMeshProgram(const char* version, const char* defines, MeshProgram& p,
                                  std::string* error) {
    p.id = Link(version, kMeshVertex, kMeshFragment, error, defines);
    if (!p.id) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProjection");
    p.lightDir = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.emission = at("uEmission");
    p.unlit = at("uUnlit");
    p.nearFade = at("uNearFade");
    p.eye = at("uEye");
    p.haze = at("uHaze");
    p.hazeShape = at("uHazeShape");
    p.lightViewProj = at("uLightViewProjection");
    p.shadowMap = at("uShadowMap");
    p.shadowTexel = at("uShadowTexel");
    p.shadowStrength = at("uShadowStrength");
    p.rim = at("uRim");
    p.mortar = at("uMortar");
    p.fresh = at("uFresh");
    return true;
}

// A depth texture compared in the shader (sampler2DShadow); linear filtering makes each tap a
// 2 x 2 blend of comparisons, which softens the edges.
void GlRenderer::EnsureShadowMap() {
    // The map has a fixed size, so it is made once and kept until the destructor.
    if (shadowFbo_) return;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // No pixels are passed, but the format and type must still be a pair that ES 3.0 allows for a
    // 24-bit depth texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow gives undefined results on a texture without a compare mode. With
    // GL_LEQUAL a tap yields 1 where the point is no farther from the light than the nearest
    // caster stored there, and 0 where it lies behind it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, draw and read buffers are set to none; desktop GL 3.3 would
    // otherwise call the framebuffer incomplete. The plural call is used because ES lacks
    // glDrawBuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills the map with the plan's shadow batches and returns the draws made. The instance buffer
// must already hold this plan's instances. It leaves the shadow framebuffer bound and the viewport
// at the map's size, so the caller must set both before drawing anything else.
int GlRenderer::DrawShadowMap(const FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys the depth mask: with writes off, the clear below would leave last frame's
    // depths in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Slope-scaled offset: surfaces at a grazing angle to the light do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves the stored depth away from the light by twice the surface's depth slope plus four of
    // the smallest depth steps. Smaller values bring back speckled self-shadowing, larger ones
    // detach shadows from their casters.
    glPolygonOffset(2.f, 4.f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(uShadowLightViewProj_, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
    int calls = 0;
    for (const ShadowBatch& b : plan.shadowBatches) {
        GpuMesh& m = MeshFor(*b.mesh);
        // A mesh that MeshFor rejected for bad indices has an index count of 0 and is passed over
        // here, so it does not count as a draw.
        if (m.indexCount == 0 || b.instanceCount == 0) continue;
        glBindVertexArray(m.vao);
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++calls;
    }
    // Left on, the offset would shift the depths of the scene's own triangles as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return calls;
}

// Returns the GPU copy of a mesh, uploading it when it is new or its version differs from the
// uploaded one. A change to the arrays without a change of version is not noticed. An upload ends
// with no vertex array bound, so callers bind the returned one afterwards.
GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    g.lastUsed = frame_;
    // The vao test catches a new entry, whose initial version could happen to equal the mesh's.
    if (g.vao && g.version == mesh.version) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vector3 p = mesh.positions[i];
        // Vertices past the end of a short or empty normal list get a normal pointing up, so the
        // buffer keeps six floats for each position.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    // Indices past the end of the positions would read outside the buffer: drop the mesh.
    const auto count = static_cast<uint32_t>(mesh.positions.size());
    // With 4 positions the indices 0 to 3 are valid; a single 4 empties the whole mesh, as its
    // index count becomes 0. A mesh without indices passes the test but ends with the same count.
    bool valid = std::all_of(mesh.indices.begin(), mesh.indices.end(),
                             [count](uint32_t i) { return i < count; });
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // Must happen while g.vao is bound: the array records this binding, and the instanced draws
    // rely on it without naming the buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 valid ? static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)) : 0,
                 valid ? mesh.indices.data() : nullptr, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Attributes 2 to 5 are the columns of the model matrix and 6 is the colour. Divisor 1 moves
    // them on once per instance instead of once per vertex. Their pointers are not set here:
    // BindInstances does that before each draw.
    for (GLuint a = 2; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = valid ? static_cast<int>(mesh.indices.size()) : 0;
    // Stored for a rejected mesh too, so its indices are not checked again each frame but only
    // once its version changes.
    g.version = mesh.version;
    return g;
}

// Returns the GL texture for an image, or the white one when the image is null, has no area or
// holds too few bytes; 64 x 32 needs 64 * 32 * 4 = 8192. Entries are keyed by the image's address.
// For a usable image it also binds the texture on the active unit.
unsigned GlRenderer::TextureFor(const TextureData* t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->pixels.size() < static_cast<size_t>(t->width) * t->height * 4)
        return whiteTexture_;
    GpuTexture& g = textures_[t];
    g.lastUsed = frame_;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // The size is compared as well as the version, so an image that changes its dimensions alone
    // still uploads again.
    if (g.version != t->version || g.width != t->width || g.height != t->height) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = t->version;
        g.width = t->width;
        g.height = t->height;
        g.linear = !t->linearFilter;  // force the filter below
    }
    // Kept apart from the upload so that switching the filter alone costs two parameter calls and
    // no pixels.
    if (g.linear != t->linearFilter) {
        GLint f = t->linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        g.linear = t->linearFilter;
    }
    return g.id;
}

// Frees cached GL objects by the age of their last use. DrawFrame calls it after all drawing, when
// whatever this frame used already carries the current frame number.
void GlRenderer::EvictUnused() {
    // Meshes and textures not drawn for ten seconds or so are freed; they upload again on use.
    constexpr uint64_t kKeepFrames = 600;
    if (frame_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The sweep runs on multiples of 120, so a mesh last used in frame 100 goes in frame 720,
        // at age 620. One last used in frame 120 is exactly 600 old then, stays, and goes in frame
        // 840.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Texture pointers may be reused by a new image once the old one is gone, so a texture
    // not used in the last frame is dropped at once.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // In a sweep at frame 240, a texture used in frame 239 or 240 stays and one last used in
        // 238 goes.
        if (it->second.lastUsed + 1 < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes the target on first use and gives it new storage when the size changes, which loses its
// contents. `sampled` counts only at creation: it decides between a texture that can be sampled
// later and a plain renderbuffer, and resizing keeps that choice.
void GlRenderer::EnsureTarget(Target& t, int width, int height, bool sampled) {
    // This early return leaves the framebuffer binding alone, while the path below ends with t.fbo
    // bound. Callers therefore have to bind the framebuffer they want themselves.
    if (t.fbo && t.width == width && t.height == height) return;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        if (sampled)
            glGenTextures(1, &t.texture);
        else
            glGenRenderbuffers(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // Decided by what the target already owns, not by `sampled`, so a resize respecifies the same
    // object.
    if (t.texture) {
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Unbound so the texture is not left on a sampling unit while the scene is drawn into it.
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // The attachments are made again after a resize too; the object names stay the same, only
    // their storage is new.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.width = width;
    t.height = height;
}

// Resets the struct after freeing, so the target counts as not yet made and EnsureTarget would
// build it afresh.
void GlRenderer::DeleteTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t = {};
}

// Points attributes 2 to 6 of the bound vertex array at a run of instances, so the mesh's array
// must be bound first. It has to run before each draw, because two groups can share a mesh, and
// with it the array, but start at different instances.
void GlRenderer::BindInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // No base instance in GL 3.3 / ES 3.0: point the instance attributes at the first one.
    size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    // With 80 bytes an instance, firstInstance 10 gives base 800: the matrix columns start at 800,
    // 816, 832 and 848 and the colour at 864.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + c * sizeof(Vector4)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, color)));
}

// Picks the mesh build for a material and, the first time a build is met in a frame, sets the
// uniforms that hold for the whole frame. Only that first time does it bind the program, so the
// caller must still make sure the right one is in use.
const GlRenderer::MeshProgram& GlRenderer::ProgramFor(const FramePlan& plan, const Material& mat,
                                                      bool fades) {
    int build = 0;
    // Stone wins over rim: a material with both mortar and rim gets build 3, which has no rim
    // code. At any quality but high the build stays 0 and the material draws without shadows, rim
    // or stone.
    if (plan.quality == Quality::High)
        build = mat.mortar > 0.f || mat.freshFaces > 0.f ? 3 : (mat.rim > 0.f ? 2 : 1);
    if (fades) build += kMeshBuilds / 2;
    MeshProgram& p = meshPrograms_[build];
    // Uniform values belong to the program and survive switching to another, so once a frame is
    // enough. It works because DrawFrame raises frame_ for each call and draws one plan in it.
    if (p.frame == frame_) return p;
    // First use this frame: the frame's uniforms.
    p.frame = frame_;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &plan.viewProjection[0][0]);
    glUniform3f(p.lightDir, plan.lightDirection.x, plan.lightDirection.y, plan.lightDirection.z);
    glUniform3f(p.lightColor, plan.lightColor.x, plan.lightColor.y, plan.lightColor.z);
    glUniform3f(p.ambient, plan.ambient.x, plan.ambient.y, plan.ambient.z);
    glUniform3f(p.eye, plan.cameraPosition.x, plan.cameraPosition.y, plan.cameraPosition.z);
    // The haze colour is the sky's at the horizon, so far things fade into it.
    Color haze = plan.skyGradient ? plan.skyHorizon : plan.clearColor;
    glUniform3f(p.haze, haze.x, haze.y, haze.z);
    glUniform3f(p.hazeShape, plan.hazeStart, plan.hazeDistance, plan.hazeMax);
    // The plain look, with or without near fade, leaves the remainder 0 and has no shadow uniforms
    // to set.
    if (build % (kMeshBuilds / 2) > 0) {
        glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
        glUniform1f(p.shadowTexel, 1.f / static_cast<float>(kShadowMapSize));
        // Strength 0 makes the shader's shadow factor 1 whatever the map holds, so with shadows
        // off the depths of an earlier frame cannot darken the scene.
        glUniform1f(p.shadowStrength, plan.shadows ? plan.shadowStrength : 0.f);
        // Texture unit 1, where DrawFrame binds the shadow map before the mesh passes.
        glUniform1i(p.shadowMap, 1);
    }
    return p;
}

// Draws the groups from begin up to but not including end, in plan order, which for the
// transparent ones has to stay back to front. Blending and depth state are the caller's. The
// result counts only draws made, so skipped groups can put it below the plan's own figure.
int GlRenderer::DrawGroups(const FramePlan& plan, size_t begin, size_t end) {
    int calls = 0;
    // 0 is no program, so the first group drawn always binds one.
    unsigned current = 0;
    for (size_t i = begin; i < end; ++i) {
        const DrawGroup& g = plan.groups[i];
        GpuMesh& m = MeshFor(*g.mesh);
        if (m.indexCount == 0 || g.instanceCount == 0) continue;
        const Material& mat = *g.material;
        const MeshProgram& p = ProgramFor(plan, mat, g.nearFade > 0.f);
        if (p.id != current) {
            glUseProgram(p.id);
            current = p.id;
        }
        glBindVertexArray(m.vao);
        BindInstances(g.firstInstance);
        // Programs are shared between materials, so these are set for each group; otherwise the
        // values of the group before would carry over. The surface colour is not among them, as it
        // comes with the instances.
        glUniform3f(p.emission, mat.emission.x, mat.emission.y, mat.emission.z);
        glUniform1f(p.unlit, mat.unlit ? 1.f : 0.f);
        // The locations are -1 in builds without the feature, so only the uniforms that exist are
        // set.
        if (p.nearFade >= 0) glUniform1f(p.nearFade, g.nearFade);
        if (p.rim >= 0) glUniform1f(p.rim, mat.rim);
        if (p.mortar >= 0) glUniform1f(p.mortar, mat.mortar);
        if (p.fresh >= 0) glUniform1f(p.fresh, mat.freshFaces);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.instanceCount));
        ++calls;
    }
    return calls;
}

// Draws all ribbons in one call, with the blending and depth state the caller has set. Returns the
// number of draws, 0 or 1.
int GlRenderer::DrawLines(const FramePlan& plan) {
    if (plan.lineIndices.empty()) return 0;
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(uLineViewProj_, 1, GL_FALSE, &plan.viewProjection[0][0]);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan.lineVertices.size() * sizeof(ColorVertex)),
                 plan.lineVertices.data(), GL_STREAM_DRAW);
    // Goes to lineIbo_, which Init recorded in lineVao_; the array must already be bound here or
    // the data would land in another index buffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan.lineIndices.size() * sizeof(uint32_t)),
                 plan.lineIndices.data(), GL_STREAM_DRAW);
    // With culling off a ribbon shows whichever way its triangles are wound. It is switched back
    // on below for the transparent meshes that follow.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(plan.lineIndices.size()), GL_UNSIGNED_INT,
                   nullptr);
    glEnable(GL_CULL_FACE);
    return 1;
}

// Writes one region and its padding into an atlas page. The region must lie at least the padding
// away from the page's borders, since the write starts at x - pad, y - pad. A region without a
// texture becomes solid white.
void GlRenderer::UploadToAtlas(const OverlayAtlas::Upload& up) {
    // Makes pages up to the one asked for: with none yet, a request for page 2 creates 0, 1 and 2,
    // so a page's number is always its place in the list.
    while (static_cast<int>(atlasPages_.size()) <= up.page) {
        unsigned id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, OverlayAtlas::kPageSize, OverlayAtlas::kPageSize,
                     0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasPages_.push_back(id);
    }
    // The region with its edge texels repeated into the padding, as clamping at the edge of a
    // texture of its own would sample them.
    constexpr int pad = OverlayAtlas::kPadding;
    const int w = up.width + 2 * pad, h = up.height + 2 * pad;
    atlasScratch_.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* out = &atlasScratch_[(static_cast<size_t>(y) * w + x) * 4];
            if (!up.texture) {
                std::memset(out, 255, 4);
                continue;
            }
            // With padding 2 and width 8 a row has 12 texels: x = 0, 1 and 2 read source column 0,
            // and x = 9, 10 and 11 read column 7.
            const int sx = std::clamp(x - pad, 0, up.width - 1);
            const int sy = std::clamp(y - pad, 0, up.height - 1);
            // The row length used is up.width, so a region has to be as wide as the texture it
            // copies.
            std::memcpy(out, &up.texture->pixels[(static_cast<size_t>(sy) * up.width + sx) * 4], 4);
        }
    glBindTexture(GL_TEXTURE_2D, atlasPages_[up.page]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, up.x - pad, up.y - pad, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    atlasScratch_.data());
}

// One full-screen triangle that samples `texture` over the current viewport, filtered.
void GlRenderer::DrawStretched(unsigned texture) {
    // Framebuffer, viewport, blending, depth test and culling are the caller's to set. Any of them
    // left over from the scene could hide or tint the picture.
    glUseProgram(stretchProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(uStretchScene_, 0);
    // The corners come from gl_VertexID, so the array without attributes is enough.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws the sources in list order, a later one over an earlier one. Each source's list is built,
// batched and drawn before the next, because they all reuse the same list, batch and buffer
// objects. Returns the number of draws.
int GlRenderer::DrawOverlays(const std::vector<OverlaySource*>& overlays, int width, int height) {
    int calls = 0;
    bool setUp = false;
    atlas_.BeginFrame(frame_);
    for (OverlaySource* source : overlays) {
        overlayList_.Clear();
        source->BuildOverlay(overlayList_, width, height);
        if (overlayList_.indices.empty()) continue;
        // Indices that point past the vertices are a bug in the source: skip its list.
        if (!BatchOverlay(overlayList_, atlas_, batchVertices_, batchIndices_, batches_)) continue;
        // New atlas regions must be on the GPU before the batches below sample them.
        for (const OverlayAtlas::Upload& up : atlas_.TakeUploads())
            UploadToAtlas(up);
        // Shared state is set at the first source that really draws, so a frame with empty
        // overlays makes none of these calls.
        if (!setUp) {
            setUp = true;
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glUseProgram(overlayProgram_);
            glUniform2f(uOverlayScreen_, static_cast<float>(width), static_cast<float>(height));
            glUniform1i(uOverlayTexture_, 0);
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(overlayVao_);
        }
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batchVertices_.size() * sizeof(Vertex2D)),
                     batchVertices_.data(), GL_STREAM_DRAW);
        // overlayVao_ is still bound from the set-up, so this fills its own index buffer.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batchIndices_.size() * sizeof(uint32_t)),
                     batchIndices_.data(), GL_STREAM_DRAW);
        for (const OverlayBatch& b : batches_) {
            if (b.indexCount == 0) continue;
            // A page of 0 or more names an atlas page; a negative one means the batch samples a
            // texture of its own.
            glBindTexture(GL_TEXTURE_2D, b.page >= 0 ? atlasPages_[b.page] : TextureFor(b.texture));
            // The offset is in bytes: a batch starting at index 6 begins at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           Offset(b.firstIndex * sizeof(uint32_t)));
            ++calls;
        }
    }
    return calls;
}

// Fills what the opaque groups left uncovered, so it runs after them and before anything blended.
// Returns its one draw.
int GlRenderer::DrawSky(const FramePlan& plan) {
    Matrix4 inv = glm::inverse(plan.viewProjection);
    // The triangle lies at depth 1, equal to the cleared buffer, and GL_LESS would reject it
    // everywhere. The state changed here is put back at the end for the lines and transparent
    // groups.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, &inv[0][0]);
    glUniform3f(uSkyEye_, plan.cameraPosition.x, plan.cameraPosition.y, plan.cameraPosition.z);
    glUniform3f(uSkyTop_, plan.skyTop.x, plan.skyTop.y, plan.skyTop.z);
    glUniform3f(uSkyHorizon_, plan.skyHorizon.x, plan.skyHorizon.y, plan.skyHorizon.z);
    glUniform3f(uSkyGround_, plan.horizonGround.x, plan.horizonGround.y, plan.horizonGround.z);
    glUniform1f(uSkyHazeMost_, plan.hazeMax);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    return 1;
}

// Draws one frame into the window. A null plan gives the overlays alone on black. A sceneScale
// between 0 and 1 shrinks the 3D part only, while overlays stay at full size. `shown` places the
// finished frame in a rect of a larger window, and `capture` receives a copy of what is shown, at
// window size when `shown` applies.
GlFrameResult GlRenderer::DrawFrame(const FramePlan* plan,
                                    const std::vector<OverlaySource*>& overlays, int width,
                                    int height, Image* capture, float sceneScale,
                                    const Letterbox* shown) {
    GlFrameResult r;
    // Raised before anything else, because the caches stamp their entries with it and ProgramFor
    // compares against it to tell a new frame.
    ++frame_;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The scene's size; fewer pixels to shade is what a lower quality buys on a slow device.
    int sceneWidth = width, sceneHeight = height;
    // For example 1280 x 720 at 0.75 becomes 960 x 540. A scale of 0 or below, or of 1 and above,
    // means full size, and no side shrinks below one pixel.
    if (plan && sceneScale > 0.f && sceneScale < 1.f) {
        sceneWidth = std::max(1, static_cast<int>(std::lround(width * sceneScale)));
        sceneHeight = std::max(1, static_cast<int>(std::lround(height * sceneScale)));
    }
    // Compared after rounding: a scale so near 1 that both sides round back to full size needs no
    // extra target.
    const bool scaled = sceneWidth != width || sceneHeight != height;
    r.sceneWidth = sceneWidth;
    r.sceneHeight = sceneHeight;

    if (plan) {
        // Uploaded once, before the shadow pass, as the shadow, opaque and transparent draws all
        // read their instances from this buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        size_t bytes = plan->instances.size() * sizeof(InstanceData);
        if (bytes > instanceCapacity_) {
            // Grows to at least double, so a slowly rising count does not reallocate each frame:
            // from 8000 bytes, a need of 8080 gives 16000 and a need of 20000 gives 20000.
            instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                         GL_STREAM_DRAW);
        } else if (bytes > 0) {
            // Orphan the old storage so the driver need not wait for last frame's draws.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                         GL_STREAM_DRAW);
        }
        if (bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                            plan->instances.data());
        // Comes before the output is bound, since it switches framebuffer and viewport, and before
        // the mesh passes that sample the map.
        if (plan->shadows && RenderPasses::drawn(kPassShadows)) r.drawCalls += DrawShadowMap(*plan);
    }

    const bool boxed = shown && shown->windowWidth > 0 && shown->windowHeight > 0;
    unsigned output = 0;  // the window's
    // Letterboxing goes first even when capturing: the frame is then drawn into a texture, and the
    // capture target is set up further down at the window's size.
    if (boxed) {
        EnsureTarget(frameTarget_, width, height, true);
        output = frameTarget_.fbo;
    } else if (capture) {
        EnsureTarget(captureTarget_, width, height);
        output = captureTarget_.fbo;
    }
    if (scaled) EnsureTarget(sceneTarget_, sceneWidth, sceneHeight, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneTarget_.fbo : output);
    glViewport(0, 0, sceneWidth, sceneHeight);
    // Writes must be on for the clear below to reach the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: 0.5 drawn over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75. The overlays use this setting
    // too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Color clear = plan ? plan->clearColor : Color(0.f, 0.f, 0.f, 1.f);
    glClearColor(clear.x, clear.y, clear.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (plan) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Meshes are wound counter-clockwise seen from outside in a right-handed sense; the
        // left-handed view mirrors that on screen, so front faces come out clockwise.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);

        // Bound even when the plan has no shadows, because the high quality builds sample it
        // regardless. Unit 0 is made active again for the texture bindings that follow.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glActiveTexture(GL_TEXTURE0);
        if (RenderPasses::drawn(kPassOpaque))
            r.drawCalls += DrawGroups(*plan, 0, plan->firstTransparentGroup);
        if (plan->skyGradient && RenderPasses::drawn(kPassSky)) r.drawCalls += DrawSky(*plan);

        // See-through things: blended, tested against the depth of the opaque scene, not
        // writing depth so that what lies behind them still shows.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        if (RenderPasses::drawn(kPassSeeThrough)) {
            // Lines write no depth, so a transparent group drawn after them blends over them
            // whichever is nearer.
            r.drawCalls += DrawLines(*plan);
            r.drawCalls += DrawGroups(*plan, plan->firstTransparentGroup, plan->groups.size());
        }
        // The mask also governs glClear, and the letterbox clears depth again below.
        glDepthMask(GL_TRUE);
    }

    if (scaled && RenderPasses::drawn(kPassStretch)) {
        // Stretched with filtering over the output, which the overlays then draw on: by a
        // blit where the output takes one (a copy, the cheapest pass a software rasteriser
        // has), else by a draw (WebGL 2 refuses a blit into a multisampled canvas).
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        // The capture target has one sample; the window's was asked once (a query a frame
        // would wait in a browser for the GPU to catch up).
        if (capture || !windowMultisampled_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.fbo);
            glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
            // The blit needed the scene as its read framebuffer; this puts both bindings back on
            // the output.
            glBindFramebuffer(GL_FRAMEBUFFER, output);
        } else {
            // DrawStretched fills the current viewport, which is still at the scene's reduced size
            // here.
            glViewport(0, 0, width, height);
            glDisable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            DrawStretched(sceneTarget_.texture);
        }
        ++r.drawCalls;
    }
    // Overlays are laid out in output pixels, so the viewport must be the full size again after a
    // scaled scene.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    glEnable(GL_BLEND);
    if (RenderPasses::drawn(kPassOverlay))
        r.overlayDrawCalls = DrawOverlays(overlays, width, height);
    // Overlay draws are reported on their own and are part of the total as well.
    r.drawCalls += r.overlayDrawCalls;

    if (boxed) {
        // The frame, stretched with filtering into its rect of the window (a draw, not a blit,
        // for the same reason as the scene's stretch), black round it.
        width = shown->windowWidth;
        // From here on width and height mean the window, which the read-back and the copy to the
        // window below depend on.
        height = shown->windowHeight;
        unsigned window = 0;
        if (capture) {
            EnsureTarget(captureTarget_, width, height);
            window = captureTarget_.fbo;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glViewport(0, 0, width, height);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        // A clear ignores the viewport, so it blackens the whole window; the smaller viewport set
        // next then leaves bars round the frame.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(shown->x, shown->y, std::max(shown->width, 1), std::max(shown->height, 1));
        DrawStretched(frameTarget_.texture);
        ++r.drawCalls;
        // Leaves blending on, as it is when there is no letterbox.
        glEnable(GL_BLEND);
    }
    glBindVertexArray(0);

    if (capture) {
        glBindFramebuffer(GL_FRAMEBUFFER, captureTarget_.fbo);
        capture->width = width;
        capture->height = height;
        capture->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        std::vector<uint8_t> rows(capture->pixels.size());
        // Rows are read back without padding, matching the stride used below.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL reads bottom row first; images keep the top row first.
        const size_t stride = static_cast<size_t>(width) * 4;
        // With a height of 3, image row 0 comes from GL row 2 and row 2 from GL row 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(&capture->pixels[static_cast<size_t>(y) * stride],
                        &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
        // Show the captured frame in the window too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, captureTarget_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // GL holds an error until it is asked, so one raised by an earlier call of the frame also
        // makes this false, not only a failed read-back.
        r.captured = glGetError() == GL_NO_ERROR;
    }
    EvictUnused();
    return r;
}

}  // namespace engine
