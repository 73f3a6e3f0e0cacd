// The HUD layer on a booted game: its two dark layers as built and the tap on the back layer, the
// blinking "Tap to skip" label (look, place, blink and the per-frame rule that ties it to the
// board), the registry's odds and ends, the freeing of a HUD that never entered the scene, and
// the small accessors.
//
// The game boots as a first launch, so after the title the board of level 1 is in play and the
// HUD is the one the popup manager made. The tap cases look only at the option buttons' global z,
// which each fold-in puts back to 0 (the home fold-in's buttons are tested with the home option
// button itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "hud/UIHomeOptionButton.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameOptionButton.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;
using velmora::test::GameBootOptions;
using velmora::test::GameFixture;

// An action's first step comes in the frame after it was run, with elapsed 0: a 0.2 s fade ends
// 13 frames after the call.
constexpr int kFadeFrames = 13;
// The text the English language table has at the label's index.
const std::string kTapToSkip = "Tap to skip";
// The picture of both dark layers, from the HUD's sprite sheets.
const std::string kBackFrame = "back_bg.png";

class HudLayerTest : public GameFixture {
protected:
    // Boots to the first level's board with no popup open; null when the game did not boot.
    MainHud* bootHud(const GameBootOptions& options = GameBootOptions()) {
        if (!bootGame(options)) return nullptr;
        runToTitleEnd();
        step(60 * 8);
        UIManager::GetInstance()->CloseAllPopup();
        step();
        MainHud* hud = UIManager::GetInstance()->getMainHud();
        EXPECT_NE(hud, nullptr);
        return hud;
    }

    static PuzzlePlay* board() { return game() ? game()->getPuzzlePlay() : nullptr; }

    // The world point at the centre of the back layer (the centre of the visible area).
    static Vec2 backLayerCentre(MainHud* hud) { return hud->toWorld(hud->getBackBG()->position()); }

    // A whole tap (down and up at the same point) through the runtime's input router.
    static void tapAt(const Vec2& p, int id = 0) {
        runtime().input().touchBegan(id, p);
        runtime().input().touchEnded(id, p);
    }
};

// ---- dark layers --------------------------------------------------------------------------------

TEST_F(HudLayerTest, DarkLayersAreBuiltFullScreenBlackAndClearAboveTheWidgets) {
    // A HUD as its construction leaves it (the game's own has been dimmed by popups by now).
    ASSERT_TRUE(bootGame());
    step();
    MainHud* raw = new (std::nothrow) MainHud();
    ASSERT_NE(raw, nullptr);
    platform::Ref<MainHud> made(raw);
    raw->release();  // the Ref holds the only reference
    ASSERT_TRUE(made->init());
    MainHud* hud = made.get();
    const platform::Size visible = runtime().visibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);

    platform::ui::PushButton* back = hud->getBackBG();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->normalImageName(), kBackFrame);
    EXPECT_EQ(back->pressedImageName(), kBackFrame);
    EXPECT_EQ(back->disabledImageName(), kBackFrame);
    EXPECT_EQ(back->textureSource(), platform::ui::TextureSource::Frame);
    EXPECT_TRUE(back->isScale9Enabled());
    EXPECT_TRUE(back->isTouchEnabled());
    EXPECT_FALSE(back->isSwallowTouches());

    platform::SpriteNode* front = hud->getFrontBackBG();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->frameName(), kBackFrame);

    struct Layer {
        const char* name;
        platform::Node* node;
        float globalZ;
    };
    for (const Layer& layer : {Layer{"back", back, 0.0f}, Layer{"front", front, 2.0f}}) {
        SCOPED_TRACE(layer.name);
        EXPECT_EQ(layer.node->parent(), hud);
        EXPECT_EQ(layer.node->localZOrder(), 1);
        EXPECT_EQ(layer.node->globalZOrder(), layer.globalZ);
        EXPECT_EQ(layer.node->contentSize(), visible);
        EXPECT_EQ(layer.node->position(), centre);
        EXPECT_EQ(layer.node->anchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FALSE(layer.node->isVisible());
        EXPECT_EQ(layer.node->color(), platform::Color3B(0, 0, 0));
        EXPECT_EQ(layer.node->opacity(), 0);
    }

    // Every widget standing directly on the HUD is at local z 0 and comes before the dark layers
    // among the HUD's children, so a shown back layer lies over all of them.
    const auto& children = hud->children();
    std::size_t backIndex = children.size();
    int widgets = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == back) backIndex = i;
        if (dynamic_cast<UIBaseBtn*>(children[i]) == nullptr) continue;
        ++widgets;
        SCOPED_TRACE(children[i]->typeName());
        EXPECT_EQ(children[i]->localZOrder(), 0);
        EXPECT_LT(i, backIndex) << "a widget stands after the back layer";
    }
    EXPECT_GE(widgets, 10);
    ASSERT_LT(backIndex, children.size());
}

