/*
 * Lays out and draws text labels and checks the result in the draw list, where glyphs are read
 * back as rectangles and compared with the label's screen rect. Sizes given to a label or to the
 * layout are in canvas units, while the rectangles are in pixels, so expected distances carry the
 * factor 1.5 of the fixture's screen. A label's fields may be changed at any time, but the change
 * shows only in the list of the next build. The last test covers UTF-8 decoding by itself and
 * needs no world.
 */
#include <cmath>
#include <set>

#include "UITestFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct Quad {
    float xmin, ymin, xmax, ymax;
    // The UV span times the texture size; set against the height in pixels it tells how far the
    // atlas is scaled.
    float texW, texH;  // texels covered
};
// The textured quads (glyphs) of a draw list, four vertices each.
std::vector<Quad> Glyphs(const DrawList2D& l) {
    std::vector<Quad> out;
    for (const DrawCommand2D& c : l.commands) {
        if (!c.texture) continue;
        // Six indices make one quad, so the step relies on textured commands holding nothing but
        // whole quads.
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 6) {
            // The bounds start inside out, so the first vertex replaces both ends.
            Quad q{1e9f, 1e9f, -1e9f, -1e9f, 0, 0};
            float umin = 1e9f, umax = -1e9f, vmin = 1e9f, vmax = -1e9f;
            for (uint32_t k = 0; k < 6; ++k) {
                // The two triangles share two corners, which are visited twice; for a minimum or
                // maximum that does no harm.
                const Vertex2D& v = l.vertices[l.indices[i + k]];
                q.xmin = std::min(q.xmin, v.x);
                q.xmax = std::max(q.xmax, v.x);
                q.ymin = std::min(q.ymin, v.y);
                q.ymax = std::max(q.ymax, v.y);
                umin = std::min(umin, v.u);
                umax = std::max(umax, v.u);
                vmin = std::min(vmin, v.v);
                vmax = std::max(vmax, v.v);
            }
            q.texW = (umax - umin) * c.texture->width;
            q.texH = (vmax - vmin) * c.texture->height;
            out.push_back(q);
        }
    }
    return out;
}

class UITextTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        SetScreen(1080, 1920);  // scale 1.5
        canvas = CreateCanvas("Canvas");
    }
    Text* Label(const std::string& s, float size, Vector2 box, TextAnchor anchor) {
        Text* t = CreateText(&canvas->transform(), "Text", s, size, colors::white, anchor);
        // An effect adds copies of the glyphs. Without one each inked letter gives one quad, which
        // the counts below rely on.
        t->effect = Text::Effect::None;
        t->rectTransform().sizeDelta = box;
        return t;
    }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(UITextTest, GlyphQuadsLieInsideTheRectAndAreCrisp) {
    ASSERT_TRUE(Font::Default(true)) << "DejaVu Sans Bold is needed (fonts-dejavu-core)";
    Text* t = Label("LEVEL 3", 64, {600, 100}, TextAnchor::MiddleCenter);
    Rect r = t->rectTransform().screenRect();
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        SetScreen(w, h);
        // The rect is in pixels, so it has to be read again after the screen size changes.
        r = t->rectTransform().screenRect();
        auto glyphs = Glyphs(Build());
        ASSERT_EQ(glyphs.size(), 6u) << "six letters with ink, the space has none";
        for (const Quad& q : glyphs) {
            EXPECT_GE(q.xmin, r.x);
            EXPECT_LE(q.xmax, RectXMax(r));
            EXPECT_GE(q.ymin, r.y);
            EXPECT_LE(q.ymax, RectYMax(r));
            // The atlas is never magnified and at most a quarter larger than drawn.
            float ratio = q.texH / (q.ymax - q.ymin);
            // For example, 50 texels drawn 40 pixels high give 1.25 and pass; 40 texels drawn 50
            // pixels high give 0.8, a blurred glyph, and fail.
            EXPECT_GE(ratio, 0.99f);
            EXPECT_LE(ratio, 1.26f);
        }
        // Left to right in string order.
        for (size_t i = 1; i < glyphs.size(); ++i)
            EXPECT_GT(glyphs[i].xmin, glyphs[i - 1].xmin);
    }
}

