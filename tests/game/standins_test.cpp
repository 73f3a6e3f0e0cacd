// The HUD, board, overlay, home and tutorial classes as the application frame uses them today.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "common/LayerSingleton.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "hud/MainHud.h"
#include "hud/UIHomeOptionButton.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "app/GameManager.h"
#include "tutorial/ProductionManager.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIBaseBtn.h"

namespace {

using platform::Runtime;

// Builds the HUD, layer singletons, overlays, board and home directly in an otherwise empty scene
// and checks them through visible state, reference counts and journal lines. SetUp boots the
// runtime, enters the scene with one frame and empties the journal, so a test reads lines written
// after that point. Time moves by explicit frame steps, which is why the fade tests can name the
// exact frame where a fade ends. Objects made with plain new carry a reference that the test must
// release itself, while children live as long as their parent holds them.
class StandInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::boot();
        scene = platform::SceneRoot::create();
        Runtime::instance().runScene(scene);
        step();  // the scene enters at the start of the first frame
        // Drops whatever boot and scene entry logged, so counts such as "exactly one line" or "no
        // line" refer to the test's own calls.
        platform::logging::clearJournal();
    }
    void TearDown() override { Runtime::shutdown(); }

    static void step(int frames = 1) { Runtime::instance().stepFrames(frames); }

    // Returns the matching journal texts in the order they were written. A line shorter than the
    // prefix does not match, because compare then sees a shorter string and gives a nonzero
    // result.
    static std::vector<std::string> linesStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& line : platform::logging::journal()) {
            if (line.text.compare(0, prefix.size(), prefix) == 0) found.push_back(line.text);
        }
        return found;
    }

    MainHud* addHud() {
        MainHud* hud = MainHud::create();
        // EXPECT is used because ASSERT needs a function returning void. A null HUD is therefore
        // reported here, but execution still goes on to addChild.
        EXPECT_NE(hud, nullptr);
        scene->addChild(hud, 100);
        return hud;
    }

    platform::SceneRoot* scene = nullptr;
};

// ---- the HUD's dark back -------------------------------------------------------------------

struct BackFade {
    const char* name;
    std::function<void(MainHud*, bool)> call;
    // Follows from the rule d * 60 + 1: 13 frames stand for a fade of 0.2 s (12 + 1), 31 frames
    // for 0.5 s (30 + 1).
    int framesToEnd;  // frames from the call until the fade has reached its target
    bool front;       // the call fades the front layer (else the back layer)
};

TEST_F(StandInsTest, DarkBackFadesInAndOutOverItsDuration) {
    // An action's first step comes in the next frame with elapsed 0, so a fade of d seconds
    // ends d * 60 + 1 frames after the call.
    const BackFade cases[] = {
        {"ShowBackBG", [](MainHud* h, bool s) { h->ShowBackBG(s); }, 13, false},
        {"ShowSlowBackBG", [](MainHud* h, bool s) { h->ShowSlowBackBG(s); }, 31, false},
        {"ShowFrontBackBG", [](MainHud* h, bool s) { h->ShowFrontBackBG(s); }, 13, true},
    };
    for (const BackFade& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a HUD of its own, removed at the end of the pass, so the hidden,
        // zero-opacity start checked below does not depend on the case before.
        MainHud* hud = addHud();
        // The cast gives both arms of the conditional the common type Node*, so one set of checks
        // serves the front and the back layer.
        platform::Node* layer = c.front ? static_cast<platform::Node*>(hud->getFrontBackBG()) : hud->getBackBG();
        platform::Node* other = c.front ? static_cast<platform::Node*>(hud->getBackBG()) : hud->getFrontBackBG();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(layer->isVisible());
        EXPECT_EQ(layer->opacity(), 0);
        EXPECT_EQ(layer->parent(), hud);
        EXPECT_EQ(layer->localZOrder(), MainHud::kDarkLayerZ);

        c.call(hud, true);
        EXPECT_TRUE(layer->isVisible());  // shown at once, then faded in
        // Stops one frame short of the end. For 13 frames that is 12 steps, the first with elapsed
        // 0, so 11/60 s of 12/60 s have passed and the opacity must still be strictly between 0
        // and its target.
        step(c.framesToEnd - 1);
        EXPECT_GT(layer->opacity(), 0);
        EXPECT_LT(layer->opacity(), MainHud::kBackBGOpacity);
        step();
        EXPECT_EQ(layer->opacity(), MainHud::kBackBGOpacity);
        EXPECT_TRUE(layer->isVisible());
        // Each layer fades on its own.
        EXPECT_FALSE(other->isVisible());
        EXPECT_EQ(other->opacity(), 0);
        // With no running action, the other layer is shown to be untouched, not just too early in
        // a fade for its opacity to have changed.
        EXPECT_EQ(other->runningActionCount(), 0);

        c.call(hud, false);
        // The layer has to stay visible for the whole fade-out. Hiding it when the call is made
        // would cut the fade off, so visibility is checked one frame before the end and again on
        // the last frame.
        step(c.framesToEnd - 1);
        EXPECT_TRUE(layer->isVisible());  // still fading out
        EXPECT_GT(layer->opacity(), 0);
        step();
        EXPECT_EQ(layer->opacity(), 0);
        EXPECT_FALSE(layer->isVisible());
        // The finished fade and the hide that follows it must both be gone, since an action left
        // behind could hide the layer during a later show.
        EXPECT_EQ(layer->runningActionCount(), 0);
        EXPECT_FALSE(other->isVisible());
        hud->removeFromParent();
    }
}

