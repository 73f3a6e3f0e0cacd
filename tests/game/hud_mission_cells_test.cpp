// The mission cells of the board's panel, each made on its own under an empty holder (as the
// panel's mission holder is): loading for the level, the per-frame refresh and its check mark,
// pulses, the coin form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "board/MissionInfo.h"
#include "hud/UIInGameMissionInfo.h"
#include "platform/sprite.h"
#include "ui/ButtonShowStrategy.h"

namespace {

using velmora::test::StillBoardTest;

class MissionCellsTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        holder = platform::SpriteNode::create();
        runtime().runningScene()->addChild(holder);
    }

    // A cell for mission index `index`, in the scene under the holder.
    UIInGameMissionInfo* cell(int index) {
        UIInGameMissionInfo* c = UIInGameMissionInfo::create("icon_mission_dummy.png", "icon_mission_dummy.png",
                                                             "icon_mission_dummy.png", ButtonShowFollow::create(),
                                                             platform::ui::TextureSource::Frame);
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        c->setMissionInfoIndex(index);
        holder->addChild(c);
        return c;
    }
    // The cell loaded and shown, as its show strategy does on true.
    static bool show(UIInGameMissionInfo* c) {
        const bool shown = c->SetInfo();
        c->setVisible(shown);
        return shown;
    }
    static std::string label(const UIInGameMissionInfo* c) { return c->getCountLabel()->string(); }
    static bool checked(const UIInGameMissionInfo* c) { return c->getCheckImage()->isVisible(); }

    platform::SpriteNode* holder = nullptr;
};

// ---- loading ------------------------------------------------------------------------------------

