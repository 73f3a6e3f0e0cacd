// The common way of the shop, task and event popups: the show that hides every node and refreshes
// the contents (or is refused and leaves the open list), the HUD modes and dark back of the show
// and close with the closing marker, the button rule, the shared builders and the outside tap.
//
// The tests run in the booted game at home. A probe popup (a small UIStandardPopup with a marker,
// a switch that refuses the show and the protected helpers made public) stands in for popup 36
// through the popup manager's maker for tests, so that it is opened, listed and closed like any
// other popup.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

namespace {

// Shows and hides driven by the popup manager's common way run under this tag. A count of zero on
// a popup therefore means that neither is in progress, which is how the tests tell a settled popup
// from a moving one.
constexpr int kTag = UIBasePopup::kPopupActionTag;
// The maker, FindPopup and OpenPopup must all be given this same number, or the tests would drive
// the game's own popup instead of the probe.
constexpr ePOPUPTYPE kProbeNumber = POPUP_CEILING;
constexpr int kBackKey = 6;
// Frames enough for any show, hide, close delay or dark-back fade to end.
constexpr int kSettle = 30;

// The probe exposes what the base class decides by itself. The refuse switch turns its show down,
// marker records whether a show reset it and steers the close, and endedTouches counts what
// reached the touch handler. The using lines only widen access, so the tests call the base helpers
// themselves and not copies of them.
class ProbePopup : public UIStandardPopup {
public:
    ProbePopup() : UIStandardPopup("a_board.png", /*rectCollision=*/true) {}
    const char* typeName() const override { return "ProbePopup"; }

    // The refusal returns before the base step, so nothing that step does happens on a refused
    // show.
    bool setInfoBeforeShowAction() override {
        if (refuse) return false;
        return UIStandardPopup::setInfoBeforeShowAction();
    }
    // Only the end of a touch is counted, so one whole tap, which also sends a began event, adds
    // exactly one.
    void touchEvent(platform::Node*, platform::ui::TouchEventType type) override {
        if (type == platform::ui::kTouchEnded) ++endedTouches;
    }

    using UIStandardPopup::acceptButtonTouch;
    using UIStandardPopup::makeBoardTitle;
    using UIStandardPopup::makeCloseButton;
    using UIStandardPopup::makeScreenTitle;
    using UIStandardPopup::m_posTitle;
    using UIStandardPopup::setButtonCaption;

    bool refuse = false;
    // The starting 5 differs from the reset value 0 and from each value the tests assign, so a
    // test can tell a marker that was never reset (still 5) from one that a show has cleared.
    int marker = 5;  // a close type: 0 closes plainly
    int endedTouches = 0;

protected:
    void resetCloseMarker() override { marker = 0; }
    // Any marker other than 0 makes the ordinary close skip the return to the home HUD.
    bool closesPlainly() const override { return marker == 0; }
};

// Gives back an autoreleased popup, so whoever keeps it must hold a reference of its own. If init
// fails, the only reference is released here and the caller gets null.
UIBasePopup* makeProbe() {
    auto* popup = new (std::nothrow) ProbePopup();
    if (!popup) return nullptr;
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Every test starts at home with no popup open and the probe already made by the popup manager.
// SetUp depends on its order: the maker first, then the boot, then the save data, then the run to
// the end of the title.
class PopupSkeletonTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        // Set before the boot, so the maker is in place whenever the popup manager comes to build
        // this number.
        UIManager::setPopupMakerForTest(kProbeNumber, makeProbe);
        velmora::test::GameBootOptions options;
        options.store = {velmora::test::StoreEntry::Bool(GameManager::kKeyFirstOpened, true)};
        ASSERT_TRUE(bootGame(options));
        // Done after the boot, which loads the save data, and before the title ends, so no daily
        // reward is on offer when home is reached. The check for an empty open list below relies
        // on a quiet home.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        step(kSettle);
        ui = UIManager::GetInstance();
        ASSERT_NE(ui, nullptr);
        hud = ui->getMainHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_FALSE(ui->IsOpenPopup());
        // The cast fails for any other class, so a non-null result also proves that the test maker
        // was used for this number.
        probe = dynamic_cast<ProbePopup*>(ui->FindPopup(kProbeNumber));
        ASSERT_NE(probe, nullptr);
    }
    void TearDown() override {
        // The maker is static and would outlive this fixture. Clearing it lets later tests in the
        // same process get the ordinary popup.
        UIManager::setPopupMakerForTest(kProbeNumber, nullptr);
        GameFixture::TearDown();
    }