TEST_F(StandInsTest, DarkBackReversedMidFadeStartsFromTheOpacityReached) {
    MainHud* hud = addHud();
    platform::Node* back = hud->getBackBG();

    hud->ShowBackBG(true);
    // Seven frames give 6/60 s of elapsed time, half of the 0.2 s fade, so the opacity is well
    // away from both ends when the direction turns.
    step(7);
    const int reached = back->opacity();
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, MainHud::kBackBGOpacity);

    hud->ShowBackBG(false);  // stops the fade-in
    // One action means the fade-out replaced the fade-in. Two running together would both write
    // the opacity in the same frame.
    EXPECT_EQ(back->runningActionCount(), 1);
    // The first of these frames has elapsed 0 and changes nothing, the second makes the first real
    // move down from the opacity reached. With the 11 frames below, the fade-out gets its full 13.
    step(2);
    EXPECT_LT(back->opacity(), reached);
    EXPECT_TRUE(back->isVisible());
    step(11);
    EXPECT_EQ(back->opacity(), 0);
    EXPECT_FALSE(back->isVisible());

    // A show during a fade-out cancels the pending hide.
    hud->ShowBackBG(true);
    step(13);
    hud->ShowBackBG(false);
    step(5);
    hud->ShowBackBG(true);
    // Twenty frames outlast both the new 13-frame fade-in and the rest of the cancelled fade-out,
    // so a hide left pending would have struck by now and made the visibility check fail.
    step(20);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->opacity(), MainHud::kBackBGOpacity);
}

TEST_F(StandInsTest, HudStandsAtTheVisibleOrigin) {
    Runtime::instance().setFrameSize(2400, 1080);  // wider than the design: the origin moves
    MainHud* hud = addHud();
    EXPECT_EQ(hud->position(), Runtime::instance().visibleOrigin());
    const platform::Size visible = Runtime::instance().visibleSize();
    // The expected point is the middle of the visible area in scene coordinates. The origin has to
    // be added because it is no longer zero on this wide frame.
    EXPECT_EQ(hud->GetMissionInfoPosition(20),
              Runtime::instance().visibleOrigin() + platform::Vec2(visible.width / 2, visible.height / 2));
}

// ---- the HUD's registry ---------------------------------------------------------------------

