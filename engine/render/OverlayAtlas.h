#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

// Packs the overlay's textures (panels' rounded corners, icons, gradient strips, the glyph
// pages of each text size) into a few shared pages, so that a UI that changes texture at every
// element draws in a handful of calls instead of one per change. Plain colour samples a white
// corner of the first page. CPU side only: it decides where each texture goes and what must be
// uploaded, the GL side copies the pixels.
//
// A region is kept by the texture's address; one not drawn in the frame before is uploaded
// again when it comes back (an address can be reused by a new texture of the same size).
// When the pages are full they are cleared and refilled by what is drawn from then on.
class OverlayAtlas {
  public:
    static constexpr int kPageSize = 2048;  // the largest texture every GLES 3 device takes
    static constexpr int kMaxPages = 2;
    static constexpr int kPadding = 2;         // texels of the edge repeated around a region
    static constexpr int kLargestSide = 1024;  // a larger texture keeps a texture of its own

    // Where a texture's 0..1 coordinates land: page -1 when it is not in the atlas.
    struct Place {
        int page = -1;
        float u0 = 0.f, v0 = 0.f, du = 1.f, dv = 1.f;
        bool inAtlas() const { return page >= 0; }
    };
    // Pixels to copy into a page: the texture (null: white), its region's corner in texels
    // (the padding lies around it).
    struct Upload {
        const TextureData* texture = nullptr;
        int page = 0, x = 0, y = 0, width = 0, height = 0;
    };

    OverlayAtlas();

    // Starts a frame: regions not drawn since the frame before become stale.
    void BeginFrame(uint64_t frame);
    // Where `texture` is drawn from this frame (null: plain colour), adding it if it fits.
    Place PlaceOf(const TextureData* texture);
    // The uploads asked for since the last call, in order; a page (kPageSize square) is made
    // by the first upload into it.
    std::vector<Upload> TakeUploads();
    int pagesUsed() const { return static_cast<int>(pages_.size()); }

  private:
    struct Region {
        int page = 0, x = 0, y = 0, width = 0, height = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;  // first free row below the shelves
    };
    bool Allocate(int width, int height, Region& out);
    void Clear();
    Place PlaceFor(const Region& r) const;

    uint64_t frame_ = 0;
    std::vector<Page> pages_;
    std::unordered_map<const TextureData*, Region> regions_;
    Region white_{-1};
    std::vector<Upload> uploads_;
    bool clearPending_ = false;
    // Pages that fill up again soon after a clear are not cleared again at once: what does not
    // fit keeps its own texture meanwhile.
    static constexpr uint64_t kFramesBetweenClears = 600;
    uint64_t lastClear_ = 0;
    bool clearedOnce_ = false;
};

// One draw of the batched overlay: a page of the atlas or a texture of its own.
struct OverlayBatch {
    int page = -1;                         // the atlas page, or -1
    const TextureData* texture = nullptr;  // when page is -1 (null: plain colour)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Rewrites `in` for the atlas: every command's texture coordinates moved into its region,
// and runs of commands drawn from the same page joined into one batch. The vertices and
// indices come out in `vertices` and `indices` (a vertex used by commands of different
// textures is copied for each). Returns false, writing nothing, when an index points past
// the vertices.
bool BatchOverlay(const DrawList2D& in, OverlayAtlas& atlas, std::vector<Vertex2D>& vertices,
                  std::vector<uint32_t>& indices, std::vector<OverlayBatch>& batches);

}  // namespace engine
