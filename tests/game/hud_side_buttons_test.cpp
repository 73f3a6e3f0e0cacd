// The side plates and their icons: a tap that ends opens the event's popup through each widget's
// own handler, after the guard and only while no popup is open and no popup action runs; the other
// touch phases do nothing; a plate and its icon share their pressed look both ways through the
// registry; the roulette pair opens nothing; the propeller and basket icons change their picture
// at every show.
//
// Every test starts at home with 40 levels cleared (as the runner's --clears makes it: every side
// feature introduced), once the home group has come in and the launch's events are over. Plates
// of one column may share a slot, so a real tap first leaves only the plate under test visible.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/runner_save.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UISideButtons.h"
#include "platform/action.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::Vec2;
using platform::ui::TextureSource;
using platform::ui::TouchEventType;

constexpr int kClears = 40;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr int kPastSoundInterval = 10;
constexpr int kHudBackFrames = 60;
// A point of a 110 x 110 side plate that no icon, ring, timer, bar or clock picture covers.
const Vec2 kPlateOnlyPoint(102.f, 102.f);
// Icons are tapped this far up and right in their box, above the bar's picture (drawn over them).
constexpr float kIconOnlyShare = 0.9f;

const eUI_TYPE kSidePlates[] = {UI_TYPE_SPECIAL_PACK_BTN, UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_PROPELLER_BTN,
                                UI_TYPE_MAGIC_PASS_BTN,   UI_TYPE_SPECIAL_BASKET_BTN, UI_TYPE_DAILY_ADS_BTN,
                                UI_TYPE_PIGGY_BANK_BTN,   UI_TYPE_CEILING_SYSTEM_BTN};

struct SideCase {
    const char* name;
    eUI_TYPE id;
    eUI_TYPE partner;
    eUI_TYPE plate;  // the plate the widget is, or stands on
    ePOPUPTYPE popup;
};

const SideCase kCases[] = {
    {"special pack plate", UI_TYPE_SPECIAL_PACK_BTN, UI_TYPE_SPECIAL_PACK_ICON_BTN, UI_TYPE_SPECIAL_PACK_BTN,
     POPUP_SPECIAL_PACK},
    {"special pack icon", UI_TYPE_SPECIAL_PACK_ICON_BTN, UI_TYPE_SPECIAL_PACK_BTN, UI_TYPE_SPECIAL_PACK_BTN,
     POPUP_SPECIAL_PACK},
    {"beginner pack plate", UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_BEGINNER_PACK_ICON_BTN, UI_TYPE_BEGINNER_PACK_BTN,
     POPUP_BEGINNERS_PACK},
    {"beginner pack icon", UI_TYPE_BEGINNER_PACK_ICON_BTN, UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_BEGINNER_PACK_BTN,
     POPUP_BEGINNERS_PACK},
    {"propeller plate", UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_ICON_BTN, UI_TYPE_PROPELLER_BTN, POPUP_PROPELLER},
    {"propeller icon", UI_TYPE_PROPELLER_ICON_BTN, UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_BTN, POPUP_PROPELLER},
    {"magic pass plate", UI_TYPE_MAGIC_PASS_BTN, UI_TYPE_MAGIC_PASS_ICON_BTN, UI_TYPE_MAGIC_PASS_BTN,
     POPUP_MAGIC_PASS},
    {"magic pass icon", UI_TYPE_MAGIC_PASS_ICON_BTN, UI_TYPE_MAGIC_PASS_BTN, UI_TYPE_MAGIC_PASS_BTN,
     POPUP_MAGIC_PASS},
    {"basket plate", UI_TYPE_SPECIAL_BASKET_BTN, UI_TYPE_SPECIAL_BASKET_ICON_BTN, UI_TYPE_SPECIAL_BASKET_BTN,
     POPUP_BASKET},
    {"basket icon", UI_TYPE_SPECIAL_BASKET_ICON_BTN, UI_TYPE_SPECIAL_BASKET_BTN, UI_TYPE_SPECIAL_BASKET_BTN,
     POPUP_BASKET},
    {"daily ads plate", UI_TYPE_DAILY_ADS_BTN, UI_TYPE_DAILY_ADS_ICON_BTN, UI_TYPE_DAILY_ADS_BTN, POPUP_ADS_EVENT},
    {"daily ads icon", UI_TYPE_DAILY_ADS_ICON_BTN, UI_TYPE_DAILY_ADS_BTN, UI_TYPE_DAILY_ADS_BTN, POPUP_ADS_EVENT},
    {"piggy bank plate", UI_TYPE_PIGGY_BANK_BTN, UI_TYPE_PIGGY_BANK_ICON_BTN, UI_TYPE_PIGGY_BANK_BTN,
     POPUP_PIGGY_BANK},
    {"piggy bank icon", UI_TYPE_PIGGY_BANK_ICON_BTN, UI_TYPE_PIGGY_BANK_BTN, UI_TYPE_PIGGY_BANK_BTN,
     POPUP_PIGGY_BANK},
};

class HudSideButtonsTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        velmora::test::GameBootOptions options;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
    }

    UIBaseBtn* widget(eUI_TYPE id) const { return hud->FindUIBtn(id); }
    std::vector<ePOPUPTYPE> openRequests() const { return UIManager::GetInstance()->getOpenRequests(); }
    int tapSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

    // Every popup closed, its close over and the home group back where it stands.
    void closePopups() {
        UIManager::GetInstance()->CloseAllPopup();
        for (int i = 0; i < 120 && EventManager::GetInstance()->IsPopupActionEventRunning(); ++i) step();
        step(kHudBackFrames);
        step(kPastSoundInterval);
    }

    // Only this plate of both columns visible, standing still at its destination.
    void soloPlate(eUI_TYPE plateId) {
        for (eUI_TYPE id : kSidePlates) {
            if (UIBaseBtn* p = widget(id)) p->setVisible(id == plateId);
        }
        UIBaseBtn* plate = widget(plateId);
        ASSERT_NE(plate, nullptr);
        plate->stopActions();
        plate->setPosition(plate->getDestPosition());
        plate->setOpacity(255);
    }

    // A real touch down and up at a point of the node.
    void tapAt(platform::Node* node, const Vec2& local) {
        const Vec2 at = node->toWorld(local);
        harness().touchDown(at.x, at.y);
        harness().touchUp(at.x, at.y);
    }

    MainHud* hud = nullptr;
};

// ---- taps ---------------------------------------------------------------------------------------

TEST_F(HudSideButtonsTest, ARealTapOnEachPlateAndIconOpensItsEventsPopupThroughItsOwnHandler) {
    for (const SideCase& c : kCases) {
        SCOPED_TRACE(c.name);
        soloPlate(c.plate);
        UIBaseBtn* w = widget(c.id);
        ASSERT_NE(w, nullptr);
        const std::size_t requests = openRequests().size();
        const int sounds = tapSounds();
        // The HUD's construction gave each plate the HUD's handler (which acts only on the dark
        // layer); the handler the widget installed on entering the scene takes the tap instead.
        if (c.id == c.plate) {
            tapAt(w, kPlateOnlyPoint);
        } else {
            tapAt(w, Vec2(w->contentSize().width * kIconOnlyShare, w->contentSize().height * kIconOnlyShare));
        }
        ASSERT_EQ(openRequests().size(), requests + 1);
        EXPECT_EQ(openRequests().back(), c.popup);
        EXPECT_EQ(tapSounds(), sounds + 1);
        closePopups();
    }
}

