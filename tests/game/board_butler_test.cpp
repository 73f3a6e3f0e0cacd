// The butler baskets on a booted board: the basket built per stack, the flight pinned at three
// moments, the choice of the target cells and the specials made there, the end of the level's
// opening per stack and on both early stops, the board without a plain cell, and the holder
// reused by the next level.
//
// The end of the opening is observed by the show's own log line, written once before each call
// of StartItem_Action_End, so the tests hold whatever that call does.
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;
using platform::act::EaseKind;

constexpr const char* kEnds = "[PuzzlePlay] Butler show ends the opening";
constexpr double kFrame = double(0.016666668f);
// The release of the icons, after the show's start.
constexpr double kRelease = 1.7142857;
// Two frames either side of a moment.
constexpr double kMargin = 2.5 * kFrame;

float frameScale(const platform::Node* n) { return n ? n->scale() : -1.f; }

class BoardButlerTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        fillQuiet();
        PuzzlePlay* b = board();
        // The opening: the game does not play yet, so the frame loop leaves the board alone.
        b->setIsPlayGame(false);
        b->IsTickMoving = true;
    }

    // The stack through the basket topic, which keeps it in memory (saved as it changes).
    static void setStack(int stack) {
        DataInfo* basket = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BASKET_INFO);
        basket->UpdateBasketStack(true);
        for (int i = 0; i < stack; ++i) basket->UpdateBasketStack(false);
    }

    // Starts the show; the clock of `at` counts from here.
    void start() {
        m_frames = 0;
        m_mark = logMark();
        board()->fnButlerApply();
    }
    // Steps to `t` seconds after the start (the show's first step is the frame after the start).
    void runTo(double t) {
        const int target = int(std::floor(t / kFrame + 1e-3)) + 1;
        if (target > m_frames) step(target - m_frames);
        m_frames = std::max(m_frames, target);
    }
    int ends() const { return countLog(kEnds, m_mark); }

    static platform::Node* holder() { return board()->ButlerBaskets.get(); }
    static platform::Node* basket() { return holder() ? holder()->childByName("basket") : nullptr; }
    static platform::Vec2 centre() {
        const platform::Runtime& rt = platform::Runtime::instance();
        const platform::Size v = rt.visibleSize();
        return board()->toLocal(platform::Vec2(v.width * 0.5f, v.height * 0.5f) + rt.visibleOrigin());
    }
    static float width() { return platform::Runtime::instance().visibleSize().width; }

    // The cells holding a special, with its kind.
    static std::vector<std::pair<std::pair<int, int>, ENUM_SPECIAL_BLOCK_TYPE>> specials() {
        std::vector<std::pair<std::pair<int, int>, ENUM_SPECIAL_BLOCK_TYPE>> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const BlockType& b = board()->Blocks[r][c];
                if (b.Special != SPECIAL_NONE) out.push_back({{c, r}, b.Special});
            }
        }
        return out;
    }

    int m_frames = 0;
    std::size_t m_mark = 0;
};

// ---- the basket ---------------------------------------------------------------------------------

struct IconPlace {
    const char* name;
    platform::Vec2 at;
};
struct BasketCase {
    int stack;
    const char* picture;
    const char* cover;  // "" for none
    std::vector<IconPlace> icons;
};