TEST_F(StandInsTest, RegistryFindsTheFirstWidgetOfAnIdAndHoldsOneReferencePerEntry) {
    MainHud* hud = addHud();
    // The roulette ids: the two the HUD's own construction never registers.
    UIBaseBtn* first = UIBaseBtn::create();
    UIBaseBtn* second = UIBaseBtn::create();
    hud->addChild(first);
    hud->addChild(second);
    // Counted after the widgets joined the HUD, so the child reference is already part of the
    // base. The differences below are then registry references alone, until the test takes
    // references of its own.
    const int baseFirst = first->referenceCount();
    const int baseSecond = second->referenceCount();

    EXPECT_EQ(hud->FindUIBtn(UI_TYPE_ROULETTE_BTN), nullptr);
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_HOME, MainHud::UI_FIELD_HOME_LOWER, MainHud::UI_FIELD_SIDE},
                              UI_TYPE_ROULETTE_BTN, first);
    EXPECT_EQ(hud->FindUIBtn(UI_TYPE_ROULETTE_BTN), first);
    EXPECT_EQ(first->referenceCount(), baseFirst + 4);  // three groups and the id

    // A second widget under the same id joins the groups but not the id entry.
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_SIDE}, UI_TYPE_ROULETTE_BTN, second);
    // The first registration keeps the id. The second widget gains a single reference for its one
    // group, where an id entry would have made it two.
    EXPECT_EQ(hud->FindUIBtn(UI_TYPE_ROULETTE_BTN), first);
    EXPECT_EQ(second->referenceCount(), baseSecond + 1);

    hud->InsertContainerUIBtn({MainHud::UI_FIELD_HOME}, UI_TYPE_ROULETTE_ICON_BTN, nullptr);  // refused
    EXPECT_EQ(hud->FindUIBtn(UI_TYPE_ROULETTE_ICON_BTN), nullptr);

    // Only the side group moves: both side widgets, once each.
    UIBaseBtn* home = UIBaseBtn::create();
    hud->addChild(home);
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_HOME}, UI_TYPE_ROULETTE_ICON_BTN, home);
    hud->MovetoDestBtn();
    // The first widget sits in three groups, but only its place in the side group counts here, so
    // it moves once and not three times. The widget registered for the home group alone stays at
    // 0.
    EXPECT_EQ(first->getMovetoDestCount(), 1);
    EXPECT_EQ(second->getMovetoDestCount(), 1);
    EXPECT_EQ(home->getMovetoDestCount(), 0);
    EXPECT_EQ(linesStartingWith("[Propeller Log] MovetoDestBtn Start").size(), 1u);

    // Leaving the scene drops every registry reference.
    platform::Ref<UIBaseBtn> keepFirst(first), keepSecond(second);
    // Keeps the HUD alive after the scene drops it, so its registry can still be asked. The
    // matching release is at the end of the test.
    hud->retain();
    scene->removeChild(hud);
    // All four registry references must be gone: base + 4 for the registry, plus 1 for keepFirst,
    // falls back to base + 1. A forgotten group would leave the count higher.
    EXPECT_EQ(first->referenceCount(), baseFirst + 1);  // the HUD's child reference and ours
    EXPECT_EQ(second->referenceCount(), baseSecond + 1);
    EXPECT_EQ(hud->FindUIBtn(UI_TYPE_ROULETTE_BTN), nullptr);
    hud->release();
}

TEST_F(StandInsTest, HudNeverInTheSceneReleasesItsRegistryWhenDestroyed) {
    // Plain new and init leave the test with the HUD's own reference and put no parent in charge,
    // so the release below destroys it at once without any exit from a scene.
    MainHud* hud = new (std::nothrow) MainHud();
    ASSERT_TRUE(hud->init());
    UIBaseBtn* widget = UIBaseBtn::create();
    platform::Ref<UIBaseBtn> keep(widget);
    // Taken before the widget joins the HUD but after keep, which lets the widget outlive it.
    // Equality at the end therefore covers the child reference as well as the two group entries
    // and the id entry.
    const int before = widget->referenceCount();
    hud->addChild(widget);
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_INGAME, MainHud::UI_FIELD_ITEM_HUD}, UI_TYPE_INGAME_ITEM_HUD,
                              widget);
    hud->release();
    EXPECT_EQ(widget->referenceCount(), before);  // neither the child nor a registry reference is left
    // The surviving widget must not point to its destroyed parent.
    EXPECT_EQ(widget->parent(), nullptr);
}