TEST_F(MissionCellsTest, LoadingPlacesEachMissionAroundTheMiddleSpot) {
    struct Case {
        const char* name;
        std::vector<int> kinds;
        int index;
        bool shown;
        float y;  // the middle spot is (-20, 25)
        const char* text;
    };
    const Case cases[] = {
        {"one mission", {1}, 0, true, 25.f, "12"},
        {"score", {10}, 0, true, 25.f, "0 / 12"},
        {"two, upper", {1, 2}, 0, true, 75.f, "12"},
        {"two, lower", {1, 2}, 1, true, -25.f, "13"},
        {"three, top", {1, 2, 3}, 0, true, 95.f, "12"},
        {"three, middle", {1, 2, 3}, 1, true, 25.f, "13"},
        {"three, bottom", {1, 2, 3}, 2, true, -45.f, "14"},
        {"slots 0 and 2, first", {1, 0, 3}, 0, true, 75.f, "12"},
        {"slots 0 and 2, last at the spot", {1, 0, 3}, 2, true, 25.f, "14"},
        {"empty slot", {1, 0}, 1, false, 0.f, ""},
        {"no entry", {1}, 2, false, 0.f, ""},
        {"negative kind", {-3}, 0, false, 0.f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLevel(c.kinds, {12, 13, 14}, 20);
        UIInGameMissionInfo* m = cell(c.index);
        ASSERT_NE(m, nullptr);
        m->setOpacity(0);
        ASSERT_EQ(m->SetInfo(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(m->getMissionType(), 0);
            continue;
        }
        EXPECT_EQ(m->getMissionType(), c.kinds[static_cast<std::size_t>(c.index)]);
        EXPECT_EQ(m->opacity(), 255);
        EXPECT_EQ(m->position(), platform::Vec2(-20.f, c.y));
        EXPECT_EQ(label(m), c.text);
        EXPECT_NE(m->normalImageName(), "icon_mission_dummy.png");
        // The label and the check stand beside the new icon.
        const platform::Size size = m->contentSize();
        EXPECT_EQ(m->getCountLabel()->position(), platform::Vec2(size.width / 2.f + 60.5f, size.height / 2.f));
        EXPECT_EQ(m->getCheckImage()->position(), m->getCountLabel()->position());
        EXPECT_FALSE(checked(m));
        m->AfterSetInfo();
        EXPECT_EQ(m->getMissionType(), 0) << "a hidden cell matches no flight";
    }
}

// ---- refresh ------------------------------------------------------------------------------------

TEST_F(MissionCellsTest, ScoreReadsAgainstItsTargetAndChecksOnceAtIt) {
    setLevel({10}, {5000}, 20);
    UIInGameMissionInfo* m = cell(0);
    ASSERT_TRUE(show(m));
    EXPECT_EQ(label(m), "0 / 5000");
    board()->setScore(1250);
    step(1);
    EXPECT_EQ(label(m), "1250 / 5000");
    EXPECT_FALSE(m->IsMissionCompleted());

    board()->setScore(5000);
    step(1);
    EXPECT_TRUE(checked(m));
    EXPECT_EQ(label(m), "");
    EXPECT_EQ(plays("Mission_Check"), 1);
    EXPECT_TRUE(m->IsMissionCompleted());
    // The nine frames at 0.03 s end on the last one; the cell then holds still.
    step(30);
    EXPECT_EQ(m->getCheckImage()->frameName(), "mark_check_08.png");
    board()->setScore(10);
    step(5);
    EXPECT_EQ(label(m), "");
    EXPECT_EQ(plays("Mission_Check"), 1);
}

TEST_F(MissionCellsTest, KindsThatWaitOrNeverCheck) {
    // Weeds with bushes left show their count, 0 included, and wait for the last bush.
    setLevel({181}, {3}, 20);
    UIInGameMissionInfo* weeds = cell(0);
    ASSERT_TRUE(show(weeds));
    board()->setIsExistBush(true);
    step(1);
    EXPECT_FALSE(checked(weeds));
    board()->setIsExistBush(false);
    step(1);
    EXPECT_EQ(checked(weeds), MissionCountInfo()(head(), board(), 0, false) <= 0);

    // Coins show the coins collected and never check.
    setLevel({177}, {5}, 20);
    UIInGameMissionInfo* coins = cell(0);
    ASSERT_TRUE(show(coins));
    board()->setBreakCoinCount(0);
    step(1);
    EXPECT_EQ(label(coins), std::to_string(MissionCountInfo()(head(), board(), 0, false)));
    EXPECT_FALSE(checked(coins));
    EXPECT_FALSE(coins->IsMissionCompleted());

    // A stones mission with none left checks at once.
    setLevel({11}, {4}, 20);
    ASSERT_EQ(board()->getBlockCount(BLOCK_STONE, SPECIAL_NONE), 0);
    UIInGameMissionInfo* stones = cell(0);
    ASSERT_TRUE(show(stones));
    step(1);
    EXPECT_TRUE(checked(stones));

    // An empty slot never holds the win back, and a hidden cell does not refresh.
    setLevel({1, 0}, {4, 0}, 20);
    UIInGameMissionInfo* empty = cell(1);
    EXPECT_FALSE(show(empty));
    EXPECT_TRUE(empty->IsMissionCompleted());
    UIInGameMissionInfo* hidden = cell(0);
    ASSERT_TRUE(hidden->SetInfo());
    hidden->setVisible(false);
    board()->setSuccessGame(true);
    board()->setBreakCoinCount(7);
    step(1);
    EXPECT_EQ(label(hidden), "4");
}

// ---- pulses -------------------------------------------------------------------------------------

TEST_F(MissionCellsTest, APulseActsOnlyOnAnUncheckedCellOfItsKind) {
    setLevel({1, 2, 3}, {5, 5, 5}, 20);
    UIInGameMissionInfo* m = cell(1);
    ASSERT_TRUE(show(m));
    platform::SpriteNode* icon = m->normalImageNode();
    ASSERT_NE(icon, nullptr);

    m->MakeMissionIconToPulsated(1);
    EXPECT_TRUE(m->getPulsedKinds().empty()) << "another cell's kind";
    m->MakeMissionIconToPulsated(2);
    ASSERT_EQ(m->getPulsedKinds(), std::vector<int>{2});
    step(3);
    EXPECT_GT(icon->scale(), 0.9f);
    step(6);
    EXPECT_FLOAT_EQ(icon->scale(), 0.9f) << "three missions pulse around 0.9";

    // The coin pulse runs around 1.0 whatever the kind.
    m->MakeMissionIconToPulsated_for_CoinGet(177);
    step(10);
    EXPECT_FLOAT_EQ(icon->scale(), 1.f);
    EXPECT_EQ(m->getPulsedKinds(), (std::vector<int>{2, 177}));

    // Checked: nothing pulses.
    board()->BreakBlockCount[1] = 5;  // colour 2 (counters are indexed from colour 1)
    step(1);
    ASSERT_TRUE(checked(m));
    m->MakeMissionIconToPulsated(2);
    m->MakeMissionIconToPulsated_for_CoinGet(177);
    EXPECT_EQ(m->getPulsedKinds().size(), 2u);
}

// ---- coin form ----------------------------------------------------------------------------------

TEST_F(MissionCellsTest, TheCoinFormFadesInAtTheMiddleSpotAndCountsTheCoins) {
    setLevel({1, 2}, {5, 5}, 20);
    UIInGameMissionInfo* m = cell(0);
    ASSERT_TRUE(show(m));
    board()->BreakBlockCount[0] = 5;  // colour 1
    step(1);
    ASSERT_TRUE(checked(m));

    m->ChangeMissionInfo();
    EXPECT_EQ(m->normalImageName(), "icon_block_special_coin.png");
    EXPECT_EQ(m->position(), platform::Vec2(-20.f, 25.f));
    EXPECT_EQ(m->opacity(), 0);
    EXPECT_FALSE(checked(m));
    board()->setSuccessGame(true);
    board()->setBreakCoinCount(12);
    step(61);
    EXPECT_EQ(m->opacity(), 255);
    EXPECT_EQ(label(m), "12");
}

}  // namespace
