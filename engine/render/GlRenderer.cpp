#include "engine/render/GlRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Shader bodies in the common subset of GLSL 3.30 and GLSL ES 3.00; the version line is
// prepended at load.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // Inverse transpose of a rotation-and-scale matrix without inverting it.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-12)));
    vColor = aColor;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform float uUnlit;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uLightDirection), 0.0);
    // A little more ambient from above keeps the unlit faces of flat shapes apart.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 lit = vColor.rgb * (ambient + uLightColor * sun);
    oColor = vec4(mix(lit, vColor.rgb, uUnlit) + uEmission, vColor.w);
}
)";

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

const char* kColorFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = sqrt(clamp(dir.y, 0.0, 1.0));
    oColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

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

const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

bool Compile(GLenum type, const char* version, const char* body, GLuint* out, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {version, "precision highp float;\n", body};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return false;
    }
    *out = s;
    return true;
}

GLuint Link(const char* version, const char* vs, const char* fs, std::string* error) {
    GLuint v = 0, f = 0;
    if (!Compile(GL_VERTEX_SHADER, version, vs, &v, error)) return 0;
    if (!Compile(GL_FRAGMENT_SHADER, version, fs, &f, error)) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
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

void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

}  // namespace

GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [p, t] : textures_)
        glDeleteTextures(1, &t.id);
    GLuint buffers[] = {instanceBuffer_, lineVbo_, lineIbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {lineVao_, overlayVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &whiteTexture_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint rbos[] = {colorRbo_, depthRbo_};
    glDeleteRenderbuffers(2, rbos);
    for (GLuint p : {meshProgram_, lineProgram_, skyProgram_, overlayProgram_})
        if (p) glDeleteProgram(p);
}

bool GlRenderer::Init(std::string* error) {
    es_ = GlIsES();
    int version = GlVersion();
    if ((es_ && version < 30) || (!es_ && version < 33)) {
        *error = "OpenGL " + std::string(es_ ? "ES 3.0" : "3.3") + " is needed, the context has " +
                 std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    const char* v = es_ ? "#version 300 es\n" : "#version 330 core\n";
    if (!(meshProgram_ = Link(v, kMeshVertex, kMeshFragment, error))) return false;
    if (!(lineProgram_ = Link(v, kLineVertex, kColorFragment, error))) return false;
    if (!(skyProgram_ = Link(v, kSkyVertex, kSkyFragment, error))) return false;
    if (!(overlayProgram_ = Link(v, kOverlayVertex, kOverlayFragment, error))) return false;

    uMeshViewProj_ = glGetUniformLocation(meshProgram_, "uViewProjection");
    uLightDir_ = glGetUniformLocation(meshProgram_, "uLightDirection");
    uLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    uAmbient_ = glGetUniformLocation(meshProgram_, "uAmbient");
    uEmission_ = glGetUniformLocation(meshProgram_, "uEmission");
    uUnlit_ = glGetUniformLocation(meshProgram_, "uUnlit");
    uLineViewProj_ = glGetUniformLocation(lineProgram_, "uViewProjection");
    uSkyInverse_ = glGetUniformLocation(skyProgram_, "uInverseViewProjection");
    uSkyTop_ = glGetUniformLocation(skyProgram_, "uTop");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    uOverlayScreen_ = glGetUniformLocation(overlayProgram_, "uScreen");
    uOverlayTexture_ = glGetUniformLocation(overlayProgram_, "uTexture");

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glGenBuffers(1, &lineIbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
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
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          Offset(offsetof(Vertex2D, rgba)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        *error = "OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    g.lastUsed = frame_;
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
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    // Indices past the end of the positions would read outside the buffer: drop the mesh.
    const auto count = static_cast<uint32_t>(mesh.positions.size());
    bool valid = std::all_of(mesh.indices.begin(), mesh.indices.end(),
                             [count](uint32_t i) { return i < count; });
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 valid ? static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)) : 0,
                 valid ? mesh.indices.data() : nullptr, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 2; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = valid ? static_cast<int>(mesh.indices.size()) : 0;
    g.version = mesh.version;
    return g;
}

unsigned GlRenderer::TextureFor(const TextureData* t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->pixels.size() < static_cast<size_t>(t->width) * t->height * 4)
        return whiteTexture_;
    GpuTexture& g = textures_[t];
    g.lastUsed = frame_;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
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
    if (g.linear != t->linearFilter) {
        GLint f = t->linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        g.linear = t->linearFilter;
    }
    return g.id;
}

void GlRenderer::EvictUnused() {
    // Meshes and textures not drawn for ten seconds or so are freed; they upload again on use.
    constexpr uint64_t kKeepFrames = 600;
    if (frame_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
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
        if (it->second.lastUsed + 1 < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::EnsureTarget(int width, int height) {
    if (fbo_ && fboWidth_ == width && fboHeight_ == height) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRbo_);
        glGenRenderbuffers(1, &depthRbo_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRbo_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRbo_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRbo_);
    fboWidth_ = width;
    fboHeight_ = height;
}

int GlRenderer::DrawGroups(const FramePlan& plan, size_t begin, size_t end) {
    int calls = 0;
    for (size_t i = begin; i < end; ++i) {
        const DrawGroup& g = plan.groups[i];
        GpuMesh& m = MeshFor(*g.mesh);
        if (m.indexCount == 0 || g.instanceCount == 0) continue;
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // No base instance in GL 3.3 / ES 3.0: point the instance attributes at the group.
        size_t base = static_cast<size_t>(g.firstInstance) * sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(base + c * sizeof(Vector4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + offsetof(InstanceData, color)));
        const Material& mat = *g.material;
        glUniform3f(uEmission_, mat.emission.x, mat.emission.y, mat.emission.z);
        glUniform1f(uUnlit_, mat.unlit ? 1.f : 0.f);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.instanceCount));
        ++calls;
    }
    return calls;
}

int GlRenderer::DrawLines(const FramePlan& plan) {
    if (plan.lineIndices.empty()) return 0;
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(uLineViewProj_, 1, GL_FALSE, &plan.viewProjection[0][0]);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan.lineVertices.size() * sizeof(ColorVertex)),
                 plan.lineVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan.lineIndices.size() * sizeof(uint32_t)),
                 plan.lineIndices.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(plan.lineIndices.size()), GL_UNSIGNED_INT,
                   nullptr);
    glEnable(GL_CULL_FACE);
    return 1;
}