TEST_F(BoardButlerTest, TheBasketIsBuiltPerStackAsTheOnlyChildOfItsHolder) {
    const std::vector<BasketCase> cases = {
        {1, "basket_image1_01.png", "basket_image1_02.png", {{"Missile", {207.5f, 190.f}}}},
        {2, "basket_image2_01.png", "basket_image2_02.png", {{"Missile", {257.5f, 175.f}}, {"Boom", {157.5f, 190.f}}}},
        {3, "basket_image3_01.png", "basket_image3_02.png",
         {{"Missile", {207.5f, 220.f}}, {"Boom", {142.5f, 190.f}}, {"59", {272.5f, 170.f}}}},
        {0, "basket_image1_01.png", "", {}},
        {4, "basket_image1_01.png", "", {}},
        {-1, "basket_image1_01.png", "", {}},
    };
    platform::Ref<platform::Node> holder(platform::Node::create());
    holder->setContentSize(platform::Size(322.f, 322.f));
    for (const BasketCase& c : cases) {
        SCOPED_TRACE(c.stack);
        // Built twice: the second build replaces the first.
        board()->fnButlerBasketSetting(holder.get(), 3);
        board()->fnButlerBasketSetting(holder.get(), c.stack);
        ASSERT_EQ(holder->childCount(), 1u);
        auto* picture = dynamic_cast<platform::SpriteNode*>(holder->children()[0]);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->name(), "basket");
        EXPECT_EQ(picture->frameName(), c.picture);
        EXPECT_EQ(picture->position(), platform::Vec2(161.f, 161.f));
        EXPECT_FLOAT_EQ(picture->scale(), 322.f / picture->contentSize().height);
        EXPECT_EQ(picture->childCount(), c.icons.size() + (c.cover[0] ? 1u : 0u));
        for (const IconPlace& icon : c.icons) {
            platform::Node* n = picture->childByName(icon.name);
            ASSERT_NE(n, nullptr) << icon.name;
            EXPECT_EQ(n->position(), icon.at) << icon.name;
            EXPECT_EQ(n->anchorPoint(), platform::Vec2(0.5f, 0.5f));
        }
        if (c.cover[0]) {
            auto* cover = dynamic_cast<platform::SpriteNode*>(picture->childByName("Cuver"));
            ASSERT_NE(cover, nullptr);
            EXPECT_EQ(cover->frameName(), c.cover);
            EXPECT_EQ(cover->localZOrder(), 100);
            EXPECT_EQ(cover->globalZOrder(), 1.f);
            EXPECT_EQ(cover->position(),
                      platform::Vec2(picture->contentSize().width * 0.5f, picture->contentSize().height * 0.5f));
            // Drawn over the icons.
            EXPECT_EQ(picture->children().back(), cover);
        }
    }
    board()->fnButlerBasketSetting(nullptr, 2);  // nothing to build into
}

// ---- the flight ---------------------------------------------------------------------------------

