// The home cat's node on a booted game: its skeleton, shadow and mixes, visibility by the current
// room's cat state, skins and meows, the tap reaction and its window, the emotion balloons and the
// smoke of teleports.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "home/CatBalloon.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::StoreEntry;

// Frames in a second of game time. The step counts below are built from it, so a wait of 2.3 s
// becomes 138 steps.
constexpr int kFps = 60;
const char* const kBalloonName = "Name_Balloon";

// Adding a half before the cast rounds to the nearest frame. A plain cast would lose a whole frame
// whenever the float product falls a hair below a whole number, and several tests step to within a
// few frames of a limit.
int frames(float seconds) { return static_cast<int>(seconds * kFps + 0.5f); }

// The cat states of rooms 2 to 7 as the task topic saves them (room k at states[k - 2]).
std::string catOpenInfo(const std::vector<int>& states) {
    // Rooms past the end of the list are written as 0, so a test names states only up to the room
    // it cares about. {0, 1} gives "(2#0)(3#1)(4#0)(5#0)(6#0)(7#0)": room 3 is at index 1 and has
    // its cat joined.
    std::string text;
    for (int room = 2; room <= 7; ++room) {
        const int state = static_cast<std::size_t>(room - 2) < states.size() ? states[room - 2] : 0;
        text += "(" + std::to_string(room) + "#" + std::to_string(state) + ")";
    }
    return text;
}

// Each test boots a game with a saved room and saved cat states, drives the cat by direct calls or
// by taps through the harness, then reads the scene tree and the log of played sounds. Tests that
// loop over cases call TearDown() themselves, so that every case starts from a new game; the
// framework calls it once more after the body, so it has to stand a repeated call.
class CatNodeTest : public GameFixture {
protected:
    // A later launch at home in room `level`, the rooms' cat states as given, every popup closed
    // and the start-up's own balloon gone.
    void bootHome(int level, const std::vector<int>& catStates, std::uint32_t seed = 1) {
        // The ASSERT macros return from the function they stand in, so this helper has to stay
        // void. The order of the last checks matters too: cat() goes through home(), and
        // GetSpine() through cat().
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("CurrentTaskLevel", level),
                         StoreEntry::String("CatOpenInfo", catOpenInfo(catStates))};
        // A fixed seed makes random draws repeatable from run to run. Tests that depend on a draw
        // pass several seeds of their own.
        options.randomSeed = seed;
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        UIManager::GetInstance()->CloseAllPopup();
        // Six seconds outlast the 2.2 s life of a balloon, so one shown during start-up has gone
        // before the count is checked.
        step(kFps * 6);
        ASSERT_NE(home(), nullptr);
        ASSERT_NE(cat(), nullptr);
        ASSERT_NE(cat()->GetSpine(), nullptr);
        ASSERT_EQ(balloons(), 0);
    }
    // Room 3 with its cat joined.
    void bootRoom3() { bootHome(3, {0, 1}); }

    // The accessors look the objects up again on each call and keep no pointer, so they stay right
    // after a TearDown() and a new boot. They do not check for null; bootHome() does that once.
    static BackGround* home() { return game()->getBackGround(); }
    static Cat* cat() { return home()->getCat(); }
    static platform::SkeletonNode* spine() { return cat()->GetSpine(); }

    static std::vector<CatBalloon*> balloonList() {
        std::vector<CatBalloon*> out;
        for (platform::Node* c : cat()->children()) {
            // Balloons are found by name, and the cast may leave a null entry if a node of that
            // name has another type. Such a node is still counted by balloons(), and
            // balloonPicture() guards against it.
            if (c->name() == kBalloonName) out.push_back(dynamic_cast<CatBalloon*>(c));
        }
        return out;
    }
    static int balloons() { return static_cast<int>(balloonList().size()); }
    static std::string balloonPicture() {
        const auto list = balloonList();
        // The last child in the list is read, so with several balloons up the answer is about that
        // one. An empty string means no balloon or no picture.
        if (list.empty() || !list.back() || !list.back()->getEmotion()) return std::string();
        return list.back()->getEmotion()->frameName();
    }
    static int smokes() {
        int n = 0;
        // Only direct children of the home are looked at, so particles deeper in the tree do not
        // count.
        for (platform::Node* c : home()->children()) n += dynamic_cast<platform::ParticleNode*>(c) ? 1 : 0;
        return n;
    }

    // This is a running total. A test either expects an exact number after a new boot or compares
    // with a value taken just before the action.
    int plays(const std::string& sound) const { return static_cast<int>(soundPlays("sound/" + sound + ".ogg").size()); }
    int meows() const {
        int n = 0;
        // Sums the four meow sounds, so a test can show that the cat was silent without knowing
        // which meow its skin would choose.
        for (int i = 1; i <= 4; ++i) n += plays("Meow_" + std::to_string(i));
        return n;
    }

    // A tap released at a point of the cat's own box (bottom-left origin).
    void tapCat(float x = 50.f, float y = 50.f) {
        // The point is converted through the cat's own transform, so the tap lands on the same
        // spot of the box wherever the home has placed the cat.
        const platform::Vec2 world = cat()->toWorld(platform::Vec2(x, y));
        harness().tap(world.x, world.y);
    }
    // Plays an animation on track 0, as the running state would.
    static void play(const char* animation) { spine()->setAnimation(0, animation, true); }
};