int GlRenderer::DrawOverlays(const std::vector<OverlaySource*>& overlays, int width, int height) {
    int calls = 0;
    bool setUp = false;
    for (OverlaySource* source : overlays) {
        overlayList_.Clear();
        source->BuildOverlay(overlayList_, width, height);
        if (overlayList_.indices.empty()) continue;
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
        // Indices that point past the vertices are a bug in the source: skip its list.
        const auto n = static_cast<uint32_t>(overlayList_.vertices.size());
        if (!std::all_of(overlayList_.indices.begin(), overlayList_.indices.end(),
                         [n](uint32_t i) { return i < n; }))
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlayList_.vertices.size() * sizeof(Vertex2D)),
                     overlayList_.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlayList_.indices.size() * sizeof(uint32_t)),
                     overlayList_.indices.data(), GL_STREAM_DRAW);
        const auto total = static_cast<uint32_t>(overlayList_.indices.size());
        for (const DrawCommand2D& cmd : overlayList_.commands) {
            if (cmd.indexCount == 0 || cmd.firstIndex >= total) continue;
            uint32_t count = std::min(cmd.indexCount, total - cmd.firstIndex);
            glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           Offset(cmd.firstIndex * sizeof(uint32_t)));
            ++calls;
        }
    }
    return calls;
}

GlFrameResult GlRenderer::DrawFrame(const FramePlan* plan,
                                    const std::vector<OverlaySource*>& overlays, int width,
                                    int height, Image* capture) {
    GlFrameResult r;
    ++frame_;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (capture) {
        EnsureTarget(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Color clear = plan ? plan->clearColor : Color(0.f, 0.f, 0.f, 1.f);
    glClearColor(clear.x, clear.y, clear.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (plan) {
        if (plan->skyGradient) {
            Matrix4 inv = glm::inverse(plan->viewProjection);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glUseProgram(skyProgram_);
            glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, &inv[0][0]);
            glUniform3f(uSkyTop_, plan->skyTop.x, plan->skyTop.y, plan->skyTop.z);
            glUniform3f(uSkyHorizon_, plan->skyHorizon.x, plan->skyHorizon.y, plan->skyHorizon.z);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++r.drawCalls;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Meshes are wound counter-clockwise seen from outside in a right-handed sense; the
        // left-handed view mirrors that on screen, so front faces come out clockwise.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);

        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        size_t bytes = plan->instances.size() * sizeof(InstanceData);
        if (bytes > instanceCapacity_) {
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

        glUseProgram(meshProgram_);
        glUniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, &plan->viewProjection[0][0]);
        glUniform3f(uLightDir_, plan->lightDirection.x, plan->lightDirection.y,
                    plan->lightDirection.z);
        glUniform3f(uLightColor_, plan->lightColor.x, plan->lightColor.y, plan->lightColor.z);
        glUniform3f(uAmbient_, plan->ambient.x, plan->ambient.y, plan->ambient.z);
        r.drawCalls += DrawGroups(*plan, 0, plan->firstTransparentGroup);

        // See-through things: blended, tested against the depth of the opaque scene, not
        // writing depth so that what lies behind them still shows.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        r.drawCalls += DrawLines(*plan);
        glUseProgram(meshProgram_);
        r.drawCalls += DrawGroups(*plan, plan->firstTransparentGroup, plan->groups.size());
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_BLEND);
    r.overlayDrawCalls = DrawOverlays(overlays, width, height);
    r.drawCalls += r.overlayDrawCalls;
    glBindVertexArray(0);

    if (capture) {
        capture->width = width;
        capture->height = height;
        capture->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        std::vector<uint8_t> rows(capture->pixels.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL reads bottom row first; images keep the top row first.
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(&capture->pixels[static_cast<size_t>(y) * stride],
                        &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
        // Show the captured frame in the window too.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        r.captured = glGetError() == GL_NO_ERROR;
    }
    EvictUnused();
    return r;
}

}  // namespace engine
