// The home settings button on a booted game at home: the fold-out's places and pictures per option
// state, a second tap while open, the fold-in by a real tap on the dark back layer, the pair taps
// (saved options, reminders, music, the social login), the refusals while a popup is open or a
// popup action runs, and the support mail across the Java bridge.
//
// The game boots with a save of three cleared levels, as the runner's --clears 3 sets it up, so
// it stays at home after the title.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_save.h"
#include "common/SoundManager.h"
#include "game_fixture.h"
#include "hud/MainHud.h"
#include "hud/UIHomeOptionButton.h"
#include "platform/action.h"
#include "platform/java.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;
using platform::ui::PushButton;
using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using Pair = UIHomeOptionButton::eBUTTON_TYPE;

// A 0.15 s move started in one frame has ended this many frames later (60 frames a second, the
// first step comes in the next frame with elapsed 0).
constexpr int kMoveFrames = 11;
// A 0.2 s fade likewise.
constexpr int kFadeFrames = 13;
// The fan's places from the option button's centre, pair 0 to 4.
const Vec2 kOffsets[] = {{0.f, -180.f}, {-68.9f, -166.3f}, {-127.3f, -127.3f}, {-166.3f, -68.9f}, {-210.f, 0.f}};
constexpr float kPlaceTolerance = 0.06f;
// The options each pair shows (the mail has none).
const DataInfo::eOptionInfo kPairOption[] = {DataInfo::OPTION_SOUND_EFFECT, DataInfo::OPTION_MUSIC,
                                             DataInfo::OPTION_NOTIFICATION, DataInfo::OPTION_SOCIAL_LOGIN,
                                             DataInfo::OPTION_SOCIAL_LOGIN};

// The four options by number: social login, notifications, music, sound effects.
struct Options {
    bool login, notification, music, sound;
};

class HomeOptionTest : public GameFixture {
public:
    // For the pair-tap cases' checks.
    using GameFixture::harness;
    using GameFixture::hasLog;
    using GameFixture::javaCalls;
    using GameFixture::soundPlays;

protected:
    void SetUp() override {
        GameBootOptions options;
        // As the runner's --clears 3 sets the save up.
        options.beforeLaunch = [] { velmora::runner::applyClears(3); };
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60 * 5);
        UIManager::GetInstance()->CloseAllPopup();
        step(30);
        ASSERT_NE(option(), nullptr);
        ASSERT_TRUE(option()->isVisible());
        ASSERT_EQ(option()->globalZOrder(), 0.0f);
        ASSERT_NE(hud()->getBackBG(), nullptr);
    }

    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }
    static UIHomeOptionButton* option() {
        return dynamic_cast<UIHomeOptionButton*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_HOME_OPTION_BTN));
    }
    static DataInfo* options() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPTION_INFO); }
    static PushButton* on(int pair) { return option()->GetOnButton(static_cast<Pair>(pair)); }
    static PushButton* off(int pair) { return option()->GetOffButton(static_cast<Pair>(pair)); }

    static void setOptions(const Options& o) {
        options()->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, o.login);
        options()->SetOptionInfo(DataInfo::OPTION_NOTIFICATION, o.notification);
        options()->SetOptionInfo(DataInfo::OPTION_MUSIC, o.music);
        options()->SetOptionInfo(DataInfo::OPTION_SOUND_EFFECT, o.sound);
    }
    static bool optionOn(int pair) { return pair == 3 || options()->GetOptionInfo(kPairOption[pair]); }

    static Vec2 centre() { return Vec2(option()->contentSize().width * 0.5f, option()->contentSize().height * 0.5f); }
    static Vec2 worldCentre(platform::Node* n) {
        return n->toWorld(Vec2(n->contentSize().width * 0.5f, n->contentSize().height * 0.5f));
    }
    void tapNode(platform::Node* n) {
        const Vec2 p = worldCentre(n);
        harness().tap(p.x, p.y);
    }
    // The fold-out through a real tap on the option button, moves finished.
    void foldOut() {
        tapNode(option());
        step(kMoveFrames);
    }
    static bool tapPair(PushButton* sender) { return option()->touchEvent(sender, platform::ui::kTouchEnded); }

    static void expectAt(PushButton* b, const Vec2& p) {
        EXPECT_NEAR(b->position().x, p.x, kPlaceTolerance);
        EXPECT_NEAR(b->position().y, p.y, kPlaceTolerance);
    }
    // The last saved options text, "" without a write since the journals were cleared.
    std::string lastSavedOptions() const {
        const auto writes = storeWrites("OptionInfo");
        return writes.empty() ? std::string() : writes.back().value;
    }
};