// ---- the node --------------------------------------------------------------------------------------

TEST_F(CatNodeTest, TheNodeCarriesTheSkeletonWithItsShadowAndMixes) {
    const struct {
        int level;
        std::vector<int> states;
        bool shown;
    } cases[] = {
        {1, {}, false},  // room 1 has no cat
        {3, {0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        bootHome(c.level, c.states);
        EXPECT_FLOAT_EQ(cat()->contentSize().width, 100.f);
        EXPECT_FLOAT_EQ(cat()->contentSize().height, 100.f);
        EXPECT_FLOAT_EQ(cat()->anchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(cat()->anchorPoint().y, 0.f);
        EXPECT_FALSE(cat()->isIgnoreContentAdaptWithSize());

        EXPECT_EQ(spine()->parent(), cat());
        EXPECT_FLOAT_EQ(spine()->anchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(spine()->anchorPoint().y, 0.f);
        EXPECT_FLOAT_EQ(spine()->scaleX(), 0.15f);
        EXPECT_FLOAT_EQ(spine()->scaleY(), 0.15f);
        EXPECT_FLOAT_EQ(spine()->position().x, 50.f);
        EXPECT_FLOAT_EQ(spine()->position().y, 0.f);
        EXPECT_EQ(cat()->GetShow(), c.shown);
        // The skeleton's first skin is "01"; rooms 2 to 7 then wear their own.
        ASSERT_FALSE(spine()->calls().empty());
        // Later skin calls follow this one, so only the front of the call log shows what was set
        // first.
        EXPECT_EQ(spine()->calls().front().kind, platform::SkeletonCall::Kind::Skin);
        EXPECT_EQ(spine()->calls().front().name, "01");

        platform::SpriteNode* shadow = nullptr;
        for (platform::Node* n : spine()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(n);
            if (s && s->frameName() == "shadow_cat.png") shadow = s;
        }
        // Stops here if no child has that picture, since the lines below read through the pointer.
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->localZOrder(), -1);
        EXPECT_FLOAT_EQ(shadow->scaleX(), 2.5f);
        EXPECT_FLOAT_EQ(shadow->position().x, spine()->contentSize().width * 0.5f);
        EXPECT_FLOAT_EQ(shadow->position().y, 0.f);

        // 25 mixes: short to itself and between idle and move, long otherwise.
        const std::vector<std::string> names = {"idle", "move", "sleep", "special01", "special02"};
        // This loop checks the calls that were made, the next one the values that came out. Five
        // names paired with five, each with itself too, make the 25.
        int mixes = 0;
        for (const auto& call : spine()->calls()) {
            if (call.kind != platform::SkeletonCall::Kind::Mix) continue;
            ++mixes;
            const bool walk = (call.name == "idle" && call.other == "move") || (call.name == "move" && call.other == "idle");
            // The conditional operator binds more loosely than ||, so this reads as (same name or
            // walk) ? 0.2 : 0.4. For example idle to idle and idle to move give 0.2, idle to sleep
            // 0.4.
            EXPECT_FLOAT_EQ(call.value, call.name == call.other || walk ? 0.2f : 0.4f) << call.name << "->" << call.other;
            EXPECT_TRUE(call.ok);
        }
        EXPECT_EQ(mixes, 25);
        for (const auto& from : names) {
            for (const auto& to : names) {
                const bool walk = (from == "idle" && to == "move") || (from == "move" && to == "idle");
                // Without mix data the value compared is -1, which no pair expects, so the test
                // reports a failure and does not read through null.
                EXPECT_FLOAT_EQ(spine()->mixData() ? spine()->mixData()->mix(from, to) : -1.f,
                                from == to || walk ? 0.2f : 0.4f)
                    << from << "->" << to;
            }
        }
        TearDown();
    }
}

TEST_F(CatNodeTest, EnteringTheSceneRunsStateZero) {
    bootRoom3();
    // Any state other than 0 would do here. It makes the reset visible, because a cat already in
    // state 0 would pass without one.
    cat()->ChangeState(Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION);
    ASSERT_EQ(cat()->getCurrentStateNumber(), 9);
    // The reference keeps the cat alive while it is out of the tree. Leaving the scene must not
    // change the state by itself; only the return to it does.
    platform::Ref<Cat> held(cat());
    home()->removeChild(held.get(), false);
    EXPECT_EQ(held->getCurrentStateNumber(), 9);
    home()->addChild(held.get(), 1);
    EXPECT_EQ(held->getCurrentStateNumber(), 0);
}

TEST_F(CatNodeTest, WithoutItsSkeletonTheCatIgnoresSkinsAndVisibility) {
    bootRoom3();
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest");
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function and not a string.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line put in front marks just the cat's skeleton as missing, and the rest of the manifest
    // stays as shipped. It comes after the boot, so the home's own cat was built with its skeleton
    // and only the one created next goes without.
    ASSERT_TRUE(platform::assets::loadManifestText("missing spine/cat/cat_01\n" + shipped));
    platform::Ref<Cat> bare(Cat::create());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetSpine(), nullptr);
    EXPECT_FLOAT_EQ(bare->contentSize().width, 100.f);
    bare->SetSkin("03");
    // The name stays at its first value "01": without a skeleton the request is dropped whole, not
    // kept for later.
    EXPECT_EQ(bare->getstrSkin(), "01");
    bare->SetShow(true);
    EXPECT_FALSE(bare->GetShow());
    // The node itself is still visible. GetShow() answers false because there is no skeleton to
    // ask.
    EXPECT_TRUE(bare->isVisible());
}

TEST_F(CatNodeTest, TheHomeDressesAndPlacesTheCatOfTheCurrentRoom) {
    // Task level 5 with room 5's cat joined.
    bootHome(5, {0, 0, 0, 1});
    // The skin number is one less than the room number: room 3 wears "02", room 5 "04" and room 6
    // "05".
    EXPECT_EQ(spine()->skin(), "04");
    EXPECT_TRUE(cat()->GetShow());
    // The place is a share of a 1560 by 720 area: 780 across and 108 up.
    EXPECT_FLOAT_EQ(cat()->position().x, 0.5f * 1560.f);
    EXPECT_FLOAT_EQ(cat()->position().y, 0.15f * 720.f);
    EXPECT_EQ(cat()->localZOrder(), 1);
    TearDown();

    // Changing to room 6, current and joined: its skin, its meow, state 9 and balloon 0.
    bootHome(6, {0, 0, 0, 0, 1});
    // The room is already 6 after the boot, so what follows comes from the call itself and not
    // from a change of the saved level.
    home()->ChangeBackGround(6);
    EXPECT_EQ(spine()->skin(), "05");
    EXPECT_EQ(plays("Meow_4"), 1);
    EXPECT_EQ(cat()->getCurrentStateNumber(), 9);
    ASSERT_EQ(balloons(), 1);
    EXPECT_EQ(balloonPicture(), "cat_emotion_01.png");
}

// ---- visibility and skins ----------------------------------------------------------------------------

TEST_F(CatNodeTest, SetShowFollowsTheCurrentRoomsCatStateOnTheSkeleton) {
    // Only state 1 lets the argument through. With 0 or 2 the skeleton ends hidden whatever was
    // asked and whatever it was before, so even SetShow(true) on a visible cat hides it.
    const struct {
        int roomState;
        bool before, show, after;
    } cases[] = {
        {0, true, true, false},  {0, false, true, false}, {2, true, true, false},  {2, true, false, false},
        {1, false, true, true},  {1, true, false, false}, {1, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.roomState) + " before " + std::to_string(c.before) + " show " +
                     std::to_string(c.show));
        bootHome(3, {0, c.roomState});
        // Set on the skeleton directly, so that the starting value does not depend on the rule
        // under test.
        spine()->setVisible(c.before);
        cat()->SetShow(c.show);
        EXPECT_EQ(spine()->isVisible(), c.after);
        EXPECT_EQ(cat()->GetShow(), c.after);
        EXPECT_TRUE(cat()->isVisible());  // the node's own visibility is not touched
        TearDown();
    }
}

TEST_F(CatNodeTest, GetShowReadsTheSkeletonNotTheNode) {
    bootRoom3();
    cat()->setVisible(false);
    EXPECT_TRUE(cat()->GetShow());
    cat()->setVisible(true);
    spine()->setVisible(false);
    EXPECT_FALSE(cat()->GetShow());
}

TEST_F(CatNodeTest, TheSkinNameChoosesTheMeowAndSetSkinAlsoTheLook) {
    const struct {
        const char* skin;
        const char* meow;  // null: silent
    } cases[] = {
        {"01", "Meow_1"}, {"02", "Meow_4"}, {"03", "Meow_2"}, {"04", "Meow_3"},
        {"05", "Meow_4"}, {"06", "Meow_3"}, {"07", nullptr},  {"", nullptr},
    };
    for (bool throughSetSkin : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.skin) + (throughSetSkin ? " SetSkin" : " setstrSkin"));
            bootRoom3();
            // Room 3's cat starts in "02", which lets the two setters be told apart: one must
            // leave this look alone, the other must replace it.
            ASSERT_EQ(spine()->skin(), "02");
            if (throughSetSkin) {
                cat()->SetSkin(c.skin);
                // For the empty name only the stored name and the silence are checked, not which
                // look the skeleton ends with.
                if (*c.skin) {
                    EXPECT_EQ(spine()->skin(), c.skin);
                }
            } else {
                cat()->setstrSkin(c.skin);
                EXPECT_EQ(spine()->skin(), "02");  // the look stays
            }
            EXPECT_EQ(cat()->getstrSkin(), c.skin);
            // A sleeping cat meows at a tap but keeps its state, so the sound is the only thing
            // that varies between the cases.
            play("sleep");
            const int before = meows();
            tapCat();
            EXPECT_EQ(meows(), before + (c.meow ? 1 : 0));
            if (c.meow) {
                EXPECT_EQ(plays(c.meow), 1);
            }
            TearDown();
        }
    }
}