TEST_F(BoardButlerTest, TheFlightIsPinnedAtOneSecondAtTheReleaseAndAfterTheBasketLeft) {
    setStack(3);
    const int balloons = plays("BigBalloon");
    start();
    EXPECT_EQ(plays("BigBalloon"), balloons + 1);
    EXPECT_TRUE(board()->getButlerApply());
    platform::Node* h = holder();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->parent(), board());
    EXPECT_EQ(h->localZOrder(), 10000);
    EXPECT_EQ(h->contentSize(), platform::Size(322.f, 322.f));
    EXPECT_EQ(h->anchorPoint(), platform::Vec2(0.5f, 0.5f));
    EXPECT_EQ(h->position(), platform::Vec2(-0.5f * width() - 170.f, -100.f));
    EXPECT_FLOAT_EQ(h->rotation(), 45.f);
    EXPECT_FLOAT_EQ(h->scale(), 0.84f);
    EXPECT_EQ(h->opacity(), 0);
    ASSERT_NE(basket(), nullptr);
    EXPECT_EQ(basket()->opacity(), 0);

    // 1.0 s: at the centre, swinging from 20° toward -10° (0.95 s to 1.25 s), faded in.
    runTo(1.0);
    EXPECT_NEAR(h->position().x, centre().x, 0.01f);
    EXPECT_NEAR(h->position().y, centre().y, 0.01f);
    EXPECT_NEAR(h->rotation(), 20.f - 30.f * platform::act::easeValue(EaseKind::SineInOut, 0.05f / 0.3f), 0.2f);
    EXPECT_FLOAT_EQ(h->scale(), 0.84f);
    EXPECT_EQ(h->opacity(), 255);
    EXPECT_EQ(basket()->opacity(), 255);
    for (const char* name : {"Missile", "Boom", "59"}) {
        platform::Node* icon = basket()->childByName(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->parent(), basket());
    }
    // The two glows turn behind the basket, one each way.
    std::vector<float> turns;
    for (platform::Node* child : board()->children()) {
        auto* s = dynamic_cast<platform::SpriteNode*>(child);
        if (!s || s->frameName() != "eff_daily.png") continue;
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->localZOrder(), 9999);
        turns.push_back(s->rotation());
    }
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_LT(turns[0], 0.f);
    EXPECT_GT(turns[1], 0.f);
    EXPECT_EQ(ends(), 0);

    // 1.8 s: the icons are on the board; the missile flies, the two others wait their turn.
    runTo(1.8);
    EXPECT_NEAR(h->position().x, centre().x, 0.01f);
    EXPECT_NEAR(h->rotation(), -2.f, 0.2f);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(basket()->childCount(), 1u);  // only the cover
    for (int i = 0; i < 3; ++i) {
        platform::Node* icon = board()->ButlerIcons[i].get();
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_EQ(icon->parent(), board()) << i;
        EXPECT_EQ(icon->localZOrder(), 10001) << i;
        EXPECT_TRUE(icon->isVisible()) << i;
    }
    EXPECT_FLOAT_EQ(frameScale(board()->ButlerIcons[1].get()), 0.7f);
    EXPECT_FLOAT_EQ(frameScale(board()->ButlerIcons[2].get()), 0.7f);
    const float missile = frameScale(board()->ButlerIcons[0].get());
    const float landed = 75.f / board()->ButlerIcons[0]->contentSize().width;
    EXPECT_GT(std::fabs(missile - 0.7f), 0.f);
    EXPECT_LT(std::fabs(missile - landed), std::fabs(0.7f - landed));

    // 3.0 s: the basket went off to the right, the icons are gone, the opening ended once.
    runTo(3.0);
    EXPECT_FALSE(h->isVisible());
    EXPECT_NEAR(h->position().x, 0.5f * width() + 170.f, 0.01f);
    EXPECT_NEAR(h->position().y, -400.f, 0.01f);
    EXPECT_FLOAT_EQ(h->rotation(), 40.f);
    EXPECT_FLOAT_EQ(h->scale(), 0.84f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board()->ButlerIcons[i]->parent(), nullptr) << i;
    // The glows left with the basket and are gone: none piles up on the board.
    int glows = 0;
    for (platform::Node* child : board()->children()) {
        auto* s = dynamic_cast<platform::SpriteNode*>(child);
        if (s && s->frameName() == "eff_daily.png") ++glows;
    }
    EXPECT_EQ(glows, 0);
    EXPECT_EQ(ends(), 1);
}

TEST_F(BoardButlerTest, AReleasedIconKeepsItsPlaceOnTheScreen) {
    setStack(2);
    start();
    platform::Node* h = holder();
    ASSERT_NE(h, nullptr);
    // The basket held still at a tilted place; the release is made by hand.
    h->stopActions();
    h->setPosition(120.f, 40.f);
    h->setRotation(30.f);
    std::vector<platform::Vec2> screen;
    for (const char* name : {"Missile", "Boom"}) {
        platform::Node* icon = basket()->childByName(name);
        ASSERT_NE(icon, nullptr);
        screen.push_back(basket()->toWorld(icon->position()));
    }
    board()->fnButlerActionStep1();
    for (int i = 0; i < 2; ++i) {
        platform::Node* icon = board()->ButlerIcons[i].get();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->parent(), board());
        const platform::Vec2 now = board()->toWorld(icon->position());
        EXPECT_NEAR(now.x, screen[std::size_t(i)].x, 0.01f) << i;
        EXPECT_NEAR(now.y, screen[std::size_t(i)].y, 0.01f) << i;
        EXPECT_FLOAT_EQ(icon->scale(), 0.7f);
    }
    EXPECT_EQ(board()->ButlerIcons[2].get(), nullptr);
}

// ---- the targets and the specials -------------------------------------------------------------