TEST_F(HudSideButtonsTest, BeginMoveAndCancelDoNothing) {
    const std::size_t requests = openRequests().size();
    const int sounds = tapSounds();
    for (const SideCase& c : kCases) {
        SCOPED_TRACE(c.name);
        UIBaseBtn* w = widget(c.id);
        for (TouchEventType phase :
             {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            EXPECT_TRUE(w->touchEvent(w, phase)) << phase;
        }
    }
    step();
    EXPECT_EQ(openRequests().size(), requests);
    EXPECT_EQ(tapSounds(), sounds);
}

TEST_F(HudSideButtonsTest, AnEndedTapIsRefusedWhileSomethingBlocksItAndStillSounds) {
    struct Refusal {
        const char* name;
        void (*block)(MainHud*, UIBaseBtn*);
    };
    const Refusal refusals[] = {
        {"a popup is open", [](MainHud*, UIBaseBtn*) { UIManager::GetInstance()->OpenPopup(POPUP_TASK); }},
        {"a popup action runs",
         [](MainHud* hud, UIBaseBtn*) {
             platform::Action* a = act::wait(10.f);
             a->setTag(EventManager::kTagPopupAction);
             hud->run(a);
         }},
        // The guard refuses while the widget's own show runs.
        {"the guard refuses", [](MainHud*, UIBaseBtn* w) { w->RunShowAction(); }},
    };
    for (const Refusal& r : refusals) {
        for (const SideCase& c : kCases) {
            SCOPED_TRACE(std::string(r.name) + ": " + c.name);
            UIBaseBtn* w = widget(c.id);
            r.block(hud, w);
            step();
            const std::size_t requests = openRequests().size();
            const int sounds = tapSounds();
            EXPECT_FALSE(w->touchEvent(w, platform::ui::kTouchEnded));
            EXPECT_EQ(openRequests().size(), requests);
            EXPECT_EQ(tapSounds(), sounds + 1);
            hud->stopActionsByTag(EventManager::kTagPopupAction);
            w->stopActions();
            closePopups();
        }
    }
}

TEST_F(HudSideButtonsTest, TheRoulettePairRunsTheGuardAndOpensNothing) {
    for (int icon = 0; icon < 2; ++icon) {
        SCOPED_TRACE(icon ? "icon" : "plate");
        step(kPastSoundInterval);
        UIBaseBtn* w = icon ? static_cast<UIBaseBtn*>(UIRouletteIconButton::create(
                                  "home_sub_roullet.png", "home_sub_roullet.png", "home_sub_roullet.png",
                                  ButtonShowFollow::create(), TextureSource::Frame))
                            : static_cast<UIBaseBtn*>(UIRouletteButton::create(
                                  "home_sub_01.png", "home_sub_01.png", "home_sub_01.png",
                                  ButtonShowSideBtnMove::create(), TextureSource::Frame));
        ASSERT_NE(w, nullptr);
        hud->addChild(w);
        const std::size_t requests = openRequests().size();
        const int sounds = tapSounds();
        EXPECT_TRUE(w->touchEvent(w, platform::ui::kTouchBegan));
        EXPECT_TRUE(w->touchEvent(w, platform::ui::kTouchEnded));
        EXPECT_EQ(tapSounds(), sounds + 1);
        step(kPastSoundInterval);
        // A refusing guard is answered as refused.
        w->RunShowAction();
        step();
        EXPECT_FALSE(w->touchEvent(w, platform::ui::kTouchEnded));
        EXPECT_EQ(tapSounds(), sounds + 2);
        step();
        EXPECT_EQ(openRequests().size(), requests);
        w->removeFromParent();
    }
}

// ---- pressed look -------------------------------------------------------------------------------

TEST_F(HudSideButtonsTest, APlateAndItsIconShareThePressedLookBothWays) {
    // The roulette pair as well, once registered (the HUD itself never makes it).
    UIBaseBtn* roulette = UIRouletteButton::create("home_sub_01.png", "home_sub_01.png", "home_sub_01.png", nullptr,
                                                   TextureSource::Frame);
    UIBaseBtn* rouletteIcon = UIRouletteIconButton::create("home_sub_roullet.png", "home_sub_roullet.png",
                                                           "home_sub_roullet.png", nullptr, TextureSource::Frame);
    ASSERT_NE(roulette, nullptr);
    ASSERT_NE(rouletteIcon, nullptr);
    hud->addChild(roulette);
    roulette->addChild(rouletteIcon);
    hud->InsertContainerUIBtn({}, UI_TYPE_ROULETTE_BTN, roulette);
    hud->InsertContainerUIBtn({}, UI_TYPE_ROULETTE_ICON_BTN, rouletteIcon);

    std::vector<std::pair<eUI_TYPE, eUI_TYPE>> pairs;
    for (const SideCase& c : kCases) pairs.emplace_back(c.id, c.partner);
    pairs.emplace_back(UI_TYPE_ROULETTE_BTN, UI_TYPE_ROULETTE_ICON_BTN);
    pairs.emplace_back(UI_TYPE_ROULETTE_ICON_BTN, UI_TYPE_ROULETTE_BTN);
    for (const auto& [id, partner] : pairs) {
        SCOPED_TRACE(testing::Message() << id << " with " << partner);
        UIBaseBtn* w = widget(id);
        UIBaseBtn* p = widget(partner);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(p, nullptr);
        w->setHighlighted(true);
        EXPECT_TRUE(p->isHighlighted());
        w->setHighlighted(false);
        EXPECT_FALSE(p->isHighlighted());
        // The disabled look shares nothing.
        w->setHighlighted(true);
        w->setBright(false);
        EXPECT_TRUE(p->isHighlighted());
        w->setBright(true);
        w->setHighlighted(false);
        EXPECT_FALSE(p->isHighlighted());
    }
}

TEST_F(HudSideButtonsTest, ARealPressOnAPlateLightsItsIconAndTheReleaseClearsIt) {
    soloPlate(UI_TYPE_PIGGY_BANK_BTN);
    UIBaseBtn* plate = widget(UI_TYPE_PIGGY_BANK_BTN);
    UIBaseBtn* icon = widget(UI_TYPE_PIGGY_BANK_ICON_BTN);
    const Vec2 at = plate->toWorld(kPlateOnlyPoint);
    harness().touchDown(at.x, at.y);
    EXPECT_TRUE(plate->isHighlighted());
    EXPECT_TRUE(icon->isHighlighted());
    // Moved off and released: not a tap, both back to normal.
    harness().touchMove(at.x, at.y + 300.f);
    harness().touchUp(at.x, at.y + 300.f);
    EXPECT_FALSE(plate->isHighlighted());
    EXPECT_FALSE(icon->isHighlighted());
    EXPECT_FALSE(UIManager::GetInstance()->IsOpenPopup());
}

TEST_F(HudSideButtonsTest, NothingIsSharedWithoutAHud) {
    UIManager* ui = UIManager::GetInstance();
    ui->setMainHud(nullptr);
    widget(UI_TYPE_MAGIC_PASS_BTN)->setHighlighted(true);
    EXPECT_FALSE(widget(UI_TYPE_MAGIC_PASS_ICON_BTN)->isHighlighted());
    ui->setMainHud(hud);
    widget(UI_TYPE_MAGIC_PASS_BTN)->setHighlighted(false);
}

// ---- icons by state -----------------------------------------------------------------------------

void expectPicture(const UIBaseBtn* w, const std::string& frame) {
    EXPECT_EQ(w->normalImageName(), frame);
    EXPECT_EQ(w->pressedImageName(), frame);
    EXPECT_EQ(w->disabledImageName(), frame);
    EXPECT_EQ(w->textureSource(), TextureSource::Frame);
}

TEST_F(HudSideButtonsTest, ThePropellerIconsPictureByBlockKind) {
    struct KindCase {
        int kind;
        const char* frame;  // null: the picture is kept
    };
    const KindCase kinds[] = {
        {-1, nullptr}, {0, nullptr}, {1, "icon_block0001.png"}, {2, nullptr}, {3, nullptr}, {6, nullptr},
        {7, "icon_block_rocket0000.png"}, {8, "icon_block_rocket0000.png"}, {9, "icon_block_rocket0000.png"},
        {10, "icon_block_rocket0000.png"}, {11, nullptr},
    };
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.kind);
        const char* frame = UIPropellerIconButton::FrameForBlockKind(k.kind);
        if (k.frame) {
            ASSERT_NE(frame, nullptr);
            EXPECT_STREQ(frame, k.frame);
        } else {
            EXPECT_EQ(frame, nullptr);
        }
    }
}

