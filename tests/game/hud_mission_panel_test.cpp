// The board's mission panel: how it is built, the gauge's look for the level, the 0.3 s refresh of
// the labels and the gauge's fill, the double flash, the unlock show, the registration of its
// three mission cells and the moves label's world position; and that it takes no touch.
//
// A panel made by its factory outside the scene shows the build as made (no tick has run); the
// HUD's own panel, in the scene since boot, shows the tick. Sizes are assets.manifest's frame
// lines: the plate 250 x 400, the gauge's frame 150 x 150.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameMissionHud.h"
#include "hud/UIInGameMissionInfo.h"
#include "platform/action.h"
#include "platform/progress.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/ButtonShowStrategy.h"

namespace {

using platform::Vec2;
namespace act = platform::act;

constexpr float W = 250.f;
constexpr float H = 400.f;
constexpr float kGaugeFrame = 150.f;
// In the gauge's own space, not the panel's: the middle of the 150 x 150 frame is (75, 75), and
// every child of the gauge is placed from it.
const Vec2 kGaugeCentre(kGaugeFrame / 2.f, kGaugeFrame / 2.f);
constexpr const char* kPlate = "side_hud_bg.png";

// Rounds to the nearest step at 60 steps a second, so 0.3 s is 18 steps and 0.125 s (7.5 steps) is
// 8. Waits built from it can be a fraction of a step off, which is why many callers add a step or
// two.
int frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

// The ASSERT leaves only this helper, not the test that called it. A caller that goes on to use
// the node has to check it for null itself.
void expectAt(const platform::Node* node, const Vec2& at, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_FLOAT_EQ(node->position().x, at.x) << what;
    EXPECT_FLOAT_EQ(node->position().y, at.y) << what;
}

class MissionPanelTest : public velmora::test::StillBoardTest {
protected:
    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }
    // Looks the panel up in the HUD by its id on each call. The cast gives null for a widget of
    // another class, so the tests assert the result before they use it.
    static UIInGameMissionHud* panel() {
        return dynamic_cast<UIInGameMissionHud*>(hud()->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD));
    }
    static UIInGameMissionHud* freshPanel() {
        return UIInGameMissionHud::create(kPlate, kPlate, kPlate, ButtonShowMove::create(),
                                          platform::ui::TextureSource::Frame);
    }
    // Read from the save's table instead of written as a number, so the level cases stay relative
    // (one below, at, one above) if the table changes.
    static int openLevel() {
        return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO)->GetEventOpenLevel(
            DataInfo::OPEN_TUTO_GAUGE);
    }
    // Goes through panel() without a null check, so a test should have found the panel first.
    static platform::ProgressNode* fill() { return panel()->getGaugeProgress(); }

    // Steps until the HUD panel's tick has run (seen from the moves label taking a new count);
    // false when no tick came within one interval and a half.
    bool stepToTick() {
        PuzzlePlay* b = board();
        // Switching between 1 and 2 used moves makes the new count differ from the last one, so
        // the label has to change its text. This needs a level with at least 2 moves: with fewer,
        // both values would leave 0 and the old text would pass for a tick.
        b->setUserMoveCount(b->getUserMoveCount() == 1 ? 2 : 1);
        const std::string expected = std::to_string(b->getMoveCount());
        // 27 steps against a tick every 18. Returning on the very step the text changes leaves the
        // caller just after a tick, with nearly a full interval before the next; the fill tests
        // build their timing on that.
        for (int i = 0; i < frames(0.45f); ++i) {
            step(1);
            if (panel()->getMoveCountLabel()->string() == expected) return true;
        }
        return false;
    }
    // Lets a tick and the fill it may start run to their end.
    void settle() { step(frames(0.3f) + frames(0.2f) + 4); }
};

// ---- building -----------------------------------------------------------------------------------

