// The home scene node on a booted game: the room and cat it makes at start-up from the saved task
// progress, room changes and views with the cat's greeting and the layout copied into the cat
// rule topic, and the puzzle backdrop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "cat_balloons.h"
#include "game_fixture.h"
#include "home_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "home/Cat.h"
#include "home/CatBalloon.h"
#include "platform/object.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::catOpenInfo;

using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::StoreEntry;

constexpr int kFps = 60;
constexpr float kVisibleWidth = 1560.f;
constexpr float kVisibleHeight = 720.f;
// The empty-named effect after a meow is refused with this line (once per name and run).
const char* const kRefusedEmptySound = "[SoundManager] table sound name \"\" is not played";
// A value no room measures, put into the cat rule topic to see whether a call copies the layout.
constexpr float kUntouchedScale = -7.f;

class HomeSceneTest : public GameFixture {
protected:
    // A later launch at home in room `level` with those rooms' cats joined, every popup closed
    // and the start-up's own cat balloon over.
    void bootHome(int level, std::vector<int> joined = {}) {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"),
                         StoreEntry::Int("CurrentTaskLevel", level),
                         StoreEntry::String("CatOpenInfo", catOpenInfo(joined))};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        UIManager::GetInstance()->CloseAllPopup();
        step(kFps * 3);
        ASSERT_NE(home(), nullptr);
        ASSERT_NE(cat(), nullptr);
    }

    static BackGround* home() { return game()->getBackGround(); }
    static Cat* cat() { return home()->getCat(); }
    static BackGroundState* room() { return home()->getBackGroundState(); }
    static DataInfo* catRules() { return UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO); }
    // The room children of the home.
    static int roomChildren() {
        int n = 0;
        for (platform::Node* c : home()->children()) n += dynamic_cast<BackGroundState*>(c) ? 1 : 0;
        return n;
    }
    // The skins set on the cat's skeleton so far.
    static int skinCalls() {
        int n = 0;
        for (const auto& call : cat()->GetSpine()->calls()) n += call.kind == platform::SkeletonCall::Kind::Skin ? 1 : 0;
        return n;
    }
    // The cat's emotion balloons now, and the picture of the last one made.
    static int balloons() { return velmora::test::catBalloonCount(cat()); }
    static std::string lastBalloonPicture() { return velmora::test::lastCatBalloonPicture(cat()); }
    int plays(const std::string& sound) const { return static_cast<int>(soundPlays("sound/" + sound + ".ogg").size()); }
    int meows() const {
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += plays("Meow_" + std::to_string(i));
        return n;
    }
};

// ---- start-up ---------------------------------------------------------------------------------