TEST_F(CatNodeTest, AMeowIsNotRepeatedWithinTwoSeconds) {
    bootRoom3();  // skin "02": "Meow_4"
    play("sleep");
    tapCat();
    EXPECT_EQ(plays("Meow_4"), 1);
    step(frames(1.9f));
    tapCat();
    EXPECT_EQ(plays("Meow_4"), 1);
    // This tap comes 2.1 s after the first but only 0.2 s after the silent one. It sounds, which
    // shows that a refused meow does not start the interval again.
    step(frames(0.2f));
    tapCat();
    EXPECT_EQ(plays("Meow_4"), 2);
    // playCatSound plays the same table under the same interval.
    step(frames(2.1f));
    cat()->playCatSound();
    EXPECT_EQ(plays("Meow_4"), 3);
    cat()->playCatSound();
    EXPECT_EQ(plays("Meow_4"), 3);
}

TEST_F(CatNodeTest, PlayCatSoundNeedsAVisibleNode) {
    bootRoom3();
    // The opposite of GetShow(): this method looks at the node's visibility and not at the
    // skeleton's.
    cat()->setVisible(false);
    cat()->playCatSound();
    EXPECT_EQ(meows(), 0);
    cat()->setVisible(true);
    spine()->setVisible(false);  // the skeleton plays no part
    cat()->playCatSound();
    EXPECT_EQ(plays("Meow_4"), 1);
}

