/*
 * Boots the game's UI on an empty scene and checks what popups share through their base: the fit
 * to the screen, the collision rectangle, the hidden start state and the tagged show and hide
 * actions. Tests call boot with a frame size, fetch a popup from the UIManager singleton and step
 * frames by hand, so an animation moves only when a test steps it. The manager hangs in the
 * running scene, so the harness has to be up first, and the manager is destroyed before the
 * harness is torn down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "popups/level/UIStartInfoPopup.h"
#include "popups/shop/UIExitGamePopup.h"
#include "popups/shop/UIInAppShopPopup.h"
#include "tasks/UITaskPopup.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace {

constexpr int kTag = UIBasePopup::kPopupActionTag;

class PopupBaseTest : public ::testing::Test {
protected:
    // The ASSERT macros return only from this helper, so a test body carries on after a failed
    // boot. The harness comes first because the manager is added to its running scene; the last
    // step runs one frame with it attached.
    void boot(platform::Size frame = platform::Size(1560.f, 720.f)) {
        platform::BootOptions options;
        options.frameSize = frame;
        h = std::make_unique<platform::test::Harness>(options);
        ASSERT_TRUE(h->boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); }));
        ui = UIManager::GetInstance();
        ASSERT_NE(ui, nullptr);
        platform::Runtime::instance().runningScene()->addChild(ui, 2);
        h->step(1);
    }
    // After the screen size test both calls run a second time, since its loop already ends each
    // case with them. The null check covers a test that never booted.
    void TearDown() override {
        UIManager::DestroyInstance();
        if (h) h->teardown();
    }
    // Matches a whole line exactly, so the number formatting in an expected text counts too.
    bool hasLog(const std::string& text) const {
        for (const auto& l : h->logLines()) {
            if (l.text == text) return true;
        }
        return false;
    }

    std::unique_ptr<platform::test::Harness> h;
    // Not owned here: the singleton behind it dies in DestroyInstance, and the pointer is stale
    // until the next boot sets it again.
    UIManager* ui = nullptr;
};

TEST_F(PopupBaseTest, PopupScaleShrinksOnNarrowOrLowScreens) {
    struct Case {
        float w, h;
        float scale;
        const char* log;  // the line the base initialisation writes, or null
    };
    // Worked cases: 1280 / 1560 is about 0.82, below 0.9, so the width shrinks the popup. A height
    // of 668 leaves a gap of 52 and gives 668 / 720, while 680 leaves only 40 and keeps scale 1.
    const std::vector<Case> cases = {
        {1280.f, 720.f, 1280.f / 1560.f,
         " ChageView  Scale = 0.820513, width VisibleSize x = 1280.000000, OrderSize x = 1560.000000"},
        {960.f, 720.f, 960.f / 1560.f,
         " ChageView  Scale = 0.615385, width VisibleSize x = 960.000000, OrderSize x = 1560.000000"},
        {1440.f, 720.f, 1.f, nullptr},  // a gap above 30, but 1440/1560 is not below 0.9
        {1404.f, 720.f, 1.f, nullptr},  // exactly 0.9
        {1560.f, 720.f, 1.f, nullptr},
        // The height branch has no 0.9 threshold, only a gap above 50.
        {1560.f, 668.f, 668.f / 720.f,
         " ChageView  Scale = 0.927778, height VisibleSize y = 668.000000, OrderSize y = 720.000000"},
        {1560.f, 680.f, 1.f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        boot(platform::Size(c.w, c.h));
        const platform::Size visible = platform::Runtime::instance().visibleSize();
        ASSERT_FLOAT_EQ(visible.width, c.w);
        ASSERT_FLOAT_EQ(visible.height, c.h);

        UIBasePopup* popup = ui->FindPopup(POPUP_EXIT_GAME);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getPopupScale(), c.scale);
        if (c.log) {
            EXPECT_TRUE(hasLog(c.log));
        } else {
            // Searches the entire log, so this holds only if lines written by earlier, shrunken
            // cases are gone after the reboot.
            for (const auto& l : h->logLines()) EXPECT_EQ(l.text.find("ChageView"), std::string::npos) << l.text;
        }
        EXPECT_FLOAT_EQ(UIBasePopup::ComputePopupScale(platform::Size(1560.f, 720.f), visible), c.scale);

        // The board is scaled by it and the collision rectangle is its scaled extent around the
        // centre of the visible area.
        platform::SpriteNode* board = popup->getBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_FLOAT_EQ(board->scale(), c.scale);
        const platform::Vec2 origin = platform::Runtime::instance().visibleOrigin();
        // The popup has not been shown yet, so its own node scale is still 0; the expected extent
        // therefore comes from the board's size and the fit scale alone.
        const float w = board->contentSize().width * c.scale;
        const float hgt = board->contentSize().height * c.scale;
        const platform::Rect rect = popup->GetCollisionRect();
        EXPECT_FLOAT_EQ(rect.size.width, w);
        EXPECT_FLOAT_EQ(rect.size.height, hgt);
        EXPECT_FLOAT_EQ(rect.midX(), origin.x + c.w / 2.f);
        EXPECT_FLOAT_EQ(rect.midY(), origin.y + c.h / 2.f);
        EXPECT_EQ(popup->position(), platform::Vec2(origin.x + c.w / 2.f, origin.y + c.h / 2.f));

        UIManager::DestroyInstance();
        h->teardown();
    }
}

TEST_F(PopupBaseTest, MadePopupIsHiddenAtScaleZeroWithTheBaseSheetLoaded) {
    boot();
    UIBasePopup* popup = ui->FindPopup(POPUP_EXIT_GAME);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(platform::frameCache().isSheetLoaded(UIBasePopup::kBaseSheet));
    EXPECT_FALSE(popup->isVisible());
    // This is the node scale that show and hide animate, separate from getPopupScale, which holds
    // the fit to the screen.
    EXPECT_EQ(popup->scale(), 0.f);
    EXPECT_TRUE(popup->getFirstShow());
    EXPECT_EQ(popup->getBoard()->parent(), popup);
    EXPECT_EQ(popup->getBoard()->localZOrder(), 0);

    // A class that keeps the base's rectangle answers an empty one and never takes the rule.
    UIBasePopup* shop = ui->FindPopup(POPUP_IN_APP_SHOP);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->getenableRectCollision());
    EXPECT_EQ(shop->GetCollisionRect().size, platform::Size());
}

TEST_F(PopupBaseTest, ShowAndHideCarryThePopupActionTagForTheirDuration) {
    boot();
    UIBasePopup* popup = ui->FindPopup(POPUP_EXIT_GAME);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->GetTimeShowAction(), 0.1f);
    EXPECT_FLOAT_EQ(popup->GetTimeCloseAction(), 0.1f);
    platform::Action* show = popup->actionShow();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->tag(), kTag);
    platform::Action* hide = popup->actionHide();
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->tag(), kTag);

    popup->RunShowAction();
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 1);
    MainHud* hud = ui->getMainHud();
    // The backdrop is up as soon as the show is started, before any frame has run.
    EXPECT_TRUE(hud->getBackBG()->isVisible());
    h->step(1);
    EXPECT_TRUE(popup->isVisible());
    // The show jumps to 0.7 on its first frame and grows from there to 1, rather than starting at
    // 0.
    EXPECT_FLOAT_EQ(popup->scale(), 0.7f);
    EXPECT_FALSE(popup->getFirstShow());
    EXPECT_TRUE(popup->getBoard()->isVisible());
    // At 60 frames a second 0.1 s is six frames; with the step above, seven have run.
    h->step(6);
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 0);
    EXPECT_FLOAT_EQ(popup->scale(), 1.f);

    popup->RunCloseAction();
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 1);
    h->step(7);
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->scale(), 0.f);
    // The backdrop gets twenty further frames, as its hiding is not tied to the frame in which the
    // popup's action ends.
    h->step(20);
    EXPECT_FALSE(hud->getBackBG()->isVisible());
}

TEST_F(PopupBaseTest, AskingTheCloseTimeStopsARunningShow) {
    boot();
    UIBasePopup* popup = ui->FindPopup(POPUP_EXIT_GAME);
    popup->RunShowAction();
    h->step(3);
    ASSERT_EQ(popup->runningActionCountByTag(kTag), 1);
    const float partway = popup->scale();
    EXPECT_GT(partway, 0.7f);
    EXPECT_LT(partway, 1.f);

    // This getter has a side effect: it stops the running tagged action, so calling it just to
    // read the duration freezes a show midway.
    EXPECT_FLOAT_EQ(popup->GetTimeCloseAction(), 0.1f);
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 0);
    // Ten frames would be enough to finish the show, so an unchanged scale proves it was stopped
    // and did not merely lose its tag.
    h->step(10);
    EXPECT_FLOAT_EQ(popup->scale(), partway);

    // A new show replaces a running hide the same way.
    popup->RunCloseAction();
    h->step(2);
    popup->RunShowAction();
    // A count of 2 would mean the hide was still running beside the show and could leave the popup
    // hidden at scale 0.
    EXPECT_EQ(popup->runningActionCountByTag(kTag), 1);
    h->step(10);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->scale(), 1.f);
}

TEST_F(PopupBaseTest, ShowResetsTheStartPopupsCloseType) {
    boot();
    auto* start = dynamic_cast<UIStartInfoPopup*>(ui->FindPopup(POPUP_START_INFO));
    ASSERT_NE(start, nullptr);
    // A value other than the one expected after opening, so that the reset can be seen.
    start->setCloseType(UIStartInfoPopup::CLOSE_TYPE_ADS_START);
    EXPECT_EQ(start->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_ADS_START);
    ui->OpenPopup(POPUP_START_INFO);
    // No frame is stepped in between: the reset happens inside OpenPopup itself, so a close type
    // meant to last has to be set after opening.
    EXPECT_EQ(start->getCloseType(), UIStartInfoPopup::CLOSE_TYPE_CLOSE);
}

}  // namespace
