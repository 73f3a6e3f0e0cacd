// The automatic reward reveal (overlay 6) and the pre-registration gift (overlay 16): their place
// orders and labels, the timings, the propeller gauge event, the title and the coin tag that holds
// the HUD coin text until the gift has landed.
#include <algorithm>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "fx/AutoRewardFx.h"
#include "fx/FxManager.h"
#include "fx/PreRegistrationRewardFx.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/action.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

// The expected places are built from this centre x and from shares of the height below.
constexpr float kCx = 780.f;
constexpr float kH = 720.f;

// Rounds to the nearest frame, so a product that lands slightly under a whole number does not lose
// a frame: 0.65 s gives 39. It is meant for times of zero or more.
int frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

// Builds the reward list the overlays take, with the count at the index of its kind: {{0, 300},
// {10, 3}} gives 300 at index 0, 3 at index 10 and 0 elsewhere. Kinds must lie in 0 to 10, as the
// index is not checked, and a repeated kind keeps its last count.
std::vector<int> vectorOf(std::initializer_list<std::pair<int, int>> counts) {
    std::vector<int> v(11, 0);
    for (auto [kind, count] : counts) v[static_cast<std::size_t>(kind)] = count;
    return v;
}

class RevealVariantsTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(60);
        // The tests call through both accessors without a null check, so the fixture stops here if
        // either cast fails.
        ASSERT_NE(autoFx(), nullptr);
        ASSERT_NE(giftFx(), nullptr);
    }
    void TearDown() override {
        // One test turns the playing flag on. Clearing it here also covers a test that stopped
        // halfway, and the null checks cover a boot that failed.
        if (PuzzlePlay* board = game() ? game()->getPuzzlePlay() : nullptr) board->setIsPlayGame(false);
        GameFixture::TearDown();
    }
    static AutoRewardFx* autoFx() {
        return dynamic_cast<AutoRewardFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_AUTO_REWARD));
    }
    static PreRegistrationRewardFx* giftFx() {
        return dynamic_cast<PreRegistrationRewardFx*>(
            FxManager::PeekInstance()->GetFx(FxManager::FX_PRE_REGISTRATION_REWARD));
    }
    // The entry is null for a kind that is not on show, which the tests use to tell that a show
    // was ignored.
    static platform::SpriteNode* iconOf(const RewardFx* fx, int kind) {
        return fx->getRewardItems()[static_cast<std::size_t>(kind)].second;
    }
    // Relies on the label being the icon's first child; gives null when there is no icon, no child
    // or a first child of another type.
    static CustomLabel* labelOf(const RewardFx* fx, int kind) {
        platform::SpriteNode* i = iconOf(fx, kind);
        return i && !i->children().empty() ? dynamic_cast<CustomLabel*>(i->children().front()) : nullptr;
    }
    // A button's position is relative to its parent, so it is converted before it is compared with
    // where an icon landed. The button must exist, as the lookup is not checked.
    static platform::Vec2 worldOf(eUI_TYPE id) {
        platform::Node* b = UIManager::GetInstance()->FindUIBtn(id);
        return b->parent()->toWorld(b->position());
    }
};