// ---- taps ----------------------------------------------------------------------------------------------

TEST_F(CatNodeTest, ATapIsAReleaseInsideTheHundredSquareAboveTheCatsPosition) {
    // The edges belong to the box: 0 and 100 count on both axes, while two units outside on any
    // side do not.
    const struct {
        float x, y;
        bool counted;
    } cases[] = {
        {50.f, 50.f, true},  {0.f, 0.f, true},     {100.f, 100.f, true}, {0.f, 100.f, true},
        {-2.f, 50.f, false}, {102.f, 50.f, false}, {50.f, -2.f, false},  {50.f, 102.f, false},
    };
    bootRoom3();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const int before = cat()->getTouchCount();
        // A special animation is chosen because taps on it ask for no new state.
        play("special01");
        tapCat(c.x, c.y);
        EXPECT_EQ(cat()->getTouchCount(), before + (c.counted ? 1 : 0));
    }
    // A press that leaves the box before the release is no tap.
    const int before = cat()->getTouchCount();
    const platform::Vec2 in = cat()->toWorld(platform::Vec2(50.f, 50.f));
    // 200 units above the top edge, so the release is well outside while the press was inside.
    const platform::Vec2 out = cat()->toWorld(platform::Vec2(50.f, 300.f));
    harness().touchDown(in.x, in.y);
    harness().touchMove(out.x, out.y);
    harness().touchUp(out.x, out.y);
    EXPECT_EQ(cat()->getTouchCount(), before);
}

