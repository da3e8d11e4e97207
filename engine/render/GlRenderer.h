#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/FramePlan.h"
#include "engine/render/OverlayAtlas.h"

namespace engine {

struct Image;

struct GlFrameResult {
    int drawCalls = 0;
    int overlayDrawCalls = 0;
    bool captured = false;
    // The size the 3D scene was drawn at (the output's, or smaller when scaled).
    int sceneWidth = 0, sceneHeight = 0;
};

// The OpenGL side of the renderer: uploads meshes and textures on first use, draws a frame
// plan and the overlays into the window (or an offscreen framebuffer for a capture). Needs
// a current GL 3.3 core or ES 3.0 context. Shaders use the GLSL subset both share; only the
// version line is chosen at load.
class GlRenderer {
  public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string* error);
    // `plan` null: clear to black and draw only the overlays. Below 1, `sceneScale` draws the
    // 3D scene into a target of that share of the width and height and stretches it over the
    // output; the overlays are drawn after at the full size, so the UI stays sharp.
    // `shown`, when given: the frame goes into a window of its own size (`windowWidth` x
    // `windowHeight`) at that rect, black round it, and a capture takes the whole window.
    struct Letterbox {
        int windowWidth = 0, windowHeight = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    GlFrameResult DrawFrame(const FramePlan* plan, const std::vector<OverlaySource*>& overlays,
                            int width, int height, Image* capture, float sceneScale = 1.f,
                            const Letterbox* shown = nullptr);

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool linear = true;
        uint64_t lastUsed = 0;
    };
    // One build of the mesh shader and its uniform locations.
    struct MeshProgram {
        unsigned id = 0;
        int viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, emission = -1, unlit = -1,
            eye = -1, haze = -1, hazeShape = -1, nearFade = -1;
        // Only in the builds that have them (else -1).
        int lightViewProj = -1, shadowMap = -1, shadowTexel = -1, shadowStrength = -1, rim = -1,
            mortar = -1, fresh = -1;
        uint64_t frame = 0;  // the frame whose uniforms it holds
    };
    // Plain (low quality), shadows, shadows and rim, shadows and stone; then the same four
    // with the near fade.
    static constexpr int kMeshBuilds = 8;
    bool BuildMeshProgram(const char* version, const char* defines, MeshProgram& out,
                          std::string* error);
    const MeshProgram& ProgramFor(const FramePlan& plan, const Material& material, bool fades);
    void EnsureShadowMap();
    int DrawShadowMap(const FramePlan& plan);
    GpuMesh& MeshFor(const Mesh& mesh);
    unsigned TextureFor(const TextureData* texture);
    // An offscreen colour + depth target, (re)made at the size asked for; `sampled` keeps the
    // colour in a texture that a later pass reads.
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0, texture = 0;
        int width = 0, height = 0;
    };
    static void EnsureTarget(Target& t, int width, int height, bool sampled = false);
    static void DeleteTarget(Target& t);
    void EvictUnused();
    void BindInstances(uint32_t firstInstance);
    int DrawGroups(const FramePlan& plan, size_t begin, size_t end);
    int DrawLines(const FramePlan& plan);
    int DrawSky(const FramePlan& plan);
    int DrawOverlays(const std::vector<OverlaySource*>& overlays, int width, int height);
    void DrawStretched(unsigned texture);
    void UploadToAtlas(const OverlayAtlas::Upload& upload);

    bool es_ = false;
    bool windowMultisampled_ = false;  // the window's framebuffer: a stretch must be a draw
    MeshProgram meshPrograms_[kMeshBuilds];
    unsigned lineProgram_ = 0, skyProgram_ = 0, overlayProgram_ = 0, shadowProgram_ = 0,
             stretchProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0, lineIbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned whiteTexture_ = 0;
    Target captureTarget_;  // the output, when a frame is captured
    Target sceneTarget_;    // the 3D scene, when it is drawn at a reduced size
    Target frameTarget_;    // the whole frame, when the window shows it letterboxed
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<const TextureData*, GpuTexture> textures_;
    DrawList2D overlayList_;
    // The overlay's textures shared out over a few pages, and the list rewritten for them.
    OverlayAtlas atlas_;
    std::vector<unsigned> atlasPages_;
    std::vector<uint8_t> atlasScratch_;
    std::vector<Vertex2D> batchVertices_;
    std::vector<uint32_t> batchIndices_;
    std::vector<OverlayBatch> batches_;
    // Uniform locations.
    int uLineViewProj_ = -1;
    int uSkyInverse_ = -1, uSkyEye_ = -1, uSkyTop_ = -1, uSkyHorizon_ = -1, uSkyGround_ = -1,
        uSkyHazeMost_ = -1;
    int uShadowLightViewProj_ = -1;
    int uOverlayScreen_ = -1, uOverlayTexture_ = -1, uStretchScene_ = -1;
};

}  // namespace engine