// ---- the back layer's tap -----------------------------------------------------------------------

// The global z of both option buttons before a tap and after it.
struct FoldCase {
    const char* name;
    float homeZ;
    float inGameZ;
    float homeAfter;
    float inGameAfter;
};

const FoldCase kFoldCases[] = {
    {"home open", 1.0f, 0.0f, 0.0f, 0.0f},
    {"board open", 0.0f, 1.0f, 0.0f, 0.0f},
    {"both open", 1.0f, 1.0f, 0.0f, 0.0f},
    {"neither open", 0.0f, 0.0f, 0.0f, 0.0f},
    {"just under 1.0", 0.999f, 0.999f, 0.999f, 0.999f},
    {"above 1.0", 1.5f, 2.0f, 1.5f, 2.0f},
    {"home open, board just under", 1.0f, 0.999f, 0.0f, 0.999f},
};

TEST_F(HudLayerTest, TapEndingOnTheBackLayerFoldsInTheOptionButtonsStandingAtOne) {
    MainHud* hud = bootHud();
    ASSERT_NE(hud, nullptr);
    UIBaseBtn* home = hud->FindUIBtn(UI_TYPE_HOME_OPTION_BTN);
    UIBaseBtn* inGame = hud->FindUIBtn(UI_TYPE_INGAME_OPTION_BTN);
    ASSERT_NE(dynamic_cast<UIHomeOptionButton*>(home), nullptr);
    ASSERT_NE(dynamic_cast<UIInGameOptionButton*>(inGame), nullptr);
    hud->ShowBackBG(true);
    step(kFadeFrames);
    ASSERT_TRUE(hud->getBackBG()->isVisible());

    const struct Driver {
        const char* name;
        std::function<void()> end;
    } drivers[] = {
        {"tap through the input router", [&] { tapAt(backLayerCentre(hud)); }},
        {"handler called with the end", [&] { hud->touchEvent(hud->getBackBG(), platform::ui::kTouchEnded); }},
    };
    for (const Driver& driver : drivers) {
        for (const FoldCase& c : kFoldCases) {
            SCOPED_TRACE(std::string(driver.name) + ": " + c.name);
            home->setGlobalZOrder(c.homeZ);
            inGame->setGlobalZOrder(c.inGameZ);
            driver.end();
            EXPECT_EQ(home->globalZOrder(), c.homeAfter);
            EXPECT_EQ(inGame->globalZOrder(), c.inGameAfter);
            // The tap changes nothing on the layer itself.
            EXPECT_TRUE(hud->getBackBG()->isVisible());
            EXPECT_EQ(hud->getBackBG()->opacity(), MainHud::kBackBGOpacity);
        }
    }
}

