// The two board popups with turning rays: the bonus level notice (its layout, its start and close
// buttons and an outside tap, each closing it back to the play HUD) and the ceiling guide (its
// layout, its buttons and an outside tap, each closing it to the home HUD), and the rays that turn
// +30 and -30 degrees a second behind their pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "events/TurningRays.h"
#include "events/UIBonusLevelPopup.h"
#include "events/UICeilingGuidePopup.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Sixty steps make one second here, since the ray test reads 30 degrees after step(60), so this
// wait is half a second. It lets a popup's show or close finish before its state is read.
constexpr int kSettle = 30;
constexpr const char* kOkSound = "sound/OK_Btn.ogg";
// A point of the screen outside both boards.
constexpr float kOutsideX = 40.f;
constexpr float kOutsideY = 40.f;

// The helpers are static where they need nothing but the game's singletons. That is also what lets
// the captureless lambdas in the ray test's table call bonus() and guide().
class RayPopupsTest : public GameFixture {
protected:
    // Popups that the launch itself opens are closed and given 60 more steps to go away. The last
    // assertion fixes the starting point every test relies on: no popup is open, so a later
    // IsOpenPopup() speaks of the popup under test alone.
    void bootHome() {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#")};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kSettle);
        ui()->CloseAllPopup();
        step(60);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    // Expected texts are looked up by index in the loaded language data, so the checks compare a
    // label with its source entry and hold whatever language is in use.
    static std::string text(int index) {
        return UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index);
    }
    static bool backShown() { return hud()->getBackBG()->isVisible(); }
    // The lookup goes by popup type and the cast then checks the class, so a popup of another
    // class registered under this type gives null, just as a missing one does.
    static UIBonusLevelPopup* bonus() { return dynamic_cast<UIBonusLevelPopup*>(ui()->FindPopup(POPUP_BONUS_LEVEL)); }
    static UICeilingGuidePopup* guide() {
        return dynamic_cast<UICeilingGuidePopup*>(ui()->FindPopup(POPUP_CEILING_GUIDE));
    }
    // A button without a title label gives an empty string, so a missing caption shows up as a
    // failed comparison and not as a null dereference.
    static std::string caption(platform::ui::PushButton* button) {
        platform::TextItem* label = button->titleLabel();
        return label ? label->string() : std::string();
    }
    // Counts every play since the launch, so a test must take the number before a tap and compare
    // it with the one after.
    int okSounds() const { return static_cast<int>(soundPlays(kOkSound).size()); }

    // The two rays sit behind `picture` at its centre, one of each way.
    static void expectRaysBehind(const turningrays::tRays& rays, const platform::SpriteNode* picture) {
        // A ray's position is in its parent's own coordinates, so half the content size is the
        // centre whatever the picture's scale; the ceiling guide's picture, scaled to 0.75, needs
        // no other numbers. The order of -1 puts the ray behind the picture it is a child of.
        for (platform::SpriteNode* ray : rays) {
            ASSERT_NE(ray, nullptr);
            EXPECT_EQ(ray->parent(), picture);
            EXPECT_EQ(ray->frameName(), "bonus_imege_03.png");
            EXPECT_EQ(ray->localZOrder(), -1);
            EXPECT_EQ(ray->position(),
                      platform::Vec2(picture->contentSize().width / 2.f, picture->contentSize().height / 2.f));
        }
    }
};

// ---- the layouts --------------------------------------------------------------------------------------

