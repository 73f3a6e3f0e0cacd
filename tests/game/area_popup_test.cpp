// The area list at home on the small task tables: the card each room gets for a room state (and
// which key each test reads), what a card holds, the current room's gauge, the jump to the
// current room, the view button and the closes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "task_tables_fixture.h"

#include "common/CustomLabel.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/kvstore.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/UIAreaPopup.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kSettle = 30;
constexpr const char* kAreaHeader = "Index,TaskLevel,TitleName,BodyUnlockImg,BodyLockImg,CatUnlockImg,CatLockImg\r\n";

// The area table with the given room numbers in its rows, in order (names 501 + position - 1).
std::string areaTable(const std::vector<int>& rooms) {
    std::string csv = kAreaHeader;
    int position = 1;
    for (int room : rooms) {
        csv += std::to_string(position) + "," + std::to_string(room) + "," + std::to_string(500 + position) +
               ",on.png,off.png,cat_on.png,cat_off.png\r\n";
        ++position;
    }
    return csv;
}

// Room sizes of the small tables (room k has k + 1 tasks) with one room's changed.
std::string sizesWith(int room, int size) {
    std::string csv = "Task,SceneMaxLevel\r\n";
    for (int r = 1; r <= 7; ++r) csv += std::to_string(r) + "," + std::to_string(r == room ? size : r + 1) + "\r\n";
    return csv;
}

// The done lists of rooms 1 to 7 as saved: `done[k]` tasks done in room k + 1 (tasks 0, 1, ...).
std::string doneGroups(const std::vector<int>& done) {
    std::string text;
    for (int r = 0; r < 7; ++r) {
        text += "(";
        const int n = r < static_cast<int>(done.size()) ? done[static_cast<std::size_t>(r)] : 0;
        for (int t = 0; t < n; ++t) text += std::to_string(t) + "#";
        text += ")";
    }
    return text;
}

// The open flags a first launch saves: room 1 only.
constexpr const char* kFirstOpenInfo = "1#0#0#0#0#0#0#";

// A later launch at home with this task state (defaults: a first launch's).
struct Home {
    explicit Home(int room_ = 1, std::vector<int> done_ = {}, std::string openInfo_ = kFirstOpenInfo,
                  std::string areas_ = "",
                  std::string sizes_ = "")
        : room(room_), done(std::move(done_)), openInfo(std::move(openInfo_)), areas(std::move(areas_)),
          sizes(std::move(sizes_)) {}
    int room = 1;                  // the saved current room
    std::vector<int> done;         // tasks done per room (missing rooms: none)
    std::string openInfo;          // "TaskOpenInfo"
    std::string areas;             // the area table (empty: the shipped one)
    std::string sizes;             // the room sizes (empty: the small tables')
};

class AreaPopupTest : public GameFixture {
protected:
    void bootHome(const Home& home) {
        GameBootOptions options = withTaskTables();
        if (!home.areas.empty()) options.assetOverrides["data/area/area.csv"] = home.areas;
        if (!home.sizes.empty()) options.assetOverrides["data/task/Room_Max_Level.csv"] = home.sizes;
        options.store = {StoreEntry::Bool("IsFirstOpened", true),
                         StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"),
                         StoreEntry::Int("CurrentTaskLevel", home.room),
                         StoreEntry::String("SceneLevelOfTask", doneGroups(home.done)),
                         StoreEntry::String("TaskOpenInfo", home.openInfo)};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kSettle);
        ui()->CloseAllPopup();
        step(60 * 3);
        ASSERT_EQ(tasks()->GetCurrentTaskLevel(), home.room);
    }

    static DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }
    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static std::string text(int index) {
        return UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index);
    }

    UIAreaPopup* openShown() {
        auto* popup = dynamic_cast<UIAreaPopup*>(ui()->OpenPopup(POPUP_AREA));
        EXPECT_NE(popup, nullptr);
        step(kSettle);
        return popup;
    }

    static std::vector<platform::ui::WidgetNode*> cards(UIAreaPopup* popup) {
        return popup->getScrollArea()->items();
    }

    // Every node below `node`, depth first (a button's own parts included).
    static void collect(platform::Node* node, std::vector<platform::Node*>& out) {
        for (platform::Node* child : node->children()) {
            out.push_back(child);
            collect(child, out);
        }
    }
    static std::vector<platform::Node*> below(platform::Node* node) {
        std::vector<platform::Node*> out;
        collect(node, out);
        return out;
    }
    // The sprite of frame `frame` below `node`, or null.
    static platform::SpriteNode* sprite(platform::Node* node, const std::string& frame) {
        for (platform::Node* n : below(node)) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            if (s && !s->isWidgetPart() && s->frameName() == frame) return s;
        }
        return nullptr;
    }
    template <typename T>
    static T* first(platform::Node* node) {
        for (platform::Node* n : below(node)) {
            if (auto* t = dynamic_cast<T*>(n)) return t;
        }
        return nullptr;
    }
    static platform::ui::PushButton* viewButton(platform::Node* card) {
        for (platform::Node* n : below(card)) {
            auto* b = dynamic_cast<platform::ui::PushButton*>(n);
            if (b && b->tag() == UIAreaPopup::kViewButtonTag) return b;
        }
        return nullptr;
    }
    // The kind letter of a card by its room picture: C cleared, A current, B locked; '?' otherwise.
    static std::string kinds(UIAreaPopup* popup) {
        std::string out;
        for (platform::ui::WidgetNode* card : cards(popup)) {
            char kind = '?';
            for (platform::Node* n : below(card)) {
                auto* s = dynamic_cast<platform::SpriteNode*>(n);
                if (!s || s->parent() != card) continue;
                const std::string name = s->frameName();
                if (name.size() > 6 && name.compare(0, 12, "area_image_0") == 0) {
                    kind = name[name.size() - 5] == 'c' ? 'C' : name[name.size() - 5] == 'a' ? 'A' : 'B';
                }
            }
            out += kind;
        }
        return out;
    }
    // The x of a card's middle, and of the list's middle, on the screen.
    static float cardMiddleX(platform::ui::WidgetNode* card) {
        const platform::Size& s = card->contentSize();
        return card->toWorld(platform::Vec2(s.width / 2.f, s.height / 2.f)).x;
    }
    static float listMiddleX(platform::ui::ListBox* list) {
        const platform::Size& s = list->contentSize();
        return list->toWorld(platform::Vec2(s.width / 2.f, s.height / 2.f)).x;
    }
};