TEST_F(HudLayerTest, BackLayerTouchThatDoesNotEndOnItChangesNothing) {
    MainHud* hud = bootHud();
    ASSERT_NE(hud, nullptr);
    UIBaseBtn* home = hud->FindUIBtn(UI_TYPE_HOME_OPTION_BTN);
    UIBaseBtn* inGame = hud->FindUIBtn(UI_TYPE_INGAME_OPTION_BTN);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(inGame, nullptr);
    hud->ShowBackBG(true);
    step(kFadeFrames);

    platform::Ref<UIBaseBtn> stranger(UIBaseBtn::create());
    auto& input = runtime().input();
    const Vec2 centre = backLayerCentre(hud);
    const struct Case {
        const char* name;
        std::function<void()> touch;
    } cases[] = {
        {"began", [&] { hud->touchEvent(hud->getBackBG(), platform::ui::kTouchBegan); }},
        {"moved", [&] { hud->touchEvent(hud->getBackBG(), platform::ui::kTouchMoved); }},
        {"cancelled", [&] { hud->touchEvent(hud->getBackBG(), platform::ui::kTouchCancelled); }},
        {"ended from the home option button", [&] { hud->touchEvent(home, platform::ui::kTouchEnded); }},
        {"ended from the front layer", [&] { hud->touchEvent(hud->getFrontBackBG(), platform::ui::kTouchEnded); }},
        {"ended from a widget outside the HUD", [&] { hud->touchEvent(stranger.get(), platform::ui::kTouchEnded); }},
        {"ended without a sender", [&] { hud->touchEvent(nullptr, platform::ui::kTouchEnded); }},
        {"router: down and moves", [&] {
             input.touchBegan(2, centre);
             input.touchMoved(2, centre + Vec2(30, 0));
             input.touchMoved(2, centre + Vec2(60, 10));
         }},
        {"router: down, move, cancel", [&] {
             input.touchBegan(3, centre);
             input.touchMoved(3, centre + Vec2(5, 5));
             input.touchCancelled(3, centre + Vec2(5, 5));
         }},
        // Last, so that no other touch moves over the layer before this one ends.
        {"router: down only", [&] { input.touchBegan(1, centre); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home->setGlobalZOrder(1.0f);
        inGame->setGlobalZOrder(1.0f);
        c.touch();
        EXPECT_EQ(home->globalZOrder(), 1.0f);
        EXPECT_EQ(inGame->globalZOrder(), 1.0f);
    }

    // The touch left down ends on the layer at last: now both fold in.
    input.touchEnded(1, centre);
    EXPECT_EQ(home->globalZOrder(), 0.0f);
    EXPECT_EQ(inGame->globalZOrder(), 0.0f);
}

TEST_F(HudLayerTest, TapOnTheShownBackLayerStillReachesWhatLiesUnderIt) {
    MainHud* hud = bootHud();
    ASSERT_NE(hud, nullptr);
    // A listener on a node at the widgets' local z, under the back layer in the touch order.
    platform::Node* under = platform::Node::create();
    hud->addChild(under, 0);
    std::vector<std::string> seen;
    platform::Ref<platform::TouchListener> listener(platform::TouchListener::create());
    listener->onBegan = [&](platform::Touch&) {
        seen.push_back("began");
        return true;
    };
    listener->onEnded = [&](platform::Touch&) { seen.push_back("ended"); };
    runtime().input().addListener(listener.get(), under);

    UIBaseBtn* home = hud->FindUIBtn(UI_TYPE_HOME_OPTION_BTN);
    ASSERT_NE(home, nullptr);
    hud->ShowBackBG(true);
    step(kFadeFrames);
    home->setGlobalZOrder(1.0f);

    // The back layer is offered the touch first.
    const auto order = runtime().input().orderedListeners(platform::ListenerType::TouchOneByOne);
    const auto at = [&](platform::EventListener* l) {
        return std::find(order.begin(), order.end(), l) - order.begin();
    };
    ASSERT_LT(at(hud->getBackBG()->touchListener()), at(listener.get()));

    tapAt(backLayerCentre(hud));
    EXPECT_EQ(home->globalZOrder(), 0.0f);  // the back layer took it
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "ended"}));
    runtime().input().removeListener(listener.get());
}

