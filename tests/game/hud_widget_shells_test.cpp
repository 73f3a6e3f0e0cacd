// The HUD widget classes' image factories: each makes its own class with the pictures and the show
// strategy asked for, and refuses (null, logged, no crash) a strategy that is already in use.
#include <gtest/gtest.h>

#include <string>

#include "events/UICeilingSystemButton.h"
#include "game_fixture.h"
#include "hud/UIHomeCounterButtons.h"
#include "hud/UIHomeOptionButton.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameMissionHud.h"
#include "hud/UIInGameMissionInfo.h"
#include "hud/UIInGameOptionButton.h"
#include "hud/UISideButtons.h"
#include "hud/UISideGauges.h"
#include "hud/UISideTimers.h"
#include "platform/ui_button.h"
#include "popups/shop/UIHeartButton.h"
#include "tasks/UITaskButton.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/UIBaseBtn.h"

namespace {

using platform::ui::TextureSource;
using velmora::test::GameFixture;

// A sample frame with its own size (300 x 130), so a resolved picture shows in the widget's size.
const std::string kImage = "btn_play.png";
const platform::Size kImageSize(300, 130);

// Gives the factories one common function type, so they fit in a table. T::create may return a
// pointer to its own class, which converts to UIBaseBtn* on return; T must therefore derive from
// UIBaseBtn and accept these five arguments.
template <class T>
UIBaseBtn* make(ButtonShowStrategy* strategy) {
    return T::create(kImage, kImage, kImage, strategy, TextureSource::Frame);
}

// One row of the table. The type text serves twice: as the label in a failure trace and as the
// exact text that typeName() must return.
struct Case {
    const char* type;
    UIBaseBtn* (*make)(ButtonShowStrategy*);
};

// Both tests below walk this table, so a new widget class needs one row to get both checks. The
// text and the template argument are written separately and must agree: a row that names one class
// and makes another fails the typeName() comparison.
const Case kCases[] = {
    {"UIStartButton", make<UIStartButton>},
    {"UICoinButton", make<UICoinButton>},
    {"UICoinIconButton", make<UICoinIconButton>},
    {"UIStarButton", make<UIStarButton>},
    {"UIStarIconButton", make<UIStarIconButton>},
    {"UIAreaButton", make<UIAreaButton>},
    {"UIInGameMissionHud", make<UIInGameMissionHud>},
    {"UIInGameMissionInfo", make<UIInGameMissionInfo>},
    {"UIInGameItemHud", make<UIInGameItemHud>},
    {"UIHomeOptionButton", make<UIHomeOptionButton>},
    {"UIInGameOptionButton", make<UIInGameOptionButton>},
    {"UISpecialPackButton", make<UISpecialPackButton>},
    {"UISpecialPackIconButton", make<UISpecialPackIconButton>},
    {"UIBeginnerPackButton", make<UIBeginnerPackButton>},
    {"UIBeginnerPackIconButton", make<UIBeginnerPackIconButton>},
    {"UIPropellerButton", make<UIPropellerButton>},
    {"UIPropellerIconButton", make<UIPropellerIconButton>},
    {"UIMagicPassButton", make<UIMagicPassButton>},
    {"UIMagicPassIconButton", make<UIMagicPassIconButton>},
    {"UISpecialBasketButton", make<UISpecialBasketButton>},
    {"UISpecialBasketIconButton", make<UISpecialBasketIconButton>},
    {"UIDailyAdsButton", make<UIDailyAdsButton>},
    {"UIDailyAdsIconButton", make<UIDailyAdsIconButton>},
    {"UIPiggyBankButton", make<UIPiggyBankButton>},
    {"UIPiggyBankIconButton", make<UIPiggyBankIconButton>},
    {"UIRouletteButton", make<UIRouletteButton>},
    {"UIRouletteIconButton", make<UIRouletteIconButton>},
    {"UIBeginnerPackTimer", make<UIBeginnerPackTimer>},
    {"UIPropellerTimer", make<UIPropellerTimer>},
    {"UIMagicPassTimer", make<UIMagicPassTimer>},
    {"UIPiggyBankCoinBar", make<UIPiggyBankCoinBar>},
    {"UIPropellerGauge", make<UIPropellerGauge>},
    {"UIMagicPassGauge", make<UIMagicPassGauge>},
    {"UISpecialBasketGauge", make<UISpecialBasketGauge>},
    {"UIDailyAdsGauge", make<UIDailyAdsGauge>},
    {"UITaskButton", make<UITaskButton>},
    {"UIHeartButton", make<UIHeartButton>},
    {"UIHeartIconButton", make<UIHeartIconButton>},
    {"UICeilingSystemButton", make<UICeilingSystemButton>},
    {"UICeilingSystemIconButton", make<UICeilingSystemIconButton>},
    {"UICeilingSystemGauge", make<UICeilingSystemGauge>},
};

class HudWidgetShellsTest : public GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(bootGame()); }
};