TEST_F(CatNodeTest, ATapOnAHiddenSkeletonChangesNothing) {
    bootRoom3();
    play("idle");
    spine()->setVisible(false);
    const int state = cat()->getCurrentStateNumber();
    tapCat();
    // A tap on a hidden cat does not even open the window, unlike one during a home event, which
    // is counted.
    EXPECT_EQ(cat()->getTouchCount(), 0);
    EXPECT_FLOAT_EQ(cat()->getTouchTime(), 0.f);
    EXPECT_EQ(balloons(), 0);
    EXPECT_EQ(meows(), 0);
    EXPECT_EQ(cat()->getCurrentStateNumber(), state);
}

TEST_F(CatNodeTest, ATapDuringAHomeEventIsOnlyCounted) {
    bootRoom3();
    EventManager::tEvent busy;
    // The long delay keeps the event running for the whole test, and its callback does nothing.
    // The step after AddEvent() lets the manager take it up before the check.
    busy.fDelayBefore = 60.f;
    busy.pCallbackAction = platform::act::call([] {});
    EventManager::GetInstance()->AddEvent(busy);
    step(1);
    ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
    play("idle");
    cat()->ChangeState(Cat::CAT_STATE_INF_IDLE);
    // Played again after the state change, so that the tap meets "idle" whatever that change did
    // to the track.
    play("idle");
    tapCat();
    EXPECT_EQ(cat()->getTouchCount(), 1);
    // The count and the 5 s window come before the check for a running event; the new state, the
    // balloon and the meow come after it.
    EXPECT_FLOAT_EQ(cat()->getTouchTime(), 5.f);
    EXPECT_EQ(cat()->getCurrentStateNumber(), 10);
    EXPECT_EQ(balloons(), 0);
    EXPECT_EQ(meows(), 0);
}