TEST_F(MissionPanelTest, BuildPlacesEveryPartInThePlateAndTheGauge) {
    UIInGameMissionHud* p = freshPanel();
    ASSERT_NE(p, nullptr);
    // The expected places below are worked out from the plate and gauge sizes, so a wrong size
    // stops the test here instead of failing row after row.
    ASSERT_EQ(p->contentSize(), platform::Size(W, H));
    platform::ui::PushButton* bg = p->getGaugeBG();
    ASSERT_NE(bg, nullptr);
    ASSERT_EQ(bg->contentSize(), platform::Size(kGaugeFrame, kGaugeFrame));

    struct Place {
        const char* what;
        const platform::Node* node;
        const platform::Node* parent;
        // Measured in the space of the parent named in the same row: the plate for the panel's
        // children, the gauge's frame for the gauge's.
        Vec2 at;
        int z;  // kTitleZ: the engine's own order for a button's title
    };
    // A marker, not an expected value: the loop skips the order check for a row that carries it,
    // because the panel does not choose its title's order.
    constexpr int kTitleZ = -1000;
    const Place places[] = {
        {"mission holder", p->getMissionHolder(), p, {W / 2, H / 2}, 0},
        {"moves label", p->getMoveCountLabel(), p, {W / 2 + 27.5f, H - 110}, kTitleZ},
        {"moves icon", p->getMoveIcon(), p, {W / 2 - 27.5f, H - 110}, 0},
        {"level label", p->getLevelLabel(), p, {W / 2, H - 40}, 0},
        {"gauge", bg, p, {W / 2, 110}, 0},
        {"gauge icon", p->getGaugeIcon(), bg, kGaugeCentre + Vec2(-3, 1), 0},
        {"gauge lock", p->getGaugeLock(), bg, kGaugeCentre + Vec2(0, 5), 2},
        {"gauge fill", p->getGaugeProgress(), bg, kGaugeCentre, 0},
        {"flare 1", p->getFlare(0), bg, kGaugeCentre, 3},
        {"flare 2", p->getFlare(1), bg, kGaugeCentre, 3},
        {"glow 1", p->getGlow(0), bg, kGaugeCentre, 3},
        {"glow 2", p->getGlow(1), bg, kGaugeCentre, 3},
    };
    for (const Place& c : places) {
        SCOPED_TRACE(c.what);
        expectAt(c.node, c.at, c.what);
        // expectAt has already reported a null node but could not end this test, so the row is
        // dropped before its parent is read.
        if (!c.node) continue;
        EXPECT_EQ(c.node->parent(), c.parent);
        if (c.z != kTitleZ) {
            EXPECT_EQ(c.node->localZOrder(), c.z);
        }
    }

    // The three cells, indexes 0 to 2, in the holder, with the placeholder picture.
    for (int i = 0; i < UIInGameMissionHud::kMissionCells; ++i) {
        UIInGameMissionInfo* cell = p->getMissionInfo(i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->parent(), p->getMissionHolder());
        EXPECT_EQ(cell->getMissionInfoIndex(), i);
        EXPECT_EQ(cell->normalImageName(), "icon_mission_dummy.png");
        ASSERT_NE(cell->getShowStrategy(), nullptr);
        EXPECT_STREQ(cell->getShowStrategy()->typeName(), "ButtonShowFollow");
    }
    // An index just past the last cell and one below 0 both give null, not a neighbouring cell.
    EXPECT_EQ(p->getMissionInfo(3), nullptr);
    EXPECT_EQ(p->getMissionInfo(-1), nullptr);
}