// ---- fold-out -----------------------------------------------------------------------------------

TEST_F(HomeOptionTest, FoldOutShowsEachPairByItsOptionAtItsPlaceInTheFan) {
    const Options states[] = {
        {true, false, false, true},  // sound on, music off: the sound on-image below, the music off-image
        {false, true, true, false},
    };
    for (const Options& s : states) {
        SCOPED_TRACE(std::string("login ") + (s.login ? "on" : "off") + ", sound " + (s.sound ? "on" : "off"));
        setOptions(s);
        const std::size_t mark = logMark();
        foldOut();
        EXPECT_EQ(option()->globalZOrder(), 1.0f);
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        for (int i = 0; i < UIHomeOptionButton::BUTTON_TYPE_COUNT; ++i) {
            SCOPED_TRACE("pair " + std::to_string(i));
            EXPECT_EQ(on(i)->isVisible(), optionOn(i));
            EXPECT_EQ(off(i)->isVisible(), !optionOn(i));
            // Both buttons move, each with its own move.
            expectAt(on(i), centre() + kOffsets[i]);
            expectAt(off(i), centre() + kOffsets[i]);
            EXPECT_EQ(on(i)->globalZOrder(), 1.0f);
            EXPECT_EQ(off(i)->globalZOrder(), 1.0f);
        }
        // The dark layer's fade lasts a little longer than the moves.
        step(kFadeFrames - kMoveFrames);
        EXPECT_EQ(hud()->getBackBG()->opacity(), MainHud::kBackBGOpacity);
        EXPECT_FALSE(hasLog("UIHomeOptionButton: no HUD to show the back layer", mark));
        option()->HideButtonAction();
        step(kFadeFrames);
    }
    // The first case once more, in the fan's own numbers: the sound on-image straight below, the
    // music off-image down and to the left.
    setOptions({true, false, false, true});
    foldOut();
    expectAt(on(UIHomeOptionButton::BUTTON_TYPE_SOUND_EFFECT), centre() + Vec2(0.f, -180.f));
    expectAt(off(UIHomeOptionButton::BUTTON_TYPE_MUSIC), centre() + Vec2(-68.9f, -166.3f));
}

TEST_F(HomeOptionTest, SecondTapWhileOpenRunsTheFoldOutAgainFromWhereTheButtonsAre) {
    setOptions({false, false, false, true});
    tapNode(option());
    step(5);  // half way
    const Vec2 halfWay = on(0)->position();
    ASSERT_LT(halfWay.y, centre().y - 1.f);
    ASSERT_GT(halfWay.y, centre().y + kOffsets[0].y + 1.f);

    // The music turns on meanwhile: its on-button shows too, the off-button keeps its visibility.
    options()->SetOptionInfo(DataInfo::OPTION_MUSIC, true);
    tapNode(option());
    step(1);
    // The new move starts where the old one stood, not at the centre.
    EXPECT_LE(on(0)->position().y, halfWay.y);
    EXPECT_TRUE(on(1)->isVisible());
    EXPECT_TRUE(off(1)->isVisible());
    step(kMoveFrames);
    for (int i = 0; i < UIHomeOptionButton::BUTTON_TYPE_COUNT; ++i) expectAt(on(i), centre() + kOffsets[i]);
    EXPECT_EQ(option()->globalZOrder(), 1.0f);
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
}