TEST_F(HomeSceneTest, StartUpMakesTheRoomOfTheTaskLevelAndPlacesTheCatByItsRoom) {
    const struct {
        int level;
        std::vector<int> joined;
        const char* roomClass;
        bool skinSet;
        const char* skin;
        bool shown;
    } cases[] = {
        {1, {}, "Room1", false, "01", false},
        {3, {3}, "Room3", true, "02", true},
        {5, {3}, "Room5", true, "04", false},
        {7, {7}, "Room7", true, "06", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        bootHome(c.level, c.joined);
        ASSERT_NE(room(), nullptr);
        EXPECT_STREQ(room()->typeName(), c.roomClass);
        EXPECT_EQ(room()->parent(), home());
        EXPECT_EQ(room()->localZOrder(), 0);
        EXPECT_EQ(roomChildren(), 1);
        EXPECT_FLOAT_EQ(catRules()->GetSceneScale(), room()->getSceneScale());

        EXPECT_EQ(cat()->parent(), home());
        EXPECT_EQ(cat()->localZOrder(), 1);
        EXPECT_FLOAT_EQ(cat()->position().x, 0.5f * kVisibleWidth);
        EXPECT_FLOAT_EQ(cat()->position().y, 0.15f * kVisibleHeight);
        // The skeleton's own first skin, and the room's when the home set one.
        ASSERT_NE(cat()->GetSpine(), nullptr);
        EXPECT_EQ(skinCalls(), c.skinSet ? 2 : 1);
        EXPECT_EQ(cat()->GetSpine()->skin(), c.skin);
        EXPECT_EQ(cat()->getstrSkin(), c.skin);
        EXPECT_EQ(cat()->GetShow(), c.shown);
        TearDown();
    }
}

// ---- changing and viewing rooms -----------------------------------------------------------------

TEST_F(HomeSceneTest, ChangingRoomGreetsAJoinedCatAndAlwaysCopiesTheLayout) {
    const struct {
        const char* name;
        int from;
        std::vector<int> joined;
        int to;
        bool shown;
        const char* skin;
        const char* meow;  // null: no meow at all
        int createRoom1Lines, deleteRoom1Lines;
    } cases[] = {
        {"room 4 with its cat joined", 3, {3, 4}, 4, true, "03", "Meow_2", 0, 0},
        {"room 4 with its cat away", 3, {3}, 4, false, "03", nullptr, 0, 0},
        {"room 1 hides the cat", 3, {3, 4}, 1, false, "02", nullptr, 2, 0},
        // The cat follows the task level's room (1), not the room shown.
        {"leaving room 1", 1, {2}, 2, false, "01", nullptr, 0, 1},
        {"room 7 with its cat joined", 2, {2, 7}, 7, true, "06", "Meow_3", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(c.from, c.joined);
        platform::Ref<BackGroundState> before(room());
        catRules()->SetSceneScale(kUntouchedScale);
        const int meowsBefore = meows();
        const int balloonsBefore = balloons();
        const int stateBefore = cat()->getCurrentStateNumber();
        const std::size_t mark = logMark();

        home()->ChangeBackGround(c.to);

        ASSERT_NE(room(), nullptr);
        EXPECT_STREQ(room()->typeName(), ("Room" + std::to_string(c.to)).c_str());
        EXPECT_EQ(before->parent(), nullptr);
        EXPECT_EQ(roomChildren(), 1);
        EXPECT_FLOAT_EQ(catRules()->GetSceneScale(), room()->getSceneScale());
        EXPECT_NE(catRules()->GetSceneScale(), kUntouchedScale);
        EXPECT_EQ(countLog("Create Room1", mark), c.createRoom1Lines);
        EXPECT_EQ(countLog("Delete Room1", mark), c.deleteRoom1Lines);
        EXPECT_EQ(cat()->GetShow(), c.shown);
        EXPECT_EQ(cat()->getstrSkin(), c.skin);
        if (c.meow) {
            EXPECT_EQ(meows(), meowsBefore + 1);
            EXPECT_EQ(plays(c.meow), 1);
            // The follow-up effect has no name and reaches no sound file.
            EXPECT_EQ(countLog(kRefusedEmptySound, mark), 1);
            EXPECT_EQ(plays(""), 0);
            EXPECT_EQ(cat()->getCurrentStateNumber(), 9);
            EXPECT_EQ(balloons(), balloonsBefore + 1);
            EXPECT_EQ(lastBalloonPicture(), "cat_emotion_01.png");
        } else {
            EXPECT_EQ(meows(), meowsBefore);
            EXPECT_EQ(countLog(kRefusedEmptySound, mark), 0);
            EXPECT_EQ(cat()->getCurrentStateNumber(), stateBefore);
            EXPECT_EQ(balloons(), balloonsBefore);
        }
        before.reset();  // before the game goes
        TearDown();
    }
}

TEST_F(HomeSceneTest, TheSameRoomTwiceIsMadeTwiceAndMeowsOnlyAfterTheInterval) {
    bootHome(3, {3, 2});
    home()->ChangeBackGround(2);
    const platform::Ref<BackGroundState> first(room());
    ASSERT_TRUE(first);
    EXPECT_EQ(plays("Meow_1"), 1);

    // A second change within 2000 ms remakes the room but does not meow again.
    step(kFps);
    home()->ChangeBackGround(2);
    ASSERT_NE(room(), nullptr);
    EXPECT_NE(room(), first.get());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_STREQ(room()->typeName(), "Room2");
    EXPECT_EQ(roomChildren(), 1);
    EXPECT_EQ(plays("Meow_1"), 1);
    EXPECT_EQ(cat()->getCurrentStateNumber(), 9);

    step(kFps + 6);  // past 2000 ms since the first meow
    home()->ChangeBackGround(2);
    EXPECT_EQ(plays("Meow_1"), 2);
}

TEST_F(HomeSceneTest, ViewingARoomCopiesNothingAndTouchesTheCatOnlyWhenItsCatJoined) {
    const struct {
        const char* name;
        int to;
        std::vector<int> joined;
        bool shown;        // the skeleton afterwards
        const char* skin;  // the skeleton's skin afterwards
        int skinCalls;     // skins set by the view
    } cases[] = {
        {"room 5, cat away", 5, {3}, true, "02", 0},
        {"room 5, cat joined", 5, {3, 5}, true, "04", 1},
        {"room 1", 1, {3}, false, "02", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(3, c.joined);
        ASSERT_TRUE(cat()->GetShow());
        const int skinsBefore = skinCalls();
        const int stateBefore = cat()->getCurrentStateNumber();
        catRules()->SetSceneScale(kUntouchedScale);
        const int meowsBefore = meows();
        const std::size_t mark = logMark();

        home()->ViewAction(c.to);

        ASSERT_NE(room(), nullptr);
        EXPECT_STREQ(room()->typeName(), ("Room" + std::to_string(c.to)).c_str());
        EXPECT_EQ(roomChildren(), 1);
        EXPECT_EQ(cat()->GetShow(), c.shown);
        EXPECT_EQ(cat()->GetSpine()->skin(), c.skin);
        EXPECT_EQ(cat()->getstrSkin(), c.skin);
        EXPECT_EQ(skinCalls() - skinsBefore, c.skinCalls);
        EXPECT_FLOAT_EQ(catRules()->GetSceneScale(), kUntouchedScale);
        EXPECT_EQ(meows(), meowsBefore);
        EXPECT_EQ(cat()->getCurrentStateNumber(), stateBefore);
        EXPECT_EQ(countLog("Create Room1", mark), 0);
        TearDown();
    }
}

TEST_F(HomeSceneTest, ARoomOutsideTheSevenRemovesTheCurrentOneAndMakesNone) {
    for (int bad : {0, 8, -1}) {
        for (bool view : {false, true}) {
            SCOPED_TRACE(std::to_string(bad) + (view ? " view" : " change"));
            bootHome(3, {3});
            platform::Ref<BackGroundState> before(room());
            ASSERT_TRUE(before);
            catRules()->SetSceneScale(kUntouchedScale);
            const int meowsBefore = meows();
            const int skinsBefore = skinCalls();
            ASSERT_TRUE(cat()->GetShow());

            if (view) {
                home()->ViewAction(bad);
            } else {
                home()->ChangeBackGround(bad);
            }
            EXPECT_EQ(room(), nullptr);
            EXPECT_EQ(before->parent(), nullptr);
            EXPECT_EQ(roomChildren(), 0);
            EXPECT_FLOAT_EQ(catRules()->GetSceneScale(), kUntouchedScale);
            EXPECT_EQ(meows(), meowsBefore);
            EXPECT_TRUE(cat()->GetShow());
            EXPECT_EQ(skinCalls(), skinsBefore);

            // Without a room the forwarders do nothing; the room-complete show still hides the cat.
            home()->VisibleObjectAction(false);
            home()->VisibleObjectAction(true);
            home()->BuildAction(DataInfo::tTaskOpenTable());
            home()->BuildCatAction(3);
            home()->BuildAllAction();
            EXPECT_EQ(room(), nullptr);
            EXPECT_FALSE(cat()->GetShow());
            EXPECT_EQ(skinCalls(), skinsBefore);

            // A valid room afterwards is made as usual.
            home()->ChangeBackGround(3);
            ASSERT_NE(room(), nullptr);
            EXPECT_STREQ(room()->typeName(), "Room3");
            before.reset();  // before the game goes
            TearDown();
        }
    }
}

// ---- the puzzle backdrop --------------------------------------------------------------------------

TEST_F(HomeSceneTest, BackdropIsFiveHiddenSpritesShownAndHiddenTogether) {
    bootHome(1);
    const struct {
        const char* frame;
        float x, y;
        int z;
    } sprites[] = {
        {"playbg_back.png", 780.f, 360.f, 2},
        {"playbg_ob_01.png", 80.f, 43.2f, 3},    // 320 x 240
        {"playbg_ob_02.png", 1420.f, 30.f, 3},   // 200 x 150
        {"playbg_ob_03.png", 150.f, 708.f, 3},   // 300 x 120
        {"playbg_ob_04.png", 1458.6f, 693.f, 3}, // 260 x 180
    };
    std::vector<platform::SpriteNode*> found;
    for (const auto& s : sprites) {
        SCOPED_TRACE(s.frame);
        platform::SpriteNode* sprite = nullptr;
        int copies = 0;
        for (platform::Node* c : home()->children()) {
            auto* candidate = dynamic_cast<platform::SpriteNode*>(c);
            if (candidate && candidate->frameName() == s.frame) {
                sprite = candidate;
                ++copies;
            }
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(copies, 1);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_NEAR(sprite->position().x, s.x, 1e-3);
        EXPECT_NEAR(sprite->position().y, s.y, 1e-3);
        EXPECT_EQ(sprite->localZOrder(), s.z);
        EXPECT_FLOAT_EQ(sprite->scaleX(), 1.f);
        EXPECT_FLOAT_EQ(sprite->scaleY(), 1.f);
        found.push_back(sprite);
    }
    EXPECT_FLOAT_EQ(found[0]->contentSize().width, kVisibleWidth);
    EXPECT_FLOAT_EQ(found[0]->contentSize().height, kVisibleHeight);

    for (bool shown : {true, false, true}) {
        home()->SetVisiblePlayBG(shown);
        for (platform::SpriteNode* sprite : found) EXPECT_EQ(sprite->isVisible(), shown) << sprite->frameName();
    }
}

}  // namespace