TEST_F(CatNodeTest, TheTapReactionDependsOnTheAnimationAndThePoint) {
    // Idle and move at points 1 and 2 lead to state 6 without a draw. Point 0 is left out for them
    // because the result there is random and has its own test.
    const struct {
        const char* animation;
        int point;
        int state;          // the state asked for; -1: unchanged
        const char* balloon;  // the balloon's picture; null: none
        float height;       // above the skeleton
    } cases[] = {
        {"idle", 1, 6, "cat_emotion_01.png", 150.f},
        {"move", 2, 6, "cat_emotion_01.png", 150.f},
        {"sleep", 0, -1, "cat_emotion_03.png", 55.f},
        {"sleep", 1, -1, "cat_emotion_03.png", 55.f},
        {"special01", 0, -1, nullptr, 0.f},
        {"special02", 1, -1, nullptr, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at point " + std::to_string(c.point));
        bootRoom3();
        // State 10 is a known start that no tap leads to, so an unchanged state can be told from
        // one that was asked for.
        cat()->ChangeState(Cat::CAT_STATE_INF_IDLE);
        cat()->setCatPointIndex(c.point);
        play(c.animation);
        tapCat();
        EXPECT_EQ(cat()->getTouchCount(), 1);
        EXPECT_FLOAT_EQ(cat()->getTouchTime(), 5.f);
        EXPECT_EQ(cat()->getCurrentStateNumber(), c.state < 0 ? 10 : c.state);
        ASSERT_EQ(balloons(), c.balloon ? 1 : 0);
        if (c.balloon) {
            EXPECT_EQ(balloonPicture(), c.balloon);
            CatBalloon* balloon = balloonList().front();
            EXPECT_EQ(balloon->localZOrder(), 0);
            EXPECT_FLOAT_EQ(balloon->getBalloon()->position().x, spine()->position().x);
            // The height is measured from the skeleton's position. A sleeping cat's balloon sits
            // lower, at 55 and not 150.
            EXPECT_FLOAT_EQ(balloon->getBalloon()->position().y, spine()->position().y + c.height);
        }
        // The meow comes in every case, also on the specials, where a single tap shows no balloon.
        EXPECT_EQ(plays("Meow_4"), 1);
        TearDown();
    }
}

TEST_F(CatNodeTest, ATapOnTheFloorDrawsSpecialOneOrTwo) {
    for (std::uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        bootHome(3, {0, 1}, seed);
        std::set<int> seen;
        // If both states were equally likely, 24 taps would miss one of them about once in eight
        // million runs. The set must hold exactly 5 and 6, so a third state fails as well.
        for (int i = 0; i < 24; ++i) {
            // The point and the animation are set before each tap, since the reaction to the one
            // before may have changed them.
            cat()->setCatPointIndex(0);
            play("idle");
            tapCat();
            seen.insert(cat()->getCurrentStateNumber());
        }
        EXPECT_EQ(seen, (std::set<int>{5, 6}));
        TearDown();
    }
}

TEST_F(CatNodeTest, NoSecondBalloonWhileOneShows) {
    bootRoom3();
    play("idle");
    tapCat();
    ASSERT_EQ(balloons(), 1);
    play("sleep");
    tapCat();
    play("idle");
    tapCat();
    EXPECT_EQ(balloons(), 1);
    // 138 steps, just past the 2.2 s life. The next tap may then show a balloon again, which
    // proves that the block ends with the old one.
    step(frames(2.3f));
    EXPECT_EQ(balloons(), 0);
    play("sleep");
    tapCat();
    EXPECT_EQ(balloons(), 1);
    EXPECT_EQ(balloonPicture(), "cat_emotion_03.png");
}

TEST_F(CatNodeTest, TheFifthTapInTheWindowOnASpecialShowsBalloonThree) {
    for (const char* animation : {"special01", "special02"}) {
        SCOPED_TRACE(animation);
        bootRoom3();
        cat()->ChangeState(Cat::CAT_STATE_INF_IDLE);
        for (int tap = 1; tap <= 4; ++tap) {
            play(animation);
            tapCat();
            EXPECT_EQ(cat()->getTouchCount(), tap);
            EXPECT_EQ(balloons(), 0);
            // Four waits of half a second use up 2 of the 5 s, which leaves the 3 s checked below.
            // Had each tap opened the window anew, 4.5 s would be left.
            step(frames(0.5f));
        }
        // Taps inside the open window do not extend it.
        EXPECT_NEAR(cat()->getTouchTime(), 3.f, 0.05f);
        play(animation);
        tapCat();
        EXPECT_EQ(cat()->getTouchCount(), 5);
        ASSERT_EQ(balloons(), 1);
        EXPECT_EQ(balloonPicture(), "cat_emotion_02.png");
        // The fifth tap adds a balloon but asks for no state, so the special animation is not cut
        // short.
        EXPECT_EQ(cat()->getCurrentStateNumber(), 10);
        // A sixth tap while it shows adds none.
        play(animation);
        tapCat();
        EXPECT_EQ(cat()->getTouchCount(), 6);
        EXPECT_EQ(balloons(), 1);
        // The window closes 5 s after the first tap, and the count starts again.
        step(frames(3.1f));
        EXPECT_FLOAT_EQ(cat()->getTouchTime(), 0.f);
        EXPECT_EQ(cat()->getTouchCount(), 0);
        play(animation);
        tapCat();
        EXPECT_EQ(cat()->getTouchCount(), 1);
        EXPECT_FLOAT_EQ(cat()->getTouchTime(), 5.f);
        EXPECT_EQ(balloons(), 0);
        TearDown();
    }
}

// ---- balloons --------------------------------------------------------------------------------------------

TEST_F(CatNodeTest, ABalloonShowsTheEmotionsPictureAboveTheSkeleton) {
    // The emotion's number is not the picture's number: 1 shows picture 04 and 3 shows 02. Values
    // on either side of 0 to 4 show nothing.
    const struct {
        int emotion;
        const char* picture;  // null: no balloon
        float height;
    } cases[] = {
        {0, "cat_emotion_01.png", 150.f}, {1, "cat_emotion_04.png", 150.f}, {2, "cat_emotion_05.png", 150.f},
        {3, "cat_emotion_02.png", 150.f}, {4, "cat_emotion_03.png", 55.f},  {5, nullptr, 0.f},
        {-1, nullptr, 0.f},
    };
    bootRoom3();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emotion);
        cat()->ShowBalloon(static_cast<Cat::eCatEmotion>(c.emotion), 0.f);
        ASSERT_EQ(balloons(), c.picture ? 1 : 0);
        if (c.picture) {
            CatBalloon* balloon = balloonList().front();
            EXPECT_EQ(balloonPicture(), c.picture);
            EXPECT_EQ(balloon->getBalloon()->frameName(), "ballon_02.png");
            EXPECT_FLOAT_EQ(balloon->getBalloon()->anchorPoint().x, 0.5f);
            EXPECT_FLOAT_EQ(balloon->getBalloon()->anchorPoint().y, 0.f);
            EXPECT_FLOAT_EQ(balloon->getBalloon()->position().y, spine()->position().y + c.height);
            const platform::Size back = balloon->getBalloon()->contentSize();
            EXPECT_FLOAT_EQ(balloon->getEmotion()->position().x, back.width * 0.5f);
            EXPECT_FLOAT_EQ(balloon->getEmotion()->position().y, back.height * 0.55f);
            EXPECT_EQ(balloon->getEmotion()->parent(), balloon->getBalloon());
            // Removed by hand, because ShowBalloon() does not replace an old balloon and the next
            // case expects to find exactly one or none.
            balloon->removeFromParent();
        }
    }
}