TEST_F(MissionPanelTest, BuildGivesTheLabelsAndTheGaugePartsTheirLook) {
    UIInGameMissionHud* p = freshPanel();
    ASSERT_NE(p, nullptr);

    // The moves label is the panel's title, fitted once; the level label a child of its own.
    CustomLabel* moves = p->getMoveCountLabel();
    CustomLabel* level = p->getLevelLabel();
    ASSERT_NE(moves, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(p->titleLabel(), moves);
    // The texts are the ones set at building, before any tick has read the board. Both labels are
    // fitted to their width once and do not keep fitting as the text changes.
    struct LabelCase {
        CustomLabel* label;
        const char* text;
        float maxWidth;
        platform::Color4B colour;
    } labels[] = {
        {moves, "30", 80.f, platform::Color4B(71, 39, 121, 255)},
        {level, "1234", 70.f, platform::Color4B()},
    };
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->string(), c.text);
        EXPECT_FLOAT_EQ(c.label->getMaxWidth(), c.maxWidth);
        EXPECT_FALSE(c.label->isKeepFitting());
        EXPECT_EQ(c.label->textColor(), c.colour);
    }
    EXPECT_EQ(p->getMoveIcon()->frameName(), "moves_icon.png");

    // The gauge's parts.
    EXPECT_EQ(p->getGaugeBG()->normalImageName(), "play_ui_gage01.png");
    platform::SpriteNode* icon = p->getGaugeIcon();
    EXPECT_EQ(icon->frameName(), "play_ui_gage03.png");
    EXPECT_FLOAT_EQ(icon->scale(), 0.9f);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(p->getGaugeLock()->frameName(), "play_item_bt_lock.png");
    EXPECT_FALSE(p->getGaugeLock()->isVisible());
    platform::ProgressNode* gauge = p->getGaugeProgress();
    EXPECT_EQ(gauge->type(), platform::ProgressType::Radial);
    ASSERT_NE(gauge->sprite(), nullptr);
    EXPECT_EQ(gauge->sprite()->frameName(), "play_ui_gage02.png");
    EXPECT_EQ(gauge->midpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(gauge->barChangeRate(), Vec2(1.f, 0.f));
    EXPECT_FLOAT_EQ(gauge->percentage(), 0.f);

    // Source and destination both count in full, so a flare or glow adds its light to the gauge
    // under it and can only brighten it.
    const platform::BlendFunc additive{platform::blend::kOne, platform::blend::kOne};
    struct EffectCase {
        const char* what;
        platform::SpriteNode* sprite;
        const char* frame;
        float scale;
        bool visible;
        float rotation;
    } effects[] = {
        {"flare 1", p->getFlare(0), "eff_bomb_f_3.png", 0.6f, true, 0.f},
        {"flare 2", p->getFlare(1), "eff_bomb_f_3.png", 0.6f, true, 0.f},
        {"glow 1", p->getGlow(0), "eff_gauge.png", 1.f, false, 0.f},
        {"glow 2", p->getGlow(1), "eff_gauge.png", 1.f, false, 180.f},
    };
    for (const EffectCase& c : effects) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->frameName(), c.frame);
        EXPECT_EQ(c.sprite->blend(), additive);
        EXPECT_FLOAT_EQ(c.sprite->scale(), c.scale);
        EXPECT_EQ(c.sprite->opacity(), 0);
        // The two kinds of effect are hidden differently: a flare stays visible at opacity 0, so
        // raising its opacity is enough to show it, while a glow is switched off by its visible
        // flag as well.
        EXPECT_EQ(c.sprite->isVisible(), c.visible);
        EXPECT_FLOAT_EQ(c.sprite->rotation(), c.rotation);
    }
}

TEST_F(MissionPanelTest, FlaresTurnForeverAtTheirOwnSpeedsOnceInTheScene) {
    // A panel that never entered the scene holds no action.
    UIInGameMissionHud* outside = freshPanel();
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->getFlare(0)->runningActionCount(), 0);
    EXPECT_EQ(outside->getFlare(1)->runningActionCount(), 0);

    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    // The HUD's flares have been turning since boot, so their angles are unknown here and only the
    // change over the next two seconds is measured.
    const float before[2] = {p->getFlare(0)->rotation(), p->getFlare(1)->rotation()};
    step(frames(2.f));
    // 200 degrees in 2 s is 100 a second, and the second flare turns the other way at 120 a
    // second. The tolerance of 1 degree is less than either flare turns in one step (about 1.7 and
    // 2), so even one missed step would show.
    EXPECT_NEAR(p->getFlare(0)->rotation() - before[0], 200.f, 1.f);
    EXPECT_NEAR(p->getFlare(1)->rotation() - before[1], -240.f, 1.f);
}

