/*
 * Packs textures into shelves on shared pages and rewrites a 2D draw list to sample them.
 * BeginFrame comes first; BatchOverlay then asks PlaceOf about each command it draws, which
 * reserves space and queues uploads, and TakeUploads hands that queue to whoever copies the
 * pixels. Running out of room only sets a flag, and the clear waits for a later BeginFrame, so
 * places already given out in a frame stay valid until it ends.
 */
#include "engine/render/OverlayAtlas.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kWhiteSide = 4;

// Four values per texel; a longer buffer is accepted. The cast to size_t comes first so the
// product is not computed in int.
bool Usable(const TextureData* t) {
    return t && t->width > 0 && t->height > 0 &&
           t->pixels.size() >= static_cast<size_t>(t->width) * t->height * 4;
}

}  // namespace

OverlayAtlas::OverlayAtlas() = default;

void OverlayAtlas::BeginFrame(uint64_t frame) {
    frame_ = frame;
    // The first clear happens at once, later ones at least kFramesBetweenClears apart: after a
    // clear in frame 1000 the next can come in frame 1600. Until then the flag stays set.
    if (clearPending_ && (!clearedOnce_ || frame_ >= lastClear_ + kFramesBetweenClears)) {
        Clear();
        clearedOnce_ = true;
        lastClear_ = frame_;
    }
}

void OverlayAtlas::Clear() {
    pages_.clear();
    regions_.clear();
    uploads_.clear();
    white_ = Region{};
    // Page -1 marks the white block as not placed, so the next plain colour reserves it again.
    // Uploads still queued are dropped with the pages they pointed into.
    white_.page = -1;
    clearPending_ = false;
}

bool OverlayAtlas::Allocate(int width, int height, Region& out) {
    // Padding goes on both sides, so a 60 x 20 texture takes 64 x 24 texels, while `out` describes
    // the inner 60 x 20.
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    // The second attempt runs after a page has been added. `out` is written only on success, and
    // PlaceOf relies on that to keep `white_.page` at -1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (size_t p = 0; p < pages_.size(); ++p) {
            Page& page = pages_[p];
            // The lowest shelf that takes it with room to spare along it.
            Shelf* best = nullptr;
            for (Shelf& s : page.shelves)
                if (s.height >= h && s.used + w <= kPageSize && (!best || s.height < best->height))
                    best = &s;
            // A shelf much taller than the texture wastes its height: open a fitting one if
            // the page has the rows for it.
            if (best && best->height > 2 * h + 8 && page.top + h <= kPageSize) best = nullptr;
            if (!best && page.top + h <= kPageSize && w <= kPageSize) {
                page.shelves.push_back({page.top, h, 0});
                page.top += h;
                best = &page.shelves.back();
            }
            if (!best) continue;
            out.page = static_cast<int>(p);
            out.x = best->used + kPadding;
            out.y = best->y + kPadding;
            out.width = width;
            out.height = height;
            best->used += w;
            return true;
        }
        if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
        pages_.emplace_back();
    }
    return false;
}

OverlayAtlas::Place OverlayAtlas::PlaceFor(const Region& r) const {
    const float k = 1.f / static_cast<float>(kPageSize);
    return {r.page, r.x * k, r.y * k, r.width * k, r.height * k};
}

OverlayAtlas::Place OverlayAtlas::PlaceOf(const TextureData* t) {
    if (!Usable(t)) {
        // Plain colour (and a texture without its pixels, drawn plain as before): the middle
        // of a white block, which every sample of the quad reads.
        if (white_.page < 0) {
            if (!Allocate(kWhiteSide, kWhiteSide, white_)) {
                clearPending_ = true;
                return {};
            }
            uploads_.push_back({nullptr, white_.page, white_.x, white_.y, kWhiteSide, kWhiteSide});
        }
        const float k = 1.f / static_cast<float>(kPageSize);
        // Zero extents make every texture coordinate land on this one point, well inside the
        // block, so filtering reads nothing but white.
        return {white_.page, (white_.x + kWhiteSide * 0.5f) * k, (white_.y + kWhiteSide * 0.5f) * k,
                0.f, 0.f};
    }
    // Pixel-exact textures need their own filter; large ones would crowd the pages out.
    if (!t->linearFilter || t->width > kLargestSide || t->height > kLargestSide) return {};
    auto it = regions_.find(t);
    // A texture that changed size needs a new region. The old one's space is not reused until the
    // pages are cleared.
    if (it != regions_.end() && (it->second.width != t->width || it->second.height != t->height)) {
        regions_.erase(it);
        it = regions_.end();
    }
    if (it == regions_.end()) {
        Region r;
        if (!Allocate(t->width, t->height, r)) {
            // Full: drawn from its own texture this frame; the pages start over next frame.
            clearPending_ = true;
            return {};
        }
        // Any version other than the texture's own makes the test below queue the first upload.
        r.version = t->version + 1;  // uploaded below
        it = regions_.emplace(t, r).first;
    }
    Region& r = it->second;
    // A region drawn in frame 10 and again in 11 is not uploaded again, but one that returns in
    // frame 12 is. Further uses within a frame find `lastUsed` current and queue nothing more.
    if (r.version != t->version || r.lastUsed + 1 < frame_) {
        uploads_.push_back({t, r.page, r.x, r.y, r.width, r.height});
        r.version = t->version;
    }
    r.lastUsed = frame_;
    return PlaceFor(r);
}

