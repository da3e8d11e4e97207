#include <gtest/gtest.h>

#include "engine/render/OverlayAtlas.h"

using namespace engine;

namespace {

TextureData Texture(int w, int h, bool linear = true) {
    TextureData t;
    t.width = w;
    t.height = h;
    t.pixels.assign(static_cast<size_t>(w) * h * 4, 200);
    t.linearFilter = linear;
    return t;
}

// A quad of the given texture whose corners read the texture's corners.
void Quad(DrawList2D& list, const TextureData* texture, float x) {
    const Vertex2D v[4] = {{x, 0, 0, 1, 0xffffffff},
                           {x + 10, 0, 1, 1, 0xffffffff},
                           {x + 10, 10, 1, 0, 0xffffffff},
                           {x, 10, 0, 0, 0xffffffff}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(texture, v, 4, idx, 6);
}

struct Batched {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<OverlayBatch> batches;
};

Batched Batch(const DrawList2D& list, OverlayAtlas& atlas, uint64_t frame) {
    Batched b;
    atlas.BeginFrame(frame);
    EXPECT_TRUE(BatchOverlay(list, atlas, b.vertices, b.indices, b.batches));
    return b;
}

bool Overlaps(const OverlayAtlas::Upload& a, const OverlayAtlas::Upload& b) {
    constexpr int p = OverlayAtlas::kPadding;
    return a.page == b.page && a.x - p < b.x + b.width + p && b.x - p < a.x + a.width + p &&
           a.y - p < b.y + b.height + p && b.y - p < a.y + a.height + p;
}

}  // namespace

// Panels, glyph pages and plain colour that take turns draw as one batch from one page, each
// texture's coordinates moved into a region of its own; what cannot share a page (a large
// texture, a pixel-exact one) keeps its own draw, in the list's order.
TEST(OverlayAtlas, TexturesThatTakeTurnsDrawAsOneBatch) {
    TextureData corner = Texture(34, 34), glyphs = Texture(512, 256), icon = Texture(64, 64);
    TextureData large = Texture(2048, 1024), pixels = Texture(16, 16, false);
    DrawList2D list;
    Quad(list, &corner, 0);
    Quad(list, &glyphs, 10);
    Quad(list, nullptr, 20);
    Quad(list, &icon, 30);
    Quad(list, &glyphs, 40);
    Quad(list, &large, 50);
    Quad(list, &corner, 60);
    Quad(list, &pixels, 70);
    ASSERT_EQ(list.commands.size(), 8u);

    OverlayAtlas atlas;
    Batched b = Batch(list, atlas, 1);
    ASSERT_EQ(b.batches.size(), 4u);
    EXPECT_EQ(b.batches[0].page, 0);
    EXPECT_EQ(b.batches[0].indexCount, 30u);  // five quads
    EXPECT_EQ(b.batches[1].page, -1);
    EXPECT_EQ(b.batches[1].texture, &large);
    EXPECT_EQ(b.batches[2].page, 0);
    EXPECT_EQ(b.batches[2].indexCount, 6u);
    EXPECT_EQ(b.batches[3].texture, &pixels);
    uint32_t next = 0;
    for (const OverlayBatch& batch : b.batches) {
        EXPECT_EQ(batch.firstIndex, next) << "batches tile the index list in order";
        next += batch.indexCount;
    }
    EXPECT_EQ(next, b.indices.size());

    // Every upload lands in a region of its own inside the page.
    std::vector<OverlayAtlas::Upload> ups = atlas.TakeUploads();
    ASSERT_EQ(ups.size(), 4u);  // the corner, the glyphs, white, the icon
    for (size_t i = 0; i < ups.size(); ++i) {
        EXPECT_GE(ups[i].x, OverlayAtlas::kPadding);
        EXPECT_LE(ups[i].x + ups[i].width + OverlayAtlas::kPadding, OverlayAtlas::kPageSize);
        for (size_t j = i + 1; j < ups.size(); ++j)
            EXPECT_FALSE(Overlaps(ups[i], ups[j])) << i << " and " << j;
    }

    // The glyph quad's corners read the corners of the glyphs' region.
    const OverlayAtlas::Upload* g = nullptr;
    for (const auto& u : ups)
        if (u.texture == &glyphs) g = &u;
    ASSERT_NE(g, nullptr);
    const float k = OverlayAtlas::kPageSize;
    const Vertex2D& topRight = b.vertices[b.indices[6 + 2]];  // second quad, third corner
    EXPECT_FLOAT_EQ(topRight.u * k, static_cast<float>(g->x + g->width));
    EXPECT_FLOAT_EQ(topRight.v * k, static_cast<float>(g->y));
    EXPECT_FLOAT_EQ(topRight.x, 20.f);
    // Plain colour reads the inside of the white block whatever its coordinates.
    const OverlayAtlas::Upload* w = nullptr;
    for (const auto& u : ups)
        if (!u.texture) w = &u;
    ASSERT_NE(w, nullptr);
    for (int c = 0; c < 4; ++c) {
        const Vertex2D& v = b.vertices[b.indices[12 + c]];
        EXPECT_GT(v.u * k, w->x);
        EXPECT_LT(v.u * k, w->x + w->width);
    }
    // Pixel-exact and large textures keep their coordinates.
    EXPECT_FLOAT_EQ(b.vertices[b.indices[b.batches[3].firstIndex + 1]].u, 1.f);
}

// A region is uploaded once while its texture stays and is drawn; again when the texture
// changes, and when it comes back after a frame away (its address may be a new texture's).
TEST(OverlayAtlas, UploadsOnlyWhatIsNewOrChanged) {
    TextureData a = Texture(40, 40);
    DrawList2D list;
    Quad(list, &a, 0);
    OverlayAtlas atlas;
    Batch(list, atlas, 1);
    EXPECT_EQ(atlas.TakeUploads().size(), 1u);
    Batch(list, atlas, 2);
    EXPECT_TRUE(atlas.TakeUploads().empty()) << "unchanged and drawn the frame before";
    ++a.version;
    Batch(list, atlas, 3);
    EXPECT_EQ(atlas.TakeUploads().size(), 1u);
    Batch(list, atlas, 6);
    EXPECT_EQ(atlas.TakeUploads().size(), 1u) << "back after frames away";
    // A new size is a new region.
    a = Texture(80, 40);
    Batch(list, atlas, 7);
    auto ups = atlas.TakeUploads();
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].width, 80);
}