// ---- blinking label -----------------------------------------------------------------------------

class HudBlinkLabelPlaceTest : public HudLayerTest, public ::testing::WithParamInterface<platform::Size> {};

TEST_P(HudBlinkLabelPlaceTest, LabelSaysTapToSkipCentredLowOnTheScreen) {
    GameBootOptions options;
    options.frameSize = GetParam();
    MainHud* hud = bootHud(options);
    ASSERT_NE(hud, nullptr);
    const platform::Size visible = runtime().visibleSize();
    // The frame's own width shows through: the label's place follows the visible area.
    EXPECT_EQ(visible.width, GetParam().width);

    CustomLabel* label = hud->getBlinkLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), hud);
    EXPECT_EQ(label->string(), kTapToSkip);
    EXPECT_FLOAT_EQ(label->fontSize(), 45.f);
    EXPECT_EQ(label->horizontalAlignment(), platform::TextHAlign::Center);
    EXPECT_EQ(label->verticalAlignment(), platform::TextVAlign::Center);
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->position(), Vec2(visible.width * 0.5f, visible.height * 0.15f));
    EXPECT_EQ(label->textColor(), platform::Color4B(255, 255, 255, 255));
    EXPECT_TRUE(label->hasOutline());
    EXPECT_EQ(label->outlineColor(), platform::Color4B(151, 151, 151, 255));
    EXPECT_EQ(label->outlineWidth(), 2);
    EXPECT_EQ(label->globalZOrder(), 10.0f);
    EXPECT_EQ(label->runningActionCount(), 1);  // the blink, started when the HUD entered

    // A freshly made HUD has it hidden and not blinking yet.
    MainHud* fresh = new (std::nothrow) MainHud();
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->init());
    ASSERT_NE(fresh->getBlinkLabel(), nullptr);
    EXPECT_FALSE(fresh->getBlinkLabel()->isVisible());
    EXPECT_EQ(fresh->getBlinkLabel()->string(), kTapToSkip);
    EXPECT_EQ(fresh->getBlinkLabel()->position(), label->position());
    EXPECT_EQ(fresh->getBlinkLabel()->runningActionCount(), 0);
    fresh->release();
}

INSTANTIATE_TEST_SUITE_P(HudFrames, HudBlinkLabelPlaceTest,
                         ::testing::Values(platform::Size(1560.f, 720.f), platform::Size(1280.f, 720.f)),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST_F(HudLayerTest, LabelBlinksDownUpAndHoldsEveryPointSevenSeconds) {
    MainHud* hud = bootHud();
    ASSERT_NE(hud, nullptr);
    CustomLabel* label = hud->getBlinkLabel();
    ASSERT_NE(label, nullptr);
    // The blink again from its start, so that frames count from a known call.
    label->stopActions();
    label->setOpacity(255);
    hud->startBlink();
    hud->startBlink();  // a second start while it blinks adds nothing
    ASSERT_EQ(label->runningActionCount(), 1);

    // Frames after the call and the opacity then: the step of frame k has elapsed (k - 1) / 60 s.
    const struct Sample {
        int frame;
        int low, high;  // inclusive range
    } samples[] = {
        {1, 255, 255},   // 0.00 s: fading out starts
        {7, 100, 155},   // 0.10 s: half way down
        {13, 0, 0},      // 0.20 s: out
        {19, 100, 155},  // 0.30 s: half way up
        {25, 255, 255},  // 0.40 s: in, the hold starts
        {37, 255, 255},  // 0.60 s: still held
        {43, 255, 255},  // 0.70 s: the next blink starts
        {49, 100, 155},  // 0.80 s: half way down again
        {55, 0, 0},      // 0.90 s: out again
        {1 + 42 * 10 + 12, 0, 0},  // ten blinks later, still on time
        {1 + 42 * 10 + 24, 255, 255},
    };
    int at = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        step(s.frame - at);
        at = s.frame;
        EXPECT_GE(label->opacity(), s.low);
        EXPECT_LE(label->opacity(), s.high);
        EXPECT_EQ(label->runningActionCount(), 1);
    }
}