    // The pointer comes back even when the popup refuses its show, so a caller that cares must
    // check the open list or isShownAndIdle.
    UIBasePopup* openShown(ePOPUPTYPE type) {
        UIBasePopup* popup = ui->OpenPopup(type);
        step(kSettle);
        return popup;
    }
    void closeTop() {
        ui->ClosePopup(false);
        step(kSettle);
    }
    int lastMode() const { return hud->getLastSetHudMode(); }
    bool backShown() const { return hud->getBackBG()->isVisible(); }
    // This is the total since the boot, so tests compare it with an earlier reading and not with a
    // fixed number.
    int okPlays() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }
    // Visibility alone is not enough, as a popup is visible from the start of its show, at scale
    // 0.7. Full scale and no tagged action together mean that the show has ended.
    static bool isShownAndIdle(UIBasePopup* popup) {
        return popup->isVisible() && popup->scale() == 1.f && popup->runningActionCountByTag(kTag) == 0;
    }

    UIManager* ui = nullptr;
    MainHud* hud = nullptr;
    ProbePopup* probe = nullptr;
};

// A chain board -> child -> grandchild -> great-grandchild under the popup's board.
std::vector<platform::Node*> addChain(UIBasePopup* popup) {
    std::vector<platform::Node*> chain;
    platform::Node* parent = popup->getBoard();
    for (int depth = 0; depth < 3; ++depth) {
        platform::Node* node = platform::Node::create();
        parent->addChild(node);
        // The list holds plain pointers. The nodes belong to the tree under the board and stay
        // valid only as long as the popup keeps them.
        chain.push_back(node);
        parent = node;
    }
    return chain;
}

// Uses the exit popup, not the probe, so the reveal is checked on one of the game's own popups.
// The button hangs from the first chain node, deep enough that only a walk through the whole tree
// reaches it.
TEST_F(PopupSkeletonTest, TheShowRevealsEveryNodeAtEveryDepthButLeavesButtonPicturesToTheButton) {
    UIBasePopup* exitPopup = ui->FindPopup(POPUP_EXIT_GAME);
    const std::vector<platform::Node*> chain = addChain(exitPopup);
    // The first node stays visible while the two below it are hidden, so a walk that stopped at
    // the first visible node would be caught.
    chain[1]->setVisible(false);
    chain[2]->setVisible(false);
    // All three pictures use the same frame, so only their visibility flags can tell which one is
    // showing.
    auto* button = platform::ui::PushButton::create(UIStandardPopup::kCloseButtonFrame, UIStandardPopup::kCloseButtonFrame,
                                                    UIStandardPopup::kCloseButtonFrame,
                                                    platform::ui::TextureSource::Frame);
    ASSERT_NE(button, nullptr);
    chain[0]->addChild(button);
    ASSERT_NE(button->pressedImageNode(), nullptr);
    // Without this precondition, the later check could not show that the reveal left the pressed
    // picture alone.
    ASSERT_FALSE(button->pressedImageNode()->isVisible());

    openShown(POPUP_EXIT_GAME);
    ASSERT_TRUE(isShownAndIdle(exitPopup));
    for (platform::Node* node : chain) EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->normalImageNode()->isVisible());
    EXPECT_FALSE(button->pressedImageNode()->isVisible()) << "the pressed picture shows only while pressed";
    EXPECT_FALSE(button->disabledImageNode()->isVisible());
}