TEST_F(BoardButlerTest, IconsLandOnDistinctPlainCellsAndMakeAFishABombAndAFiveMatchInThatOrder) {
    setStack(3);
    PuzzlePlay* b = board();
    // Only every third cell may take an icon: the others carry a web, a special or a stone.
    std::set<std::pair<int, int>> open;
    auto prepare = [&] {
        fillQuiet();
        open.clear();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                BlockType& cell = b->Blocks[r][c];
                switch ((c + 4 * r) % 6) {
                    case 0: open.insert({c, r}); break;
                    case 1: cell.TopType = 1; break;
                    case 2: cell.Special = SPECIAL_ROW; break;
                    case 3: cell.Type = BLOCK_STONE; break;
                    case 4: cell.Special = ENUM_SPECIAL_BLOCK_TYPE(10); open.insert({c, r}); break;
                    default: cell.Type = BLOCK_BALLOON; open.insert({c, r}); break;
                }
            }
        }
    };
    const auto rowClearers = [&] {
        std::set<std::pair<int, int>> s;
        for (const auto& e : specials()) {
            if (e.second == SPECIAL_ROW) s.insert(e.first);
        }
        return s;
    };
    // Several shows in a row, each with its own draws.
    for (int show = 0; show < 4; ++show) {
        SCOPED_TRACE(show);
        prepare();
        const std::set<std::pair<int, int>> untouched = rowClearers();
        start();
        auto made = [&] {
            std::vector<std::pair<std::pair<int, int>, ENUM_SPECIAL_BLOCK_TYPE>> out;
            for (const auto& e : specials()) {
                if (e.second == SPECIAL_ROW && untouched.count(e.first)) continue;
                if (e.second == ENUM_SPECIAL_BLOCK_TYPE(10)) continue;
                out.push_back(e);
            }
            return out;
        };
        runTo(kRelease + 0.5 - kMargin);
        EXPECT_TRUE(made().empty());
        runTo(kRelease + 0.5 + kMargin);
        ASSERT_EQ(made().size(), 1u);
        EXPECT_EQ(made()[0].second, SPECIAL_FISH);
        runTo(kRelease + 0.75 + kMargin);
        ASSERT_EQ(made().size(), 2u);
        runTo(kRelease + 0.9 + kMargin);
        const auto all = made();
        ASSERT_EQ(all.size(), 3u);
        std::multiset<ENUM_SPECIAL_BLOCK_TYPE> kinds;
        std::set<std::pair<int, int>> cells;
        for (const auto& [cell, kind] : all) {
            EXPECT_TRUE(open.count(cell)) << cell.first << "," << cell.second;
            kinds.insert(kind);
            cells.insert(cell);
        }
        EXPECT_EQ(kinds, (std::multiset<ENUM_SPECIAL_BLOCK_TYPE>{SPECIAL_BOMB, SPECIAL_FIVE_MATCH, SPECIAL_FISH}));
        EXPECT_EQ(cells.size(), 3u);
        // The cells not chosen kept what they had.
        for (const auto& cell : untouched) EXPECT_EQ(b->Blocks[cell.second][cell.first].Special, SPECIAL_ROW);
        runTo(kRelease + 1.5);
        EXPECT_EQ(ends(), 1);
    }
}

// ---- the end of the opening ---------------------------------------------------------------------

TEST_F(BoardButlerTest, TheOpeningEndsOnceAfterTheLastIconPerStack) {
    // (stack, plain cells left at the release, seconds from the release to the end)
    struct EndCase {
        int stack;
        int cells;
        double end;
    };
    const std::vector<EndCase> cases = {
        {1, 81, 0.85}, {2, 81, 1.0}, {3, 81, 1.15},
        // Fewer targets than icons: only the first icons fly.
        {3, 2, 1.0}, {3, 1, 0.85}, {2, 1, 0.85},
    };
    PuzzlePlay* b = board();
    for (const EndCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stack " << c.stack << ", cells " << c.cells);
        fillQuiet();
        setStack(c.stack);
        start();
        runTo(kRelease - kMargin);
        EXPECT_TRUE(b->getButlerApply());
        // Every cell but the first `cells` in scan order is webbed before the release.
        int left = 0;
        for (int r = 0; r < 9; ++r) {
            for (int col = 0; col < 9; ++col) {
                if (left++ >= c.cells) b->Blocks[r][col].TopType = 1;
            }
        }
        runTo(kRelease + c.end - kMargin);
        EXPECT_EQ(ends(), 0);
        runTo(kRelease + c.end + kMargin);
        EXPECT_EQ(ends(), 1);
        int flown = 0;
        for (int i = 0; i < 3; ++i) {
            platform::Node* icon = b->ButlerIcons[i].get();
            if (icon && !icon->parent()) ++flown;
        }
        EXPECT_EQ(flown, std::min(c.stack, c.cells));
        runTo(kRelease + 3.0);
        EXPECT_EQ(ends(), 1);
    }
}

