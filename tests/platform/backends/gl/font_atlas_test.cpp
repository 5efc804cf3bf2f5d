/*
 * Tests the text side of the GL interface: decoding UTF-8, loading a font and laying out text as
 * glyph quads. The fixture loads a system font for the layout tests, which compare the quads'
 * bounds with the text rectangle. Coordinates grow upward, so the top of a rectangle is its max.y
 * and later lines have smaller y.
 */
#include "platform/backends/gl/font_atlas.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"

namespace ks::gl
{
namespace
{

// The fixture's tests need this file: when it cannot be loaded, the ASSERT in SetUp fails them
// before their body runs.
constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Utf8Test, DecodesAndReplacesBrokenSequences)
{
    // One sequence each of one, two, three and four bytes.
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\xB2"),
              std::u32string(U"A\u00E9\u20AC\U0001F6B2"));
    EXPECT_EQ(DecodeUtf8("a\xC3"), std::u32string(U"a\uFFFD")) << "cut short";
    // Decoding goes on right after the bad lead byte, so the `(` survives as a character; the
    // stray continuation byte then gives a second replacement.
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1z"), std::u32string(U"\uFFFD(\uFFFDz"))
        << "a bad continuation byte";
    EXPECT_EQ(DecodeUtf8("\xFF"), std::u32string(U"\uFFFD"));
}

class FontAtlasTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(font.Load(FONT)); }

    FontAtlas font;
};

struct Box
{
    // Starts inside out, so that the first quad sets both corners. With no quads, min stays above
    // max.
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

Box Extent(const std::vector<GlyphQuad>& quads)
{
    Box b;
    for (const GlyphQuad& q : quads)
    {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

TEST_F(FontAtlasTest, AlignmentPlacesTheTextInsideItsRectangle)
{
    struct Case
    {
        HorizontalAlign h;
        VerticalAlign v;
    };
    const float width = font.MeasureWidth("Level 12", 40);
    EXPECT_GT(width, 100.0f);
    EXPECT_LT(width, 200.0f);
    for (const Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top},
                         Case{HorizontalAlign::Center, VerticalAlign::Middle},
                         Case{HorizontalAlign::Right, VerticalAlign::Bottom}})
    {
        std::vector<GlyphQuad> quads;
        font.Layout({.text = "Level 12",
                     .min = {100, 100},
                     .max = {500, 300},
                     .size = 40,
                     .horizontal = c.h,
                     .vertical = c.v},
                    quads);
        ASSERT_EQ(quads.size(), 7u) << "a quad per visible glyph, none for the space";
        const Box b = Extent(quads);
        // Glyph boxes carry the distance field's margin; allow for it.
        const float margin = FontAtlas::FIELD_PADDING * 40.0f / FontAtlas::BAKE_HEIGHT + 2.0f;
        switch (c.h)
        {
            case HorizontalAlign::Left:
                EXPECT_NEAR(b.min.x, 100, margin);
                break;
            case HorizontalAlign::Center:
                EXPECT_NEAR((b.min.x + b.max.x) / 2, 300, margin);
                break;
            case HorizontalAlign::Right:
                EXPECT_NEAR(b.max.x, 500, margin);
                break;
        }
        switch (c.v)
        {
            case VerticalAlign::Top:
                // The glyphs may begin up to 10 pixels further below the edge, since letters do
                // not fill the whole height of their line. The next check holds any overshoot
                // above the edge to the plain margin.
                EXPECT_NEAR(b.max.y, 300, margin + 10);
                EXPECT_LT(b.max.y, 300 + margin);
                break;
            case VerticalAlign::Middle:
                EXPECT_NEAR((b.min.y + b.max.y) / 2, 200, margin + 6);
                break;
            case VerticalAlign::Bottom:
                EXPECT_GT(b.min.y, 100 - margin);
                EXPECT_LT(b.min.y, 100 + 12);
                break;
        }
    }
}

TEST_F(FontAtlasTest, LinesBreakAtNewlinesAndStackDownward)
{
    std::vector<GlyphQuad> one;
    std::vector<GlyphQuad> two;
    font.Layout({.text = "AB",
                 .min = {0, 0},
                 .max = {400, 400},
                 .size = 30,
                 .vertical = VerticalAlign::Top},
                one);
    font.Layout({.text = "AB\nAB",
                 .min = {0, 0},
                 .max = {400, 400},
                 .size = 30,
                 .vertical = VerticalAlign::Top},
                two);
    // Quads 0 and 1 are the first line, 2 and 3 the second, so quad 2 is the same letter as quad 0
    // one line lower.
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[0].min, one[0].min) << "the first line stays at the top";
    EXPECT_NEAR(two[0].min.y - two[2].min.y, 30.0f, 1.0f)
        << "one line height apart (the font has no line gap)";
    EXPECT_EQ(two[2].min.x, two[0].min.x);
}

TEST(FontLoadTest, AMissingFontIsReportedByName)
{
    LogCapture log;
    FontAtlas font;
    EXPECT_FALSE(font.Load("/nonexistent/Font.ttf"));
    std::vector<GlyphQuad> quads;
    // Layout may be called on an atlas without a font: it adds no quads and no second line to the
    // log.
    font.Layout({.text = "x", .max = {10, 10}}, quads);
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(log.Texts(LogChannel::Error),
              std::vector<std::string>{
                  "Font \"/nonexistent/Font.ttf\" cannot be read; texts are not drawn"});
}

}  // namespace
}  // namespace ks::gl
