#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

// A TrueType font read from disk and rasterised on the CPU into glyph atlases, one per pixel
// size step (12 to 160 px), each made on first use. Sizes are em sizes; metrics come from
// the outlines, so layout does not depend on which atlas draws the glyphs. Covers ASCII,
// Latin-1 and common punctuation; other characters draw as '?'.
class Font {
  public:
    // The font at `path`, loaded once and shared. Null when the file is missing or not a
    // font; the error names the path and is logged once.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans or DejaVu Sans Bold from the system font folder.
    static std::shared_ptr<Font> Default(bool bold = false);
    // Where Default looks (tests point it elsewhere); "" restores the system paths.
    static void SetDefaultPaths(const std::string& regular, const std::string& bold);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // Metrics for an em size of `size` units (y up: descent is negative).
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;  // ascent - descent + line gap
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    // Where one glyph draws, relative to the pen on the baseline (y up), in the same units
    // as `size`, and its atlas region. `pixelsPerUnit` (screen pixels per unit) picks the
    // atlas. False for glyphs with no ink (space).
    struct GlyphQuad {
        Vector2 min, max;
        UVRect uv;
        const TextureData* texture = nullptr;
    };
    bool Glyph(uint32_t codepoint, float size, float pixelsPerUnit, GlyphQuad& out) const;

    // Atlas pixel sizes used; exposed for tests and the debug overlay.
    static const std::vector<int>& AtlasSizes();
    int atlasCount() const;

  private:
    struct Impl;
    explicit Font(std::string path, std::unique_ptr<Impl> impl);
    uint32_t Supported(uint32_t cp) const;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace engine::ui