TEST_F(PopupSkeletonTest, ARefusedShowHidesEveryNodeLeavesTheHudAndLeavesTheOpenList) {
    const std::vector<platform::Node*> chain = addChain(probe);
    // Sets a HUD mode that the probe's show would replace with HUD_MODE_HIDE_ALL, so finding it
    // unchanged later proves that the refused show never touched the HUD.
    ui->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    ASSERT_FALSE(backShown());
    probe->refuse = true;
    const std::size_t mark = logMark();

    // The probe is returned although it refused, so the return value says nothing about whether
    // the popup is open.
    EXPECT_EQ(ui->OpenPopup(kProbeNumber), probe);
    EXPECT_TRUE(probe->isShowRefused());
    EXPECT_FALSE(ui->IsOpenPopup(kProbeNumber));
    EXPECT_FALSE(ui->IsOpenPopup());
    EXPECT_TRUE(hasLog("UIManager: ProbePopup refused its show and leaves the open list", mark));
    step(kSettle);
    EXPECT_FALSE(probe->isVisible());
    EXPECT_EQ(probe->scale(), 0.f);
    for (platform::Node* node : chain) EXPECT_FALSE(node->isVisible()) << "hidden at every depth";
    EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
    EXPECT_EQ(probe->marker, 5) << "the marker is reset only by a show that goes on";

    // Nothing is left blocking: the back key at home opens the exit popup, and later popups open.
    harness().key(kBackKey);
    step(kSettle);
    UIBasePopup* exitPopup = ui->FindPopup(POPUP_EXIT_GAME);
    EXPECT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_TRUE(isShownAndIdle(exitPopup));
    // An exact comparison: a refused probe left beneath the exit popup would make two entries.
    EXPECT_EQ(ui->GetRenderList(), (std::vector<UIBasePopup*>{exitPopup}));
    closeTop();

    // The next show that goes on clears the refusal.
    probe->refuse = false;
    openShown(kProbeNumber);
    EXPECT_FALSE(probe->isShowRefused());
    EXPECT_TRUE(isShownAndIdle(probe));
    EXPECT_EQ(probe->marker, 0);
    EXPECT_TRUE(ui->IsOpenPopup(kProbeNumber));
}

// Closing the top popup shows the one beneath again through the same show step, so it can refuse
// at that moment too. It must then leave the list as it would on a first opening.
TEST_F(PopupSkeletonTest, APopupBeneathThatRefusesToShowAgainLeavesWhenTheTopCloses) {
    openShown(kProbeNumber);
    openShown(POPUP_EXIT_GAME);
    probe->refuse = true;
    closeTop();
    EXPECT_FALSE(ui->IsOpenPopup());
    EXPECT_FALSE(probe->isVisible());
    EXPECT_EQ(probe->scale(), 0.f);

    // Kept beneath a third popup: the same when the probe itself is the one brought back.
    probe->refuse = false;
    // The stack is heart popup, probe, exit popup. Closing the exit popup brings back the probe,
    // which refuses, so the heart popup must be shown in its place within the same settling time.
    openShown(POPUP_HEART_FULL);
    openShown(kProbeNumber);
    openShown(POPUP_EXIT_GAME);
    probe->refuse = true;
    closeTop();
    EXPECT_EQ(ui->GetRenderList(), (std::vector<UIBasePopup*>{ui->FindPopup(POPUP_HEART_FULL)}))
        << "the next popup beneath is the one shown again";
    EXPECT_TRUE(isShownAndIdle(ui->FindPopup(POPUP_HEART_FULL)));
}

// Each row goes through the same cycle of open, early sample, settled sample, close and hidden
// sample. The early samples must be taken within a frame or two, as the tagged actions are gone
// once the popup settles.
TEST_F(PopupSkeletonTest, EachStandInShowsWithItsHudModeAndClosesPlainly) {
    struct Row {
        ePOPUPTYPE type;
        eHUD_MOD show;
        bool plainClose;  // the close brings back the home HUD and turns the dark back off
    };
    // The buy popups' own close, which leaves the HUD mode alone, comes with their contents: their
    // close is not pinned here.
    const std::vector<Row> rows = {
        {POPUP_HEART_LACK, HUD_MODE_HIDE_ALL_NOT_UPPER_UI, true},
        {POPUP_HEART_FULL, HUD_MODE_HIDE_ALL, true},
        {POPUP_EARN_STAR, HUD_MODE_HIDE_ALL_NOT_UPPER_UI, true},
        {POPUP_EXIT_GAME, HUD_MODE_HIDE_ALL, true},
        {POPUP_BUY_BOOSTER, HUD_MODE_SHOW_UPPER, false},
        {POPUP_BUY_ITEM, HUD_MODE_SHOW_UPPER, false},
        {POPUP_IN_APP_SHOP, HUD_MODE_HIDE_ALL_NOT_UPPER_UI, true},
        {POPUP_AREA, HUD_MODE_HIDE_ALL, true},
    };
    // The heart shortage popup closes itself while hearts are full: one heart short keeps it open.
    UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO)->AddHeartCount(-1);
    step(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        UIBasePopup* popup = ui->OpenPopup(row.type);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(lastMode(), row.show);
        EXPECT_TRUE(backShown());
        step(1);
        // The show: visible at 0.7 at once, then to full size while fading in, tagged throughout.
        EXPECT_TRUE(popup->isVisible());
        EXPECT_FLOAT_EQ(popup->scale(), 0.7f);
        EXPECT_EQ(popup->runningActionCountByTag(kTag), 1);
        step(kSettle);
        EXPECT_TRUE(isShownAndIdle(popup));
        EXPECT_EQ(popup->opacity(), 255);

        ui->ClosePopup(false);
        // Two frames are enough for the hide to start and too few for it to end, so its tagged
        // action can still be counted.
        step(2);
        EXPECT_EQ(popup->runningActionCountByTag(kTag), 1) << "the hide is tagged";
        step(kSettle);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->scale(), 0.f);
        EXPECT_EQ(popup->opacity(), 0);
        EXPECT_FALSE(ui->IsOpenPopup());
        if (row.plainClose) {
            EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
            EXPECT_FALSE(backShown());
        }
        // A row whose close is not pinned may leave the dark back up. Turning it off here means
        // that the next row's dark back can only come from its own show.
        hud->ShowBackBG(false);
        step(kSettle);
    }
}