TEST_F(HudLayerTest, LabelShowsExactlyWhileTheVisibleBoardEndsWithTheSplash) {
    MainHud* hud = bootHud();
    ASSERT_NE(hud, nullptr);
    PuzzlePlay* play = board();
    ASSERT_NE(play, nullptr);
    CustomLabel* label = hud->getBlinkLabel();
    ASSERT_NE(label, nullptr);

    const struct Case {
        const char* name;
        bool boardVisible;
        bool splash;
        bool labelBefore;
        bool labelAfter;
    } cases[] = {
        {"visible board, splash", true, true, false, true},
        {"visible board, splash, already shown", true, true, true, true},
        {"visible board, no splash", true, false, true, false},
        {"visible board, no splash, hidden", true, false, false, false},
        {"hidden board, splash", false, true, false, false},
        {"board hidden while the label shows", false, true, true, false},
        {"hidden board, no splash, label shown", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play->setVisible(c.boardVisible);
        play->setIsEnddingAquaSplash(c.splash);
        label->setVisible(c.labelBefore);
        step();
        EXPECT_EQ(label->isVisible(), c.labelAfter);
        step(5);  // and it stays so
        EXPECT_EQ(label->isVisible(), c.labelAfter);
    }

    // The flag turning off on a visible board hides the label on the next frame.
    play->setVisible(true);
    play->setIsEnddingAquaSplash(true);
    step();
    ASSERT_TRUE(label->isVisible());
    play->setIsEnddingAquaSplash(false);
    step();
    EXPECT_FALSE(label->isVisible());
}

// ---- registry -----------------------------------------------------------------------------------

TEST_F(HudLayerTest, RegistryKeepsEntriesAndAnswersPositionsInTheParent) {
    MainHud* hud = bootHud();
    ASSERT_NE(hud, nullptr);

    // Deleting removes nothing: the same widget, the same groups, the same references.
    UIBaseBtn* start = hud->FindUIBtn(UI_TYPE_START_BTN);
    ASSERT_NE(start, nullptr);
    const auto homeBefore = hud->GetGroupUIBtn(MainHud::UI_FIELD_HOME);
    const auto allBefore = hud->GetGroupUIBtn(MainHud::UI_FIELD_ALL);
    const int refs = start->referenceCount();
    hud->DeleteContainerUIBtn(UI_TYPE_START_BTN);
    EXPECT_EQ(hud->FindUIBtn(UI_TYPE_START_BTN), start);
    EXPECT_EQ(hud->GetGroupUIBtn(MainHud::UI_FIELD_HOME), homeBefore);
    EXPECT_EQ(hud->GetGroupUIBtn(MainHud::UI_FIELD_ALL), allBefore);
    EXPECT_EQ(start->referenceCount(), refs);

    // Positions: (0, 0) without an entry; else the widget's place in its own parent (an icon
    // counts in its plate's space, not the HUD's).
    for (eUI_TYPE id : {static_cast<eUI_TYPE>(8), static_cast<eUI_TYPE>(10), UI_TYPE_ROULETTE_BTN}) {
        SCOPED_TRACE(static_cast<int>(id));
        EXPECT_EQ(hud->FindUIBtn(id), nullptr);
        EXPECT_EQ(hud->GetUIPosition(id), Vec2(0, 0));
    }
    UIBaseBtn* plate = hud->FindUIBtn(UI_TYPE_HEART_BTN);
    UIBaseBtn* icon = hud->FindUIBtn(UI_TYPE_HEART_ICON_BTN);
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->parent(), plate);
    icon->setPosition(Vec2(12, 34));
    EXPECT_EQ(hud->GetUIPosition(UI_TYPE_HEART_ICON_BTN), Vec2(12, 34));
    start->setPosition(Vec2(300, 40));
    EXPECT_EQ(hud->GetUIPosition(UI_TYPE_START_BTN), Vec2(300, 40));

    // A group keeps its entries in the order they came, whatever the other fields of each call.
    UIBaseBtn* a = UIBaseBtn::create();
    UIBaseBtn* b = UIBaseBtn::create();
    UIBaseBtn* c = UIBaseBtn::create();
    for (UIBaseBtn* w : {a, b, c}) hud->addChild(w);
    const auto sideBefore = hud->GetGroupUIBtn(MainHud::UI_FIELD_SIDE);
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_SIDE, MainHud::UI_FIELD_HOME}, UI_TYPE_ROULETTE_BTN, b);
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_COIN, MainHud::UI_FIELD_SIDE}, UI_TYPE_ROULETTE_ICON_BTN, a);
    hud->InsertContainerUIBtn({MainHud::UI_FIELD_SIDE}, UI_TYPE_ROULETTE_BTN, c);
    auto side = hud->GetGroupUIBtn(MainHud::UI_FIELD_SIDE);
    ASSERT_EQ(side.size(), sideBefore.size() + 3);
    EXPECT_TRUE(std::equal(sideBefore.begin(), sideBefore.end(), side.begin()));
    EXPECT_EQ(std::vector<UIBaseBtn*>(side.end() - 3, side.end()), (std::vector<UIBaseBtn*>{b, a, c}));
    EXPECT_EQ(hud->GetGroupUIBtn(MainHud::UI_FIELD_HOME).back(), b);
    EXPECT_EQ(hud->GetGroupUIBtn(MainHud::UI_FIELD_COIN).back(), a);
}