TEST_F(MissionPanelTest, PanelTakesNoTouch) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isTouchEnabled());
    // The middle of the plate is the point most surely inside the panel, so a refusal there cannot
    // be a miss at the edge.
    const Vec2 centre = p->toWorld(Vec2(W / 2, H / 2));
    EXPECT_FALSE(p->acceptsTouchAt(centre));
    // Calls the handler directly, past the enabled flag and the hit test, so it must refuse each
    // of the four touch phases on its own.
    for (auto type : {platform::ui::TouchEventType::kTouchBegan, platform::ui::TouchEventType::kTouchMoved,
                      platform::ui::TouchEventType::kTouchEnded, platform::ui::TouchEventType::kTouchCancelled}) {
        EXPECT_FALSE(p->touchEvent(p, type)) << static_cast<int>(type);
    }
}

// ---- gauge look ---------------------------------------------------------------------------------

TEST_F(MissionPanelTest, ShowSetsTheGaugeLookForTheLevelAgainstItsOpenLevel) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    const int open = openLevel();
    // Keeps the case one below the open level at level 1 or higher.
    ASSERT_GT(open, 1);
    // The lock's visible flag stays off in every row. Up to the open level its opacity is made
    // ready at 255, but only the unlock show makes it visible. At the open level itself the gauge
    // therefore stands with neither lock nor icon.
    struct LookCase {
        const char* name;
        int level;
        bool lockShown;
        int lockOpacity;
        bool iconShown;
        int iconOpacity;
        bool gaugeShown;
        int gaugeOpacity;
    } cases[] = {
        {"after the open level", open + 1, false, 0, true, 255, true, 255},
        {"the open level", open, false, 255, false, 0, true, 255},
        {"before the open level", open - 1, false, 255, false, 0, false, 0},
        {"after again", open + 5, false, 0, true, 255, true, 255},
    };
    // The rows run in order on the same panel. The last one follows a hidden gauge, so SetInfo has
    // to set each part outright and not rely on how the previous level left it.
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        board()->setMapIndex(c.level);
        // True below the open level too: only the gauge goes away, and the panel with its moves
        // and level stays.
        EXPECT_TRUE(p->SetInfo());
        EXPECT_EQ(p->getGaugeLock()->isVisible(), c.lockShown);
        EXPECT_EQ(p->getGaugeLock()->opacity(), c.lockOpacity);
        EXPECT_EQ(p->getGaugeIcon()->isVisible(), c.iconShown);
        EXPECT_EQ(p->getGaugeIcon()->opacity(), c.iconOpacity);
        EXPECT_EQ(p->getGaugeBG()->isVisible(), c.gaugeShown);
        EXPECT_EQ(p->getGaugeBG()->opacity(), c.gaugeOpacity);
    }
}

// ---- the tick -----------------------------------------------------------------------------------

TEST_F(MissionPanelTest, TickShowsMovesAndLevelWhetherShownOrNot) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    unmetMissions(25);
    // The counts start from the 25 moves given above: 25 - 0 is 25, 25 - 12 is 13, and 30 used
    // moves would give -5, which shows as 0.
    struct TickCase {
        bool shown;
        int used;
        int level;
        const char* moves;
        const char* levelText;
    } cases[] = {
        {true, 0, 7, "25", "7"},
        {false, 12, 123, "13", "123"},
        {true, 30, 4567, "0", "4567"},  // never below 0
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.levelText);
        p->setVisible(c.shown);
        board()->setUserMoveCount(c.used);
        board()->setMapIndex(c.level);
        // One interval later both labels show the board.
        step(frames(0.3f) + 1);
        EXPECT_EQ(p->getMoveCountLabel()->string(), c.moves);
        EXPECT_EQ(p->getLevelLabel()->string(), c.levelText);
    }
    p->setVisible(true);
}