TEST_F(CatNodeTest, NoBalloonWhileTheRoomsCatHasNotJoined) {
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        bootHome(3, {0, state});
        // The skeleton is forced visible so that the room's state alone decides. Otherwise a
        // hidden cat could explain the missing balloons in states 0 and 2.
        spine()->setVisible(true);
        for (int emotion = 0; emotion <= 4; ++emotion) {
            cat()->ShowBalloon(static_cast<Cat::eCatEmotion>(emotion), 0.f);
        }
        // The limit of one balloon belongs to the tap reaction, not to ShowBalloon(): five calls
        // in a row leave five.
        EXPECT_EQ(balloons(), state == 1 ? 5 : 0);  // several callers may show several at once
        TearDown();
    }
}

TEST_F(CatNodeTest, ABalloonPopsHoldsFadesAndGoesAfterTwoPointTwoSeconds) {
    // Both times must give the same course, so the second argument does not lengthen the balloon's
    // life.
    for (float time : {0.f, 10.f}) {
        SCOPED_TRACE(time);
        bootRoom3();
        cat()->ShowBalloon(Cat::CAT_EMOTION_01, time);
        ASSERT_EQ(balloons(), 1);
        // The balloon removes itself during the test. The reference keeps the object alive so that
        // its missing parent can still be read, and it is dropped before TearDown().
        platform::Ref<CatBalloon> balloon(balloonList().front());
        platform::SpriteNode* back = balloon->getBalloon();
        // The emotion is a child of this sprite, so with cascading opacity a fade of the one takes
        // the other with it.
        EXPECT_TRUE(back->isCascadeOpacityEnabled());
        step(1);
        // After a single frame the balloon is still almost nothing, so it grows from near zero and
        // does not appear at full size.
        EXPECT_LT(back->scaleX(), 0.2f);
        step(frames(0.25f));
        EXPECT_FLOAT_EQ(back->scaleX(), 1.f);
        EXPECT_EQ(back->opacity(), 255);
        step(frames(1.4f));  // 1.65 s
        EXPECT_EQ(back->opacity(), 255);
        step(frames(0.3f));  // 1.95 s: fading
        EXPECT_GT(back->opacity(), 0);
        EXPECT_LT(back->opacity(), 255);
        // With the single first step the total is now 127 frames, about 2.12 s, and the balloon
        // must still be there. Nine more make 136, about 2.27 s, past the end at 132.
        step(frames(0.15f));  // 2.1 s
        EXPECT_EQ(balloon->parent(), cat());
        step(frames(0.15f));  // 2.25 s
        EXPECT_EQ(balloon->parent(), nullptr);
        EXPECT_EQ(balloons(), 0);
        balloon.reset();
        TearDown();
    }
}

