// The magic pass popup (popup 30) on the whole game with the real pass topic: its build (one row
// per stage of the table, the gold ticket button by the ticket), the plain fill, the level-up
// production's timeline (a stage in the middle, the first stage and the whole pass), the gold
// ticket path to the offer and back, the per-frame rules, its closes, and a claim that a restart
// shows the same.
//
// Every boot is a later launch of a save with five levels cleared, the pass introduced (event 11)
// and the saved season the current one (2, in the shipped season table), so no new-season reset
// touches the saved stages. The stage table is replaced by one of 20 stages of 4 clears each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "events/GamePopupMagicPassItem.h"
#include "events/UIMagicPassPopup.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/input.h"
#include "platform/kvstore.h"
#include "platform/particle.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using Stage = DataInfo::tagMAGIC_PASS_REWARD;

constexpr const char* kRewardTable = "data/magicpass/premium_reward.csv";
constexpr int kStages = 20;
constexpr int kCondition = 4;
constexpr int kSeason = 2;
constexpr const char* kPassIntroduced = "(11#3#1)";
constexpr const char* kPassNotIntroduced = "(11#3#0)";
constexpr const char* kOkSound = "sound/OK_Btn.ogg";
constexpr const char* kStageChangeSound = "sound/Stage_Change.ogg";
constexpr const char* kClaimButtonFrame = "main_get.png";
constexpr int kSettle = 30;
constexpr int kFramesPerSecond = 60;

// 20 stages of 4 clears: a coin reward on the free track and a booster on the gold one; stage 2's
// free track holds two rewards, so its board shows a box with a balloon.
std::string rewardTable() {
    std::string text = "order,condition,nomal_reward_type,nomal_reward_count,premium_reward_type,premium_reward_count\r\n";
    for (int order = 1; order <= kStages; ++order) {
        const std::string free = order == 2 ? "0#3,100#1" : "0,100";
        text += std::to_string(order) + "," + std::to_string(kCondition) + "," + free + ",3,1\r\n";
    }
    return text;
}

// The saved stage text: stages 1 to `done` reached (full), stage `current` collecting with
// `progress` clears (none when 0), the others locked.
std::string stagesText(int done, int current, int progress) {
    std::string text;
    for (int order = 1; order <= kStages; ++order) {
        if (!text.empty()) text += "#";
        int state = 0;
        int clears = 0;
        if (order <= done) {
            state = 3;
            clears = kCondition;
        } else if (order == current) {
            state = 1;
            clears = progress;
        }
        text += std::to_string(order) + "_" + std::to_string(clears) + "_" + std::to_string(state) + "_0_0";
    }
    return text;
}

struct Launch {
    std::string stages;
    bool ticket = false;
    bool introduced = true;
};

// What one row shows, node by node in tree order: type, description and visibility (the
// buttons' own pictures are left to the buttons).
std::vector<std::string> rowLooks(const platform::Node* node) {
    std::vector<std::string> looks;
    std::function<void(const platform::Node*, const std::string&)> walk = [&](const platform::Node* n,
                                                                              const std::string& path) {
        for (std::size_t i = 0; i < n->children().size(); ++i) {
            const platform::Node* child = n->children()[i];
            if (child->isWidgetPart()) continue;
            const std::string at = path + "/" + std::to_string(i);
            looks.push_back(at + " " + child->typeName() + " [" + child->describe() + "] " +
                            (child->isVisible() ? "shown" : "hidden"));
            walk(child, at);
        }
    };
    walk(node, "");
    return looks;
}

// The claim buttons of a row in tree order: the free board's first, then the gold board's.
std::vector<platform::ui::PushButton*> claimButtons(platform::Node* node) {
    std::vector<platform::ui::PushButton*> found;
    std::function<void(platform::Node*)> walk = [&](platform::Node* n) {
        for (platform::Node* child : n->children()) {
            if (child->isWidgetPart()) continue;
            auto* button = dynamic_cast<platform::ui::PushButton*>(child);
            if (button && button->normalImageName() == kClaimButtonFrame) found.push_back(button);
            walk(child);
        }
    };
    walk(node);
    return found;
}

