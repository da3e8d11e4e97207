#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A string drawn in the element's rectangle. `fontSize` is in canvas units (an em), so text
// scales with the canvas. Without a `font`, DejaVu Sans is used (Bold when `bold`). When the
// font cannot be loaded nothing is drawn (the load error names the file).
class Text : public Graphic {
  public:
    enum class Wrap { Wrap, Overflow };          // horizontal: break lines at the width, or not
    enum class Vertical { Overflow, Truncate };  // lines below the rect: drawn, or dropped
    enum class Effect { None, Shadow, Outline };

    Text() { raycastTarget = false; }  // labels do not catch pointers unless asked

    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 32.f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Wrap horizontalOverflow = Wrap::Wrap;
    Vertical verticalOverflow = Vertical::Overflow;
    float lineSpacing = 1.f;
    // Contrast: a copy behind the glyphs, offset by `effectDistance` (Shadow), or in eight
    // directions around them (Outline). Canvas units; y up.
    Effect effect = Effect::None;
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vector2 effectDistance{2.f, -2.f};

    // The font that draws this text, or null.
    std::shared_ptr<Font> resolvedFont() const;
    // Size of the text on one line per paragraph (no wrapping), in canvas units.
    float preferredWidth() const;
    // Height of the text wrapped at the current rect width.
    float preferredHeight() const;

    void Populate(UIPainter& painter, const Rect& rect) const override;
};

// Lines of a text laid out in a rect; positions are local canvas units.
struct TextLine {
    std::vector<uint32_t> codepoints;
    float width = 0;
    Vector2 origin;  // pen start on the baseline
};
struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;
};
// Breaks `text` into lines (at spaces, or inside a word longer than the width) and places
// them by `anchor`. A width of 0 or less, or wrap off, breaks only at '\n'.
TextLayout LayoutText(const Font& font, const std::string& text, float size, const Rect& rect,
                      TextAnchor anchor, bool wrap, float lineSpacing);

}  // namespace engine::ui