TEST_F(StandInsTest, HudModesWriteTheirNamedLogLine) {
    struct Case {
        int mode;
        const char* line;  // null: no line
    };
    const Case cases[] = {
        {0, "[HudMode] HUD_MODE_OPEN_APP"},   {2, "[HudMode] HUD_MODE_START_GAME"},
        {3, "[HudMode] HUD_MODE_PLAY_GAME"},  {7, "[HudMode] HUD_MODE_USE_ITEM_4"},
        {12, "[HudMode] HUD_MODE_HIDE_ALL"},  {14, "[HudMode] HUD_MODE_SHOW_UPPER"},
        {21, "[HudMode] HUD_MODE_HIDE_COIN"}, {13, nullptr},
        {16, nullptr},                        {19, nullptr},
        {22, nullptr},                        {23, nullptr},
        {-1, nullptr},
    };
    MainHud* hud = addHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Emptied for each mode, so the size check counts the line of this one call and a null row
        // proves that the call wrote none.
        platform::logging::clearJournal();
        hud->SetHudMode(static_cast<eHUD_MOD>(c.mode));
        const auto lines = linesStartingWith("[HudMode] ");
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // The current mode stays at -1 whichever mode is set. The request itself can be read from
        // getLastSetHudMode, checked after the loop.
        EXPECT_EQ(hud->getHudMode(), -1);
    }
    hud->SetHudMode(HUD_MODE_GO_TO_HOME_FAST);
    EXPECT_EQ(hud->getLastSetHudMode(), HUD_MODE_GO_TO_HOME_FAST);
    // A refused number must not overwrite the last accepted mode, so the value set just before has
    // to survive.
    hud->SetHudMode(static_cast<eHUD_MOD>(40));  // out of range: ignored
    EXPECT_EQ(hud->getLastSetHudMode(), HUD_MODE_GO_TO_HOME_FAST);
}

TEST_F(StandInsTest, HomeOptionButtonHasFivePairsAndTheLoginFlag) {
    UIHomeOptionButton* option = UIHomeOptionButton::create();
    ASSERT_NE(option, nullptr);
    for (int i = 0; i < UIHomeOptionButton::BUTTON_TYPE_COUNT; ++i) {
        const auto type = static_cast<UIHomeOptionButton::eBUTTON_TYPE>(i);
        ASSERT_NE(option->GetOnButton(type), nullptr);
        ASSERT_NE(option->GetOffButton(type), nullptr);
        EXPECT_NE(option->GetOnButton(type), option->GetOffButton(type));
        EXPECT_EQ(option->GetOnButton(type)->parent(), option);
    }
    // The number 5 and the negative number lie outside the pairs, which start at 0, and must give
    // null instead of reading past the ends of the button tables.
    EXPECT_EQ(option->GetOnButton(static_cast<UIHomeOptionButton::eBUTTON_TYPE>(5)), nullptr);
    EXPECT_EQ(option->GetOffButton(static_cast<UIHomeOptionButton::eBUTTON_TYPE>(-1)), nullptr);

    EXPECT_FALSE(option->getFaceBookBtnTouched());
    option->setFaceBookBtnTouched(true);
    EXPECT_TRUE(option->getFaceBookBtnTouched());
}

// ---- layer singletons -----------------------------------------------------------------------

template <class T>
void expectLayerSingleton(platform::SceneRoot* scene) {
    platform::logging::clearJournal();
    // The counter is shared by the layer types, so the expected line is built from its value just
    // before the making: with 2 made so far, the first line must read "m_pInstance: 3". This needs
    // T to have no instance on entry.
    const int madeBefore = layerCreationCount();
    T* first = T::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(T::GetInstance(), first);
    std::vector<std::string> lines;
    for (const auto& l : platform::logging::journal()) {
        if (l.text.rfind("m_pInstance", 0) == 0) lines.push_back(l.text);
    }
    ASSERT_EQ(lines.size(), 2u);  // one making, whatever the number of calls
    EXPECT_EQ(lines[0], "m_pInstance: " + std::to_string(madeBefore + 1));
    EXPECT_EQ(lines[1], "m_pInstance init");

    scene->addChild(first, 4);
    EXPECT_TRUE(T::DestroyInstance());
    // Destroying also takes the layer out of the scene. The zero holds only if the scene was empty
    // on entry, which the helper in turn leaves true for the next type.
    EXPECT_EQ(scene->childCount(), 0u);
    // The return value tells whether there was an instance to destroy, so a repeated call answers
    // false and does no harm.
    EXPECT_FALSE(T::DestroyInstance());

    // An instance freed with its parent leaves no dangling singleton behind.
    platform::Node* holder = platform::Node::create();
    scene->addChild(holder);
    holder->addChild(T::GetInstance());
    scene->removeChild(holder);
    Runtime::instance().stepFrames(1);  // the pool drops its pending references: both are freed
    platform::logging::clearJournal();
    ASSERT_NE(T::GetInstance(), nullptr);
    ASSERT_FALSE(platform::logging::journal().empty());
    // A creation line at the front of the emptied journal proves that a new layer was made. Had
    // the old pointer been kept, GetInstance would have returned freed memory without logging.
    EXPECT_EQ(platform::logging::journal().front().text.rfind("m_pInstance: ", 0), 0u);
    // The last instance has no parent, so it is dropped here by hand to leave none for the next
    // test.
    T::DestroyInstance();
}

