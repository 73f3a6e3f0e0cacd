// The reward reveal (overlay 1): icons in kind order with their labels, the layout by icon count,
// the coin count-up, the wait for the tap, the continuation by tap, slide and keys, the targets at
// home and in play, and the landing particle that removes itself.
#include <algorithm>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "platform/input.h"
#include "fx/SceneCompleteFx.h"
#include "fx/PreRegistrationRewardFx.h"
#include "platform/particle.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/action.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

// Drives the real reward overlay inside a booted game: a test hands it a vector of eleven counts
// indexed by reward kind, advances whole frames, and reads back its icons, labels, flags, log
// lines and queued events. The timing is what holds the tests together: the tap opens only after
// the icons have come in, a continuation queues the flights, and the flights start on a later
// frame. Tests that loop over cases reuse one overlay and one game, so a case has to play its
// flights out before the next show. The play flag of the puzzle board is shared state too, and it
// decides which HUD modes and which target buttons apply.
constexpr float kCx = 780.f;
constexpr float kH = 720.f;
// A point away from every HUD button.
const platform::Vec2 kTapPoint(780.f, 300.f);

// Turns seconds into 60-per-second steps, rounded to the nearest frame. The added 0.5 keeps a
// product that lands just under a whole number from losing a frame: 1.45 s gives 87.
int frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

// Boots to the end of the title and settles for 60 frames, so the overlay exists before a test
// body starts.
class RewardRevealTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(60);
        ASSERT_NE(overlay(), nullptr);
    }
    void TearDown() override {
        // The play flag set by some tests is cleared while the game still exists, before the base
        // fixture takes it down. A boot that failed leaves no game, hence the null check.
        if (PuzzlePlay* board = game() ? game()->getPuzzlePlay() : nullptr) board->setIsPlayGame(false);
        GameFixture::TearDown();
    }
    // Null when there is no manager yet or the slot holds another type. SetUp checks this once,
    // and the helpers below dereference the result without asking again.
    static RewardFx* overlay() {
        FxManager* fx = FxManager::PeekInstance();
        return fx ? dynamic_cast<RewardFx*>(fx->GetFx(FxManager::FX_REWARD)) : nullptr;
    }
    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }
    // Kinds not listed stay 0, so {{0, 5}} becomes 5 followed by ten zeros. A kind must lie in 0
    // to 10, because the index is not checked.
    static std::vector<int> vectorOf(std::initializer_list<std::pair<int, int>> counts) {
        std::vector<int> v(11, 0);
        for (auto [kind, count] : counts) v[static_cast<std::size_t>(kind)] = count;
        return v;
    }
    // Null for a kind with no icon in the current show. The pointer is not owned, so a test that
    // looks at an icon after its flight must hold a Ref to it.
    static platform::SpriteNode* icon(int kind) {
        return overlay()->getRewardItems()[static_cast<std::size_t>(kind)].second;
    }
    // Relies on the label being the icon's first child. Null means no icon, no child, or a first
    // child of another type.
    static CustomLabel* label(int kind) {
        platform::SpriteNode* i = icon(kind);
        return i && !i->children().empty() ? dynamic_cast<CustomLabel*>(i->children().front()) : nullptr;
    }
    // Shows the vector and steps until the tap is enabled.
    void showAndWait(const std::vector<int>& rewards) {
        // The tap opens at 0.1 s per icon plus 1.3 s, which is 2.4 s for all eleven kinds, so 3.5
        // s is enough for any mix.
        overlay()->RunShowRewardFx(rewards);
        step(frames(3.5f));
        ASSERT_TRUE(overlay()->getEnableTouch());
    }
    void tapOnce() { harness().tap(kTapPoint.x, kTapPoint.y); }
};

