/*
 * Breaks UTF-8 text into lines, aligns the block in a rectangle and draws the glyphs as quads.
 * LayoutText splits the text at newlines, passes each paragraph to BreakParagraph and then sets
 * the baselines. The preferred sizes and Populate all go through it, so preferredHeight sees the
 * same breaks as drawing does for the same rectangle. No layout is kept between calls. Populate
 * gathers the glyph quads once and replays them for each effect pass before the main one.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Kerning counts just for pairs inside [a, b), so a line's width ignores the character after its
// break. An empty range measures 0.
float Measure(const Font& f, const std::vector<uint32_t>& cps, size_t a, size_t b, float size) {
    float w = 0;
    for (size_t i = a; i < b; ++i) {
        w += f.Advance(cps[i], size);
        if (i + 1 < b) w += f.Kerning(cps[i], cps[i + 1], size);
    }
    return w;
}

// Greedy breaking of one paragraph (no '\n' inside).
void BreakParagraph(const Font& f, const std::vector<uint32_t>& p, float size, float width,
                    bool wrap, std::vector<TextLine>& out) {
    // Spaces are trimmed before measuring, so centred and right-aligned lines ignore them. An
    // empty range still adds a line, which keeps blank paragraphs at full height.
    auto push = [&](size_t a, size_t b) {
        while (b > a && p[b - 1] == ' ')
            --b;  // trailing spaces take no room
        TextLine line;
        line.codepoints.assign(p.begin() + a, p.begin() + b);
        line.width = Measure(f, p, a, b, size);
        out.push_back(std::move(line));
    };
    if (!wrap || width <= 0 || Measure(f, p, 0, p.size(), size) <= width) {
        push(0, p.size());
        return;
    }
    size_t start = 0;
    while (start < p.size()) {
        // Widest run of whole words that fits.
        size_t end = start, lastBreak = start;
        float w = 0;
        while (end < p.size()) {
            float add = f.Advance(p[end], size);
            if (end > start) add += f.Kerning(p[end - 1], p[end], size);
            // Spaces may run past the width, since push trims them. The small tolerance keeps
            // rounding from wrapping text whose box was sized to its measured width.
            if (p[end] != ' ' && w + add > width + 1e-3f) break;
            w += add;
            ++end;
            if (p[end - 1] == ' ') lastBreak = end;
        }
        if (end >= p.size()) {
            push(start, p.size());
            break;
        }
        // With room for 8 equal glyphs, "hello world" stops at end 8 with lastBreak 6, so the cut
        // falls before "world". A word without a break is cut at end; start + 1 guarantees
        // progress when not even one glyph fits.
        size_t cut = lastBreak > start ? lastBreak : std::max(end, start + 1);  // long word
        push(start, cut);
        start = cut;
        while (start < p.size() && p[start] == ' ')
            ++start;
    }
}

}  // namespace

TextLayout LayoutText(const Font& font, const std::string& text, float size, const Rect& rect,
                      TextAnchor anchor, bool wrap, float lineSpacing) {
    TextLayout out;
    std::vector<uint32_t> cps = DecodeUtf8(text), paragraph;
    // Runs one step past the end to flush the last paragraph, so "a\n" gives two lines and empty
    // text gives one.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            BreakParagraph(font, paragraph, size, rect.width, wrap, out.lines);
            paragraph.clear();
        } else if (cps[i] != '\r') {
            paragraph.push_back(cps[i] == '\t' ? ' ' : cps[i]);
        }
    }
    out.lineHeight = font.LineHeight(size) * lineSpacing;
    float ascent = font.Ascent(size), descent = font.Descent(size);
    int n = static_cast<int>(out.lines.size());
    // Descent is negative below the baseline, so subtracting it adds height. Three lines with line
    // height 20, ascent 15 and descent -5 make 2 * 20 + 20 = 60.
    float blockHeight = (n - 1) * out.lineHeight + (ascent - descent);
    int a = static_cast<int>(anchor);
    // Anchor value 5 gives column 2 and row 1: middle right.
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = row == 0   ? RectYMax(rect)
                : row == 1 ? RectCenter(rect).y + blockHeight * 0.5f
                           : rect.y + blockHeight;
    for (int i = 0; i < n; ++i) {
        TextLine& line = out.lines[i];
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                : RectXMax(rect) - line.width;
        // The origin is on the baseline and y points up: with top 100, ascent 15 and line height
        // 20, the baselines are at 85, 65 and so on.
        line.origin = {x, top - ascent - i * out.lineHeight};
    }
    return out;
}

std::shared_ptr<Font> Text::resolvedFont() const {
    // An explicit font wins, and bold then has no effect on the choice. Callers check the result
    // for null.
    return font ? font : Font::Default(bold);
}

float Text::preferredWidth() const {
    auto f = resolvedFont();
    if (!f) return 0;
    // With wrapping off, just the newlines break lines, so the empty rectangle does not affect the
    // widths.
    TextLayout l =
        LayoutText(*f, text, fontSize, Rect{}, TextAnchor::UpperLeft, false, lineSpacing);
    float w = 0;
    for (const TextLine& line : l.lines)
        w = std::max(w, line.width);
    return w;
}

float Text::preferredHeight() const {
    auto f = resolvedFont();
    if (!f) return 0;
    // Wrapping depends on the width laid out for the current screen, so the height can change with
    // the screen size.
    Rect r = rectTransform().rect();
    TextLayout l = LayoutText(*f, text, fontSize, r, TextAnchor::UpperLeft,
                              horizontalOverflow == Wrap::Wrap, lineSpacing);
    if (l.lines.empty()) return 0;
    return (l.lines.size() - 1) * l.lineHeight + f->Ascent(fontSize) - f->Descent(fontSize);
}

void Text::Populate(UIPainter& painter, const Rect& rect) const {
    if (text.empty() || fontSize <= 0) return;
    auto f = resolvedFont();
    if (!f) return;
    TextLayout l = LayoutText(*f, text, fontSize, rect, alignment, horizontalOverflow == Wrap::Wrap,
                              lineSpacing);
    float descent = f->Descent(fontSize);
    float ppu = painter.pixelScale();

    struct Placed {
        Vector2 min, max;
        UVRect uv;
        const TextureData* tex;
    };
    std::vector<Placed> glyphs;
    for (const TextLine& line : l.lines) {
        // Lines run downwards, so once one's descent falls below the rectangle the rest would too,
        // and the loop can stop.
        if (verticalOverflow == Vertical::Truncate && line.origin.y + descent < rect.y - 1e-3f)
            break;
        // Start each line on a whole pixel so glyph edges do not straddle pixels.
        Vector2 pen = painter.SnapToPixel(line.origin);
        for (size_t i = 0; i < line.codepoints.size(); ++i) {
            uint32_t cp = line.codepoints[i];
            Font::GlyphQuad q;
            if (f->Glyph(cp, fontSize, ppu, q))
                glyphs.push_back({pen + q.min, pen + q.max, q.uv, q.texture});
            // The pen moves even when Glyph yields no quad, so such characters still leave their
            // gap.
            pen.x += f->Advance(cp, fontSize);
            if (i + 1 < line.codepoints.size())
                pen.x += f->Kerning(cp, line.codepoints[i + 1], fontSize);
        }
    }
    if (glyphs.empty()) return;

    auto draw = [&](Vector2 offset, const Color& c) {
        for (const Placed& g : glyphs)
            painter.Quad(g.tex, g.min + offset, g.max + offset, g.uv, c);
    };
    if (effect == Effect::Shadow) {
        // Scaled by the text's own alpha, so the shadow fades together with the text.
        draw(effectDistance, effectColor * Vector4(1, 1, 1, color.w));
    } else if (effect == Effect::Outline) {
        // The eight directions cover both signs, so the sign of the distance does not matter here.
        Vector2 d = glm::abs(effectDistance);
        const Vector2 dirs[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (const Vector2& dir : dirs)
            draw(dir * d, effectColor * Vector4(1, 1, 1, color.w));
    }
    // Drawn after the effect copies of all glyphs, so no shadow or outline covers a neighbouring
    // letter.
    draw({0, 0}, color);
}

}  // namespace engine::ui