TEST_F(CatNodeTest, TheBalloonBobsFiveUnitsEachSecond) {
    bootRoom3();
    cat()->ShowBalloon(Cat::CAT_EMOTION_01, 0.f);
    CatBalloon* balloon = balloonList().front();
    const float y0 = balloon->position().y;
    // The bob moves the balloon node, while the pop and the fade act on the sprite inside it. Both
    // checks end at 121 frames, about 2.02 s, so the plain pointer is still good when it is last
    // read.
    step(frames(1.f) + 1);
    EXPECT_NEAR(balloon->position().y, y0 - 5.f, 0.2f);
    step(frames(1.f));
    EXPECT_NEAR(balloon->position().y, y0, 0.2f);
}

TEST_F(CatNodeTest, AMirroredCatsEmotionReadsTheRightWay) {
    const struct {
        float catScaleX;
        float emotionScaleX;
    } cases[] = {{1.f, 1.f}, {-1.f, -1.f}};
    bootRoom3();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catScaleX);
        // The scale is set before the balloon is made. The emotion's -1 then cancels the cat's: -1
        // times -1 gives 1 on screen.
        cat()->setScaleX(c.catScaleX);
        cat()->ShowBalloon(Cat::CAT_EMOTION_01, 0.f);
        CatBalloon* balloon = balloonList().front();
        EXPECT_FLOAT_EQ(balloon->getEmotion()->scaleX(), c.emotionScaleX);
        // On screen the picture is never mirrored.
        EXPECT_GT(c.catScaleX * balloon->getEmotion()->scaleX(), 0.f);
        balloon->removeFromParent();
    }
}

// ---- smoke ------------------------------------------------------------------------------------------------

TEST_F(CatNodeTest, SmokeShowsAtTheCatOutsideRoomOneAndRemovesItself) {
    const struct {
        int level;
        std::vector<int> states;
        bool smoke;
    } cases[] = {{1, {}, false}, {3, {0, 1}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        bootHome(c.level, c.states);
        // Taken first so that particles the home already has do not count as the cat's smoke.
        const int before = smokes();
        // Moved away from where the home put the cat, so the smoke's place can only come from the
        // cat's position at the call.
        cat()->setPosition(400.f, 120.f);
        cat()->showCatSmoke();
        EXPECT_EQ(smokes(), before + (c.smoke ? 1 : 0));
        EXPECT_EQ(plays("Cat_Smoke"), c.smoke ? 1 : 0);
        if (c.smoke) {
            platform::ParticleNode* smoke = nullptr;
            for (platform::Node* n : home()->children()) {
                // Keeps the last particle node among the home's children. Smoke and cat share that
                // parent, so their positions compare directly.
                if (auto* p = dynamic_cast<platform::ParticleNode*>(n)) smoke = p;
            }
            ASSERT_NE(smoke, nullptr);
            EXPECT_FLOAT_EQ(smoke->position().x, 400.f);
            EXPECT_FLOAT_EQ(smoke->position().y, 120.f);
            // The cat itself has order 1 in the home, so the smoke is ordered below it.
            EXPECT_EQ(smoke->localZOrder(), 0);
            // One teleport's smoke does not stay for the rest of the run.
            step(frames(3.f));
            EXPECT_EQ(smokes(), before);
        }
        TearDown();
    }
}

}  // namespace