// Full pages: what does not fit draws from its own texture, and the pages start over on a
// later frame, each texture taking a region again as it is drawn.
TEST(OverlayAtlas, FullPagesFallBackAndStartOver) {
    std::vector<TextureData> big;
    const int perPage = (OverlayAtlas::kPageSize / (1000 + 2 * OverlayAtlas::kPadding)) *
                        (OverlayAtlas::kPageSize / (1000 + 2 * OverlayAtlas::kPadding));
    const int n = perPage * OverlayAtlas::kMaxPages + 1;
    for (int i = 0; i < n; ++i)
        big.push_back(Texture(1000, 1000));
    DrawList2D list;
    for (int i = 0; i < n; ++i)
        Quad(list, &big[i], static_cast<float>(i));
    OverlayAtlas atlas;
    Batched b = Batch(list, atlas, 1);
    EXPECT_EQ(atlas.pagesUsed(), OverlayAtlas::kMaxPages);
    ASSERT_FALSE(b.batches.empty());
    EXPECT_EQ(b.batches.back().page, -1);
    EXPECT_EQ(b.batches.back().texture, &big.back());
    atlas.TakeUploads();

    DrawList2D one;
    Quad(one, &big.back(), 0);
    b = Batch(one, atlas, 2);
    ASSERT_EQ(b.batches.size(), 1u);
    EXPECT_EQ(b.batches[0].page, 0) << "the pages were cleared for the frames after";
    EXPECT_EQ(atlas.pagesUsed(), 1);
    EXPECT_EQ(atlas.TakeUploads().size(), 1u);
}

TEST(OverlayAtlas, RefusesAListWhoseIndicesPointPastItsVertices) {
    DrawList2D list;
    Quad(list, nullptr, 0);
    list.indices.push_back(99);
    list.commands.back().indexCount += 1;
    OverlayAtlas atlas;
    std::vector<Vertex2D> v;
    std::vector<uint32_t> i;
    std::vector<OverlayBatch> batches;
    EXPECT_FALSE(BatchOverlay(list, atlas, v, i, batches));
    EXPECT_TRUE(batches.empty());
}