TEST_F(RayPopupsTest, TheBonusNoticeLaysItsPicturesAndTextsOnTheBoard) {
    bootHome();
    // The popup is looked up without being opened by this test, so everything below has to be in
    // place from its build and not from its show.
    UIBonusLevelPopup* p = bonus();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getBoard(), nullptr);
    EXPECT_EQ(p->getBoard()->frameName(), "a_board.png");
    EXPECT_TRUE(p->getenableRectCollision());
    EXPECT_EQ(p->getTitlePicture()->frameName(), "bonus_imege_02.png");
    EXPECT_EQ(p->getTitlePicture()->position(), platform::Vec2(383.f, 500.f));
    EXPECT_EQ(p->getStartButton()->position(), platform::Vec2(383.f, 85.f));
    EXPECT_EQ(caption(p->getStartButton()), text(3));
    EXPECT_EQ(p->getBodyLabel()->string(), text(252));
    EXPECT_EQ(p->getBodyLabel()->position(), platform::Vec2(383.f, 190.f));
    EXPECT_FLOAT_EQ(p->getBodyLabel()->fontSize(), 40.f);
    EXPECT_FLOAT_EQ(p->getBodyLabel()->getMaxWidth(), 440.f);
    EXPECT_EQ(p->getCloseButton()->position(), platform::Vec2(726.f, 510.f));
    EXPECT_EQ(p->getCoinPicture()->frameName(), "bonus_imege_01.png");
    EXPECT_EQ(p->getCoinPicture()->position(), platform::Vec2(383.f, 330.f));
    expectRaysBehind(p->getRays(), p->getCoinPicture());
    // The positions checked above are relative to each node's parent. They place the parts on the
    // board only if the board is that parent, which this loop settles.
    const std::vector<platform::Node*> onBoard = {p->getTitlePicture(), p->getCoinPicture(), p->getBodyLabel(),
                                                  p->getStartButton(), p->getCloseButton()};
    for (platform::Node* node : onBoard) EXPECT_EQ(node->parent(), p->getBoard());
}

TEST_F(RayPopupsTest, TheCeilingGuideLaysItsTitlePictureAndTextsOnTheBoard) {
    bootHome();
    UICeilingGuidePopup* p = guide();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getBoard()->frameName(), "a_board.png");
    EXPECT_TRUE(p->getenableRectCollision());
    CustomLabel* title = p->getTitleLabel();
    ASSERT_NE(title, nullptr);
    // The guide's title is a text label, where the bonus notice has a picture at the same spot,
    // (383, 500).
    EXPECT_EQ(title->string(), text(125));
    EXPECT_EQ(title->position(), platform::Vec2(383.f, 500.f));
    EXPECT_EQ(p->getStartButton()->position(), platform::Vec2(383.f, 85.f));
    EXPECT_EQ(caption(p->getStartButton()), text(13));
    EXPECT_FLOAT_EQ(p->getStartButton()->titleLabel()->fontSize(), 40.f);
    EXPECT_FLOAT_EQ(dynamic_cast<CustomLabel*>(p->getStartButton()->titleLabel())->getMaxWidth(), 100.f);
    EXPECT_EQ(p->getCloseButton()->position(), platform::Vec2(726.f, 510.f));
    EXPECT_EQ(p->getCentrePicture()->frameName(), "sub_ex_imege_01.png");
    EXPECT_EQ(p->getCentrePicture()->position(), platform::Vec2(360.f, 340.f));
    EXPECT_FLOAT_EQ(p->getCentrePicture()->scale(), 0.75f);
    expectRaysBehind(p->getRays(), p->getCentrePicture());
    EXPECT_EQ(p->getBodyLabel()->string(), text(132));
    EXPECT_EQ(p->getBodyLabel()->position(), platform::Vec2(383.f, 200.f));
    EXPECT_LE(p->getBodyLabel()->fontSize(), 50.f) << "size 50, made smaller only to fit";
    EXPECT_FLOAT_EQ(p->getBodyLabel()->getMaxWidth(), 700.f);
}

// ---- the rays -----------------------------------------------------------------------------------------