TEST_F(HudWidgetShellsTest, EachFactoryMakesItsClassWithThePicturesAndTheStrategy) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        // Each row needs a fresh strategy. The widget takes it as a child, so one shared between
        // rows would be refused from the second row on.
        ButtonShowStrategy* strategy = ButtonShowMove::create();
        UIBaseBtn* widget = c.make(strategy);
        // Stops the whole test, not just this row, because the lines below dereference the widget.
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->typeName(), c.type);
        EXPECT_EQ(widget->normalImageName(), kImage);
        EXPECT_EQ(widget->pressedImageName(), kImage);
        EXPECT_EQ(widget->disabledImageName(), kImage);
        EXPECT_EQ(widget->textureSource(), TextureSource::Frame);
        EXPECT_EQ(widget->contentSize(), kImageSize);
        // The link is checked from both ends: the widget returns the strategy, and the strategy's
        // parent is the widget.
        EXPECT_EQ(widget->getShowStrategy(), strategy);
        EXPECT_EQ(strategy->parent(), widget);
    }

    // The home option button's picture path also makes its five pairs, centred on the picture.
    UIHomeOptionButton* option = UIHomeOptionButton::create(kImage, kImage, kImage, nullptr, TextureSource::Frame);
    ASSERT_NE(option, nullptr);
    // The cast in the loop relies on the button types being numbered from 0 without gaps, with
    // BUTTON_TYPE_COUNT as their number.
    for (int i = 0; i < UIHomeOptionButton::BUTTON_TYPE_COUNT; ++i) {
        const auto type = static_cast<UIHomeOptionButton::eBUTTON_TYPE>(i);
        for (platform::ui::PushButton* b : {option->GetOnButton(type), option->GetOffButton(type)}) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->parent(), option);
            // For the 300 x 130 frame both buttons of a pair sit at (150, 65), so they lie on top
            // of each other.
            EXPECT_EQ(b->position(), platform::Vec2(kImageSize.width * 0.5f, kImageSize.height * 0.5f));
        }
    }
}

TEST_F(HudWidgetShellsTest, EachFactoryRefusesAStrategyOfAnotherButton) {
    ButtonShowStrategy* taken = ButtonShowFollow::create();
    // Making this button succeeds and gives the strategy its parent. From here on it counts as in
    // use, which is the state each factory in the loop has to refuse.
    UIBaseBtn* owner = UIBaseBtn::create(kImage, kImage, kImage, taken, TextureSource::Frame);
    ASSERT_NE(owner, nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        // Taken anew for each row, so that a refusal logged for an earlier class cannot satisfy
        // the check for this one.
        const std::size_t mark = logMark();
        EXPECT_EQ(c.make(taken), nullptr);
        EXPECT_TRUE(hasLog("UIBaseBtn::init: the show strategy already belongs to another button", mark));
        // A refused factory must leave the first pairing as it was, at both ends. If it moved the
        // strategy before noticing the conflict, this row or the next would show it.
        EXPECT_EQ(taken->parent(), owner);
        EXPECT_EQ(owner->getShowStrategy(), taken);
    }
}

}  // namespace