TEST_F(MissionPanelTest, TickFillsTheGaugeFromTheRemovedBlocks) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    // The open level is the first at which the gauge fills; one level lower it stays at 0.
    board()->setMapIndex(openLevel());
    settle();
    ASSERT_FLOAT_EQ(fill()->percentage(), 0.f);
    // 80 removed blocks make a full gauge: 20 / 80 is 25 percent, and 200 is capped at 100. The
    // flare's opacity follows the fill up to half of 255, with the fraction dropped: 25 percent of
    // 127.5 is 31.875, giving 31.
    struct FillCase {
        int removed;
        float percent;
        int flareOpacity;
        bool flashes;
    } cases[] = {
        {0, 0.f, 0, false},  // the fill already shows 0: nothing runs
        {20, 25.f, 31, true},
        {40, 50.f, 63, true},
        {80, 100.f, 127, true},
        {200, 100.f, 127, false},  // capped: no change, no flash
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.removed);
        // The count is set before waiting, so the tick that stepToTick sees is the one that takes
        // it.
        board()->setDeleteBlockCount(c.removed);
        ASSERT_TRUE(stepToTick());
        step(1);
        // One step into a fill of 12 steps, its action must still be running under its tag. The
        // row without a change shows that a tick starts neither a fill nor a flash when the target
        // stays the same.
        EXPECT_EQ(fill()->runningActionCountByTag(UIInGameMissionHud::kFillActionTag), c.flashes ? 1 : 0);
        EXPECT_EQ(p->getGlow(0)->runningActionCount(), c.flashes ? 1 : 0);
        step(frames(0.2f) + 2);
        EXPECT_FLOAT_EQ(fill()->percentage(), c.percent);
        // The tag has to be free again once the fill ends, because a tick takes no new count while
        // an action with this tag runs.
        EXPECT_EQ(fill()->runningActionCountByTag(UIInGameMissionHud::kFillActionTag), 0);
        EXPECT_EQ(p->getFlare(0)->opacity(), c.flareOpacity);
        EXPECT_EQ(p->getFlare(1)->opacity(), c.flareOpacity);
        // Flashes do not replace one another, so one left over would make the next row count two
        // actions on the glow.
        step(frames(0.5f));  // the flash ends before the next case
    }

    // A new level's count of 0 brings the fill back to 0 at its next tick; the fill carried over
    // until then.
    board()->setMapIndex(openLevel() + 1);
    EXPECT_FLOAT_EQ(fill()->percentage(), 100.f);
    board()->setDeleteBlockCount(0);
    settle();
    EXPECT_FLOAT_EQ(fill()->percentage(), 0.f);
    EXPECT_EQ(p->getFlare(0)->opacity(), 0);
    EXPECT_EQ(p->getFlare(1)->opacity(), 0);
}

TEST_F(MissionPanelTest, BelowTheOpenLevelTheGaugeDoesNotFill) {
    board()->setMapIndex(openLevel() - 1);
    // At the open level this count would fill the gauge to 50 percent, so the 0 below comes from
    // the level and not from a lack of removed blocks.
    board()->setDeleteBlockCount(40);
    settle();
    EXPECT_FLOAT_EQ(fill()->percentage(), 0.f);
    EXPECT_EQ(panel()->getFlare(0)->opacity(), 0);
    // The labels still follow the board.
    EXPECT_EQ(panel()->getLevelLabel()->string(), std::to_string(openLevel() - 1));
}