TEST_F(UITextTest, WrapsAtTheWidthAndBreaksLongWords) {
    const std::string s = "the quick brown fox jumps over the lazy dog again and again";
    Text* t = Label(s, 40, {300, 600}, TextAnchor::UpperLeft);
    auto font = t->resolvedFont();
    ASSERT_TRUE(font);
    TextLayout layout =
        LayoutText(*font, s, 40, t->rectTransform().rect(), TextAnchor::UpperLeft, true, 1.f);
    ASSERT_GT(layout.lines.size(), 2u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 300.f);
        for (uint32_t cp : line.codepoints)
            joined.push_back(static_cast<char>(cp));
        // Stands for the space dropped at the line break. The one after the last line is popped
        // below, so equality with the source proves that a break costs exactly one space.
        joined.push_back(' ');
        EXPECT_NE(line.codepoints.front(), uint32_t(' '));
    }
    joined.pop_back();
    EXPECT_EQ(joined, s) << "lines break at spaces and keep every word";
    // Each line would have fitted one more word only past the width.
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        const auto& next = layout.lines[i + 1].codepoints;
        // If the next line is a single word, find returns the end and the whole line counts as the
        // word.
        size_t word = std::find(next.begin(), next.end(), uint32_t(' ')) - next.begin();
        float extra = font->Advance(' ', 40);
        for (size_t k = 0; k < word; ++k)
            extra += font->Advance(next[k], 40);
        EXPECT_GT(layout.lines[i].width + extra, 300.f - 1.f);
    }
    // The drawn glyphs stay in the rect's width (give or take a side bearing, as the 'j' of
    // "jumps" starting a line), on several baselines.
    Rect r = t->rectTransform().screenRect();
    // In pixels: 0.08 * 40 * 1.5 = 4.8.
    const float bearing = 0.08f * 40 * 1.5f;
    std::set<int> tops;
    for (const Quad& q : Glyphs(Build())) {
        EXPECT_GE(q.xmin, r.x - bearing);
        EXPECT_LE(q.xmax, RectXMax(r) + bearing);
        tops.insert(
            static_cast<int>(std::round((RectYMax(r) - q.ymax) / (layout.lineHeight * 1.5f))));
    }
    EXPECT_EQ(tops.size(), layout.lines.size());

    // A word wider than the rect is cut inside; without wrapping nothing breaks but '\n'.
    TextLayout cut = LayoutText(*font, "Supercalifragilistic", 40, {0, 0, 120, 100},
                                TextAnchor::UpperLeft, true, 1.f);
    EXPECT_GT(cut.lines.size(), 2u);
    for (const TextLine& line : cut.lines)
        EXPECT_LE(line.width, 120.f);
    // With wrapping off the width of 120 is ignored, so only the newline splits the text.
    TextLayout flat =
        LayoutText(*font, s + "\nsecond", 40, {0, 0, 120, 100}, TextAnchor::UpperLeft, false, 1.f);
    EXPECT_EQ(flat.lines.size(), 2u);
}