TEST_F(StandInsTest, LayerSingletonsAreMadeOnceAndDestroyedWithCleanup) {
    {
        SCOPED_TRACE("FxManager");
        expectLayerSingleton<FxManager>(scene);
    }
    {
        SCOPED_TRACE("TutorialManager");
        expectLayerSingleton<TutorialManager>(scene);
    }
    {
        SCOPED_TRACE("PuzzleTutorialManager");
        expectLayerSingleton<PuzzleTutorialManager>(scene);
    }
    step();  // the pool drains what is left
}

TEST_F(StandInsTest, ProductionLayerWaitsForTheRootLayerInsteadOfMakingIt) {
    // PeekInstance looks without making anything, unlike the GetInstance calls above. It must
    // still give null after the production getter has run, since making the root layer as a side
    // effect would start it at the wrong time.
    ASSERT_EQ(GameManager::PeekInstance(), nullptr);
    EXPECT_EQ(ProductionManager::getShareGameProductionMgr(), nullptr);
    EXPECT_EQ(GameManager::PeekInstance(), nullptr);
    EXPECT_EQ(linesStartingWith("m_pInstance").size(), 0u);
}

TEST_F(StandInsTest, OverlaysAreRegisteredUnderEveryNumberButSeven) {
    FxManager* fx = FxManager::GetInstance();
    ASSERT_NE(fx, nullptr);
    scene->addChild(fx, 4);
    // Numbers 0 to 16 are 17 values, and leaving out 7 makes 16 entries. The loop also tries -1
    // and 17, the first values beyond each end.
    EXPECT_EQ(fx->GetFxContainer().size(), 16u);
    for (int n = -1; n <= 17; ++n) {
        SCOPED_TRACE(n);
        BaseFx* overlay = fx->GetFx(static_cast<FxManager::eFxType>(n));
        if (n < 0 || n == 7 || n > 16) {
            EXPECT_EQ(overlay, nullptr);
        } else {
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->parent(), fx);
        }
    }
    platform::logging::clearJournal();
    BaseFx* streak = fx->GetFx(FxManager::FX_TASK_PARTICLE);
    const std::size_t before = streak->childCount();
    // With null for both other arguments the call must return before doing any work: no child, no
    // action and no log line.
    streak->RunFxTaskParticle(platform::Vec2(1.f, 2.f), nullptr, nullptr);
    EXPECT_EQ(streak->childCount(), before);
    EXPECT_EQ(streak->runningActionCount(), 0);
    EXPECT_TRUE(linesStartingWith("vecStartWorldPosition").empty());
    FxManager::DestroyInstance();
}

// ---- board and home --------------------------------------------------------------------------

TEST_F(StandInsTest, BoardClearMapEndsPlayAndFreesItsBigBlocks) {
    // The root layer's way of making the board: plain allocation, set-up, child at z 1, and
    // its own reference dropped when it goes.
    PuzzlePlay* board = new (std::nothrow) PuzzlePlay();
    ASSERT_NE(board, nullptr);
    board->initPuzzle();
    scene->addChild(board, 1);

    platform::SpriteNode* picture = platform::SpriteNode::create();
    board->addChild(picture);
    // The record is allocated with new and handed to the board through its list. From then on the
    // board frees it, in ClearMap or in its destructor, so the test must not delete it.
    auto* block = new BigBlockInfo();
    block->BigSprite = picture;
    block->BlockKind = BLOCK_BUSH;
    block->CellList = {platform::Vec2(0, 0), platform::Vec2(1, 0)};
    board->BigBlocks.push_back(block);
    board->BigBlocks.push_back(new BigBlockInfo());  // no picture

    // Turned on first, so the false read after ClearMap can come only from that call and not from
    // the board's starting state.
    board->setIsPlayGame(true);
    board->ClearMap();
    EXPECT_FALSE(board->getIsPlayGame());
    EXPECT_TRUE(board->getBigBlocks().empty());
    EXPECT_EQ(board->childCount(), 1u);  // the picture went with its record; the batch node stays

    // Without a level reader no level starts: the board keeps its level number.
    const int before = board->getMapIndex();
    board->Start_SelectStage(12);
    EXPECT_EQ(board->getMapIndex(), before);
    EXPECT_EQ(linesStartingWith("[PuzzlePlay] Start_SelectStage 12").size(), 1u);

    board->BigBlocks.push_back(new BigBlockInfo());  // freed by the board's destructor
    // Gives up the creator's reference. The scene still holds the board as its child, so the
    // destructor runs when the scene lets go of it.
    board->release();
}