TEST_F(HudSideButtonsTest, AtEveryShowThePropellerIconFollowsTheCurrentPeriodOrKeepsItsPicture) {
    auto* icon = dynamic_cast<UIPropellerIconButton*>(widget(UI_TYPE_PROPELLER_ICON_BTN));
    ASSERT_NE(icon, nullptr);
    const std::string marker = "home_sub_box.png";
    icon->ChangeButtonImage(marker);
    UIManager::GetInstance()->SetHudMode(HUD_MODE_SHOW_SIDE);
    step();
    DataInfo::tagPROPELLEREVENTPERIOD* period = topic(UserSaveData::PROPELLER_INFO)->GetPropellerEventInfo();
    const char* byKind = period ? UIPropellerIconButton::FrameForBlockKind(period->nCondition) : nullptr;
    // No current period (or a colour kind): the picture stays.
    expectPicture(icon, byKind ? byKind : marker);
    EXPECT_TRUE(icon->SetInfo());
}

TEST_F(HudSideButtonsTest, TheBasketIconsPictureByStack) {
    const char* frames[] = {"home_special_basket_04.png", "home_special_basket_01.png", "home_special_basket_02.png",
                            "home_special_basket_03.png"};
    for (int stack = 0; stack < 4; ++stack) EXPECT_STREQ(UISpecialBasketIconButton::FrameForStack(stack), frames[stack]);
    EXPECT_EQ(UISpecialBasketIconButton::FrameForStack(-1), nullptr);
    EXPECT_EQ(UISpecialBasketIconButton::FrameForStack(4), nullptr);
}

TEST_F(HudSideButtonsTest, AtEveryShowTheBasketIconShowsTheStack) {
    UIBaseBtn* icon = widget(UI_TYPE_SPECIAL_BASKET_ICON_BTN);
    ASSERT_NE(icon, nullptr);
    DataInfo* basket = topic(UserSaveData::BASKET_INFO);
    const char* frames[] = {"home_special_basket_04.png", "home_special_basket_01.png", "home_special_basket_02.png",
                            "home_special_basket_03.png"};
    // From the highest stack down, so that each show has to change the picture the last one left.
    for (int stack = 3; stack >= 0; --stack) {
        SCOPED_TRACE(stack);
        basket->UpdateBasketStack(true);
        for (int i = 0; i < stack; ++i) basket->UpdateBasketStack(false);
        ASSERT_EQ(basket->GetBasketStack(), stack);
        // Between shows the picture holds.
        step();
        EXPECT_NE(icon->normalImageName(), frames[stack]);
        // The side group's show runs the icon's show, which asks the stack again.
        UIManager::GetInstance()->SetHudMode(HUD_MODE_SHOW_SIDE);
        step();
        expectPicture(icon, frames[stack]);
    }
}

}  // namespace