TEST_F(RevealVariantsTest, AutoRevealPlacesAndLabelsItsIcons) {
    // With a height of 720 the rows stand at 558, 468, 378, 288 and 198, 90 apart.
    const float row[5] = {0.775f * kH, 0.65f * kH, 0.525f * kH, 0.4f * kH, 0.275f * kH};
    // The k-th reward takes the k-th place: the centre first, then pairs to its left and right,
    // then the top and bottom of the middle column, and the outer columns last.
    const std::vector<platform::Vec2> order = {
        {kCx, row[2]},       {kCx - 170, row[1]}, {kCx + 170, row[1]}, {kCx - 170, row[3]},
        {kCx + 170, row[3]}, {kCx, row[0]},       {kCx, row[4]},       {kCx - 320, row[2]},
        {kCx + 320, row[2]}, {kCx - 320, row[3]}, {kCx + 320, row[3]}};
    for (int count : {1, 2, 9, 11}) {
        SCOPED_TRACE(count);
        std::vector<int> rewards(11, 0);
        for (int k = 0; k < count; ++k) rewards[static_cast<std::size_t>(k)] = 2;
        const std::size_t mark = logMark();
        autoFx()->RunShowAutoRewardFx(rewards);
        EXPECT_TRUE(logStartingWith("RewardFx", mark).empty());
        // Icons come in 0.1 s apart, so the wait grows with their number: 39 frames for one icon,
        // 99 for eleven.
        step(frames(static_cast<float>(count) * 0.1f + 0.55f));
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            platform::SpriteNode* s = iconOf(autoFx(), k);
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(s->position().x, order[static_cast<std::size_t>(k)].x, 0.5f);
            // The icons float by now, so y gets a margin of about 10 while x has to match closely.
            EXPECT_NEAR(s->position().y, order[static_cast<std::size_t>(k)].y, 10.5f);
            // A single reward is shown larger than two or more.
            EXPECT_NEAR(s->scale(), count == 1 ? 0.75f : 0.625f, 1e-4f);
            EXPECT_FLOAT_EQ(s->globalZOrder(), 0.f);
        }
        // Lets the flights finish, so the next count starts with no icons left over.
        step(frames(3.f));
    }
    // Labels: coins "x" + count at once beside the icon, infinite hearts in minutes, no shadow.
    autoFx()->RunShowAutoRewardFx(vectorOf({{0, 300}, {1, 30}, {10, 3}}));
    CustomLabel* coin = labelOf(autoFx(), 0);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->string(), "x300");
    EXPECT_EQ(coin->name(), "");
    // The coin label has a place of its own, 200 across at half the icon's height; the label of
    // kind 10 further down sits at a fixed 180, 55.
    EXPECT_EQ(coin->position(), platform::Vec2(200.f, iconOf(autoFx(), 0)->contentSize().height / 2.f));
    EXPECT_FALSE(coin->hasShadow());
    EXPECT_EQ(labelOf(autoFx(), 1)->string(), "30m");
    EXPECT_EQ(labelOf(autoFx(), 10)->string(), "x3");
    EXPECT_EQ(labelOf(autoFx(), 10)->position(), platform::Vec2(180.f, 55.f));
    // No count-up: the text stays while the icon floats and flies.
    platform::Ref<CustomLabel> held(coin);
    // The icon may be removed within these 2 s, which is why the label is held by a reference.
    step(frames(2.f));
    EXPECT_EQ(held->string(), "x300");
    autoFx()->RunShowAutoRewardFx(vectorOf({{1, 120}}));
    // From 120 minutes the text is in hours: 30 reads "30m" above, 120 reads "2h".
    EXPECT_EQ(labelOf(autoFx(), 1)->string(), "2h");
    step(frames(3.f));
}

// The show runs on timers alone. Whether a level is being played changes only the HUD mode:
// outside play the flights switch it to show the side buttons, during play it stays as it was.
TEST_F(RevealVariantsTest, AutoRevealFliesHomeOnItsOwnThenFillsThePropellerGauge) {
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        game()->getPuzzlePlay()->setIsPlayGame(playing);
        const int modeBefore = UIManager::GetInstance()->getMainHud()->getLastSetHudMode();
        autoFx()->RunShowAutoRewardFx(vectorOf({{0, 100}, {10, 3}}));
        platform::Ref<platform::SpriteNode> coin(iconOf(autoFx(), 0));
        platform::Ref<platform::SpriteNode> heart(iconOf(autoFx(), 10));
        EXPECT_GT(autoFx()->runningActionCountByTag(EventManager::kTagPopupAction), 0);
        // The flights leave at 1.25 s: until 1.2 s nothing flies, and the icons float.
        step(frames(1.2f) - 1);
        // This is frame 71, one short of the 72 that make 1.2 s, so the tagged actions of the show
        // must still be running.
        EXPECT_GT(autoFx()->runningActionCountByTag(EventManager::kTagPopupAction), 0);
        EXPECT_EQ(UIManager::GetInstance()->getMainHud()->getLastSetHudMode(), modeBefore);
        step(2);
        // At frame 73 the timed call has run: it has stopped the tagged actions and, outside play,
        // set the HUD mode.
        EXPECT_EQ(autoFx()->runningActionCountByTag(EventManager::kTagPopupAction), 0);
        EXPECT_EQ(UIManager::GetInstance()->getMainHud()->getLastSetHudMode(),
                  playing ? modeBefore : static_cast<int>(HUD_MODE_SHOW_SIDE));
        step(frames(0.8f) - 4);
        // Now at frame 117, or 1.95 s, the coin is still in the air. The next step leads to frame
        // 125, just past the landing at 2.05 s, which is frame 123.
        EXPECT_NE(coin->parent(), nullptr);
        step(frames(0.1f) + 2);
        // Landed at 2.05 s on the home buttons, whatever the screen.
        EXPECT_EQ(coin->parent(), nullptr);
        EXPECT_EQ(heart->parent(), nullptr);
        // The landed icons have left the overlay but keep their last position, readable through
        // the references: kind 0 ends on the coin button and kind 10 on the heart button.
        EXPECT_NEAR(coin->position().x, worldOf(UI_TYPE_COIN_ICON_BTN).x, 0.01f);
        EXPECT_NEAR(coin->position().y, worldOf(UI_TYPE_COIN_ICON_BTN).y, 0.01f);
        EXPECT_NEAR(heart->position().x, worldOf(UI_TYPE_HEART_ICON_BTN).x, 0.01f);
        EXPECT_NEAR(heart->position().y, worldOf(UI_TYPE_HEART_ICON_BTN).y, 0.01f);
        step(frames(2.f));
    }
}