// The marker matters to the ordinary close only. With marker 1, ClosePopup leaves
// HUD_MODE_HIDE_ALL and the dark back as the show set them, while ClosePopupOutSideRect brings the
// home HUD back with the very same marker.
TEST_F(PopupSkeletonTest, TheClosingMarkerDecidesThePlainCloseButNotTheOutsideOne) {
    struct Case {
        const char* name;
        int marker;
        bool outsideVariant;
        bool homeHudBack;  // HUD mode 8 and the dark back off
    };
    const std::vector<Case> cases = {
        {"plain close", 0, false, true},
        {"closed on the way elsewhere", 1, false, false},
        {"outside variant, plain", 0, true, true},
        {"outside variant, marked", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openShown(kProbeNumber);
        // The first pass starts from 5 and the third from the 1 left by the second, so the zero
        // seen here is the work of the show.
        ASSERT_EQ(probe->marker, 0) << "each show resets the marker";
        ASSERT_EQ(lastMode(), HUD_MODE_HIDE_ALL);
        // Must come after the show, which would otherwise reset the value to 0 and turn every case
        // into a plain close.
        probe->marker = c.marker;
        if (c.outsideVariant) {
            ui->ClosePopupOutSideRect(false);
        } else {
            ui->ClosePopup(false);
        }
        step(kSettle);
        EXPECT_FALSE(ui->IsOpenPopup());
        EXPECT_FALSE(probe->isVisible());
        EXPECT_EQ(lastMode(), c.homeHudBack ? HUD_MODE_POPUP_CLOSE_IN_HOME : HUD_MODE_HIDE_ALL);
        EXPECT_EQ(backShown(), !c.homeHudBack);
        // The marked ordinary close leaves the dark back up, and the next case must not inherit
        // it.
        hud->ShowBackBG(false);
        step(kSettle);
    }
}

// Three traces are planted that a show step would wipe out: marker 3 would become 0, the HUD mode
// would become HUD_MODE_HIDE_ALL, and the hidden chain node would be revealed. All three must
// survive the second opening.
TEST_F(PopupSkeletonTest, OpeningAnOpenPopupAgainRunsNoShowStep) {
    openShown(kProbeNumber);
    probe->marker = 3;
    ui->SetHudMode(HUD_MODE_SHOW_UPPER);
    const std::vector<platform::Node*> chain = addChain(probe);
    chain[2]->setVisible(false);

    EXPECT_EQ(ui->OpenPopup(kProbeNumber), probe);
    // Read with no frame stepped since the call, so an action started by the second opening could
    // not have ended unnoticed.
    EXPECT_EQ(probe->runningActionCountByTag(kTag), 0);
    EXPECT_EQ(probe->marker, 3);
    EXPECT_EQ(lastMode(), HUD_MODE_SHOW_UPPER);
    EXPECT_FALSE(chain[2]->isVisible()) << "the contents are not refreshed";
    EXPECT_EQ(ui->GetRenderList(), (std::vector<UIBasePopup*>{probe}));
}

// Calls the button rule directly instead of tapping, because a tap on a hidden button would not
// get as far as the rule. Each refused case breaks one condition, and the last case meets them
// all.
TEST_F(PopupSkeletonTest, ButtonsActOnlyOnTouchEndedWhileVisibleAndNoPopupActs) {
    using platform::ui::TouchEventType;
    enum class Setup { Idle, Hidden, OtherPopupShowing, OwnShowRunning };
    struct Case {
        const char* name;
        TouchEventType type;
        Setup setup;
        bool acts;
    };
    const std::vector<Case> cases = {
        {"began", platform::ui::kTouchBegan, Setup::Idle, false},
        {"moved", platform::ui::kTouchMoved, Setup::Idle, false},
        {"cancelled", platform::ui::kTouchCancelled, Setup::Idle, false},
        {"ended on a hidden popup", platform::ui::kTouchEnded, Setup::Hidden, false},
        {"ended while another popup shows", platform::ui::kTouchEnded, Setup::OtherPopupShowing, false},
        {"ended during its own show", platform::ui::kTouchEnded, Setup::OwnShowRunning, false},
        {"ended", platform::ui::kTouchEnded, Setup::Idle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(ui->IsOpenPopup());
        // Two frames leave the probe's tagged show running, while openShown would wait until it is
        // over. The assertion further down confirms that the case is really set up.
        if (c.setup == Setup::OwnShowRunning) {
            ui->OpenPopup(kProbeNumber);
            step(2);
        } else {
            openShown(kProbeNumber);
        }
        // Only the visibility changes. The probe is still listed as open and has no action
        // running, so nothing else can explain the refusal.
        if (c.setup == Setup::Hidden) probe->setVisible(false);
        if (c.setup == Setup::OtherPopupShowing) {
            UIBasePopup* other = ui->OpenPopup(POPUP_HEART_FULL);
            step(2);
            ASSERT_GT(other->runningActionCountByTag(kTag), 0);
        }
        if (c.setup == Setup::OwnShowRunning) {
            ASSERT_GT(probe->runningActionCountByTag(kTag), 0);
        }
        // The sound goes with acceptance: an accepted touch adds one play and a refused one adds
        // none.
        const int before = okPlays();
        EXPECT_EQ(probe->acceptButtonTouch(c.type), c.acts);
        EXPECT_EQ(okPlays(), before + (c.acts ? 1 : 0));

        // Undoes the hidden case and lets every running show end before anything is closed. The
        // loop that follows is needed because the case with another popup leaves two in the list,
        // and closing the top one shows the probe again.
        probe->setVisible(true);
        step(kSettle);
        while (ui->IsOpenPopup()) closeTop();
    }

    // The sound keeps its replay interval: a second accepted touch at once acts without a second sound.
    openShown(kProbeNumber);
    // The last table case also played the sound, but the settling, closing and reopening since
    // then take far more frames than the replay interval, so the first touch here is heard.
    const int before = okPlays();
    EXPECT_TRUE(probe->acceptButtonTouch(platform::ui::kTouchEnded));
    EXPECT_TRUE(probe->acceptButtonTouch(platform::ui::kTouchEnded));
    EXPECT_EQ(okPlays(), before + 1);
}

// Builds the parts on the probe and reads their properties back, in an order that matters: both
// title builders set m_posTitle, so the board title's return to its place is checked before the
// screen title replaces that position.
TEST_F(PopupSkeletonTest, TitlesCaptionsAndTheCloseButtonHaveTheCommonStyles) {
    CustomLabel* board = probe->makeBoardTitle(32);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->parent(), probe->getBoard());
    EXPECT_EQ(board->position(), platform::Vec2(UIStandardPopup::kBoardTitleX, UIStandardPopup::kBoardTitleY));
    EXPECT_FLOAT_EQ(board->getMaxWidth(), 440.f);
    EXPECT_FALSE(board->isKeepFitting());
    EXPECT_FLOAT_EQ(board->fontSize(), 50.f);
    EXPECT_EQ(board->horizontalAlignment(), platform::TextHAlign::Center);
    EXPECT_EQ(board->verticalAlignment(), platform::TextVAlign::Bottom);
    EXPECT_EQ(board->textColor(), platform::Color4B(87, 52, 150, 255));
    EXPECT_EQ(board->outlineColor(), platform::Color4B(255, 246, 190, 255));
    EXPECT_EQ(board->outlineWidth(), 5);

    // The show puts the title back at its place.
    board->setPosition(platform::Vec2(1.f, 2.f));
    openShown(kProbeNumber);
    EXPECT_EQ(board->position(), probe->m_posTitle);
    EXPECT_TRUE(board->isVisible());
    closeTop();

    const platform::Size vs = platform::Runtime::instance().visibleSize();
    CustomLabel* screen = probe->makeScreenTitle(32);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parent(), probe->getBoard());
    // Measured from the top of the visible area: at 1560 x 720 this gives (780, 680).
    EXPECT_EQ(screen->position(), platform::Vec2(vs.width / 2.f, vs.height - 40.f));
    // From here on, a show places the title at the screen position and no longer at the board
    // position.
    EXPECT_EQ(probe->m_posTitle, screen->position());
    EXPECT_FLOAT_EQ(screen->getMaxWidth(), 440.f);
    EXPECT_EQ(screen->verticalAlignment(), platform::TextVAlign::Bottom);
    EXPECT_EQ(screen->textColor(), platform::Color4B(255, 255, 255, 255));
    EXPECT_EQ(screen->outlineColor(), platform::Color4B(64, 14, 54, 255));
    EXPECT_EQ(screen->outlineWidth(), 5);

    platform::ui::PushButton* close = probe->makeCloseButton(platform::Vec2(700.f, 520.f));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->parent(), probe->getBoard());
    EXPECT_EQ(close->position(), platform::Vec2(700.f, 520.f));
    EXPECT_EQ(close->normalImageName(), "a_bt_x.png");
    EXPECT_EQ(close->pressedImageName(), "a_bt_x.png");
    EXPECT_EQ(close->disabledImageName(), "a_bt_x.png");
    EXPECT_EQ(close->textureSource(), platform::ui::TextureSource::Frame);
    EXPECT_TRUE(close->isPressedZoom());

    ASSERT_TRUE(probe->setButtonCaption(close, "OK"));
    // The button hands back its title as a general label. The cast proves that the caption is a
    // CustomLabel, the type that carries the fitting width checked below.
    auto* caption = dynamic_cast<CustomLabel*>(close->titleLabel());
    ASSERT_NE(caption, nullptr);
    EXPECT_FLOAT_EQ(caption->fontSize(), 45.f);
    EXPECT_FLOAT_EQ(caption->getMaxWidth(), 200.f);
    EXPECT_TRUE(caption->hasShadow());
    EXPECT_EQ(caption->shadowColor(), platform::Color4B(0, 0, 0, 255));
    EXPECT_EQ(caption->shadowOffset(), platform::Size(2.f, -2.f));
    // A null button is reported by the return value, so a caller may pass on a failed creation
    // without checking it first.
    EXPECT_FALSE(probe->setButtonCaption(nullptr, "OK"));

    // Its touches reach the popup's touch handler.
    openShown(kProbeNumber);
    // The probe is open and settled here, as a tap needs a button that is on screen. Nothing
    // earlier in this test touched the probe, so one tap must bring the count to exactly 1.
    const auto tap = harness().tapNode(close);
    ASSERT_TRUE(tap) << tap.error;
    EXPECT_EQ(probe->endedTouches, 1);
}

