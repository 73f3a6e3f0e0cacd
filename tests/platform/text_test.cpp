// Text labels: deterministic metrics, synchronous re-measure, TTF resolution and fallback.
#include <gtest/gtest.h>

#include <string>

#include "graphics_fixture.h"
#include "platform/text.h"

namespace gfxtest {
namespace {

class TextTest : public GraphicsFixture {};

TEST_F(TextTest, MetricsFollowTheRule) {
    struct Case {
        const char* label;
        std::string text;
        float size;
        // A zero in either dimension leaves it to be measured from the text. A non-zero width is
        // both the wrap limit and the reported width, even when a single word is longer. At size
        // 20, "aaaa bbbb" is 9 x 10 = 90 wide, so it shares a line at a limit of 90 but not at 89.
        Size dims;
        int outline;
        // The outline is added on both sides after the dimensions apply: 100 by 40 with an outline
        // of 3 gives 106 by 46.
        Size expected;
        int lines;
    };
    // A printable ASCII character is half the size wide, any other code point or invalid byte the
    // full size, and a line is 1.25 times the size high. So 15 characters at 40 give 15 x 20 = 300
    // by 50, and two stray bytes before an "a" at 10 give 10 + 10 + 5 = 25. That literal is split
    // in two because the hex escape would otherwise take the "a" as one more digit.
    const Case cases[] = {
        {"the example", "Tap to continue", 40, {}, 0, {300, 50}, 1},
        {"empty", "", 40, {}, 0, {0, 0}, 0},
        {"two-byte code point", "h\xC3\xA9llo", 20, {}, 0, {60, 25}, 1},
        {"three-byte code points", "\xE6\x97\xA5\xE6\x9C\xAC", 30, {}, 0, {60, 37.5f}, 1},
        {"four-byte code point", "\xF0\x9F\x98\x80!", 10, {}, 0, {15, 12.5f}, 1},
        {"invalid bytes count one each", "\xFF\xC3" "a", 10, {}, 0, {25, 12.5f}, 1},
        {"control character is not printable ASCII", "a\tb", 10, {}, 0, {20, 12.5f}, 1},
        {"newline: widest line", "ab\ncdef", 20, {}, 0, {40, 50}, 2},
        {"trailing newline adds a line", "ab\n", 20, {}, 0, {20, 50}, 2},
        {"wrap at spaces", "aaaa bbbb cccc", 20, {100, 0}, 0, {100, 50}, 2},
        {"wrap exact fit", "aaaa bbbb cccc", 20, {90, 0}, 0, {90, 50}, 2},
        {"wrap just short", "aaaa bbbb cccc", 20, {89, 0}, 0, {89, 75}, 3},
        {"long word stays whole", "abcdefghij", 20, {50, 0}, 0, {50, 25}, 1},
        {"wrap and newline", "aa bb\ncc", 20, {30, 0}, 0, {30, 75}, 3},
        {"dimension height wins", "x", 20, {0, 80}, 0, {10, 80}, 1},
        {"both dimensions", "aaaa bbbb", 20, {50, 30}, 0, {50, 30}, 2},
        {"outline adds twice its width", "Tap to continue", 40, {}, 2, {304, 54}, 1},
        {"outline with dimensions", "x", 20, {100, 40}, 3, {106, 46}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts at a value no text can have, so a measure that leaves the count unwritten fails
        // even for the empty text, which expects 0.
        int lines = -1;
        EXPECT_EQ(TextItem::measure(c.text, c.size, c.dims, c.outline, &lines), c.expected);
        EXPECT_EQ(lines, c.lines);

        // A label measures the same, with or without an outline set on it.
        TextItem* t = TextItem::createSystem(c.text, "Arial", c.size, c.dims);
        ASSERT_NE(t, nullptr);
        if (c.outline) t->enableOutline(Color4B(0, 0, 0, 255), c.outline);
        EXPECT_EQ(t->contentSize(), c.expected);
        EXPECT_EQ(t->lineCount(), c.lines);
    }
}

TEST_F(TextTest, EveryChangeRemeasuresAtOnce) {
    // The file has to exist before the label is made, since a path that does not resolve gives
    // null.
    writeAsset("fonts/Round.ttf", "stub");
    TextItem* t = TextItem::createTtf("Tap to continue", "fonts/Round.ttf", 40);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->contentSize(), Size(300, 50));

    t->setString("Tap");
    EXPECT_EQ(t->contentSize(), Size(60, 50));
    t->setTtfFontSize(39.5f);  // the 0.5-pt fitting steps
    // 3 x 19.75 = 59.25 wide and 39.5 x 1.25 = 49.375 high.
    EXPECT_EQ(t->contentSize(), Size(59.25f, 49.375f));
    EXPECT_FLOAT_EQ(t->fontSize(), 39.5f);
    t->setSystemFontSize(10);  // not the label's kind: stored only
    EXPECT_FLOAT_EQ(t->fontSize(), 39.5f);
    EXPECT_FLOAT_EQ(t->systemFontSize(), 10);
    t->setTtfFontSize(0);  // refused
    EXPECT_FLOAT_EQ(t->fontSize(), 39.5f);
    // Back to 40, so the checks below start again from 60 by 50.
    t->setTtfFontSize(40);

    // Neither the shadow's offset and blur nor bold takes part in the metrics, so the size must
    // stay as it was.
    t->enableShadow(Color4B(0, 0, 0, 128), Size(2, -2), 1);
    t->enableBold();
    EXPECT_EQ(t->contentSize(), Size(60, 50));
    EXPECT_TRUE(t->hasShadow());
    EXPECT_TRUE(t->isBold());

    t->enableOutline(Color4B(255, 255, 255, 255), 3);
    EXPECT_EQ(t->contentSize(), Size(66, 56));
    t->setDimensions(200, 0);
    // The set width replaces the measured 60 and the height stays one line of 50; the outline then
    // adds 6 to each.
    EXPECT_EQ(t->contentSize(), Size(206, 56));
    t->enableOutline(Color4B(255, 255, 255, 255), 0);  // off
    EXPECT_EQ(t->contentSize(), Size(200, 50));
    // Zero dimensions bring back the natural size: the widest line is 3 x 20 = 60, and two lines
    // are 2 x 50 = 100 high.
    t->setDimensions(0, 0);
    t->setString("one\ntwo");
    EXPECT_EQ(t->contentSize(), Size(60, 100));
}

TEST_F(TextTest, MissingTtfGivesNullAndTheSystemFontWorks) {
    // With this file in place, the wrong-case name fails on its case alone and the zero size on
    // its size alone.
    writeAsset("fonts/Round.ttf", "not a real font");
    EXPECT_EQ(TextItem::createTtf("Hi", "fonts/Missing.ttf", 30), nullptr);
    EXPECT_EQ(TextItem::createTtf("Hi", "fonts/round.ttf", 30), nullptr);  // case-sensitive
    EXPECT_EQ(TextItem::createTtf("Hi", "", 30), nullptr);
    EXPECT_EQ(TextItem::createTtf("Hi", "fonts/Round.ttf", 0), nullptr);
    EXPECT_EQ(TextItem::createTtf("Hi", "../escape.ttf", 30), nullptr);
    EXPECT_TRUE(logged("fonts/Missing.ttf"));

    // The contents are never read: a stub file resolves.
    TextItem* ttf = TextItem::createTtf("Hi", "fonts/Round.ttf", 30, Size(), TextHAlign::Center,
                                        TextVAlign::Bottom);
    ASSERT_NE(ttf, nullptr);
    EXPECT_FALSE(ttf->isSystemFont());
    EXPECT_EQ(ttf->fontName(), "fonts/Round.ttf");
    EXPECT_EQ(ttf->horizontalAlignment(), TextHAlign::Center);
    EXPECT_EQ(ttf->verticalAlignment(), TextVAlign::Bottom);

    // The fallback the game takes.
    TextItem* sys = TextItem::createSystem("Hi", "", 30, Size(), TextHAlign::Right, TextVAlign::Center);
    ASSERT_NE(sys, nullptr);
    EXPECT_TRUE(sys->isSystemFont());
    EXPECT_FLOAT_EQ(sys->fontSize(), 30);
    EXPECT_EQ(sys->contentSize(), Size(30, 37.5f));
    sys->setAlignment(TextHAlign::Left, TextVAlign::Top);
    EXPECT_EQ(sys->horizontalAlignment(), TextHAlign::Left);
    EXPECT_EQ(sys->verticalAlignment(), TextVAlign::Top);
}

TEST_F(TextTest, TextCascadesAndCentresItsAnchor) {
    Node* parent = Node::create();
    // Switched on by hand for the plain node; the labels are expected to cascade without being
    // told.
    parent->setCascadeOpacityEnabled(true);
    TextItem* t = TextItem::createSystem("x", "Arial", 20);
    TextItem* inner = TextItem::createSystem("y", "Arial", 20);
    parent->addChild(t);
    t->addChild(inner);
    EXPECT_TRUE(t->isCascadeOpacityEnabled());
    EXPECT_TRUE(t->isCascadeColorEnabled());
    EXPECT_EQ(t->anchorPoint(), Vec2(0.5f, 0.5f));
    parent->setOpacity(128);
    t->setOpacity(128);
    // 128 x 128 / 255 is about 64.
    EXPECT_EQ(t->displayedOpacity(), 64);
    // The inner label keeps its full opacity, so it shows what reaches it: 64. Passing on the
    // outer label's own setting would give 128.
    EXPECT_EQ(inner->displayedOpacity(), 64);  // the text cascades its own displayed value
}

}  // namespace
}  // namespace gfxtest