class MagicPassPopupTest : public GameFixture {
protected:
    static GameBootOptions options(const Launch& launch) {
        GameBootOptions o;
        o.store = {StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::Bool("NotFirstLogin", true),
                   StoreEntry::String("OptionInfo", "0#1#1#1#"),
                   StoreEntry::Int("GameClearCount", 5),
                   StoreEntry::String("OpenInfo", launch.introduced ? kPassIntroduced : kPassNotIntroduced),
                   StoreEntry::Int("MagicPassFewTimes", kSeason),
                   StoreEntry::String("MagicPassInfo", launch.stages),
                   StoreEntry::Bool("GoldTicketBuyCheck", launch.ticket)};
        o.assetOverrides[kRewardTable] = rewardTable();
        return o;
    }
    // Boots to a quiet home with no popup open.
    void bootHome(const Launch& launch) {
        ASSERT_TRUE(bootGame(options(launch)));
        settleHome();
    }
    void settleHome() {
        // No daily calendar at the title's end: closing it would claim and start a reward overlay,
        // whose end takes the dark back away under the pass.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        step(kSettle);
        ui()->CloseAllPopup();
        step(60);
        EventManager::GetInstance()->PopAllEvent();
        step();
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
        ASSERT_NE(pass(), nullptr);
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* pass() { return UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO); }
    static UIMagicPassPopup* popup() { return dynamic_cast<UIMagicPassPopup*>(ui()->FindPopup(POPUP_MAGIC_PASS)); }
    static std::string text(int index) {
        return UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index);
    }
    static GamePopupMagicPassItem* row(int order) { return popup()->getRows().at(static_cast<std::size_t>(order - 1)); }
    static bool visible(const platform::Node* node) { return node && node->isVisible(); }
    int plays(const char* sound) const { return static_cast<int>(soundPlays(sound).size()); }

    // Opens popup 30 without stepping.
    static UIMagicPassPopup* open() {
        auto* shown = dynamic_cast<UIMagicPassPopup*>(ui()->OpenPopup(POPUP_MAGIC_PASS));
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    // The level-up particles on the popup (the only particles it draws at global z 20).
    static std::vector<platform::ParticleNode*> levelUpParticles() {
        std::vector<platform::ParticleNode*> found;
        for (platform::Node* child : popup()->children()) {
            auto* particle = dynamic_cast<platform::ParticleNode*>(child);
            if (particle && particle->globalZOrder() == 20.f) found.push_back(particle);
        }
        return found;
    }
    static platform::Vec2 inPopup(const platform::Node* node) {
        return popup()->toLocal(node->parent()->toWorld(node->position()));
    }
};

// ---- the build ----------------------------------------------------------------------------------

TEST_F(MagicPassPopupTest, BuildsOneRowPerStageInOrderAndTheGoldTicketButtonFollowsTheTicket) {
    struct Case {
        bool ticket;
        int label;
        int opacity;
    };
    for (const Case& c : {Case{false, 123, 255}, Case{true, 131, 0}}) {
        SCOPED_TRACE(c.ticket ? "with the ticket" : "without the ticket");
        bootHome({stagesText(2, 3, 0), c.ticket});
        if (HasFatalFailure()) return;
        const std::size_t mark = logMark();
        ASSERT_NE(open(), nullptr);
        step(kSettle);
        EXPECT_EQ(logStartingWith("m_Vitem New Ref ", mark).size(), static_cast<std::size_t>(kStages));

        ASSERT_EQ(popup()->getRows().size(), static_cast<std::size_t>(kStages));
        for (int order = 1; order <= kStages; ++order) {
            GamePopupMagicPassItem* r = row(order);
            ASSERT_NE(r->getStage(), nullptr);
            EXPECT_EQ(r->getStage()->nOrder, order);
            EXPECT_EQ(r->getStage(), pass()->fnGetMagicPassInfo(order)) << "the row shows the topic's own record";
            EXPECT_EQ(popup()->getStageList()->indexOf(r), order - 1);
            EXPECT_EQ(r->contentSize(), platform::Size(180.f, 480.f));
        }
        EXPECT_EQ(row(kStages)->getGaugeFill(), nullptr) << "the last stage has no gauge";

        ASSERT_NE(popup()->getGoldTicketLabel(), nullptr);
        EXPECT_EQ(popup()->getGoldTicketLabel()->string(), text(c.label));
        EXPECT_EQ(popup()->getGoldTicketButton()->opacity(), c.opacity);
        EXPECT_EQ(popup()->getCloseType(), UIMagicPassPopup::CLOSE_TYPE_NORMAL);
        EXPECT_TRUE(popup()->getBoard()->isVisible());
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_HIDE_ALL", mark));
        harness().teardown();
    }
}