// ---- fold-in ------------------------------------------------------------------------------------

TEST_F(HomeOptionTest, TapOnTheDarkLayerFoldsEveryPairInHiddenAtTheCentre) {
    setOptions({true, true, false, true});
    foldOut();
    const Vec2 back = hud()->toWorld(hud()->getBackBG()->position());
    harness().tap(back.x, back.y);
    EXPECT_EQ(option()->globalZOrder(), 0.0f);
    step(3);
    // The dark layer fades out while the buttons fly home.
    EXPECT_LT(hud()->getBackBG()->opacity(), MainHud::kBackBGOpacity);
    step(kFadeFrames);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    for (int i = 0; i < UIHomeOptionButton::BUTTON_TYPE_COUNT; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        EXPECT_FALSE(on(i)->isVisible());
        EXPECT_FALSE(off(i)->isVisible());
        expectAt(on(i), centre());
        expectAt(off(i), centre());
        EXPECT_EQ(on(i)->globalZOrder(), 0.0f);
    }
    // A later tap on the layer's place folds nothing in again: the button stands at 0 now.
    option()->setGlobalZOrder(0.5f);
    harness().tap(back.x, back.y);
    EXPECT_EQ(option()->globalZOrder(), 0.5f);
}

// ---- pair taps ----------------------------------------------------------------------------------

