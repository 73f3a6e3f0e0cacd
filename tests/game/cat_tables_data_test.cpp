// The shipped cat tables (assets/data/Cat/): seven walk areas, one per room, each reaching into
// the floor band between the area button and the start button on the shipped screen; every room's
// points numbered by position from the floor point 0, which allows some states; raised points that
// open with a task of the room; and positive weights after every cat state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "platform/geometry.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

constexpr int kRooms = 7;
constexpr int kStates = 12;
// The walks keep this far from the two buttons.
constexpr float kButtonMargin = 10.f;
// Candidate spots tried across the band.
constexpr int kGridSteps = 40;

class CatTablesDataTest : public velmora::test::GameFixture {
protected:
    static DataInfo* catTopic() { return UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO); }
};

// Even-odd rule.
bool inside(const std::vector<platform::Vec2>& polygon, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const platform::Vec2& a = polygon[i];
        const platform::Vec2& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

TEST_F(CatTablesDataTest, TablesAreComplete) {
    ASSERT_TRUE(bootGame());
    DataInfo* cat = catTopic();
    ASSERT_NE(cat, nullptr);

    const auto areas = cat->GetCatMoveRuleTable();
    ASSERT_EQ(areas.size(), static_cast<std::size_t>(kRooms));
    for (int room = 1; room <= kRooms; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        ASSERT_EQ(areas.count(room), 1u);
        EXPECT_GE(areas.at(room).Polygon.size(), 3u);
    }

    const auto rooms = cat->GetCatPointTable();
    for (int room = 1; room <= kRooms; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        ASSERT_EQ(rooms.count(room), 1u);
        const auto& spots = rooms.at(room);
        ASSERT_FALSE(spots.empty());
        EXPECT_FALSE(spots[0].EnableState.empty());
        EXPECT_FALSE(spots[0].EnableInteract);
        bool raised = false;
        for (std::size_t k = 0; k < spots.size(); ++k) {
            EXPECT_EQ(spots[k].Index, static_cast<int>(k));
            for (int state : spots[k].EnableState) {
                EXPECT_GE(state, 0);
                EXPECT_LT(state, kStates);
            }
            if (k > 0 && spots[k].EnableInteract && spots[k].Unlock > 0) raised = true;
        }
        EXPECT_TRUE(raised) << "no raised point opens with a task";
    }

    for (int state = 0; state < kStates; ++state) {
        SCOPED_TRACE("state " + std::to_string(state));
        const auto rules = cat->GetCatActionRuleOfState(state);
        EXPECT_FALSE(rules.empty());
        int total = 0;
        for (const auto& [dst, weight] : rules) {
            EXPECT_GE(dst, 0);
            EXPECT_LT(dst, kStates);
            EXPECT_GE(weight, 0);
            total += weight;
        }
        EXPECT_GT(total, 0);
    }
}

// A raised point opens with a task its room has: its Unlock is the number of one of the room's
// task rows (counted from 1) and the object one of them builds.
TEST_F(CatTablesDataTest, RaisedPointsOpenWithTasksOfTheirRoom) {
    ASSERT_TRUE(bootGame());
    DataInfo* cat = catTopic();
    DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(tasks, nullptr);
    const auto rooms = cat->GetCatPointTable();
    for (int room = 1; room <= kRooms; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        const auto taskRows = tasks->GetTaskInfo()[room];
        ASSERT_FALSE(taskRows.empty());
        for (const auto& spot : rooms.at(room)) {
            if (spot.Index == 0) continue;
            EXPECT_GE(spot.Unlock, 1);
            EXPECT_LE(spot.Unlock, static_cast<int>(taskRows.size()));
            bool built = false;
            for (const auto& task : taskRows) built = built || task.Unlock == spot.Unlock;
            EXPECT_TRUE(built) << "point " << spot.Index;
        }
    }
}

TEST_F(CatTablesDataTest, EveryRoomsWalkAreaReachesBetweenTheButtons) {
    for (int room = 1; room <= kRooms; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        GameBootOptions options;
        // A later launch at home in that room.
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::Int("CurrentTaskLevel", room)};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        DataInfo* cat = catTopic();
        ASSERT_NE(cat, nullptr);
        ASSERT_GT(cat->GetSceneScale(), 0.f) << "the home has not given the room's layout";

        UIManager* ui = UIManager::GetInstance();
        UIBaseBtn* area = ui->FindUIBtn(UI_TYPE_AREA_BTN);
        UIBaseBtn* start = ui->FindUIBtn(UI_TYPE_START_BTN);
        ASSERT_NE(area, nullptr);
        ASSERT_NE(start, nullptr);
        const float left =
            area->getDestPosition().x + area->boundingBox().size.width / 2.f + kButtonMargin;
        const float right =
            start->getDestPosition().x - start->boundingBox().size.width / 2.f - kButtonMargin;
        ASSERT_LT(left, right);

        const std::vector<platform::Vec2> polygon = cat->GetCatMovePolygon(room);
        ASSERT_GE(polygon.size(), 3u);
        float bottom = polygon[0].y, top = polygon[0].y;
        for (const platform::Vec2& v : polygon) {
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
        int reachable = 0;
        for (int i = 1; i < kGridSteps; ++i) {
            const float x = left + (right - left) * static_cast<float>(i) / kGridSteps;
            for (int j = 1; j < kGridSteps; ++j) {
                const float y = bottom + (top - bottom) * static_cast<float>(j) / kGridSteps;
                if (inside(polygon, x, y)) ++reachable;
            }
        }
        // Most of the band is walkable, not just a sliver.
        EXPECT_GT(reachable, (kGridSteps - 1) * (kGridSteps - 1) / 2);
        harness().teardown();
    }
}

}  // namespace