TEST_F(MagicPassPopupTest, AnOrderTheTableLacksGetsNoRow) {
    // Three stages whose orders skip 3: the count is 3, so orders 1 to 3 are asked and 3 has none.
    GameBootOptions o = options({"1_0_1_0_0#2_0_0_0_0#4_0_0_0_0"});
    o.assetOverrides[kRewardTable] =
        "order,condition,nomal_reward_type,nomal_reward_count,premium_reward_type,premium_reward_count\r\n"
        "1,4,0,100,3,1\r\n2,4,0,100,3,1\r\n4,4,0,100,3,1\r\n";
    ASSERT_TRUE(bootGame(o));
    settleHome();
    const std::size_t mark = logMark();
    ASSERT_NE(open(), nullptr);
    step(kSettle);
    ASSERT_EQ(popup()->getRows().size(), 2u);
    EXPECT_EQ(popup()->getRows()[0]->getStage()->nOrder, 1);
    EXPECT_EQ(popup()->getRows()[1]->getStage()->nOrder, 2);
    EXPECT_EQ(popup()->getStageList()->itemCount(), 2);
    EXPECT_EQ(logStartingWith("m_Vitem New Ref ", mark).size(), 2u);
}

// ---- the plain fill -----------------------------------------------------------------------------

TEST_F(MagicPassPopupTest, PlainFillShowsTheCurrentStageAndCentresTheLastReachedRow) {
    // Stage 5 current with 2 of its 4 clears.
    bootHome({stagesText(4, 5, 2)});
    ASSERT_NE(open(), nullptr);
    step(kSettle);

    EXPECT_FLOAT_EQ(popup()->getHeaderFill()->percentage(), 50.f);
    EXPECT_EQ(popup()->getProgressLabel()->string(), "2/4");
    EXPECT_EQ(popup()->getLevelLabel()->string(), "5");
    EXPECT_EQ(popup()->getCurrentStage(), pass()->fnGetMagicPassInfo(5));
    EXPECT_FALSE(popup()->getLevelUpPD());
    EXPECT_FALSE(pass()->GetRewardPass());
    EXPECT_TRUE(popup()->getStageList()->isEnabled());

    for (int order = 1; order <= kStages; ++order) {
        SCOPED_TRACE("row " + std::to_string(order));
        GamePopupMagicPassItem* r = row(order);
        EXPECT_EQ(visible(r->getHighlightBadge()), order <= 4) << "rows 1 to 4 are reached";
        EXPECT_EQ(visible(r->getLineLock()), order == 4) << "the boundary stands after row 4";
        if (order <= 4) {
            ASSERT_NE(r->getGaugeFill(), nullptr);
            EXPECT_TRUE(r->getGaugeFill()->isVisible());
            EXPECT_FLOAT_EQ(r->getGaugeFill()->percentage(), order == 4 ? 50.f : 100.f);
        }
    }

    // Row 4 sits in the middle of the list.
    platform::ui::ListBox* list = popup()->getStageList();
    const platform::Size view = list->contentSize();
    const platform::Vec2 middle = list->toWorld(platform::Vec2(view.width * 0.5f, view.height * 0.5f));
    const platform::Size rowSize = row(4)->contentSize();
    const platform::Vec2 rowMiddle = row(4)->toWorld(platform::Vec2(rowSize.width * 0.5f, rowSize.height * 0.5f));
    EXPECT_NEAR(rowMiddle.x, middle.x, 0.5f);
}

// ---- the level-up production --------------------------------------------------------------------