TEST_F(RewardRevealTest, IconsAreMadeInKindOrderWithTheirLabels) {
    const std::size_t mark = logMark();
    overlay()->RunShowRewardFx(vectorOf({{0, 150}, {1, 3600}, {2, 1}, {3, 2}, {10, 4}}));
    // The whole list is compared, so an extra, missing or reordered line since the mark fails as
    // well.
    EXPECT_EQ(logStartingWith("RewardFx", mark),
              (std::vector<std::string>{"RewardFx 1", "RewardFx 2", "RewardFx 3", "RewardFx 4", "RewardFx 10",
                                        "RewardFx 10", "RewardFx 11"}));
    // Kinds 2 (no ads) and 10 are made after the boosters: kind 2 is the later child of the overlay.
    const auto& children = overlay()->children();
    // The place in the child list stands for the order of creation.
    auto indexOf = [&](platform::Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
    EXPECT_LT(indexOf(icon(3)), indexOf(icon(2)));
    EXPECT_LT(indexOf(icon(2)), indexOf(icon(10)));

    ASSERT_NE(label(0), nullptr);
    // The coin label starts at zero and climbs to 150 later, while the other labels show their
    // final text at once.
    EXPECT_EQ(label(0)->string(), "0");
    EXPECT_EQ(label(0)->name(), "Name_CoinLB");
    // Kind 1 is an amount of time rather than a number of pieces: 3600 seconds read as one hour.
    EXPECT_EQ(label(1)->string(), "1h");
    EXPECT_TRUE(icon(2)->children().empty());
    EXPECT_EQ(label(3)->string(), "x2");
    EXPECT_EQ(label(10)->string(), "x4");
    for (int kind : {0, 1, 3, 10}) {
        SCOPED_TRACE(kind);
        CustomLabel* l = label(kind);
        EXPECT_FLOAT_EQ(l->fontSize(), 76.f);
        EXPECT_EQ(l->position(), platform::Vec2(180.f, 55.f));
        EXPECT_TRUE(l->hasShadow());
        EXPECT_EQ(l->shadowOffset(), platform::Size(2.f, -2.f));
        EXPECT_FLOAT_EQ(l->globalZOrder(), 1.f);
        EXPECT_FLOAT_EQ(icon(kind)->globalZOrder(), 2.f);
    }
    // A short vector counts the rest as 0.
    overlay()->RunShowRewardFx({5});
    // The braces make a vector with the single element 5, not five elements, and it is padded to
    // eleven counts.
    EXPECT_EQ(overlay()->getRewardCounts(), vectorOf({{0, 5}}));
    ASSERT_NE(icon(0), nullptr);
    // Kind 10 had an icon in the first show, so this also proves that a new show clears the slots
    // of the last one.
    EXPECT_EQ(icon(10), nullptr);
}

TEST_F(RewardRevealTest, LayoutByIconCountTakesPlacesInKindOrder) {
    // With a height of 720 the rows lie at 558, 468, 378, 288 and 198, from top to bottom.
    const float row[5] = {0.775f * kH, 0.65f * kH, 0.525f * kH, 0.4f * kH, 0.275f * kH};
    // Holds eleven places, indexed by an icon's rank among those shown and not by its kind. With
    // kinds 0, 2 and 10, kind 10 is third and goes to (460, 378).
    const std::vector<platform::Vec2> nine = {
        {kCx - 170, row[1]}, {kCx + 170, row[1]}, {kCx - 320, row[2]}, {kCx + 320, row[2]}, {kCx - 170, row[3]},
        {kCx + 170, row[3]}, {kCx, row[2]},       {kCx, row[0]},       {kCx, row[4]},       {kCx - 320, row[3]},
        {kCx + 320, row[3]}};
    struct Case {
        std::vector<int> kinds;
        float scale;
    };
    // One icon is the special case, larger and in the centre; from two on the smaller scale and
    // the table of places apply.
    const Case cases[] = {
        {{10}, 0.75f},
        {{0, 10}, 0.625f},
        {{0, 2, 10}, 0.625f},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0.625f},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.625f},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds.size());
        std::vector<int> rewards(11, 0);
        for (int k : c.kinds) rewards[static_cast<std::size_t>(k)] = 1;
        overlay()->RunShowRewardFx(rewards);
        const float n = static_cast<float>(c.kinds.size());
        // By now the last icon has arrived: 0.7 s for one icon, 1.7 s for eleven.
        step(frames(n * 0.1f + 0.6f));
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            SCOPED_TRACE(c.kinds[i]);
            platform::SpriteNode* s = icon(c.kinds[i]);
            ASSERT_NE(s, nullptr);
            const platform::Vec2 want = c.kinds.size() == 1 ? platform::Vec2(kCx, row[2]) : nine[i];
            // The floating moves an icon by at most 10 units.
            EXPECT_NEAR(s->position().x, want.x, 0.5f);
            // Floating is vertical, so y gets the 10 units plus the 0.5 that x is allowed.
            EXPECT_NEAR(s->position().y, want.y, 10.5f);
            EXPECT_NEAR(s->scale(), c.scale, 1e-4f);
        }
        // The tap is enabled at N x 0.1 + 1.3 s.
        EXPECT_FALSE(overlay()->getEnableTouch());
        // Together with the next step this brackets the opening within three frames either way.
        // For one icon it is frame 84: still closed at 42 + 39 = 81, open at 87.
        step(frames(0.7f) - 3);
        EXPECT_FALSE(overlay()->getEnableTouch());
        step(6);
        EXPECT_TRUE(overlay()->getEnableTouch());
        // Every icon flies, the tenth and eleventh included.
        std::vector<platform::Ref<platform::SpriteNode>> held;
        // The flight ends with the icon leaving its parent, so these references keep the nodes
        // alive for the check.
        for (int k : c.kinds) held.emplace_back(icon(k));
        tapOnce();
        // The latest flight, that of kind 10, waits 0.5 s and lasts 0.8 s, so all are over and the
        // next case starts clean.
        step(frames(2.f));
        for (auto& s : held) EXPECT_EQ(s->parent(), nullptr);
    }
}