// ---- the cards ----------------------------------------------------------------------------------

TEST_F(AreaPopupTest, EachRoomStateGivesItsCardsAndTheListOpensOnTheCurrentRoom) {
    struct Case {
        const char* name;
        Home home;
        const char* kinds;
        bool centred;  // the current room's card sits in the list's middle (not clamped at an end)
    };
    const Case cases[] = {
        {"a first launch: room 1 current, the others locked", Home{}, "ABBBBBB", false},
        // Room 1 has two tasks in the small tables.
        {"room 1 complete, room 2 not opened", Home{1, {2}, "1#0#0#0#0#0#0#"}, "CBBBBBB", false},
        {"rooms 1 and 2 cleared, room 3 being built", Home{3, {2, 3, 1}, "1#1#1#0#0#0#0#"}, "CCABBBB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(c.home);
        UIAreaPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(kinds(popup), c.kinds);
        EXPECT_EQ(popup->getCloseType(), UIAreaPopup::CLOSE_TYPE_NORMAL);
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        platform::ui::ListBox* list = popup->getScrollArea();
        EXPECT_FALSE(list->isScrolling()) << "the list jumps, it does not scroll";
        if (c.centred) {
            EXPECT_NEAR(cardMiddleX(cards(popup)[static_cast<std::size_t>(c.home.room - 1)]), listMiddleX(list), 0.01f);
        }
        harness().teardown();
    }
}

TEST_F(AreaPopupTest, TheClearedTestReadsTheRoomNumberAndTheOpenTestTheRowPosition) {
    // Rows 1 and 2 hold rooms 2 and 1, so a row's room number and its position differ.
    const std::string swapped = areaTable({2, 1, 3, 4, 5, 6, 7});
    struct Case {
        const char* name;
        Home home;
        const char* firstTwo;  // picture of row 1, then of row 2
        const char* secondPicture;
    };
    const Case cases[] = {
        // Only position 1 is open and nothing is done: row 1 (room 2) is current, row 2 (room 1) locked.
        {"open by position", Home{1, {}, "1#0#0#0#0#0#0#", swapped}, "area_image_02_a.png", "area_image_01_b.png"},
        // Room 2 is complete (3 tasks), positions 1 and 2 open: row 1 (room 2) is cleared and row 2
        // (room 1, position 2 open) current.
        {"cleared by room number", Home{1, {0, 3}, "1#1#0#0#0#0#0#", swapped}, "area_image_02_c.png",
         "area_image_01_a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(c.home);
        UIAreaPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        const auto items = cards(popup);
        ASSERT_EQ(items.size(), 7u);
        EXPECT_NE(sprite(items[0], c.firstTwo), nullptr);
        EXPECT_NE(sprite(items[1], c.secondPicture), nullptr);
        harness().teardown();
    }
}

TEST_F(AreaPopupTest, ARowWhoseRoomIsNotARoomMakesNoCardAndIsLogged) {
    // Rows 2 and 5 name rooms 9 and 0; the rows after them keep their positions for the open test.
    bootHome(Home{1, {}, "1#0#1#0#0#0#0#", areaTable({1, 9, 2, 3, 0, 4, 5, 6, 7})});
    const std::size_t mark = logMark();
    UIAreaPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(kinds(popup), "AABBBBB") << "room 2 sits at the open position 3";
    EXPECT_TRUE(hasLog("UIAreaPopup: area row 2 names room 9, which is not a room; no card", mark));
    EXPECT_TRUE(hasLog("UIAreaPopup: area row 5 names room 0, which is not a room; no card", mark));
    for (platform::ui::WidgetNode* card : cards(popup)) {
        if (platform::ui::PushButton* view = viewButton(card)) {
            EXPECT_GE(view->userValue(), 1);
            EXPECT_LE(view->userValue(), 7);
        }
    }
}

TEST_F(AreaPopupTest, EachCardKindHoldsItsPicturesNameAndBottomElement) {
    bootHome(Home{3, {2, 3, 1}, "1#1#1#0#0#0#0#"});
    UIAreaPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    const auto items = cards(popup);
    ASSERT_EQ(items.size(), 7u);

    struct Case {
        std::size_t card;
        std::vector<std::string> frames;   // pictures the card holds
        std::vector<std::string> absent;   // pictures it must not hold
        int viewRoom;                      // the view button's room; 0: no view button
        bool gauge;
        platform::Color4B nameOutline;
    };
    const platform::Color4B open(157, 28, 109, 255);
    const platform::Color4B locked(83, 76, 79, 255);
    const Case cases[] = {
        {0, {"area_image_01_c.png", "area_scene_01.png", "area_scenetitle_01.png"},
         {"area_cat_icon.png", "area_cat_00.png", "area_lock.png"}, 1, false, open},
        {1, {"area_image_02_c.png", "area_scene_01.png", "area_cat_icon.png", "area_cat_01.png", "area_scenetitle_01.png"},
         {"area_lock.png"}, 2, false, open},
        {2, {"area_image_03_a.png", "area_scene_01.png", "area_cat_icon.png", "area_cat_02.png", "area_gage02.png"},
         {"area_lock.png"}, 0, true, open},
        {3, {"area_image_04_b.png", "area_scene_02.png", "area_lock.png", "area_cat_icon_02.png", "area_cat_00_02.png",
             "area_scenetitle_02.png"},
         {"area_cat_03.png", "area_cat_icon.png"}, 0, false, locked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        platform::ui::WidgetNode* card = items[c.card];
        EXPECT_EQ(card->contentSize().width, 500.f);
        EXPECT_EQ(card->contentSize().height, 600.f);
        for (const std::string& f : c.frames) EXPECT_NE(sprite(card, f), nullptr) << f;
        for (const std::string& f : c.absent) EXPECT_EQ(sprite(card, f), nullptr) << f;
        platform::ui::PushButton* view = viewButton(card);
        EXPECT_EQ(view != nullptr, c.viewRoom != 0);
        if (view) {
            EXPECT_EQ(view->userValue(), c.viewRoom);
            ASSERT_NE(view->titleLabel(), nullptr);
            EXPECT_EQ(view->titleLabel()->string(), text(109));
        }
        EXPECT_EQ(first<platform::ProgressNode>(card) != nullptr, c.gauge);
        // The room's name on the title plate.
        const char* plateFrame = c.nameOutline == locked ? "area_scenetitle_02.png" : "area_scenetitle_01.png";
        platform::SpriteNode* plate = sprite(card, plateFrame);
        ASSERT_NE(plate, nullptr);
        auto* name = first<CustomLabel>(plate);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->string(), text(501 + static_cast<int>(c.card)));
        EXPECT_EQ(name->outlineColor(), c.nameOutline);
        EXPECT_EQ(name->outlineWidth(), 5);
    }
    // The lock lies on the picture at 0.7.
    platform::SpriteNode* lock = sprite(items[3], "area_lock.png");
    ASSERT_NE(lock, nullptr);
    EXPECT_FLOAT_EQ(lock->scale(), 0.7f);
    EXPECT_EQ(lock->parent(), sprite(items[3], "area_image_04_b.png"));
}

TEST_F(AreaPopupTest, TheCurrentCardsGaugeCountsDoneTasksOverTheRoomSizeWithoutTheCat) {
    struct Case {
        const char* name;
        Home home;
        // The card is made by its builder: a room of size 0 counts as complete, so the list itself
        // gives it a cleared card.
        bool built;
        float percent;
        const char* label;
    };
    const Case cases[] = {
        // Room 6 has seven tasks in the small tables, and a cat that is not counted.
        {"2 of 7", Home{6, {2, 3, 4, 5, 6, 2}, "1#1#1#1#1#1#0#"}, false, 200.f / 7.f, "29%"},
        {"a first launch", Home{}, false, 0.f, "0%"},
        {"a room of size 0", Home{1, {}, kFirstOpenInfo, "", sizesWith(1, 0)}, true, 0.f, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(c.home);
        UIAreaPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        platform::ui::WidgetNode* current = cards(popup)[static_cast<std::size_t>(c.home.room - 1)];
        const std::size_t mark = logMark();
        if (c.built) {
            const auto areas = UserSaveData::PeekDataInfo(UserSaveData::AREA_INFO)->GetAreaInfo();
            current = popup->createCurrentAreaBtn(areas.at(c.home.room));
            ASSERT_NE(current, nullptr);
            popup->getScrollArea()->pushBack(current);
            EXPECT_TRUE(hasLog("UIAreaPopup: room 1 has no task: its gauge shows 0 %", mark));
        }
        auto* bar = first<platform::ProgressNode>(current);
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->percentage(), c.percent, 1e-3f);
        auto* label = first<CustomLabel>(bar);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), c.label);
        harness().teardown();
    }
}

