// Localized labels (font choice, fitting to a maximum width, the per-frame refit) and the two
// text actions that run on them (the count-up and the typing).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "common/CustomLabel.h"
#include "common/StringBy.h"
#include "common/StringShowTo.h"
#include "platform/action.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/testing/harness.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR"
#endif

namespace {

using platform::TextHAlign;
using platform::TextVAlign;

const char* const kEnglishFont = "fonts/gomarice_rocks.ttf";
const char* const kOtherFont = "fonts/arial.ttf";

class LabelTest : public ::testing::Test {
protected:
    // Boots on a copy of the shipped tables, with the font files present when asked, and keeps the
    // save holder (the language table lives in it) in the running scene.
    void boot(const std::string& language, bool withFonts) {
        platform::BootOptions options;
        options.languageCode = language;
        h = std::make_unique<platform::test::Harness>(options);
        namespace fs = std::filesystem;
        const fs::path root(VELMORA_ASSETS_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_TRUE(h->writeAsset(fs::relative(entry.path(), root).generic_string(), bytes));
        }
        if (withFonts) {
            ASSERT_TRUE(h->writeAsset(kEnglishFont, "ttf"));
            ASSERT_TRUE(h->writeAsset(kOtherFont, "ttf"));
        }
        ASSERT_TRUE(h->boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); }));
        UserSaveData* save = UserSaveData::GetInstance();
        ASSERT_NE(save, nullptr);
        scene()->addChild(save);
    }
    void TearDown() override {
        if (h) h->teardown();
    }
    static platform::SceneRoot* scene() { return platform::Runtime::instance().runningScene(); }

    static CustomLabel* fitted(const std::string& text, float size, float maxWidth, bool keep,
                               const char* font = kEnglishFont) {
        return CustomLabel::create(text, font, size, platform::Size(), TextHAlign::Center, TextVAlign::Center,
                                   maxWidth, keep, false);
    }

    std::unique_ptr<platform::test::Harness> h;
};

TEST_F(LabelTest, FontChoiceFollowsLanguageFileAndFlag) {
    struct Case {
        const char* language;
        bool fonts;
        const char* font;
        bool flag;
        bool expectSystem;
    };
    const Case cases[] = {
        {"en", true, kEnglishFont, false, false},  // the font file draws
        {"en", true, kEnglishFont, true, true},    // the caller asks for the system font
        {"en", false, kEnglishFont, false, true},  // a missing file falls back
        {"en", true, "", false, true},             // no file named at all
        {"ja", true, kOtherFont, false, true},     // these languages always use the system font
        {"ru", true, kOtherFont, false, true},
        {"de", true, kOtherFont, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.font + (c.fonts ? " present" : " missing"));
        boot(c.language, c.fonts);
        CustomLabel* label = CustomLabel::create("Play", c.font, 30.f, platform::Size(), TextHAlign::Center,
                                                 TextVAlign::Center, c.flag);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isSystemFont(), c.expectSystem);
        EXPECT_FLOAT_EQ(label->fontSize(), 30.f);
        EXPECT_EQ(label->string(), "Play");
        EXPECT_EQ(label->horizontalAlignment(), TextHAlign::Center);
        EXPECT_EQ(label->verticalAlignment(), TextVAlign::Center);
        h->teardown();
        h.reset();
    }
}

TEST_F(LabelTest, FailingFontFileGivesNullAndFlagLogs) {
    boot("en", true);
    // The font file exists, yet a size of 0 cannot make a TrueType label.
    EXPECT_EQ(CustomLabel::create("x", kEnglishFont, 0.f, platform::Size(), TextHAlign::Center,
                                  TextVAlign::Center, false),
              nullptr);

    auto count = [&](const std::string& text, std::size_t mark) {
        int n = 0;
        const auto& lines = h->logLines();
        for (std::size_t i = mark; i < lines.size(); ++i) n += lines[i].text == text ? 1 : 0;
        return n;
    };
    std::size_t mark = h->logLines().size();
    ASSERT_NE(CustomLabel::create("Hello", kEnglishFont, 20.f, platform::Size(), TextHAlign::Center,
                                  TextVAlign::Center, 0.f, false, true),
              nullptr);
    EXPECT_EQ(count("[SYSTEM FONT]: 1", mark), 1);
    EXPECT_EQ(count("[SYSTEM FONT]: Hello", mark), 1);

    mark = h->logLines().size();
    ASSERT_NE(fitted("Hello", 20.f, 0.f, false), nullptr);
    EXPECT_EQ(count("[SYSTEM FONT]: 0", mark), 1);
    EXPECT_EQ(count("[SYSTEM FONT]: Hello", mark), 0);

    mark = h->logLines().size();
    ASSERT_NE(CustomLabel::create("Hello", kEnglishFont, 20.f, platform::Size(), TextHAlign::Center,
                                  TextVAlign::Center, true),
              nullptr);
    EXPECT_EQ(count("[SYSTEM FONT]: 1", mark), 0);
}