// The box is placed on the scene overlay by hand, without running its own show, so only the
// reveal's reaction to a waiting skeleton is tested.
TEST_F(RewardRevealTest, RoomCompleteBoxLiftsEveryPlaceAndTheTapTakesItAway) {
    auto* scene = dynamic_cast<SceneCompleteFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_SCENE_COMPLETE));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSkeletonSpine(), nullptr);
    struct Case {
        std::vector<int> kinds;
        platform::Vec2 first;  // where the first icon goes without the box
    };
    const Case cases[] = {{{3}, {kCx, 0.525f * kH}}, {{3, 4}, {kCx - 170.f, 0.65f * kH}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds.size());
        platform::SkeletonNode* box =
            platform::SkeletonNode::createFromFiles("Img/spine/mission_sorka.skel", "Img/spine/mission_sorka.atlas");
        ASSERT_NE(box, nullptr);
        scene->addChild(box);
        scene->setSkeletonSpine(box);
        // The tap detaches the box, and this reference lets its parent still be read afterwards.
        platform::Ref<platform::SkeletonNode> held(box);
        std::vector<int> rewards(11, 0);
        for (int k : c.kinds) rewards[static_cast<std::size_t>(k)] = 1;
        overlay()->RunShowRewardFx(rewards);
        // The box has to be in place before the show starts, since the flag is already set when
        // the call returns.
        EXPECT_TRUE(overlay()->getSceneCompleteSpine());
        step(frames(static_cast<float>(c.kinds.size()) * 0.1f + 0.55f));
        EXPECT_NEAR(icon(c.kinds[0])->position().x, c.first.x, 0.5f);
        // The lift of 50 is far more than the 10.5 margin, so an icon left at its normal height
        // fails: one icon is expected near 428, not 378.
        EXPECT_NEAR(icon(c.kinds[0])->position().y, c.first.y + 50.f, 10.5f);
        step(frames(1.f));
        tapOnce();
        // No frame is stepped in between, so the box must go within the tap itself.
        EXPECT_EQ(held->parent(), nullptr);
        EXPECT_EQ(scene->getSkeletonSpine(), nullptr);
        EXPECT_FALSE(overlay()->getSceneCompleteSpine());
        step(frames(2.f));
    }
    // The gift's single icon is never lifted.
    platform::SkeletonNode* box =
        platform::SkeletonNode::createFromFiles("Img/spine/mission_sorka.skel", "Img/spine/mission_sorka.atlas");
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    scene->setSkeletonSpine(box);
    auto* gift = dynamic_cast<PreRegistrationRewardFx*>(
        FxManager::PeekInstance()->GetFx(FxManager::FX_PRE_REGISTRATION_REWARD));
    gift->RunShowPreRegistrationRewardFx(vectorOf({{0, 8000}}));
    step(frames(0.65f));
    platform::SpriteNode* coin = gift->getRewardItems()[0].second;
    // The box is present here too, yet the coin stays near 378; a lifted one would be near 428.
    EXPECT_NEAR(coin->position().y, 0.525f * kH, 10.5f);
    step(frames(1.f));
    harness().tap(kTapPoint.x, kTapPoint.y);
    // The missing lift changes only the layout: the gift's tap still takes the box away.
    EXPECT_EQ(scene->getSkeletonSpine(), nullptr);
    step(frames(2.f));
}