TEST_F(StandInsTest, BoardTablesAnswerZeroOutsideTheirRange) {
    PuzzlePlay* board = new (std::nothrow) PuzzlePlay();
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < PuzzlePlay::kBreakBlockKinds; ++i) {
        // Distinct values show which slot is read. Types count from 1 and the arrays from 0, so
        // type 1 reads slot 0 (10 and 20) and type 7 reads slot 6 (16 and 26), while 0, 8 and -3
        // give 0.
        board->BreakBlockCount[i] = 10 + i;
        board->BreakBlockCount_After[i] = 20 + i;
    }
    // The last cell on both axes, so the lookups with 9 are the first ones past the table and must
    // give a zero vector.
    board->BlockPos[8][8] = platform::Vec2(5, 6);
    const struct {
        int type, count, twin;
    } counts[] = {{0, 0, 0}, {1, 10, 20}, {7, 16, 26}, {8, 0, 0}, {-3, 0, 0}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(board->getBreakBlockCount(c.type), c.count);
        EXPECT_EQ(board->getBreakBlockCount_After(c.type), c.twin);
    }
    EXPECT_EQ(board->getBlockPos(8, 8), platform::Vec2(5, 6));
    EXPECT_EQ(board->getBlockPos(9, 0), platform::Vec2());
    EXPECT_EQ(board->getBlockPos(0, 9), platform::Vec2());
    EXPECT_EQ(board->getBlockPos(-1, 0), platform::Vec2());
    board->release();
}

TEST_F(StandInsTest, HomeSceneKeepsOneCatAndMakesNoRoomOutsideTheSevenRooms) {
    // Without the save holder there is no task level, so the home starts without a room.
    BackGround* home = BackGround::create();
    ASSERT_NE(home, nullptr);
    scene->addChild(home, 0);
    Cat* cat = home->getCat();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->parent(), home);
    EXPECT_EQ(home->getBackGroundState(), nullptr);

    const bool shown = cat->GetShow();
    // Guarded against a null skeleton because it is read before the ASSERT further down. A null
    // one gives an empty name here and then stops the test there.
    const std::string skin = cat->GetSpine() ? cat->GetSpine()->skin() : std::string();
    for (int room : {0, 8, -2}) {
        SCOPED_TRACE(room);
        home->ChangeBackGround(room);
        // Both entry points get the same bad room number, since each has to refuse it on its own.
        home->ViewAction(room);
        EXPECT_EQ(home->getBackGroundState(), nullptr);
    }
    // The cat is left alone and nothing else joins the home.
    EXPECT_EQ(cat->GetShow(), shown);
    ASSERT_NE(cat->GetSpine(), nullptr);
    EXPECT_EQ(cat->GetSpine()->skin(), skin);
    EXPECT_EQ(home->getCat(), cat);

    cat->SetActionAnimation(true);
    EXPECT_TRUE(cat->getPause());
    constexpr int kWaitTag = 4242;
    platform::Action* wait = platform::act::wait(5.f);
    // The tag tells this action from any the cat runs itself. No frame passes before the check, so
    // the 5 s wait cannot have ended by itself and must have been stopped.
    wait->setTag(kWaitTag);
    cat->run(wait);
    cat->SetActionAnimation(false);
    EXPECT_FALSE(cat->getPause());
    // Leaving the pause stops what ran on the cat.
    EXPECT_EQ(cat->runningActionCountByTag(kWaitTag), 0);
}

}  // namespace