// ---- the buttons and the closes -----------------------------------------------------------------

TEST_F(AreaPopupTest, AViewButtonShowsItsRoomBuiltForThisRunOnly) {
    for (int room : {1, 2}) {
        SCOPED_TRACE(room);
        bootHome(Home{3, {2, 3, 1}, "1#1#1#0#0#0#0#"});
        UIAreaPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        // Room 1's card lies left of the view; the list is brought back to its start.
        popup->getScrollArea()->setScrollOffset(0.f);
        platform::ui::PushButton* view = viewButton(cards(popup)[static_cast<std::size_t>(room - 1)]);
        ASSERT_NE(view, nullptr);
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().tapNode(view));
        EXPECT_EQ(popup->getCloseType(), UIAreaPopup::CLOSE_TYPE_VIEW);
        EXPECT_EQ(tasks()->GetCurrentTaskLevel(), room);
        EXPECT_EQ(platform::store().getInt("CurrentTaskLevel", -1), 3) << "the saved room stays";
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
        ASSERT_NE(game()->getBackGround()->getBackGroundState(), nullptr);
        EXPECT_STREQ(game()->getBackGround()->getBackGroundState()->typeName(), room == 1 ? "Room1" : "Room2");
        if (room == 1) {
            // The room change is made while room 3 is still current, the view once room 1 is.
            const auto lines = logSince(mark);
            std::vector<std::string> order;
            for (const std::string& line : lines) {
                if (line == "Create Room1" || line == "iTaskLevel: 3" || line == "iTaskLevel: 1") order.push_back(line);
            }
            EXPECT_EQ(order, (std::vector<std::string>{"Create Room1", "iTaskLevel: 3", "Create Room1", "iTaskLevel: 1"}));
        }
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_AREA));
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(hud()->getBackBG()->isVisible());
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL) << "the HUD stays hidden for the view";

        // The next show starts again from a plain close.
        ASSERT_EQ(openShown(), popup);
        EXPECT_EQ(popup->getCloseType(), UIAreaPopup::CLOSE_TYPE_NORMAL);
        harness().teardown();
    }
}

TEST_F(AreaPopupTest, TheCloseButtonClosesPlainlyAndATapElsewhereNeverCloses) {
    bootHome(Home{3, {2, 3, 1}, "1#1#1#0#0#0#0#"});
    UIAreaPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);

    // A card's picture, a gap of the list and the screen's corners.
    platform::SpriteNode* picture = sprite(cards(popup)[2], "area_image_03_a.png");
    ASSERT_NE(picture, nullptr);
    const platform::Vec2 onCard = picture->toWorld(platform::Vec2(10.f, 10.f));
    for (const platform::Vec2& p : {onCard, platform::Vec2(5.f, 5.f), platform::Vec2(1555.f, 5.f)}) {
        harness().tap(p.x, p.y);
        step(kSettle);
    }
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_AREA));
    EXPECT_TRUE(popup->isVisible());

    ASSERT_TRUE(harness().tapNode(popup->getCloseButton()));
    EXPECT_EQ(popup->getCloseType(), UIAreaPopup::CLOSE_TYPE_NORMAL);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_AREA));
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 3);
}

}  // namespace
}  // namespace velmora::test