TEST_F(MissionPanelTest, ChangeDuringARunningFillIsTakenAtTheNextTickAfterIt) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    board()->setMapIndex(openLevel());
    settle();
    // Starts the long fill just after a tick, so the steps at which the following ticks fall are
    // known.
    ASSERT_TRUE(stepToTick());
    // A fill of 1 s tagged 1 (longer than the tick) holds the gauge while it runs.
    platform::Action* longFill = act::progressTo(1.f, 10.f);
    longFill->setTag(UIInGameMissionHud::kFillActionTag);
    fill()->run(longFill);
    board()->setDeleteBlockCount(40);
    step(frames(0.3f) * 2);  // two ticks pass during the long fill
    // 36 of the long fill's 60 steps have run, about 6 percent. Had either tick taken the 40
    // blocks, the gauge would be heading for 50, the flares would be lit and a flash would be
    // running.
    EXPECT_LT(fill()->percentage(), 10.f);
    EXPECT_EQ(p->getFlare(0)->opacity(), 0);
    EXPECT_EQ(p->getGlow(0)->runningActionCount(), 0);
    // The long fill ends at 10; the first tick after it takes the count.
    step(frames(1.f) - frames(0.3f) * 2 + 1);
    // 61 steps after the start the long fill is over. Ticks fell at about 18, 36 and 54, all
    // during it, and the next is due at about 72, so the gauge still stands at 10 here.
    ASSERT_EQ(fill()->runningActionCountByTag(UIInGameMissionHud::kFillActionTag), 0);
    EXPECT_FLOAT_EQ(fill()->percentage(), 10.f);
    settle();
    EXPECT_FLOAT_EQ(fill()->percentage(), 50.f);
    EXPECT_EQ(p->getFlare(0)->opacity(), 63);

    // The same with the panel's own fill: a change right after a tick waits for the next one.
    board()->setDeleteBlockCount(80);
    ASSERT_TRUE(stepToTick());
    // The tick has just started the 12-step fill to 100. The 14 steps that follow end before the
    // next tick at 18, so the gauge reaches 100 first and falls to 25 only after that tick.
    board()->setDeleteBlockCount(20);  // during the fill to 100
    step(frames(0.2f) + 2);
    EXPECT_FLOAT_EQ(fill()->percentage(), 100.f);
    EXPECT_EQ(p->getFlare(0)->opacity(), 127);
    settle();
    EXPECT_FLOAT_EQ(fill()->percentage(), 25.f);
    EXPECT_EQ(p->getFlare(0)->opacity(), 31);
}

TEST_F(MissionPanelTest, LeavingTheSceneStopsTheTick) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isScheduled(UIInGameMissionHud::kTickKey));
    // Called directly, so the panel keeps its place under the HUD and only the scheduling changes.
    // The onEnter below pairs with it and leaves the panel ticking again.
    p->onExit();
    EXPECT_FALSE(p->isScheduled(UIInGameMissionHud::kTickKey));
    p->onEnter();
    EXPECT_TRUE(p->isScheduled(UIInGameMissionHud::kTickKey));
}

// ---- double flash -------------------------------------------------------------------------------

TEST_F(MissionPanelTest, DoubleFlashTurnsEachGlowWithinItsRangeAndEndsHidden) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    platform::SpriteNode* g1 = p->getGlow(0);
    platform::SpriteNode* g2 = p->getGlow(1);
    // The same glows serve all three seeds, so each run also shows that a new flash starts
    // properly from the state the previous one ended in.
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        // The angles are the shared generator's next four draws: glow 1, glow 2, then each glow's
        // second burst.
        platform::random::seed(seed);
        const int a1 = platform::random::randInt(10, 170);
        const int a2 = platform::random::randInt(190, 350);
        const int b1 = platform::random::randInt(10, 170);
        const int b2 = platform::random::randInt(190, 350);
        // Winds the generator back so that the panel draws the same four numbers. The draws above
        // must keep the panel's order and ranges: one more draw, or two swapped, would shift the
        // angles that follow.
        platform::random::seed(seed);
        p->playChargeAction();
        EXPECT_FLOAT_EQ(g1->rotation(), static_cast<float>(a1));
        EXPECT_FLOAT_EQ(g2->rotation(), static_cast<float>(a2));
        // These bound the test's own draws; the comparisons with each glow's rotation carry the
        // limits over to the panel.
        for (int a : {a1, b1}) EXPECT_TRUE(a >= 10 && a <= 170) << a;
        for (int a : {a2, b2}) EXPECT_TRUE(a >= 190 && a <= 350) << a;
        EXPECT_FALSE(g1->isVisible());
        EXPECT_FALSE(g2->isVisible());
        // A flash ends with glow 1 at scale 0, as checked at the bottom of this loop, so from the
        // second seed on this shows the scale being set afresh at the start.
        EXPECT_FLOAT_EQ(g1->scale(), 1.f);
        EXPECT_FLOAT_EQ(g2->scale(), 0.5f);
        EXPECT_EQ(g1->opacity(), 0);
        EXPECT_EQ(g2->opacity(), 0);

        // Glow 1 flashes at once, glow 2 an eighth of a second later.
        step(2);
        EXPECT_TRUE(g1->isVisible());
        EXPECT_GT(g1->opacity(), 150);
        // Its delay of 0.125 s is 7.5 steps and only 2 have run. The next wait brings the total to
        // 11, past the delay.
        EXPECT_FALSE(g2->isVisible());
        step(frames(0.125f) + 1);
        EXPECT_TRUE(g2->isVisible());
        // The second bursts take the second angles.
        step(frames(0.25f));
        // 26 steps in, glow 1 has begun its second burst. Glow 2 runs 7.5 steps behind, so its
        // second angle is read 9 steps later, at 35.
        EXPECT_FLOAT_EQ(g1->rotation(), static_cast<float>(b1));
        step(frames(0.125f) + 1);
        EXPECT_FLOAT_EQ(g2->rotation(), static_cast<float>(b2));
        step(frames(0.5f));
        EXPECT_FALSE(g1->isVisible());
        EXPECT_FALSE(g2->isVisible());
        EXPECT_EQ(g1->opacity(), 0);
        EXPECT_FLOAT_EQ(g1->scale(), 0.f);
        EXPECT_EQ(g1->runningActionCount(), 0);
        EXPECT_EQ(g2->runningActionCount(), 0);
    }
}