TEST_F(UITextTest, AlignsHorizontallyAndVertically) {
    Text* t = Label("VICTORY", 48, {800, 400}, TextAnchor::MiddleLeft);
    Rect r = t->rectTransform().screenRect();
    // Builds anew on each call, so it measures the alignment set just before it.
    auto span = [&] {
        auto g = Glyphs(Build());
        Quad s{1e9f, 1e9f, -1e9f, -1e9f, 0, 0};
        for (const Quad& q : g) {
            s.xmin = std::min(s.xmin, q.xmin);
            s.xmax = std::max(s.xmax, q.xmax);
            s.ymin = std::min(s.ymin, q.ymin);
            s.ymax = std::max(s.ymax, q.ymax);
        }
        return s;
    };
    const float bearing = 6;  // pixels of side bearing a glyph may leave
    Quad left = span();
    EXPECT_NEAR(left.xmin, r.x, bearing);
    t->alignment = TextAnchor::MiddleCenter;
    Quad centre = span();
    EXPECT_NEAR((centre.xmin + centre.xmax) / 2, RectCenter(r).x, bearing);
    // The tolerance is 18 pixels, because centring the line does not centre the ink of capitals,
    // which have no descenders.
    EXPECT_NEAR((centre.ymin + centre.ymax) / 2, RectCenter(r).y, 0.25f * 48 * 1.5f);
    // Alignment may only move the text, not change its width.
    EXPECT_NEAR(centre.xmax - centre.xmin, left.xmax - left.xmin, 1.f);
    t->alignment = TextAnchor::MiddleRight;
    EXPECT_NEAR(span().xmax, RectXMax(r), bearing);
    t->alignment = TextAnchor::UpperCenter;
    Quad upper = span();
    t->alignment = TextAnchor::LowerCenter;
    Quad lower = span();
    // The rect is 600 pixels high and the text size 72, so going from the middle to an edge moves
    // the text by well over 100 pixels.
    EXPECT_GT(upper.ymin, centre.ymin + 100);
    EXPECT_LT(lower.ymax, centre.ymax - 100);
    EXPECT_LE(upper.ymax, RectYMax(r));
    EXPECT_GE(lower.ymin, r.y - 0.3f * 48 * 1.5f);  // descenders may dip below
}

TEST_F(UITextTest, EffectsDrawCopiesBehindTheGlyphs) {
    Text* t = Label("AB", 40, {400, 100}, TextAnchor::MiddleCenter);
    size_t plain = Glyphs(Build()).size();
    ASSERT_EQ(plain, 2u);
    t->effect = Text::Effect::Shadow;
    t->effectColor = {0, 0, 0, 0.5f};
    t->effectDistance = {2, -2};
    DrawList2D shadow = Build();
    ASSERT_EQ(Glyphs(shadow).size(), 2 * plain);
    // The shadow comes first, offset down and right, in the effect colour.
    EXPECT_EQ(shadow.vertices.front().rgba, PackColor({0, 0, 0, 0.5f}));
    EXPECT_EQ(shadow.vertices.back().rgba, PackColor(colors::white));
    // Quads 0 and 1 are the shadows of A and B, 2 and 3 the letters themselves, so 0 and 2 are the
    // same letter, 3 pixels apart.
    EXPECT_NEAR(Glyphs(shadow)[0].xmin - Glyphs(shadow)[2].xmin, 2 * 1.5f, 1e-3f);
    EXPECT_NEAR(Glyphs(shadow)[0].ymin - Glyphs(shadow)[2].ymin, -2 * 1.5f, 1e-3f);
    t->effect = Text::Effect::Outline;
    // Eight copies and the glyph itself for each letter, 18 quads here.
    EXPECT_EQ(Glyphs(Build()).size(), 9 * plain);
}

TEST_F(UITextTest, MissingFontIsReportedAndDrawsNothing) {
    const std::string path = dataDir + "/no-such-font.ttf";
    Font::SetDefaultPaths(path, path);
    LogCapture log;
    Label("LEVEL 3", 64, {600, 100}, TextAnchor::MiddleCenter);
    DrawList2D l = Build();
    Step();
    // The default paths are shared by all fonts users, so they are set again before the first
    // ASSERT, which would leave the test early on failure.
    Font::SetDefaultPaths("", "");
    EXPECT_TRUE(l.vertices.empty());
    ASSERT_EQ(log.lines.size(), 1u) << "one error, not one per frame";
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].message.find(path), std::string::npos);

    // A file that is not a font is refused the same way.
    const std::string junk = dataDir + "/junk.ttf";
    // The file has to exist, or the load would fail for want of a file and not for its contents.
    ASSERT_TRUE(WriteFileAtomic(junk, std::string("not a font at all")));
    EXPECT_EQ(Font::Load(junk), nullptr);
    EXPECT_TRUE(log.Contains(junk));
}

TEST(UIUtf8, DecodesAndReplacesMalformedBytes) {
    // A two-byte and a three-byte sequence: C3 A9 gives 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x80\xA6"), (std::vector<uint32_t>{'A', 0xE9, 0x2026}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    // E2 calls for two continuation bytes, but 0x28 is not one. E2 alone is replaced, 0x28 is read
    // afresh as '(', and A1 is a continuation byte with no lead.
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
}