TEST_F(MagicPassPopupTest, LevelUpPlaysItsTimelineFromTheHeaderToTheReachedRow) {
    struct Case {
        const char* name;
        std::string stages;  // after the HUD gauge's level-up
        int startLevel;      // the header's level before the production: the stage just reached
        int nowLevel;        // the header's level from the production's start
        float nowPercent;
        const char* nowText;
        int boundary;  // the row whose lock opens; 0 for none
        int reached;   // the row that plays the new stage
    };
    const Case cases[] = {
        {"stage 5 reached, stage 6 current", stagesText(5, 6, 0), 5, 6, 0.f, "0/4", 4, 5},
        {"stage 1 reached, stage 2 current", stagesText(1, 2, 0), 1, 2, 0.f, "0/4", 0, 1},
        {"the whole pass reached", stagesText(kStages, 0, 0), kStages - 1, kStages, 100.f, "4/4", kStages - 1,
         kStages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome({c.stages});
        if (HasFatalFailure()) return;
        FxManager* fx = FxManager::GetInstance();
        BaseFx* lockOverlay = fx->GetFx(FxManager::FX_MAGIC_PASS_UNLOCK);
        ASSERT_NE(lockOverlay, nullptr);
        const std::size_t lockChildren = lockOverlay->childCount();

        // As the HUD gauge leaves it: the flag set, then the popup opened.
        pass()->SetRewardPass(true);
        ASSERT_NE(open(), nullptr);
        EXPECT_FALSE(pass()->GetRewardPass()) << "the fill clears the flag";
        EXPECT_TRUE(popup()->getLevelUpPD());
        EXPECT_FLOAT_EQ(popup()->getHeaderFill()->percentage(), 75.f);
        EXPECT_EQ(popup()->getProgressLabel()->string(), "4/4");
        EXPECT_EQ(popup()->getLevelLabel()->string(), std::to_string(c.startLevel));
        // The stage just reached is drawn locked until the production reveals it.
        EXPECT_FALSE(visible(row(c.reached)->getHighlightBadge()));

        // The header waits 0.5 s, then fills to 100 % by 1.3 s.
        step(kFramesPerSecond / 2 - 2);
        EXPECT_FLOAT_EQ(popup()->getHeaderFill()->percentage(), 75.f);
        step(kFramesPerSecond / 2);
        const float filling = popup()->getHeaderFill()->percentage();
        EXPECT_GT(filling, 75.f);
        EXPECT_LT(filling, 100.f);
        // A tap on the close button is ignored while the level-up runs.
        const int okBefore = plays(kOkSound);
        ASSERT_TRUE(harness().tapNode(popup()->getCloseButton()));
        step(2);
        EXPECT_EQ(plays(kOkSound), okBefore);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_MAGIC_PASS));
        EXPECT_FALSE(popup()->getStageList()->isEnabled()) << "the list is off during the level-up";
        step(22);  // 1.3 s and a little
        EXPECT_FLOAT_EQ(popup()->getHeaderFill()->percentage(), 100.f);
        EXPECT_EQ(plays(kStageChangeSound), 0);
        EXPECT_EQ(popup()->getLevelLabel()->string(), std::to_string(c.startLevel));

        // 1.5 s: the production starts.
        step(14);
        EXPECT_EQ(plays(kStageChangeSound), 1);
        EXPECT_EQ(popup()->getLevelLabel()->string(), std::to_string(c.nowLevel));
        EXPECT_EQ(popup()->getProgressLabel()->string(), c.nowText);
        EXPECT_FLOAT_EQ(popup()->getHeaderFill()->percentage(), c.nowPercent);
        EXPECT_TRUE(popup()->getLevelUpPD());

        const std::vector<platform::ParticleNode*> particles = levelUpParticles();
        if (c.boundary == 0) {
            EXPECT_TRUE(particles.empty()) << "no boundary row: no flight";
            EXPECT_EQ(lockOverlay->childCount(), lockChildren) << "no boundary row: no lock overlay";
            // The second step runs at once: the reached row's highlight shows 0.5 s later.
            step(kFramesPerSecond / 2 + 3);
            EXPECT_TRUE(visible(row(c.reached)->getHighlightBadge()));
        } else {
            ASSERT_EQ(particles.size(), 1u);
            platform::ParticleNode* particle = particles[0];
            platform::Ref<platform::ParticleNode> held(particle);
            EXPECT_GT(lockOverlay->childCount(), lockChildren) << "the lock overlay started";
            ASSERT_NE(row(c.boundary)->getLineLock(), nullptr);
            const platform::Vec2 target = inPopup(row(c.boundary)->getLineLock());
            // 0.1 s hidden, then 0.6 s of flight to the boundary's lock.
            step(kFramesPerSecond * 7 / 10 + 3);
            EXPECT_NEAR(particle->position().x, target.x, 0.01f);
            EXPECT_NEAR(particle->position().y, target.y, 0.01f);
            EXPECT_FALSE(particle->isVisible());
            EXPECT_FALSE(visible(row(c.reached)->getHighlightBadge())) << "the second step waits for the flight";
            // The line-lock burst at the lock.
            bool burst = false;
            for (platform::Node* child : popup()->children()) {
                auto* p = dynamic_cast<platform::ParticleNode*>(child);
                if (p && p->file() == UIMagicPassPopup::kLineLockParticle) {
                    burst = true;
                    EXPECT_NEAR(p->position().x, target.x, 0.01f);
                    EXPECT_EQ(p->globalZOrder(), 10.f);
                }
            }
            EXPECT_TRUE(burst);
        }

        // Long after: the rows have played their parts and ended the production.
        step(kFramesPerSecond * 8);
        EXPECT_FALSE(popup()->getLevelUpPD());
        EXPECT_TRUE(popup()->getStageList()->isEnabled());
        EXPECT_TRUE(levelUpParticles().empty()) << "the particle removes itself";
        EXPECT_TRUE(visible(row(c.reached)->getHighlightBadge()));
        if (c.boundary != 0) {
            // The lock at the old boundary opened.
            ASSERT_NE(row(c.boundary)->getLineLock(), nullptr);
            EXPECT_FLOAT_EQ(row(c.boundary)->getLineLock()->scale(), 0.f);
        }
        if (c.reached > 1) {
            // The row before the reached one filled up.
            ASSERT_NE(row(c.reached - 1)->getGaugeFill(), nullptr);
            EXPECT_FLOAT_EQ(row(c.reached - 1)->getGaugeFill()->percentage(), 100.f);
        }
        if (platform::ProgressNode* gauge = row(c.reached)->getGaugeFill()) {
            EXPECT_FLOAT_EQ(gauge->percentage(), 50.f);
        } else {
            EXPECT_EQ(c.reached, kStages) << "only the last stage has no gauge";
        }
        // The new boundary grew at the reached row; after the last stage there is none.
        EXPECT_EQ(visible(row(c.reached)->getLineLock()), c.reached != kStages);
        // Taps work again.
        const int okAfter = plays(kOkSound);
        ASSERT_TRUE(harness().tapNode(popup()->getCloseButton()));
        step(kSettle);
        EXPECT_EQ(plays(kOkSound), okAfter + 1);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_MAGIC_PASS));
        harness().teardown();
    }
}

