/*
 * Loads TrueType files with stb_truetype and answers two kinds of question: metrics, scaled
 * straight from font units, and glyph quads, taken from atlases packed on demand. Load caches
 * fonts by path, and each font caches its atlases by pixel size and its advances by code point.
 * Glyph picks an atlas size from the wanted screen size, then scales the packed box back to the
 * caller's units. Metrics and glyph lookups share one substitution for characters outside the
 * baked ranges, so layout and drawing agree. The caches have no lock, even behind const methods,
 * so a font must be used from one thread at a time.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/ui/Sprite.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine::ui {

namespace {

const char* const kSystemRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSystemBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Read on each call to Default, so a change affects later calls and not fonts already handed out.
std::string gRegularPath = kSystemRegular;
std::string gBoldPath = kSystemBold;

// Characters baked into every atlas: ASCII, Latin-1 and the common typographic punctuation
// (dashes, quotes, bullet, ellipsis).
struct CharRange {
    uint32_t first;
    int count;
};
// These cover 32 to 126, 160 to 255 and 0x2013 to 0x2026. Supported and Glyph both walk this
// table, so a new range needs no other change here.
constexpr std::array<CharRange, 3> kRanges = {{{32, 95}, {160, 96}, {0x2013, 20}}};

struct Atlas {
    int pixelSize = 0;
    TextureData texture;
    // One list per entry of kRanges, indexed by code point minus the range's first.
    std::array<std::vector<stbtt_packedchar>, kRanges.size()> chars;
};

}  // namespace

struct Font::Impl {
    // stbtt_fontinfo keeps a pointer into these bytes, so they must stay unchanged for as long as
    // info is used.
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Glyph hands out pointers to the textures in here; a finished atlas stays at its address
    // until the Font is destroyed.
    std::map<int, std::unique_ptr<Atlas>> atlases;
    // Kept unscaled, so one entry serves all text sizes.
    std::unordered_map<uint32_t, int> advances;  // font units

    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }

    const Atlas* AtlasFor(int px) {
        // This inserts an empty slot, which is filled on success and erased on failure, so
        // atlasCount counts finished atlases only.
        auto& slot = atlases[px];
        if (slot) return slot.get();
        auto atlas = std::make_unique<Atlas>();
        atlas->pixelSize = px;
        // Grow the page until every glyph fits; a 2-pixel gap keeps bilinear samples clean.
        // 2048 is the largest texture every GLES 3 device takes.
        for (int dim = 256; dim <= 2048; dim *= 2) {
            // The half-height page is tried first, so the order is 256 x 128, 256 x 256, 512 x 256
            // and so on up to 2048 x 2048.
            for (int h : {dim / 2, dim}) {
                // Each attempt starts on a blank page, since a failed one may leave some glyphs
                // drawn.
                std::vector<uint8_t> alpha(static_cast<size_t>(dim) * h, 0);
                stbtt_pack_context pc;
                if (!stbtt_PackBegin(&pc, alpha.data(), dim, h, 0, 2, nullptr)) continue;
                std::array<stbtt_pack_range, kRanges.size()> ranges{};
                for (size_t i = 0; i < kRanges.size(); ++i) {
                    atlas->chars[i].assign(kRanges[i].count, stbtt_packedchar{});
                    // STBTT_POINT_SIZE makes the packer read px as an em size, in line with the em
                    // mapping in Scale; a plain value would mean the ascent-to-descent height.
                    ranges[i].font_size = STBTT_POINT_SIZE(static_cast<float>(px));
                    ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
                    ranges[i].num_chars = kRanges[i].count;
                    ranges[i].chardata_for_range = atlas->chars[i].data();
                }
                int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(),
                                              static_cast<int>(ranges.size()));
                // Ends the packing before the result is looked at, so a failed attempt releases
                // its context too.
                stbtt_PackEnd(&pc);
                if (!ok) continue;
                TextureData& t = atlas->texture;
                t.width = dim;
                t.height = h;
                // White in all channels, with the glyph coverage then written to alpha, the fourth
                // byte of each pixel.
                t.pixels.assign(alpha.size() * 4, 255);
                for (size_t i = 0; i < alpha.size(); ++i)
                    t.pixels[i * 4 + 3] = alpha[i];
                t.linearFilter = true;
                t.version = NextTextureVersion();
                slot = std::move(atlas);
                return slot.get();
            }
        }
        Log::Error("UI: glyphs of " + std::to_string(px) + " px do not fit in an atlas");
        atlases.erase(px);
        return nullptr;
    }
};

const std::vector<int>& Font::AtlasSizes() {
    // Steps of at most 25%, so a glyph is never drawn more than a fifth below its atlas size.
    // Text larger than the last step (over 160 px) is magnified from it.
    static const std::vector<int> sizes = {12, 16, 20, 24, 28,  32,  40, 48,
                                           56, 64, 80, 96, 112, 128, 160};
    return sizes;
}

Font::Font(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // Entries are never removed, so a loaded font lives until the program ends.
    static std::map<std::string, std::shared_ptr<Font>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Log::Error("UI: cannot read font file \"" + path + "\"; text using it is not drawn");
    } else {
        auto impl = std::make_unique<Impl>();
        impl->data = std::move(*bytes);
        // The lookup reads a four-byte tag at the start of the data, so anything shorter is
        // refused first.
        int offset =
            impl->data.size() >= 4 ? stbtt_GetFontOffsetForIndex(impl->data.data(), 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
            Log::Error("UI: \"" + path + "\" is not a TrueType font; text using it is not drawn");
        } else {
            stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
            // The constructor is private, which rules out std::make_shared.
            font = std::shared_ptr<Font>(new Font(path, std::move(impl)));
        }
    }
    cache[path] = font;  // failures too: the error is logged once
    return font;
}

std::shared_ptr<Font> Font::Default(bool bold) {
    return Load(bold ? gBoldPath : gRegularPath);
}

void Font::SetDefaultPaths(const std::string& regular, const std::string& bold) {
    gRegularPath = regular.empty() ? kSystemRegular : regular;
    gBoldPath = bold.empty() ? kSystemBold : bold;
}

float Font::Ascent(float size) const {
    return impl_->ascent * impl_->Scale(size);
}
float Font::Descent(float size) const {
    return impl_->descent * impl_->Scale(size);
}
float Font::LineHeight(float size) const {
    // Descent is negative, so subtracting it adds to the height. With 2048 units per em, ascent
    // 1900, descent -500 and no gap, size 20 gives 2400 / 2048 * 20 = 23.4.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

uint32_t Font::Supported(uint32_t cp) const {
    for (const CharRange& r : kRanges)
        if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count)) return cp;
    // '?' lies in the first range, so the substitute has an atlas entry of its own.
    return '?';
}

float Font::Advance(uint32_t cp, float size) const {
    cp = Supported(cp);
    auto it = impl_->advances.find(cp);
    if (it == impl_->advances.end()) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
        it = impl_->advances.emplace(cp, adv).first;
    }
    return it->second * impl_->Scale(size);
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const {
    // Both sides go through Supported, so the pair measured is the pair drawn.
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(Supported(a)),
                                         static_cast<int>(Supported(b))) *
           impl_->Scale(size);
}

int Font::atlasCount() const {
    return static_cast<int>(impl_->atlases.size());
}

bool Font::Glyph(uint32_t cp, float size, float pixelsPerUnit, GlyphQuad& out) const {
    cp = Supported(cp);
    // The glyph's em size in screen pixels; zero or negative sizes draw nothing.
    float needed = size * std::max(pixelsPerUnit, 0.f);
    if (needed <= 0.f) return false;
    const auto& sizes = AtlasSizes();
    int px = sizes.back();
    // Takes the first step that is large enough: size 24 at 1.5 pixels per unit needs 36 and gets
    // 40. The small tolerance stops rounding from pushing 32.005 up to 40.
    for (int s : sizes)
        if (s >= needed - 0.01f) {
            px = s;
            break;
        }
    const Atlas* atlas = impl_->AtlasFor(px);
    if (!atlas) return false;
    for (size_t i = 0; i < kRanges.size(); ++i) {
        const CharRange& r = kRanges[i];
        if (cp < r.first || cp >= r.first + static_cast<uint32_t>(r.count)) continue;
        const stbtt_packedchar& c = atlas->chars[i][cp - r.first];
        // An empty box, as for a space, has nothing to draw; its width still comes from Advance.
        if (c.x1 <= c.x0 || c.y1 <= c.y0) return false;
        // From atlas pixels to the caller's units: size 24 drawn from the 40 px atlas gives 0.6.
        float k = size / static_cast<float>(px);
        // Packed offsets grow downwards, so y is negated and the bottom edge yoff2 becomes the
        // minimum. With k = 0.6, yoff = -30 and yoff2 = 0 the glyph spans 0 to 18 above the
        // baseline.
        out.min = {c.xoff * k, -c.yoff2 * k};
        out.max = {c.xoff2 * k, -c.yoff * k};
        float w = static_cast<float>(atlas->texture.width),
              h = static_cast<float>(atlas->texture.height);
        out.uv = {c.x0 / w, c.y0 / h, c.x1 / w, c.y1 / h};
        out.texture = &atlas->texture;
        return true;
    }
    return false;
}

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0, n = s.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        unsigned char c = byte(i);
        // The lead byte's high bits give the length; a stray continuation byte matches no case and
        // gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        // A sequence cut off by the end of the string fails here, before any byte past the end is
        // read.
        bool ok = len > 0 && i + len <= n;
        // Each continuation byte adds six bits: E2 80 93 goes from 0x2 to 0x80 to 0x2013.
        for (int k = 1; ok && k < len; ++k) {
            if ((byte(i + k) & 0xc0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (byte(i + k) & 0x3f);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up at the next valid lead byte; a string
            // ending in E2 80 yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace engine::ui