TEST_F(MissionPanelTest, DoubleFlashRunsAlongsideOneStillRunning) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    p->playChargeAction();
    // Short enough that both glows are still busy with the first flash when the second is asked
    // for.
    step(3);
    p->playChargeAction();
    EXPECT_EQ(p->getGlow(0)->runningActionCount(), 2);
    EXPECT_EQ(p->getGlow(1)->runningActionCount(), 2);
}

// ---- unlock show --------------------------------------------------------------------------------

TEST_F(MissionPanelTest, UnlockShowWigglesTheLockAwayAndFadesTheIconIn) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    board()->setMapIndex(openLevel());
    // Gives the look of the open level, from which the show starts: the lock at full opacity but
    // hidden, the icon hidden at opacity 0.
    p->SetInfo();
    platform::SpriteNode* lock = p->getGaugeLock();
    platform::SpriteNode* icon = p->getGaugeIcon();
    platform::Node* bg = p->getGaugeBG();
    // Finds the sparkles by their picture among the gauge's present children, so each call gives
    // only those still attached.
    const auto sparkles = [bg] {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : bg->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == "eff_daily.png") out.push_back(s);
        }
        return out;
    };
    // With none there beforehand, the two found after the call must come from the show.
    ASSERT_TRUE(sparkles().empty());

    p->RunActionGaugeFirstOpen();
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->opacity(), 255);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->opacity(), 0);
    // These pointers are read only before the next step. The sparkles remove themselves while the
    // show runs, so later checks search again instead of using this list.
    const auto made = sparkles();
    ASSERT_EQ(made.size(), 2u);
    for (platform::SpriteNode* s : made) {
        EXPECT_EQ(s->position(), lock->position());
        // Above the icon and the fill at 0 and below the lock at 2, so the sparkles come out from
        // behind the lock.
        EXPECT_EQ(s->localZOrder(), 1);
        EXPECT_FLOAT_EQ(s->scale(), 0.1f);
    }

    // The wiggle turns the lock within 10 degrees either way.
    float widest = 0.f;
    // One step at a time, since a longer stride could pass over the widest turn. The limit is
    // checked on each step, and the peak afterwards shows that the full 10 degrees are reached.
    for (int i = 0; i < frames(1.2f); ++i) {
        step(1);
        widest = std::max(widest, std::abs(lock->rotation()));
        EXPECT_LE(std::abs(lock->rotation()), 10.f + 1e-4f);
    }
    EXPECT_NEAR(widest, 10.f, 1e-3f);
    EXPECT_TRUE(sparkles().empty()) << "the sparkles remove themselves";
    EXPECT_FALSE(icon->isVisible()) << "the icon waits 1.2 s";

    // Carries the show to 1.7 s, past the icon's wait and its fade.
    step(frames(0.5f));
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(lock->opacity(), 0);
    // Back upright, although the wiggle ended in a fade, so no tilt is left for the next time the
    // lock is shown.
    EXPECT_FLOAT_EQ(lock->rotation(), 0.f);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->opacity(), 255);
    EXPECT_EQ(lock->runningActionCount(), 0);
    EXPECT_EQ(icon->runningActionCount(), 0);
}