std::vector<OverlayAtlas::Upload> OverlayAtlas::TakeUploads() {
    std::vector<Upload> out;
    out.swap(uploads_);
    return out;
}

bool BatchOverlay(const DrawList2D& in, OverlayAtlas& atlas, std::vector<Vertex2D>& vertices,
                  std::vector<uint32_t>& indices, std::vector<OverlayBatch>& batches) {
    vertices.clear();
    indices.clear();
    batches.clear();
    const auto n = static_cast<uint32_t>(in.vertices.size());
    // Checked before any PlaceOf call, so a rejected list leaves the atlas unchanged and the loops
    // below can index vertices without testing.
    if (!std::all_of(in.indices.begin(), in.indices.end(), [n](uint32_t i) { return i < n; }))
        return false;
    // Which command last copied each vertex, and where to.
    static thread_local std::vector<uint32_t> stamp, moved;
    // UINT32_MAX stands for no command yet. The buffers are kept per thread so their memory is
    // reused between calls.
    stamp.assign(n, UINT32_MAX);
    moved.resize(n);
    const auto total = static_cast<uint32_t>(in.indices.size());
    for (uint32_t k = 0; k < in.commands.size(); ++k) {
        const DrawCommand2D& cmd = in.commands[k];
        if (cmd.indexCount == 0 || cmd.firstIndex >= total) continue;
        // Clamped by subtraction because firstIndex + indexCount could wrap. With 12 indices in
        // total, a command starting at 9 and asking for 6 ends at 12.
        const uint32_t end = cmd.firstIndex + std::min(cmd.indexCount, total - cmd.firstIndex);
        OverlayAtlas::Place p = atlas.PlaceOf(cmd.texture);
        // Plain colour has zero extents and is skipped, since its coordinates all collapse to one
        // point anyway.
        if (p.inAtlas() && (p.du > 0.f || p.dv > 0.f)) {
            // Coordinates past the texture's edge would read its neighbours in the page.
            constexpr float kSlack = 0.01f;
            for (uint32_t i = cmd.firstIndex; i < end; ++i) {
                const Vertex2D& v = in.vertices[in.indices[i]];
                if (v.u < -kSlack || v.u > 1.f + kSlack || v.v < -kSlack || v.v > 1.f + kSlack) {
                    p = {};
                    break;
                }
            }
        }
        for (uint32_t i = cmd.firstIndex; i < end; ++i) {
            const uint32_t v = in.indices[i];
            // A vertex is copied once per command, so a quad's six indices yield four vertices,
            // and one shared with another command is copied again because its coordinates may map
            // elsewhere.
            if (stamp[v] != k) {
                stamp[v] = k;
                moved[v] = static_cast<uint32_t>(vertices.size());
                Vertex2D out = in.vertices[v];
                if (p.inAtlas()) {
                    out.u = p.u0 + out.u * p.du;
                    out.v = p.v0 + out.v * p.dv;
                }
                vertices.push_back(out);
            }
            indices.push_back(moved[v]);
        }
        const TextureData* own = p.inAtlas() ? nullptr : cmd.texture;
        // Batches cover the output without gaps, so whatever follows the last one's end belongs to
        // this command: 18 indices with the last batch ending at 12 gives 6.
        const uint32_t count =
            static_cast<uint32_t>(indices.size()) -
            (batches.empty() ? 0u : batches.back().firstIndex + batches.back().indexCount);
        // Only the latest batch can grow, which keeps the drawing order and so what overlaps what.
        if (!batches.empty() && batches.back().page == p.page && batches.back().texture == own)
            batches.back().indexCount += count;
        else
            batches.push_back({p.page, own, static_cast<uint32_t>(indices.size()) - count, count});
    }
    return true;
}

}  // namespace engine