TEST_F(RevealVariantsTest, FlightsQueueOnePropellerGaugeEventAfterAPausePerIcon) {
    // Before any show there is nothing to fly and no gauge event.
    const std::size_t idle = EventManager::GetInstance()->GetEventCount();
    // With no icons the call must do nothing but log, so the queue keeps its length.
    autoFx()->moveRewardItems();
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), idle);
    EXPECT_TRUE(hasLog("[AutoRewardFx] moveRewardItems before any show; nothing flies"));
    autoFx()->RunShowAutoRewardFx(vectorOf({{0, 100}, {3, 1}, {10, 3}}));
    step(frames(0.8f));
    EventManager* events = EventManager::GetInstance();
    // Taken right before the flights are started by hand, so that events queued earlier do not
    // count.
    const std::size_t before = events->GetEventCount();
    // The flights are normally the show's own timed call; run early, they stop that call.
    autoFx()->moveRewardItems();
    ASSERT_EQ(events->GetEventCount(), before + 1);
    const EventManager::tEvent top = events->GetTopEvent();
    EXPECT_EQ(top.nPriority, 10);
    // The pause goes by the icons shown and not by the amounts: three icons give 0.15 s.
    EXPECT_NEAR(top.fDelayBefore, 0.15f, 1e-5f);
    EXPECT_NE(top.pCallbackAction, nullptr);
    EXPECT_EQ(top.pSeqAction, nullptr);
    EXPECT_FALSE(top.bWaitPopup);
    EXPECT_FALSE(top.bHold);
    EXPECT_EQ(top.strName, "");
    // The floating and the show's timed call are gone; only the three flights run.
    EXPECT_EQ(autoFx()->runningActionCountByTag(EventManager::kTagPopupAction), 0);
    // The flights run on the overlay itself, one for each icon, so a count of 3 also shows that
    // nothing else is left on it.
    EXPECT_EQ(autoFx()->runningActionCount(), 3);
    step(frames(3.f));
}

TEST_F(RevealVariantsTest, TapRevealsListenWithoutSwallowingAndTheAutomaticOneDoesNot) {
    for (platform::ListenerType type : {platform::ListenerType::TouchOneByOne, platform::ListenerType::Keyboard}) {
        SCOPED_TRACE(static_cast<int>(type));
        std::vector<std::string> names;
        for (platform::EventListener* l : runtime().input().orderedListeners(type)) {
            names.push_back(l->debugName());
            // The cast below is valid only for touch listeners, so the type is tested first and
            // keyboard listeners skip it.
            if (type == platform::ListenerType::TouchOneByOne && (l->debugName() == "RewardFx" ||
                                                                 l->debugName() == "PreRegistrationRewardFx")) {
                EXPECT_FALSE(static_cast<platform::TouchListener*>(l)->isSwallowTouches());
            }
        }
        // Whole names are compared, so the longer names do not count as "RewardFx". A count of 1
        // therefore also shows that overlay 6 does not register under its base's name.
        EXPECT_EQ(std::count(names.begin(), names.end(), "RewardFx"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "PreRegistrationRewardFx"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "AutoRewardFx"), 0);
    }
}

TEST_F(RevealVariantsTest, AutoRevealNeedsNoInputAndHasNoContinueLabel) {
    EXPECT_EQ(autoFx()->getContinueLabel(), nullptr);
    autoFx()->RunShowAutoRewardFx(vectorOf({{3, 1}}));
    step(frames(1.f));
    const std::size_t mark = logMark();
    harness().key(platform::kKeyBackspace);
    // The key press arrives while the icon is on show, yet no line of the tap reveal may follow
    // it.
    EXPECT_EQ(countLog("RewardFx 12", mark), 0);
    // The reward reveal's own show is not overlay 6's.
    autoFx()->RunShowRewardFx(vectorOf({{4, 1}}));
    // Kind 4 was not part of the earlier show, so an icon here could only come from the base show
    // that overlay 6 has to ignore.
    EXPECT_EQ(iconOf(autoFx(), 4), nullptr);
    step(frames(2.f));
}