// ---- registration and positions -----------------------------------------------------------------

TEST_F(MissionPanelTest, EnteringRegistersExactlyThreeCellsUnderTheirGroups) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    // In the order of the cell indexes: the first id must lead to cell 0, the second to cell 1,
    // the third to cell 2.
    const eUI_TYPE ids[] = {UI_TYPE_INGAME_MISSION_INFO_1, UI_TYPE_INGAME_MISSION_INFO_2,
                            UI_TYPE_INGAME_MISSION_INFO_3};
    // Counts the pointer instead of just looking for it, so a cell entered twice in a group gives
    // 2 and fails.
    const auto count = [](MainHud::eUI_FIELD field, const UIBaseBtn* w) {
        const std::vector<UIBaseBtn*> group = hud()->GetGroupUIBtn(field);
        return std::count(group.begin(), group.end(), w);
    };
    // The level in play has one mission; three cells are registered all the same.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UIBaseBtn* cell = hud()->FindUIBtn(ids[i]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell, p->getMissionInfo(i));
        // Walks every group value from the first bound to the last, so a cell that strays into a
        // group outside its three is caught as well as one missing from them.
        for (int field = MainHud::UI_FIELD_HOME; field <= MainHud::UI_FIELD_COIN; ++field) {
            const bool member = field == MainHud::UI_FIELD_INGAME || field == MainHud::UI_FIELD_MISSION_HUD ||
                                field == MainHud::UI_FIELD_INGAME_OPTION;
            EXPECT_EQ(count(static_cast<MainHud::eUI_FIELD>(field), cell), member ? 1 : 0) << "group " << field;
        }
    }
}

TEST_F(MissionPanelTest, PanelOutsideAHudRegistersNothingAndSaysSo) {
    UIInGameMissionHud* p = freshPanel();
    ASSERT_NE(p, nullptr);
    // Only lines logged after this mark count, so the same message from an earlier moment cannot
    // satisfy the check.
    const std::size_t mark = logMark();
    // The fresh panel has no HUD above it. It must log that and return, without falling back on
    // the HUD that exists elsewhere in the scene.
    p->insertMissionInfoContainer();
    EXPECT_TRUE(hasLog("UIInGameMissionHud: no HUD to register the mission cells in", mark));
    // The HUD's own cells stay the ones registered.
    EXPECT_EQ(hud()->FindUIBtn(UI_TYPE_INGAME_MISSION_INFO_1), panel()->getMissionInfo(0));
}

TEST_F(MissionPanelTest, MoveCountPositionIsTheMovesLabelInWorldSpace) {
    UIInGameMissionHud* p = panel();
    ASSERT_NE(p, nullptr);
    // The panel's own answer is in its own space, (152.5, 290), wherever it stands. The HUD's
    // method of the same name, used below, gives the world position.
    EXPECT_EQ(p->GetMoveCountPosition(), Vec2(W / 2 + 27.5f, H - 110));
    // Wherever the panel stands (it slides in and out with the modes).
    for (const Vec2& at : {Vec2(-125, 360), Vec2(160, 360), Vec2(300, 120)}) {
        // A slide still running would move the panel away from the position set next.
        p->stopActions();
        p->setPosition(at);
        const Vec2 world = hud()->GetMoveCountPosition();
        const Vec2 expected = p->toWorld(Vec2(W / 2 + 27.5f, H - 110));
        EXPECT_FLOAT_EQ(world.x, expected.x);
        EXPECT_FLOAT_EQ(world.y, expected.y);
        // A second check that does not go through the panel's own conversion. The panel's position
        // is the middle of its plate, so the label at 152.5 lies 152.5 - 125 = 27.5 to its right.
        EXPECT_FLOAT_EQ(world.x - hud()->toWorld(at).x, 27.5f);
    }
}

}  // namespace