TEST_F(HomeOptionTest, PairTapsSaveTheirOptionAndActOnIt) {
    struct Case {
        const char* name;
        Options before;
        int pair;
        // The options text saved by the tap ("" for none).
        std::string saved;
        // The visible button of the pair after the tap: true for the on-button.
        bool showsOn;
        std::function<void(HomeOptionTest&)> check;
    };
    const Case cases[] = {
        {"notifications off to on", {false, false, true, true}, 2, "0#1#1#1#", true,
         [](HomeOptionTest& t) {
             EXPECT_TRUE(t.hasLog("fnNotificationSetting 2"));
             EXPECT_FALSE(t.javaCalls("fnNotificationSettingJNI").empty());
             EXPECT_TRUE(t.javaCalls("fnNotificationCancelJNI").empty());
         }},
        {"notifications on to off", {false, true, true, true}, 2, "0#0#1#1#", false,
         [](HomeOptionTest& t) {
             EXPECT_TRUE(t.hasLog("fnNotificationCancel"));
             EXPECT_EQ(t.javaCalls("fnNotificationCancelJNI").size(), 29u);
             EXPECT_TRUE(t.javaCalls("fnNotificationSettingJNI").empty());
         }},
        {"music on to off", {false, false, true, true}, 1, "0#0#0#1#", false,
         [](HomeOptionTest& t) {
             EXPECT_EQ(SoundManager::GetInstance()->getBGMId(), -1);
             bool stopped = false;
             for (const auto& s : t.harness().sounds()) stopped = stopped || s.op == "stop";
             EXPECT_TRUE(stopped);
             EXPECT_TRUE(t.soundPlays("sound/BGM_Title.ogg").empty());
         }},
        {"music off to on", {false, false, false, true}, 1, "0#0#1#1#", true,
         [](HomeOptionTest& t) {
             const auto plays = t.soundPlays("sound/BGM_Title.ogg");
             ASSERT_EQ(plays.size(), 1u);
             EXPECT_TRUE(plays[0].loop);
             EXPECT_NE(SoundManager::GetInstance()->getBGMId(), -1);
         }},
        {"sound effects on to off", {false, false, false, true}, 0, "0#0#0#0#", false,
         [](HomeOptionTest& t) {
             EXPECT_TRUE(t.harness().javaCalls().empty());
             for (const auto& s : t.harness().sounds()) EXPECT_NE(s.op, "stop");
         }},
        {"sound effects off to on", {false, false, false, false}, 0, "0#0#0#1#", true,
         [](HomeOptionTest& t) { EXPECT_TRUE(t.harness().javaCalls().empty()); }},
        {"social login while logged in logs out", {true, false, false, true}, 4, "0#0#0#1#", false,
         [](HomeOptionTest& t) {
             EXPECT_EQ(t.javaCalls("fnFaceBookLogOut").size(), 1u);
             EXPECT_FALSE(option()->getFaceBookBtnTouched());
         }},
        {"social login while logged out starts the login", {false, false, false, true}, 4, "", false,
         [](HomeOptionTest& t) {
             EXPECT_EQ(t.javaCalls("fnFaceBookLogInJNI").size(), 1u);
             EXPECT_TRUE(option()->getFaceBookBtnTouched());
             EXPECT_FALSE(options()->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundManager::GetInstance()->StopBGM();
        setOptions(c.before);
        if (c.before.music) SoundManager::GetInstance()->PlayBGM("BGM_Title", true);
        option()->setFaceBookBtnTouched(false);
        foldOut();
        PushButton* shown = optionOn(c.pair) ? on(c.pair) : off(c.pair);
        ASSERT_TRUE(shown->isVisible());
        harness().clearJournals();

        EXPECT_TRUE(tapPair(shown));
        EXPECT_EQ(lastSavedOptions(), c.saved);
        EXPECT_EQ(on(c.pair)->isVisible(), c.showsOn);
        EXPECT_EQ(off(c.pair)->isVisible(), !c.showsOn);
        c.check(*this);
        // The fold-out stays open.
        EXPECT_EQ(option()->globalZOrder(), 1.0f);

        option()->HideButtonAction();
        step(kFadeFrames);
    }
}

TEST_F(HomeOptionTest, PairTapsAreRefusedWhileAPopupIsOpenOrAPopupActionRuns) {
    UIManager* ui = UIManager::GetInstance();
    const struct Busy {
        const char* name;
        std::function<void()> start;
        std::function<void()> stop;
    } busy[] = {
        {"a popup is open", [ui] { ASSERT_NE(ui->OpenPopup(POPUP_EXIT_GAME), nullptr); },
         [ui, this] {
             ui->CloseAllPopup();
             step(60);
         }},
        {"a popup action runs",
         [ui] {
             platform::Action* wait = platform::act::wait(30.f);
             wait->setTag(EventManager::kTagPopupAction);
             ui->run(wait);
         },
         [ui] { ui->stopActionsByTag(EventManager::kTagPopupAction); }},
    };
    setOptions({true, false, true, true});
    foldOut();
    for (const Busy& b : busy) {
        SCOPED_TRACE(b.name);
        b.start();
        ASSERT_TRUE(ui->IsOpenPopup() || EventManager::GetInstance()->IsPopupActionEventRunning());
        harness().clearJournals();
        for (int i = 0; i < UIHomeOptionButton::BUTTON_TYPE_COUNT; ++i) {
            SCOPED_TRACE("pair " + std::to_string(i));
            const bool onShown = on(i)->isVisible();
            for (PushButton* sender : {on(i), off(i)}) EXPECT_FALSE(tapPair(sender));
            EXPECT_EQ(on(i)->isVisible(), onShown);
            EXPECT_EQ(off(i)->isVisible(), !onShown);
        }
        EXPECT_TRUE(storeWrites("OptionInfo").empty());
        EXPECT_TRUE(harness().javaCalls().empty());
        EXPECT_FALSE(option()->getFaceBookBtnTouched());
        // The common guard ran first: the taps sounded all the same.
        EXPECT_FALSE(soundPlays("sound/OK_Btn.ogg").empty());
        // The option button itself is refused too: the fold-out does not run again.
        on(0)->setPosition(centre());
        EXPECT_FALSE(option()->touchEvent(option(), platform::ui::kTouchEnded));
        step(kMoveFrames);
        expectAt(on(0), centre());
        b.stop();
        on(0)->setPosition(centre() + kOffsets[0]);
    }
}

TEST_F(HomeOptionTest, TouchPhasesOtherThanTheEndDoNothing) {
    setOptions({false, false, true, true});
    harness().clearJournals();
    for (int type : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
        SCOPED_TRACE(type);
        for (platform::Node* sender : {static_cast<platform::Node*>(option()), static_cast<platform::Node*>(on(1))}) {
            EXPECT_TRUE(option()->touchEvent(sender, static_cast<platform::ui::TouchEventType>(type)));
        }
    }
    EXPECT_EQ(option()->globalZOrder(), 0.0f);
    EXPECT_TRUE(storeWrites("OptionInfo").empty());
    EXPECT_TRUE(soundPlays("sound/OK_Btn.ogg").empty());
}

// ---- support mail -------------------------------------------------------------------------------

TEST_F(HomeOptionTest, SupportMailSendsTheVersionAloneAndNeverTheToken) {
    const std::string token = "tok-record-key-123";
    game()->setFaceBookToken(token);
    const std::string version = runtime().appVersion();
    foldOut();
    harness().clearJournals();
    const std::size_t mark = logMark();

    EXPECT_TRUE(tapPair(on(UIHomeOptionButton::BUTTON_TYPE_SUPPORT_MAIL)));
    const auto calls = javaCalls("getAdId");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, platform::kActivityClass);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"version : " + version});
    EXPECT_TRUE(hasLog("menuCloseCallback_Email Call", mark));
    for (const std::string& line : logSince(mark)) EXPECT_EQ(line.find(token), std::string::npos) << line;
    for (const auto& c : harness().javaCalls()) {
        for (const std::string& a : c.args) EXPECT_EQ(a.find(token), std::string::npos) << a;
    }
    EXPECT_TRUE(harness().javaMismatches().empty());
    // The off-button sends it alike; nothing is saved.
    EXPECT_TRUE(tapPair(off(UIHomeOptionButton::BUTTON_TYPE_SUPPORT_MAIL)));
    EXPECT_EQ(javaCalls("getAdId").size(), 2u);
    EXPECT_TRUE(storeWrites("OptionInfo").empty());
}