// The deciding switch is getenableRectCollision: while it is false, a tap anywhere outside the
// content is ignored. The full-screen popups are checked first, then the exit popup shows that the
// same kind of tap does close a popup with a rectangle.
TEST_F(PopupSkeletonTest, AnOutsideTapClosesABoardPopupPlainlyButNeverAFullScreenOne) {
    for (ePOPUPTYPE type : {POPUP_AREA, POPUP_IN_APP_SHOP, POPUP_BASKET, POPUP_ADS_EVENT, POPUP_PROPELLER,
                            POPUP_PIGGY_BANK, POPUP_NO_ADS}) {
        SCOPED_TRACE(static_cast<int>(type));
        UIBasePopup* popup = openShown(type);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->getenableRectCollision());
        // The two points lie near opposite corners of the screen, and each tap is given time to
        // settle, so a close it started would have finished before the checks.
        for (const platform::Vec2& p : {platform::Vec2(5.f, 5.f), platform::Vec2(1555.f, 715.f)}) {
            harness().tap(p.x, p.y);
            step(kSettle);
        }
        EXPECT_TRUE(ui->IsOpenPopup(type));
        EXPECT_TRUE(isShownAndIdle(popup));
        closeTop();
    }

    // A board popup: the ordinary close, with its HUD mode and dark back.
    UIBasePopup* exitPopup = openShown(POPUP_EXIT_GAME);
    // The tap is placed relative to the popup's own rectangle, 20 units past its right edge at mid
    // height. With a right edge at 1000 and a middle at 360, it lands on (1020, 360), outside in x
    // only.
    const platform::Rect rect = exitPopup->GetCollisionRect();
    harness().tap(rect.maxX() + 20.f, rect.midY());
    step(kSettle);
    EXPECT_FALSE(ui->IsOpenPopup());
    EXPECT_FALSE(exitPopup->isVisible());
    // A tap outside must end in the same state as an ordinary close with marker 0: home HUD back
    // and dark back off.
    EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
}

}  // namespace