TEST_F(LabelTest, FirstFitShrinksInHalfPointSteps) {
    for (bool fonts : {true, false}) {  // TrueType and system-font labels shrink alike
        SCOPED_TRACE(fonts ? "ttf" : "system");
        boot("en", fonts);
        // "Hello" at 20 is 50 wide: it fits 30 at 12 (5 x 0.5 x 12 = 30).
        CustomLabel* label = fitted("Hello", 20.f, 30.f, false);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isSystemFont(), !fonts);
        EXPECT_FLOAT_EQ(label->fontSize(), 12.f);
        EXPECT_FLOAT_EQ(label->getFittedFontSize(), 12.f);
        EXPECT_FLOAT_EQ(label->getFittedRatio(), 1.f);

        // 49 wide: 19.5 gives 48.75, the first half-point step that fits.
        CustomLabel* odd = fitted("Hello", 20.f, 49.f, false);
        EXPECT_FLOAT_EQ(odd->fontSize(), 19.5f);

        // A text that fits keeps its size; maximum width 0 never fits.
        CustomLabel* fits = fitted("Hi", 20.f, 100.f, false);
        EXPECT_FLOAT_EQ(fits->fontSize(), 20.f);
        EXPECT_FLOAT_EQ(fits->getFittedRatio(), 0.2f);
        CustomLabel* none = fitted("A very long text indeed", 20.f, 0.f, true);
        EXPECT_FLOAT_EQ(none->fontSize(), 20.f);
        EXPECT_FLOAT_EQ(none->getFittedFontSize(), 0.f);
        EXPECT_FLOAT_EQ(none->getFittedRatio(), 0.f);
        h->teardown();
        h.reset();
    }
}