TEST_F(HomeOptionTest, SupportMailAnswersFalseWhenTheJavaMethodIsMissing) {
    ASSERT_TRUE(platform::java().activity().remove("getAdId"));
    foldOut();
    harness().clearJournals();
    EXPECT_FALSE(tapPair(on(UIHomeOptionButton::BUTTON_TYPE_SUPPORT_MAIL)));
    EXPECT_TRUE(javaCalls("getAdId").empty());
    EXPECT_TRUE(storeWrites("OptionInfo").empty());
    // The fold-out is left as it was.
    EXPECT_EQ(option()->globalZOrder(), 1.0f);
    EXPECT_TRUE(on(UIHomeOptionButton::BUTTON_TYPE_SUPPORT_MAIL)->isVisible());
    platform::java().activity().restore();
}

TEST_F(HomeOptionTest, SupportMailTextIsCutAt511Bytes) {
    const std::string prefix = "version : ";
    const struct Case {
        const char* name;
        std::string version;
        std::string expected;
    } cases[] = {
        {"fits exactly", std::string(511 - prefix.size(), '7'), prefix + std::string(511 - prefix.size(), '7')},
        {"one too long", std::string(512 - prefix.size(), '7'), prefix + std::string(511 - prefix.size(), '7')},
        {"far too long", std::string(4000, '8'), prefix + std::string(511 - prefix.size(), '8')},
        // A two-byte character across the limit goes as a whole, so the text stays a Java string.
        {"character across the limit", std::string(510 - prefix.size(), '9') + "\xC3\xA9",
         prefix + std::string(510 - prefix.size(), '9')},
    };
    foldOut();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime().setAppVersion(c.version);
        harness().clearJournals();
        EXPECT_TRUE(tapPair(on(UIHomeOptionButton::BUTTON_TYPE_SUPPORT_MAIL)));
        const auto calls = javaCalls("getAdId");
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].args.size(), 1u);
        EXPECT_EQ(calls[0].args[0], c.expected);
        EXPECT_LE(calls[0].args[0].size(), 511u);
    }
}

}  // namespace