TEST_F(HudLayerTest, HudThatNeverEnteredFreesItsLabelAndWidgets) {
    ASSERT_TRUE(bootGame());
    step(5);
    MainHud* hud = new (std::nothrow) MainHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->init());
    ASSERT_NE(hud->getBlinkLabel(), nullptr);
    ASSERT_NE(hud->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD), nullptr);
    // Actions held outside the scene: the blink on the label and every widget's show.
    hud->startBlink();
    hud->ActionShowUIBtn(MainHud::UI_FIELD_ALL);
    hud->ShowBackBG(true);
    step(3);
    hud->release();
    step();
    const auto leaks = harness().leakReport();
    EXPECT_TRUE(leaks.empty()) << leaks.text();
}

// ---- accessors ----------------------------------------------------------------------------------

// One skeleton resource: its getter and setter, with the pointer seen untyped.
struct SkeletonSlot {
    void* (*get)(MainHud*);
    void (*set)(MainHud*, void*);
};

// The accessors of one name and kind (the setter takes the getter's pointer type).
#define HUD_SKELETON_SLOT(Name, Kind)                                                   \
    SkeletonSlot {                                                                      \
        [](MainHud* h) -> void* { return h->get##Name##_##Kind(); },                    \
        [](MainHud* h, void* p) {                                                       \
            h->set##Name##_##Kind(static_cast<decltype(h->get##Name##_##Kind())>(p));  \
        }                                                                               \
    }
// The four names of one kind, in member order.
#define HUD_SKELETON_NAMES(Kind)                                                        \
    {HUD_SKELETON_SLOT(HiddenObj_1, Kind), HUD_SKELETON_SLOT(HiddenObj_2, Kind),        \
     HUD_SKELETON_SLOT(HiddenObj_3, Kind), HUD_SKELETON_SLOT(BBok, Kind)}

// Sets the slot of name `setName` to `value` and checks that only that name of the kind holds it.
void expectSkeletonKind(MainHud* hud, const SkeletonSlot (&slots)[4], int setName, void* value) {
    for (const SkeletonSlot& slot : slots) EXPECT_EQ(slot.get(hud), nullptr);
    slots[setName].set(hud, value);
    for (int name = 0; name < 4; ++name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(slots[name].get(hud), name == setName ? value : nullptr);
    }
}

TEST_F(HudLayerTest, SmallAccessorsStoreWhatTheyAreGivenAndStubsAnswerTheirConstants) {
    MainHud* hud = bootHud();
    ASSERT_NE(hud, nullptr);

    // Modes are commands: the HUD keeps none.
    for (eHUD_MOD mode : {HUD_MODE_PLAY_GAME, HUD_MODE_HIDE_SIDE, HUD_MODE_SHOW_SIDE}) {
        UIManager::GetInstance()->SetHudMode(mode);
        EXPECT_EQ(hud->getHudMode(), -1);
    }
    step(60);
    EXPECT_EQ(hud->getHudMode(), -1);

    EXPECT_TRUE(hud->getCanGlitteringMoveCountLB());
    hud->setCanGlitteringMoveCountLB(false);
    EXPECT_FALSE(hud->getCanGlitteringMoveCountLB());
    hud->setCanGlitteringMoveCountLB(true);
    EXPECT_TRUE(hud->getCanGlitteringMoveCountLB());

    // The skeleton resources: each kind set under a different name, so that every kind and every
    // name is reached once. The pointers are only stored, never followed.
    char marks[4] = {};
    const SkeletonSlot atlases[4] = HUD_SKELETON_NAMES(atlas);
    const SkeletonSlot loaders[4] = HUD_SKELETON_NAMES(AttachmentLoader);
    const SkeletonSlot data[4] = HUD_SKELETON_NAMES(SkeletonData);
    const SkeletonSlot states[4] = HUD_SKELETON_NAMES(StateData);
#undef HUD_SKELETON_NAMES
#undef HUD_SKELETON_SLOT
    {
        SCOPED_TRACE("atlas");
        expectSkeletonKind(hud, atlases, 0, &marks[0]);
    }
    {
        SCOPED_TRACE("attachment loader");
        expectSkeletonKind(hud, loaders, 1, &marks[1]);
    }
    {
        SCOPED_TRACE("skeleton data");
        expectSkeletonKind(hud, data, 2, &marks[2]);
    }
    {
        SCOPED_TRACE("state data");
        expectSkeletonKind(hud, states, 3, &marks[3]);
    }
    // Each kind kept its own: the atlas set first is still there.
    EXPECT_EQ(hud->getHiddenObj_1_atlas(), reinterpret_cast<platform::skel::Atlas*>(&marks[0]));
    hud->setHiddenObj_1_atlas(nullptr);
    EXPECT_EQ(hud->getHiddenObj_1_atlas(), nullptr);

    EXPECT_EQ(hud->Make_GetAction("icon_coin.png", Vec2(10, 20), 177, 3), 0.0f);
    EXPECT_EQ(hud->Make_GetButterfly_Action(Vec2(10, 20), 2, 0.5f), 0.0f);
    EXPECT_EQ(hud->Make_Get_Statue_Action("icon_star.png", Vec2(10, 20), 5, 1, 0.25f), 0.0f);

    auto* items = dynamic_cast<UIInGameItemHud*>(hud->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
    ASSERT_NE(items, nullptr);
    hud->setIsUsingItem(true);
    EXPECT_TRUE(items->getUseInGameItem());
    hud->setIsUsingItem(false);
    EXPECT_FALSE(items->getUseInGameItem());

    platform::Touch touch;
    EXPECT_TRUE(hud->UITouchBegan(&touch));
    EXPECT_TRUE(hud->UITouchBegan(nullptr));
    hud->UITouchEnded(&touch);
    EXPECT_TRUE(hud->initSpineForGettingAction());
}

}  // namespace