TEST_F(MagicPassPopupTest, TheLevelUpParticleIsMadeFromTheDictionaryReadAtConstruction) {
    GameBootOptions o = options({stagesText(5, 6, 0)});
    o.assetOverrides[UIMagicPassPopup::kLevelUpParticle] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>duration</key><real>0.75</real><key>particleLifespan</key><real>0.25</real>"
        "</dict></plist>\n";
    ASSERT_TRUE(bootGame(o));
    settleHome();
    pass()->SetRewardPass(true);
    ASSERT_NE(open(), nullptr);
    const platform::ValueMap& read = popup()->getLevelUpParticleData();
    ASSERT_EQ(read.count("duration"), 1u);
    EXPECT_FLOAT_EQ(read.at("duration").asFloat(), 0.75f);

    step(kFramesPerSecond * 3 / 2 + 4);
    const std::vector<platform::ParticleNode*> particles = levelUpParticles();
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0]->file(), "") << "made from the dictionary, not the file";
    EXPECT_FLOAT_EQ(particles[0]->duration(), 0.75f);
    EXPECT_FLOAT_EQ(particles[0]->life(), 0.25f);
}

// ---- the gold ticket path -----------------------------------------------------------------------

TEST_F(MagicPassPopupTest, GoldButtonsLeadToTheOfferWithoutTheTicketAndTheOfferGivesThePopupBack) {
    struct Case {
        const char* name;
        bool cover;  // the gold cover, else the gold ticket button
        bool ticket;
    };
    const Case cases[] = {
        {"gold ticket button, no ticket", false, false},
        {"gold cover, no ticket", true, false},
        {"gold ticket button, ticket held", false, true},
        {"gold cover, ticket held", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome({stagesText(2, 3, 0), c.ticket});
        if (HasFatalFailure()) return;
        ASSERT_NE(open(), nullptr);
        step(kSettle);
        const int okBefore = plays(kOkSound);
        platform::ui::PushButton* target = c.cover ? popup()->getGoldCover() : popup()->getGoldTicketButton();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(harness().tapNode(target));
        step(kSettle);
        EXPECT_EQ(plays(kOkSound), okBefore + 1);

        if (c.ticket) {
            EXPECT_EQ(ui()->GetRenderList(), (std::vector<UIBasePopup*>{popup()})) << "nothing more with the ticket";
            EXPECT_EQ(popup()->getCloseType(), UIMagicPassPopup::CLOSE_TYPE_NORMAL);
            harness().teardown();
            continue;
        }
        // Popup 30 waits under the offer; its close left the dark back to the offer.
        UIBasePopup* offer = ui()->FindPopup(POPUP_MAGIC_PASS_BUY);
        EXPECT_EQ(ui()->GetRenderList(), (std::vector<UIBasePopup*>{popup(), offer}));
        EXPECT_EQ(popup()->getCloseType(), UIMagicPassPopup::CLOSE_TYPE_GOLD_TICKET);
        EXPECT_FALSE(popup()->isVisible());
        EXPECT_FALSE(popup()->getBoard()->isVisible());
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        // Without the ticket the reached rows show the gold lock, not the gold claim button.
        EXPECT_FALSE(visible(claimButtons(row(1)).at(1)));

        // The ticket is granted: the grant closes the offer, and popup 30 shows again through its show.
        pass()->fnMagicPassGoldTicketBuyResult();
        step(kSettle);
        EXPECT_EQ(ui()->GetRenderList(), (std::vector<UIBasePopup*>{popup()}));
        EXPECT_TRUE(popup()->isVisible());
        EXPECT_TRUE(popup()->getBoard()->isVisible());
        EXPECT_EQ(popup()->getCloseType(), UIMagicPassPopup::CLOSE_TYPE_NORMAL);
        EXPECT_EQ(popup()->getGoldTicketLabel()->string(), text(131));
        EXPECT_EQ(popup()->getGoldTicketButton()->opacity(), 0);
        EXPECT_TRUE(visible(claimButtons(row(1)).at(1))) << "the gold track as it is now";
        harness().teardown();
    }
}

TEST_F(MagicPassPopupTest, BecomingVisibleTakesTheSeasonAndTheTicketLookAgain) {
    bootHome({stagesText(2, 3, 0)});
    ASSERT_NE(open(), nullptr);
    step(kSettle);
    ui()->ClosePopup(false);
    step(kSettle);
    ASSERT_FALSE(popup()->isVisible());

    // Shown by any means, the popup reads the ticket and the season as they are now.
    pass()->fnMagicPassGoldTicketUpdate(true);
    popup()->getLevelBadgeFlash()->setVisible(true);
    popup()->setVisible(true);
    EXPECT_EQ(popup()->getGoldTicketLabel()->string(), text(131));
    EXPECT_EQ(popup()->getGoldTicketButton()->opacity(), 0);
    EXPECT_FALSE(popup()->getLevelBadgeFlash()->isVisible());
    EXPECT_EQ(popup()->getCurrentSeason(), pass()->fnGetMagicPassCurrentTermInfo(false));
    ASSERT_NE(popup()->getCurrentSeason(), nullptr);
    EXPECT_EQ(popup()->getCurrentSeason()->nIndex, kSeason);
    // Hiding changes none of it.
    popup()->setVisible(false);
    EXPECT_EQ(popup()->getGoldTicketLabel()->string(), text(131));
}

// ---- each frame and the closes ------------------------------------------------------------------

TEST_F(MagicPassPopupTest, DraggingTheListHidesEveryBalloonAndShowsTheFrontScroll) {
    bootHome({stagesText(4, 5, 2)});
    ASSERT_NE(open(), nullptr);
    step(kSettle);
    EXPECT_EQ(popup()->getTimerLabel()->string(), pass()->GetStringMagicPassLeftTimer());

    std::vector<platform::Node*> balloons;
    game()->FindChildByNameRecursive(popup()->getStageList(), GamePopupMagicPassItem::kBalloonName, balloons);
    ASSERT_FALSE(balloons.empty()) << "stage 2's free board holds a box";
    for (platform::Node* balloon : balloons) balloon->setVisible(true);
    ASSERT_NE(popup()->getFrontScroll(), nullptr);
    popup()->getFrontScroll()->setVisible(false);

    // A touch on the list below the rows, moved sideways past the drag threshold.
    platform::ui::ListBox* list = popup()->getStageList();
    const platform::Vec2 from = list->toWorld(platform::Vec2(list->contentSize().width * 0.5f, 15.f));
    harness().touchDown(from.x, from.y);
    step();
    // A frame without a drag changes nothing.
    EXPECT_FALSE(popup()->getFrontScroll()->isVisible());
    harness().touchMove(from.x - 40.f, from.y);
    step();
    ASSERT_TRUE(list->isDragging());
    EXPECT_TRUE(popup()->getFrontScroll()->isVisible());
    for (platform::Node* balloon : balloons) EXPECT_FALSE(balloon->isVisible());
    harness().touchUp(from.x - 40.f, from.y);
    step();
}

TEST_F(MagicPassPopupTest, OutsideTapsNeverCloseItAndThePlainCloseGivesTheHomeBack) {
    bootHome({stagesText(4, 5, 2)});
    ASSERT_NE(open(), nullptr);
    step(kSettle);
    platform::Touch touch;
    EXPECT_FALSE(popup()->UITouchBegan(touch));
    harness().tap(2.f, 2.f);
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_MAGIC_PASS));

    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().tapNode(popup()->getCloseButton()));
    step(1);
    EXPECT_FALSE(popup()->getBoard()->isVisible()) << "the board goes at once";
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_MAGIC_PASS));
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME", mark));
}