TEST_F(RewardRevealTest, CoinLabelCountsUpAndJumpsToItsCountWhenItsFlightStarts) {
    overlay()->RunShowRewardFx(vectorOf({{0, 1000}}));
    CustomLabel* coin = label(0);
    ASSERT_NE(coin, nullptr);
    step(frames(0.5f));
    EXPECT_EQ(coin->string(), "0");
    // The count-up starts once the icon has landed (0.6 s) and its label faded in (0.2 s); the tap
    // comes at 1.4 s, while it still climbs.
    step(frames(1.f));
    // At 1.5 s the text must be neither the start nor the end, which proves that the label is in
    // mid-climb when the key comes.
    EXPECT_NE(coin->string(), "0");
    EXPECT_NE(coin->string(), "x1000");
    ASSERT_TRUE(overlay()->getEnableTouch());
    platform::Ref<CustomLabel> held(coin);
    harness().key(platform::kKeyBack);
    // The continuation only queues the flight, which starts on the next frame. Kind 0 has no extra
    // delay, so two frames are enough for the text to jump.
    step(2);
    EXPECT_EQ(held->string(), "x1000");
    // A full count-up ends on the same text.
    overlay()->RunShowRewardFx(vectorOf({{0, 40}}));
    // Nothing is tapped during these 26 s, so the final text here comes from the climb running out
    // and not from a flight.
    step(frames(26.f));
    EXPECT_EQ(label(0)->string(), "x40");
}

TEST_F(RewardRevealTest, WaitingHoldsTheQueueAndSetsTheHudModeOnceEnabled) {
    struct Case {
        bool playing;
        int waitMode;
        int tapMode;
    };
    // The modes come in pairs: at home the side is hidden for the wait and shown by the tap, in
    // play the upper part is hidden and the tap returns to the play mode.
    for (const Case c : {Case{false, HUD_MODE_HIDE_SIDE, HUD_MODE_SHOW_SIDE}, Case{true, HUD_MODE_HIDE_UPPER, HUD_MODE_PLAY_GAME}}) {
        SCOPED_TRACE(c.playing);
        game()->getPuzzlePlay()->setIsPlayGame(c.playing);
        overlay()->RunShowRewardFx(vectorOf({{3, 1}}));
        // The tagged action on the overlay is what makes the event manager report a running popup
        // action, and it must be there from the first frame.
        EXPECT_GT(overlay()->runningActionCountByTag(EventManager::kTagPopupAction), 0);
        EXPECT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
        EXPECT_FALSE(overlay()->getContinueLabel()->isVisible());
        // One icon opens the tap at 1.4 s, and this adds three frames.
        step(frames(1.45f));
        EXPECT_TRUE(overlay()->getEnableTouch());
        EXPECT_TRUE(overlay()->getContinueLabel()->isVisible());
        EXPECT_EQ(hud()->getLastSetHudMode(), c.waitMode);
        EXPECT_FLOAT_EQ(overlay()->getContinueLabel()->globalZOrder(), 2.f);
        EXPECT_EQ(overlay()->getContinueLabel()->position(), platform::Vec2(kCx, 0.15f * kH));
        tapOnce();
        // The hold must end within the tap, or the flights it has just queued could not start.
        EXPECT_EQ(overlay()->runningActionCountByTag(EventManager::kTagPopupAction), 0);
        EXPECT_EQ(hud()->getLastSetHudMode(), c.tapMode);
        step(frames(2.f));
    }
}