TEST_F(RayPopupsTest, TheRaysTurnThirtyDegreesASecondEachTheirWay) {
    bootHome();
    // One body serves both popups. The rays are fetched through a function and not stored in the
    // table, because the table is built before either popup is opened.
    struct Case {
        const char* name;
        ePOPUPTYPE type;
        turningrays::tRays (*rays)();
    };
    const Case cases[] = {
        {"bonus level notice", POPUP_BONUS_LEVEL, [] { return bonus()->getRays(); }},
        {"ceiling guide", POPUP_CEILING_GUIDE, [] { return guide()->getRays(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(ui()->OpenPopup(c.type), nullptr);
        step(kSettle);
        const turningrays::tRays rays = c.rays();
        // The rays have already been turning during the settle steps, so their angles are unknown
        // here. The test keeps them as a base and checks differences only.
        const float forward = rays[0]->rotation();
        const float backward = rays[1]->rotation();
        // Sixty steps are one second: at 30 degrees a second the first ray gains 30 and the second
        // loses 30.
        step(60);
        EXPECT_NEAR(rays[0]->rotation() - forward, 30.f, 0.01f);
        EXPECT_NEAR(rays[1]->rotation() - backward, -30.f, 0.01f);
        // And on, past the first turn.
        step(60);
        // Still measured from the first base, so two seconds must add up to 60. A turn that
        // stopped after one second would leave 30, and one that jumped back to its start would
        // miss the sum too.
        EXPECT_NEAR(rays[0]->rotation() - forward, 60.f, 0.01f);
        EXPECT_NEAR(rays[1]->rotation() - backward, -60.f, 0.01f);
        // Each popup is closed and settled before the next case, so the second one opens with
        // nothing beneath it.
        ui()->ClosePopup(false);
        step(kSettle);
    }
}

// ---- the closes ---------------------------------------------------------------------------------------

TEST_F(RayPopupsTest, EveryWayOutOfEitherPopupPlaysItsCloseHud) {
    enum class Way { Start, Close, Outside };
    struct Case {
        const char* name;
        ePOPUPTYPE type;
        Way way;
        int mode;  // the HUD mode the close sets
    };
    const Case cases[] = {
        {"bonus level, start", POPUP_BONUS_LEVEL, Way::Start, HUD_MODE_PLAY_GAME},
        {"bonus level, close", POPUP_BONUS_LEVEL, Way::Close, HUD_MODE_PLAY_GAME},
        {"bonus level, outside", POPUP_BONUS_LEVEL, Way::Outside, HUD_MODE_PLAY_GAME},
        {"ceiling guide, start", POPUP_CEILING_GUIDE, Way::Start, HUD_MODE_POPUP_CLOSE_IN_HOME},
        {"ceiling guide, close", POPUP_CEILING_GUIDE, Way::Close, HUD_MODE_POPUP_CLOSE_IN_HOME},
        {"ceiling guide, outside", POPUP_CEILING_GUIDE, Way::Outside, HUD_MODE_POPUP_CLOSE_IN_HOME},
    };
    // The game is launched once for all six cases. Each case therefore also proves that the close
    // before it left the popup and the HUD fit for another opening.
    bootHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBasePopup* shown = ui()->OpenPopup(c.type);
        ASSERT_NE(shown, nullptr);
        step(kSettle);
        ASSERT_TRUE(shown->isVisible());
        // The open popup must have set its own HUD mode first. Otherwise the mode checked after
        // the close could be one left over from the previous case, as three cases in a row end in
        // the same mode.
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
        EXPECT_TRUE(backShown());
        // Only the bonus notice is asked for this flag. It is read on each of its three openings,
        // so the second and third show that a new opening starts from 0 again after a close.
        if (c.type == POPUP_BONUS_LEVEL) {
            EXPECT_EQ(bonus()->getCloseFlag(), 0);
        }

        platform::ui::PushButton* start =
            c.type == POPUP_BONUS_LEVEL ? bonus()->getStartButton() : guide()->getStartButton();
        platform::ui::PushButton* close =
            c.type == POPUP_BONUS_LEVEL ? bonus()->getCloseButton() : guide()->getCloseButton();
        const int sounds = okSounds();
        switch (c.way) {
            case Way::Start:
                ASSERT_TRUE(harness().tapNode(start));
                EXPECT_EQ(okSounds(), sounds + 1);
                break;
            case Way::Close:
                ASSERT_TRUE(harness().tapNode(close));
                EXPECT_EQ(okSounds(), sounds + 1);
                break;
            case Way::Outside:
                // The point is checked against the popup's own rectangle first: were the board to
                // grow over it, the tap would no longer be an outside tap and the case would test
                // something else.
                ASSERT_FALSE(shown->GetCollisionRect().contains(platform::Vec2(kOutsideX, kOutsideY)));
                harness().tap(kOutsideX, kOutsideY);
                break;
        }
        step(kSettle);
        // The three facts are separate: no popup is open in the manager, the popup's node is
        // hidden, and the HUD has the mode of this popup's close.
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(hud()->getLastSetHudMode(), c.mode);
        EXPECT_FALSE(backShown());
    }
}

}  // namespace
}  // namespace velmora::test