// A caption scaled to the room its button leaves: down when wider, back to 1 when it fits, never
// below 0.
TEST_F(LabelTest, ScaleToWidthShrinksAWiderLabelOnlyAndNeverBelowZero) {
    boot("en", true);
    // "Hello" at 20 is 50 wide.
    CustomLabel* label = fitted("Hello", 20.f, 0.f, false);
    ASSERT_NE(label, nullptr);
    ASSERT_FLOAT_EQ(label->contentSize().width, 50.f);
    const struct {
        float room;
        float scale;
    } cases[] = {{25.f, 0.5f}, {50.f, 1.f}, {80.f, 1.f}, {40.f, 0.8f}, {0.f, 0.f}, {-10.f, 0.f}, {60.f, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        label->scaleToWidth(c.room);
        EXPECT_FLOAT_EQ(label->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(label->scaleY(), c.scale);
    }
}

TEST_F(LabelTest, UnreachableWidthStopsAtTheSmallestFont) {
    boot("en", true);
    // A fixed box wider than the maximum never gets narrower, and half a point of ten characters is
    // still wider than 1: both stop at 0.5 instead of shrinking for ever.
    CustomLabel* box = CustomLabel::create("Hi", kEnglishFont, 20.f, platform::Size(200.f, 0.f),
                                           TextHAlign::Center, TextVAlign::Center, 100.f, false, false);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->fontSize(), 0.5f);
    CustomLabel* tiny = fitted("0123456789", 20.f, 1.f, false);
    ASSERT_NE(tiny, nullptr);
    EXPECT_FLOAT_EQ(tiny->fontSize(), 0.5f);
}

TEST_F(LabelTest, KeepFittingRefitsOnTheNextFrame) {
    boot("en", true);
    CustomLabel* label = fitted("Hi", 20.f, 100.f, true);
    CustomLabel* once = fitted("Hi", 20.f, 100.f, false);
    scene()->addChild(label);
    scene()->addChild(once);

    const std::string longText(20, 'a');  // 200 wide at 20
    label->setString(longText);
    once->setString(longText);
    EXPECT_FLOAT_EQ(label->fontSize(), 20.f);  // not before the frame
    h->step(1);
    EXPECT_FLOAT_EQ(label->fontSize(), 10.f);
    EXPECT_FLOAT_EQ(once->fontSize(), 20.f);   // fitted at creation only

    label->setString("Hi");
    h->step(1);
    EXPECT_FLOAT_EQ(label->fontSize(), 20.f);  // back to the size found at creation

    // A hidden label is left alone.
    label->setVisible(false);
    label->setString(longText);
    h->step(1);
    EXPECT_FLOAT_EQ(label->fontSize(), 20.f);
    label->setVisible(true);
    h->step(1);
    EXPECT_FLOAT_EQ(label->fontSize(), 10.f);

    // Out of the scene it stops refitting.
    label->retain();
    label->removeFromParent();
    label->setString("Hi");
    h->step(1);
    EXPECT_FLOAT_EQ(label->fontSize(), 10.f);
    label->release();
}

TEST_F(LabelTest, OnAButtonRefitsOnlyWhileThePressedPictureIsHidden) {
    boot("en", true);
    auto* plain = platform::ui::PushButton::create("btn_normal.png");
    auto* pressable = platform::ui::PushButton::create("btn_normal.png", "btn_pressed.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pressable, nullptr);
    ASSERT_EQ(plain->pressedImageNode(), nullptr);
    ASSERT_NE(pressable->pressedImageNode(), nullptr);
    scene()->addChild(plain);
    scene()->addChild(pressable);

    CustomLabel* onPlain = fitted("Hi", 20.f, 100.f, true);
    CustomLabel* onPressable = fitted("Hi", 20.f, 100.f, true);
    plain->addChild(onPlain);
    pressable->addChild(onPressable);
    const std::string longText(20, 'a');
    onPlain->setString(longText);
    onPressable->setString(longText);

    pressable->pressedImageNode()->setVisible(true);  // as while pressed
    h->step(1);
    EXPECT_FLOAT_EQ(onPlain->fontSize(), 20.f);
    EXPECT_FLOAT_EQ(onPressable->fontSize(), 20.f);
    pressable->pressedImageNode()->setVisible(false);
    h->step(1);
    EXPECT_FLOAT_EQ(onPlain->fontSize(), 20.f);
    EXPECT_FLOAT_EQ(onPressable->fontSize(), 10.f);
}

// ---- the count-up --------------------------------------------------------------------------

TEST_F(LabelTest, OnlyIntegerReadsTheDigitsBeforeTheFullStop) {
    const std::pair<const char*, int> cases[] = {
        {"50", 50},        {"1,234", 1234},   {"12.75", 12},  {"x3y4", 34},
        {"abc", 0},        {"", 0},           {".5", 0},      {"-7", 7},
        {"99999999999", INT_MAX},             {"Lv.12", 0},   {"007", 7},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StringBy::getOnlyInteger(text), expected) << text;
    }
}

TEST_F(LabelTest, CountUpAddsCumulativelyAndNeverShowsMoreThanTheTarget) {
    boot("en", false);
    CustomLabel* label = fitted("50", 20.f, 0.f, false);
    scene()->addChild(label);
    StringBy* up = StringBy::create(1.f, 100, "x", true);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->reverse(), nullptr);
    up->startWithTarget(label);
    up->update(0.25f);
    EXPECT_EQ(label->string(), "x75");   // 50 + 100 x 0.25
    up->update(0.5f);
    EXPECT_EQ(label->string(), "x100");  // 75 + 50 passes the target: the target is shown
    up->update(0.75f);
    EXPECT_EQ(label->string(), "x100");

    // A start above the target shows the target at once; the affix may follow the number; a
    // fractional start counts from its whole part.
    label->setString("250");
    StringBy* down = StringBy::create(1.f, 100, " coins", false);
    down->startWithTarget(label);
    down->update(0.f);
    EXPECT_EQ(label->string(), "100 coins");
    label->setString("12.9");
    StringBy* frac = StringBy::create(1.f, 20, "", false);
    frac->startWithTarget(label);
    frac->update(0.1f);
    EXPECT_EQ(label->string(), "14");
}