TEST_F(RevealVariantsTest, GiftShowsTheTitleAndHoldsTheCoinTextUntilItLands) {
    PreRegistrationRewardFx* gift = giftFx();
    ASSERT_NE(gift->getTitleLabel(), nullptr);
    CustomLabel* title = gift->getTitleLabel();
    EXPECT_FALSE(title->isVisible());
    // The title stands at 0.85 of 720, a y of 612.
    EXPECT_EQ(title->position(), platform::Vec2(kCx, 0.85f * kH));
    EXPECT_EQ(title->outlineWidth(), 5);
    EXPECT_EQ(title->outlineColor(), platform::Color4B(255, 246, 190, 255));
    EXPECT_EQ(title->textColor(), platform::Color4B(87, 52, 150, 255));

    gift->RunShowPreRegistrationRewardFx(vectorOf({{0, 8000}}));
    EXPECT_TRUE(title->isVisible());
    platform::SpriteNode* coin = iconOf(gift, 0);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(labelOf(gift, 0)->position(), platform::Vec2(0.f, -25.f));
    // The gift runs its show under the coin tag in place of the popup tag. IsCoinRewardRunning
    // reports it, and that is what holds the coin text back.
    EXPECT_GT(gift->runningActionCountByTag(EventManager::kTagCoinReward), 0);
    EXPECT_EQ(gift->runningActionCountByTag(EventManager::kTagPopupAction), 0);
    EXPECT_TRUE(EventManager::GetInstance()->IsCoinRewardRunning());
    step(frames(0.7f));
    EXPECT_NEAR(coin->position().x, kCx, 0.5f);
    EXPECT_NEAR(coin->position().y, 0.525f * kH, 10.5f);
    EXPECT_NEAR(coin->scale(), 0.75f, 1e-4f);
    // "Tap to continue" at 1.4 s.
    step(frames(0.65f));
    // The steps so far make 42 + 39 = 81 frames, or 1.35 s. Four more reach frame 85, just past
    // the label's frame 84.
    EXPECT_FALSE(gift->getContinueLabel()->isVisible());
    step(4);
    EXPECT_TRUE(gift->getContinueLabel()->isVisible());
    EXPECT_TRUE(gift->getEnableTouch());

    platform::Ref<platform::SpriteNode> held(coin);
    // The gift waits for a tap, so the queue length is taken before it and must grow by exactly
    // one event.
    const std::size_t events = EventManager::GetInstance()->GetEventCount();
    const std::size_t mark = logMark();
    harness().tap(780.f, 300.f);
    EXPECT_EQ(countLog("RewardFx 13", mark), 2);
    EXPECT_FALSE(title->isVisible());
    ASSERT_EQ(EventManager::GetInstance()->GetEventCount(), events + 1);
    EventManager::tEvent top = EventManager::GetInstance()->GetTopEvent();
    // Unlike the automatic reveal's gauge event, this one carries a sequence and no callback. The
    // sequence bears the coin tag too, so the tag also covers the queued event.
    EXPECT_EQ(top.pCallbackAction, nullptr);
    ASSERT_NE(top.pSeqAction, nullptr);
    EXPECT_EQ(top.pSeqAction->tag(), EventManager::kTagCoinReward);
    // The flight is tagged until the coin lands.
    step(frames(0.5f));
    EXPECT_GT(gift->runningActionCountByTag(EventManager::kTagCoinReward), 0);
    EXPECT_NE(held->parent(), nullptr);
    step(frames(0.5f));
    EXPECT_EQ(held->parent(), nullptr);
    // The tag must end with the landing; if it stayed on, the HUD coin text would remain held.
    EXPECT_EQ(gift->runningActionCountByTag(EventManager::kTagCoinReward), 0);
    EXPECT_NEAR(held->position().x, worldOf(UI_TYPE_COIN_ICON_BTN).x, 0.01f);
}

TEST_F(RevealVariantsTest, GiftUsesItsOwnCoinPictureAndOnlyItsOwnShow) {
    giftFx()->RunShowPreRegistrationRewardFx(vectorOf({{0, 8000}}));
    EXPECT_EQ(iconOf(giftFx(), 0)->frameName(), "sub_e_imege03.png");
    step(frames(3.f));
    giftFx()->RunShowRewardFx(vectorOf({{4, 1}}));
    // The first show had kind 0 only, so a null entry for kind 4 proves that the base show was
    // ignored.
    EXPECT_EQ(iconOf(giftFx(), 4), nullptr);
}

}  // namespace