TEST_F(MagicPassPopupTest, WithoutASeasonThePopupClosesItselfOnce) {
    // The pass not introduced: no current season, while the saved stages still read.
    bootHome({stagesText(4, 5, 2), false, false});
    ASSERT_EQ(pass()->fnGetMagicPassCurrentTermInfo(false), nullptr);
    const std::size_t mark = logMark();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(popup()->getCurrentSeason(), nullptr);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_MAGIC_PASS));
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(countLog("[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME", mark), 1) << "the close is asked once";
}

// ---- a claim and a restart ----------------------------------------------------------------------

TEST_F(MagicPassPopupTest, AClaimAndARestartShowTheSameRows) {
    bootHome({stagesText(2, 3, 1)});
    ASSERT_NE(open(), nullptr);
    step(kSettle);
    platform::ui::PushButton* freeClaim = claimButtons(row(1)).at(0);
    ASSERT_TRUE(visible(freeClaim));
    ASSERT_TRUE(harness().tapNode(freeClaim));
    step(kFramesPerSecond * 2);
    ASSERT_TRUE(pass()->fnGetMagicPassInfo(1)->bFreeClaimed);
    EXPECT_EQ(platform::store().getString("MagicPassInfo").rfind("1_4_3_1_0#", 0), 0u);
    std::vector<std::vector<std::string>> claimed;
    for (GamePopupMagicPassItem* r : popup()->getRows()) claimed.push_back(rowLooks(r));

    ASSERT_TRUE(restartGame());
    settleHome();
    ASSERT_NE(open(), nullptr);
    step(kSettle);
    ASSERT_EQ(popup()->getRows().size(), claimed.size());
    for (std::size_t i = 0; i < claimed.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(rowLooks(popup()->getRows()[i]), claimed[i]);
    }
}

// ---- members no flow calls ----------------------------------------------------------------------

TEST_F(MagicPassPopupTest, MembersNoFlowCallsDoWhatTheyAreFor) {
    bootHome({stagesText(4, 5, 2)});
    ASSERT_NE(open(), nullptr);
    step(kSettle);

    popup()->fnGoldTicketBuyPD();
    EXPECT_EQ(popup()->getGoldTicketLabel()->string(), text(131));
    EXPECT_EQ(popup()->getGoldTicketButton()->opacity(), 0);

    popup()->CBGetItemPD(false);
    step(kSettle);
    EXPECT_FLOAT_EQ(popup()->getBoard()->scale(), 0.f);
    popup()->CBGetItemPD(true);
    step(kSettle);
    EXPECT_FLOAT_EQ(popup()->getBoard()->scale(), 1.f);

    popup()->RunDebug_Effect();
    popup()->CurtainAction(true);
    popup()->fnOpenAction();
    popup()->fnCloseAction();
    popup()->fnCoinUpdate();
    step(kFramesPerSecond * 3);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_MAGIC_PASS));
}

}  // namespace
}  // namespace velmora::test