TEST_F(LabelTest, CountUpRunOnALabelEndsOnTheTarget) {
    boot("en", false);
    CustomLabel* label = fitted("0", 20.f, 0.f, false);
    scene()->addChild(label);
    StringBy* up = StringBy::create(0.5f, 40, "+", true);
    auto* copy = dynamic_cast<StringBy*>(up->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->duration(), 0.5f);
    label->run(copy);
    std::vector<std::string> shown;
    for (int i = 0; i < 31; ++i) {
        h->step(1);
        shown.push_back(label->string());
    }
    EXPECT_EQ(shown.front(), "+0");  // the first step has progress 0
    EXPECT_EQ(shown.back(), "+40");
    EXPECT_EQ(label->runningActionCount(), 0);
    EXPECT_EQ(StringBy::create(-1.f, 10, "", false), nullptr);
}

// ---- the typing ----------------------------------------------------------------------------

TEST_F(LabelTest, TypingShowsFloorOfLengthTimesProgress) {
    boot("en", false);
    CustomLabel* label = fitted("", 20.f, 0.f, false);
    scene()->addChild(label);

    StringShowTo* typing = StringShowTo::create(0.5f, "LOADING");
    ASSERT_NE(typing, nullptr);
    EXPECT_FLOAT_EQ(typing->duration(), 3.f);  // (7 - 1) x 0.5
    EXPECT_EQ(typing->reverse(), nullptr);
    typing->startWithTarget(label);
    const std::pair<float, const char*> steps[] = {
        {0.f, ""}, {0.5f, "LOA"}, {0.99f, "LOADIN"}, {1.f, "LOADING"},
    };
    for (const auto& [t, expected] : steps) {
        typing->update(t);
        EXPECT_EQ(label->string(), expected) << t;
    }

    // Bytes, not characters: "é" is two bytes and may be cut.
    StringShowTo* bytes = StringShowTo::create(0.1f, "h\xC3\xA9llo");
    bytes->startWithTarget(label);
    bytes->update(0.34f);
    EXPECT_EQ(label->string(), "h\xC3");

    auto* copy = dynamic_cast<StringShowTo*>(typing->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->duration(), 3.f);
    EXPECT_EQ(StringShowTo::create(-0.5f, "abc"), nullptr);
}

TEST_F(LabelTest, ShortTextsFinishAtOnce) {
    boot("en", false);
    CustomLabel* one = fitted("", 20.f, 0.f, false);
    CustomLabel* empty = fitted("old", 20.f, 0.f, false);
    scene()->addChild(one);
    scene()->addChild(empty);

    StringShowTo* single = StringShowTo::create(0.5f, "A");
    StringShowTo* none = StringShowTo::create(0.5f, "");
    ASSERT_NE(single, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_FLOAT_EQ(single->duration(), 0.f);
    EXPECT_FLOAT_EQ(none->duration(), 0.f);  // no wrap-around of the length minus one
    one->run(single);
    empty->run(none);
    h->step(1);
    EXPECT_EQ(one->string(), "A");
    EXPECT_EQ(empty->string(), "");
    EXPECT_EQ(one->runningActionCount(), 0);
    EXPECT_EQ(empty->runningActionCount(), 0);
}

TEST_F(LabelTest, TypingRepeatsForeverOnTheLoadingText) {
    boot("en", false);
    CustomLabel* label = fitted("", 20.f, 0.f, false);
    scene()->addChild(label);
    label->run(platform::act::forever(StringShowTo::create(0.5f, "LOADING")));
    h->step(1);
    EXPECT_EQ(label->string(), "");
    h->step(90);  // 1.5 s of 3 s
    EXPECT_EQ(label->string(), "LOA");
    h->step(120);  // 3.5 s into the second round: 0.5 s
    EXPECT_EQ(label->string(), "L");
}

}  // namespace