TEST_F(RewardRevealTest, ZeroVectorShowsTheLabelAfterHalfASecondAndItsTapKeepsTheMode) {
    overlay()->RunShowRewardFx(std::vector<int>(11, 0));
    // Brackets frame 30: the label is still hidden at 28 and visible at 32.
    step(frames(0.5f) - 2);
    EXPECT_FALSE(overlay()->getContinueLabel()->isVisible());
    step(4);
    EXPECT_TRUE(overlay()->getContinueLabel()->isVisible());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_SIDE);
    const std::size_t events = EventManager::GetInstance()->GetEventCount();
    tapOnce();
    EXPECT_FALSE(overlay()->getContinueLabel()->isVisible());
    EXPECT_FALSE(overlay()->getEnableTouch());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_SIDE);
    // With no icons there is nothing to fly, so the tap only closes the overlay and adds no event.
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), events);
}

TEST_F(RewardRevealTest, ContinuationByTapSlideAndKeysActsOnceAndOnlyWhenEnabled) {
    enum Input { kTap, kSlide, kKeyBack, kKeyBackspace, kOtherKey };
    struct Case {
        Input input;
        bool continues;
    };
    const Case cases[] = {{kTap, true}, {kSlide, true}, {kKeyBack, true}, {kKeyBackspace, true}, {kOtherKey, false}};
    // A slide is left with the finger down, so the caller must lift it. That lets the test check
    // the state between the move and the lift.
    auto send = [&](Input input) {
        switch (input) {
            case kTap: tapOnce(); break;
            case kSlide:
                harness().touchDown(kTapPoint.x, kTapPoint.y);
                harness().touchMove(kTapPoint.x + 40.f, kTapPoint.y);
                break;
            case kKeyBack: harness().key(platform::kKeyBack); break;
            case kKeyBackspace: harness().key(platform::kKeyBackspace); break;
            case kOtherKey: harness().key(3); break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.input));
        overlay()->RunShowRewardFx(vectorOf({{3, 1}, {4, 2}}));
        step(frames(0.5f));
        // Before the tap is enabled nothing happens.
        std::size_t mark = logMark();
        send(c.input);
        if (c.input == kSlide) harness().touchUp(kTapPoint.x + 40.f, kTapPoint.y);
        EXPECT_EQ(countLog("RewardFx 12", mark), 0);
        // Brings the total to 1.7 s, past the 1.5 s at which two icons open the tap. The early
        // input must not have cancelled or delayed that.
        step(frames(1.2f));
        ASSERT_TRUE(overlay()->getEnableTouch());
        mark = logMark();
        const std::size_t events = EventManager::GetInstance()->GetEventCount();
        send(c.input);
        if (!c.continues) {
            EXPECT_TRUE(overlay()->getEnableTouch());
            EXPECT_EQ(countLog("RewardFx 12", mark), 0);
            // The key left the overlay waiting, so a tap finishes this show before the next case.
            tapOnce();
            step(frames(2.f));
            continue;
        }
        EXPECT_FALSE(overlay()->getEnableTouch());
        EXPECT_FALSE(overlay()->getContinueLabel()->isVisible());
        // Two icons were shown and two events joined the queue. The count is read before a frame
        // is stepped, because a step would start the first one.
        EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), events + 2);
        EXPECT_EQ(EventManager::GetInstance()->GetTopEvent().nPriority, 10);
        EXPECT_NE(EventManager::GetInstance()->GetTopEvent().pCallbackAction, nullptr);
        EXPECT_FALSE(EventManager::GetInstance()->GetTopEvent().bWaitPopup);
        // The lift of a slide does nothing more.
        if (c.input == kSlide) harness().touchUp(kTapPoint.x + 40.f, kTapPoint.y);
        // Exactly one continuation is logged, so neither the move nor the lift counted a second
        // time.
        EXPECT_EQ(countLog("RewardFx 12", mark), 1);
        EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), events + 2);
        step(frames(2.f));
        // A back key that reached the root layer may have opened the exit popup: close it.
        UIManager::GetInstance()->CloseAllPopup();
        step(frames(1.f));
    }
}