TEST_F(BoardButlerTest, BothEarlyStopsEndTheOpeningAtOnceAndOnlyOnce) {
    PuzzlePlay* b = board();
    struct StopCase {
        const char* name;
        void (*spoil)(PuzzlePlay*);
    };
    const std::vector<StopCase> cases = {
        {"no basket in the holder", [](PuzzlePlay* p) { p->ButlerBaskets->removeAllChildren(true); }},
        {"no target cell",
         [](PuzzlePlay* p) {
             for (auto& row : p->Blocks) {
                 for (BlockType& cell : row) cell.TopType = 1;
             }
         }},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        fillQuiet();
        setStack(2);
        start();
        runTo(kRelease - kMargin);
        EXPECT_TRUE(b->getButlerApply());
        c.spoil(b);
        EXPECT_EQ(ends(), 0);
        runTo(kRelease + kMargin);
        EXPECT_EQ(ends(), 1);
        EXPECT_FALSE(b->getButlerApply());
        runTo(kRelease + 3.0);
        EXPECT_EQ(ends(), 1);
        EXPECT_TRUE(specials().empty());
    }
}

TEST_F(BoardButlerTest, ASecondShowTakesOverTheEndOfTheFirst) {
    setStack(1);
    start();
    runTo(kRelease + 0.5);  // the first show's end is timed
    const std::size_t mark = m_mark;
    board()->fnButlerApply();
    step(int((kRelease + 3.0) / kFrame));
    EXPECT_EQ(countLog(kEnds, mark), 1);
}

TEST_F(BoardButlerTest, ABoardWithoutAPlainCellShowsNothingAndPlayStartsAtOnce) {
    emptyBoard();
    setStack(3);
    const int balloons = plays("BigBalloon");
    start();
    EXPECT_TRUE(board()->getIsPlayGame());
    EXPECT_FALSE(board()->getButlerApply());
    EXPECT_EQ(holder(), nullptr);
    EXPECT_EQ(plays("BigBalloon"), balloons);
    runTo(4.0);
    EXPECT_EQ(ends(), 0);
}

TEST_F(BoardButlerTest, TheNextLevelReusesTheHolderWithItsBasketRebuilt) {
    setStack(3);
    start();
    runTo(4.0);
    platform::Node* first = holder();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible());

    board()->ClearMap();
    fillQuiet();
    board()->setIsPlayGame(false);
    setStack(1);
    start();
    EXPECT_EQ(holder(), first);
    EXPECT_EQ(first->parent(), board());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->position(), platform::Vec2(-0.5f * width() - 170.f, -100.f));
    ASSERT_EQ(first->childCount(), 1u);
    auto* picture = dynamic_cast<platform::SpriteNode*>(basket());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frameName(), "basket_image1_01.png");
    EXPECT_NE(picture->childByName("Missile"), nullptr);
    EXPECT_EQ(picture->childByName("Boom"), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board()->ButlerIcons[i].get(), nullptr) << i;
    int holders = 0;
    for (platform::Node* child : board()->children()) holders += child->localZOrder() == 10000 ? 1 : 0;
    EXPECT_EQ(holders, 1);
    runTo(kRelease + 0.85 + kMargin);
    EXPECT_EQ(ends(), 1);
}

}  // namespace