TEST_F(RewardRevealTest, IconsFlyToTheirButtonsAtHomeAndInPlay) {
    struct Case {
        bool playing;
        int kind;
        int button;  // an eUI_TYPE, or -1 - i for item button i of the item bar
    };
    // Negative values encode the item bar: -1 is its button 0 and -4 its button 3. In play, kinds
    // 6 and 9 go there while the others listed go to the option button.
    const Case cases[] = {
        {false, 0, UI_TYPE_COIN_ICON_BTN},   {false, 1, UI_TYPE_HEART_ICON_BTN},  {false, 10, UI_TYPE_HEART_ICON_BTN},
        {false, 2, UI_TYPE_START_BTN},       {false, 5, UI_TYPE_START_BTN},       {false, 9, UI_TYPE_START_BTN},
        {true, 0, UI_TYPE_INGAME_OPTION_BTN}, {true, 2, UI_TYPE_INGAME_OPTION_BTN}, {true, 5, UI_TYPE_INGAME_OPTION_BTN},
        {true, 10, UI_TYPE_INGAME_OPTION_BTN}, {true, 6, -1},                     {true, 9, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playing) + " kind " + std::to_string(c.kind));
        // Has to be set before the show, because the same kind has different targets at home and
        // in play.
        game()->getPuzzlePlay()->setIsPlayGame(c.playing);
        platform::Node* button = nullptr;
        if (c.button >= 0) {
            button = UIManager::GetInstance()->FindUIBtn(static_cast<eUI_TYPE>(c.button));
        } else {
            auto* bar = dynamic_cast<UIInGameItemHud*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
            ASSERT_NE(bar, nullptr);
            button = bar->GetInGameItemBtn(-1 - c.button);
        }
        ASSERT_NE(button, nullptr);
        // A position is relative to the parent, so it is converted to world space to compare with
        // the icon. It is read before the reveal, whose wait changes the HUD mode.
        const platform::Vec2 target = button->parent()->toWorld(button->position());
        showAndWait(vectorOf({{c.kind, 3}}));
        platform::Ref<platform::SpriteNode> held(icon(c.kind));
        // Counts only direct children, and is compared with the number before the tap in case the
        // button already carries particles of its own.
        auto particles = [&] {
            int n = 0;
            for (platform::Node* child : button->children()) n += dynamic_cast<platform::ParticleNode*>(child) ? 1 : 0;
            return n;
        };
        const int particlesBefore = particles();
        const std::size_t mark = logMark();
        tapOnce();
        // The event starts the next frame; the icon leaves after 0.05 x kind s and flies 0.8 s.
        step(frames(0.05f * static_cast<float>(c.kind) + 0.8f) + 3);
        EXPECT_EQ(held->parent(), nullptr);
        // A detached node keeps its last position and scale, so the landing values can still be
        // read: scale 0.75 in the layout, 0.5 on arrival.
        EXPECT_NEAR(held->position().x, target.x, 0.01f);
        EXPECT_NEAR(held->position().y, target.y, 0.01f);
        EXPECT_NEAR(held->scale(), 0.5f, 1e-4f);
        // Either the log line or a recorded playback is accepted as proof of the landing sound.
        EXPECT_TRUE(hasLog("[Sound] Star_Get", mark) || !soundPlays("sound/Star_Get.ogg").empty());
        // The landing particle is on the button, and removes itself once finished.
        EXPECT_EQ(particles(), particlesBefore + 1);
        step(frames(5.f));
        EXPECT_EQ(particles(), particlesBefore);
    }
}

}  // namespace
