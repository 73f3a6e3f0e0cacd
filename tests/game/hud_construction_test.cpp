// The HUD's construction at boot: which widgets it makes, in what order and under which parent,
// each widget's class, picture, show strategy and groups; where each stands hidden and where it
// goes when shown on narrow and wide screens; which side plates are visible once it is made.
//
// Widget sizes are the frame lines of assets.manifest; positions count from the visible area's
// lower-left corner. The HUD enters the scene at boot and sets mode 0, which shows the home group
// two seconds later, so current positions are checked right after boot only.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/geometry.h"
#include "platform/node.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Size;
using platform::Vec2;
using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::StoreEntry;

// The notch inset of the options topic.
constexpr float kNotch = 35.f;

// Frame sizes of assets.manifest.
const Size kMissionPanelSize(250, 400);
const Size kItemBarSize(150, 500);
// Doubles as the marker for an unchanged manifest: a screen case whose option size equals this one
// boots with the shipped frame lines, while a different size makes the placement test put its own
// btn_option.png line in front.
const Size kOptionSize(100, 100);
const Size kStartSize(300, 130);
const Size kLowerButtonSize(140, 140);
// Half of this, (90, 35), is the plate's centre, which the star icon's expected points subtract to
// get from the plate's position to its lower-left corner.
const Size kUpperPlateSize(180, 70);
const Size kSidePlateSize(110, 110);

// These are compared as text with the strategy's typeName(). In the table each child of a plate
// has kFollow, while the HUD's own children have kMove or, for the side plates, kSideMove.
constexpr const char* kMove = "ButtonShowMove";
constexpr const char* kFollow = "ButtonShowFollow";
constexpr const char* kSideMove = "ButtonShowSideBtnMove";

// Where a widget stands: a plate (or main widget) of the HUD, or a child of its plate.
enum class Place { Hud, UpperIcon, StarIcon, Centre, Bar, PassIcon };

// One expected widget. The order of the rows is itself tested: the rows with plate -1 must match
// the HUD's child list, and the rows naming a plate must match that plate's widget children, so
// swapping two siblings in the table fails a test.
struct WidgetRow {
    eUI_TYPE id;
    const char* type;
    const char* image;
    const char* strategy;
    int plate;  // the plate's id for a child, -1 for a child of the HUD
    // Read for children of a plate only, to choose their expected point. A child row left at
    // Place::Hud is reported as a failure by the placement switch.
    Place place;
    // The complete list of eUI_FIELD numbers. A group left out here fails just as an extra one
    // does, because membership is checked both ways over the whole field range.
    std::vector<int> groups;
};

// Every widget in construction order: the HUD's own children, each followed by its children.
const std::vector<WidgetRow> kWidgets = {
    {UI_TYPE_INGAME_MISSION_HUD, "UIInGameMissionHud", "side_hud_bg.png", kMove, -1, Place::Hud, {5, 7}},
    {UI_TYPE_INGAME_ITEM_HUD, "UIInGameItemHud", "side_hud_bg_02.png", kMove, -1, Place::Hud, {5, 8}},
    {UI_TYPE_START_BTN, "UIStartButton", "btn_play.png", kMove, -1, Place::Hud, {1, 2}},
    {UI_TYPE_HEART_BTN, "UIHeartButton", "label_back.png", kMove, -1, Place::Hud, {1, 4}},
    {UI_TYPE_HEART_ICON_BTN, "UIHeartIconButton", "icon_heart.png", kFollow, 1, Place::UpperIcon, {1, 4}},
    {UI_TYPE_COIN_BTN, "UICoinButton", "label_back.png", kMove, -1, Place::Hud, {1, 4, 9}},
    {UI_TYPE_COIN_ICON_BTN, "UICoinIconButton", "icon_coin.png", kFollow, 3, Place::UpperIcon, {1, 4, 9}},
    {UI_TYPE_STAR_BTN, "UIStarButton", "label_back.png", kMove, -1, Place::Hud, {1, 4}},
    {UI_TYPE_STAR_ICON_BTN, "UIStarIconButton", "icon_star.png", kFollow, 5, Place::StarIcon, {1, 4}},
    {UI_TYPE_TASK_BTN, "UITaskButton", "btn_mission.png", kMove, -1, Place::Hud, {1, 2}},
    {UI_TYPE_AREA_BTN, "UIAreaButton", "btn_album.png", kMove, -1, Place::Hud, {1, 2}},
    {UI_TYPE_HOME_OPTION_BTN, "UIHomeOptionButton", "btn_option.png", kMove, -1, Place::Hud, {1, 2}},
    {UI_TYPE_INGAME_OPTION_BTN, "UIInGameOptionButton", "btn_option.png", kMove, -1, Place::Hud, {5, 6}},
    {UI_TYPE_SPECIAL_BASKET_BTN, "UISpecialBasketButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_SPECIAL_BASKET_ICON_BTN, "UISpecialBasketIconButton", "home_special_basket_01.png", kFollow, 31,
     Place::Centre, {1, 2, 3}},
    {UI_TYPE_SPECIAL_BASKET_GAUGE, "UISpecialBasketGauge", "home_sub_gage02.png", kFollow, 31, Place::Bar, {1, 2, 3}},
    {UI_TYPE_DAILY_ADS_BTN, "UIDailyAdsButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_DAILY_ADS_ICON_BTN, "UIDailyAdsIconButton", "home_sub_ad.png", kFollow, 34, Place::Centre, {1, 2, 3}},
    {UI_TYPE_DAILY_ADS_GAUGE, "UIDailyAdsGauge", "home_sub_gage02.png", kFollow, 34, Place::Bar, {1, 2, 3}},
    {UI_TYPE_PIGGY_BANK_BTN, "UIPiggyBankButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_PIGGY_BANK_ICON_BTN, "UIPiggyBankIconButton", "home_sub_pig.png", kFollow, 37, Place::Centre, {1, 2, 3}},
    {UI_TYPE_PIGGY_BANK_COIN_BAR, "UIPiggyBankCoinBar", "home_sub_blank.png", kFollow, 37, Place::Bar, {1, 2, 3}},
    {UI_TYPE_SPECIAL_PACK_BTN, "UISpecialPackButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_SPECIAL_PACK_ICON_BTN, "UISpecialPackIconButton", "home_sub_box_02.png", kFollow, 18, Place::Centre,
     {1, 2, 3}},
    {UI_TYPE_BEGINNER_PACK_BTN, "UIBeginnerPackButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_BEGINNER_PACK_ICON_BTN, "UIBeginnerPackIconButton", "home_sub_box.png", kFollow, 20, Place::Centre,
     {1, 2, 3}},
    {UI_TYPE_BEGINNER_PACK_TIMER, "UIBeginnerPackTimer", "home_sub_blank.png", kFollow, 20, Place::Bar, {1, 2, 3}},
    {UI_TYPE_PROPELLER_BTN, "UIPropellerButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_PROPELLER_GAUGE, "UIPropellerGauge", "home_sub_icon_gage02.png", kFollow, 23, Place::Centre, {1, 2, 3}},
    {UI_TYPE_PROPELLER_ICON_BTN, "UIPropellerIconButton", "icon_block_rocket0000.png", kFollow, 23, Place::Centre,
     {1, 2, 3}},
    {UI_TYPE_PROPELLER_TIMER, "UIPropellerTimer", "home_sub_blank.png", kFollow, 23, Place::Bar, {1, 2, 3}},
    {UI_TYPE_MAGIC_PASS_BTN, "UIMagicPassButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_MAGIC_PASS_GAUGE, "UIMagicPassGauge", "home_sub_icon_gage02.png", kFollow, 27, Place::Centre, {1, 2, 3}},
    {UI_TYPE_MAGIC_PASS_ICON_BTN, "UIMagicPassIconButton", "home_sub_pass.png", kFollow, 27, Place::PassIcon,
     {1, 2, 3}},
    {UI_TYPE_MAGIC_PASS_TIMER, "UIMagicPassTimer", "home_sub_blank.png", kFollow, 27, Place::Bar, {1, 2, 3}},
    {UI_TYPE_CEILING_SYSTEM_BTN, "UICeilingSystemButton", "home_sub_01.png", kSideMove, -1, Place::Hud, {1, 2, 3}},
    {UI_TYPE_CEILING_SYSTEM_GAUGE, "UICeilingSystemGauge", "home_sub_icon_gage02.png", kFollow, 42, Place::Centre,
     {1, 2, 3}},
    {UI_TYPE_CEILING_SYSTEM_ICON_BTN, "UICeilingSystemIconButton", "home_sub_ex.png", kFollow, 42, Place::Centre,
     {1, 2, 3}},
};

// The side plates with the feature whose state makes each visible.
struct SidePlate {
    eUI_TYPE id;
    // Chooses the screen edge in expectedPlacement: true waits beyond the left edge, false beyond
    // the right.
    bool left;
    DataInfo::eOpenInfo feature;
};

// The ceiling system plate has no row because no DataInfo feature is tied to it here; the
// placement and visibility tests each handle it by hand. The left flag must agree with the side on
// which the HUD builds the plate.
const SidePlate kFeaturePlates[] = {
    {UI_TYPE_SPECIAL_BASKET_BTN, true, DataInfo::OPEN_BASKET},
    {UI_TYPE_DAILY_ADS_BTN, true, DataInfo::OPEN_DAILY_ADS},
    {UI_TYPE_PIGGY_BANK_BTN, true, DataInfo::OPEN_PIGGY_BANK},
    {UI_TYPE_SPECIAL_PACK_BTN, true, DataInfo::OPEN_SPECIAL_PACK},
    {UI_TYPE_BEGINNER_PACK_BTN, false, DataInfo::OPEN_BEGINNERS_PACK},
    {UI_TYPE_PROPELLER_BTN, false, DataInfo::OPEN_PROPELLER},
    {UI_TYPE_MAGIC_PASS_BTN, false, DataInfo::OPEN_MAGIC_PASS},
};

std::string describe(const Vec2& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Checks both coordinates with non-fatal expectations, so one wrong point does not hide the others
// in a loop. Each message carries the full pair, since a single coordinate rarely shows which
// formula went wrong.
void expectPoint(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what << ": " << describe(actual) << " vs " << describe(expected);
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what << ": " << describe(actual) << " vs " << describe(expected);
}

// The widget children of a node, in child order (a widget's strategy is a child too and is left out).
std::vector<UIBaseBtn*> widgetChildren(const platform::Node* node) {
    // Stays empty for a plate without widget children, such as the start button. The order is kept
    // so that callers can compare the result directly with the table's order.
    std::vector<UIBaseBtn*> out;
    for (platform::Node* child : node->children()) {
        if (auto* widget = dynamic_cast<UIBaseBtn*>(child)) out.push_back(widget);
    }
    return out;
}

// Returns the whole manifest byte for byte, so that a test can put one line in front and leave the
// rest as it was. A file that cannot be opened gives an empty string rather than an error.
std::string readShippedManifest() {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The helpers ask the UIManager for the HUD on each call and keep no pointer, which matters
// because several tests boot more than one game in a single body. They need a booted game.
class HudConstruction : public GameFixture {
protected:
    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }
    // Takes an int so that tests can loop over plain id numbers as well as enum values. The answer
    // is null for an id that is not registered.
    static UIBaseBtn* widget(int id) { return hud()->FindUIBtn(static_cast<eUI_TYPE>(id)); }
    // Searches the group for the widget's pointer, not its id, so the caller first asserts that
    // the widget exists; a null would otherwise be searched for as if it were a member.
    static bool inGroup(int id, int field) {
        const std::vector<UIBaseBtn*> group = hud()->GetGroupUIBtn(static_cast<MainHud::eUI_FIELD>(field));
        return std::find(group.begin(), group.end(), widget(id)) != group.end();
    }
};

// ---- order and tree -----------------------------------------------------------------------------

TEST_F(HudConstruction, HudChildrenStandInConstructionOrderWithTheDarkLayersAbove) {
    ASSERT_TRUE(bootGame());
    ASSERT_NE(hud(), nullptr);
    std::vector<const platform::Node*> expected;
    // Children of plates are left out because they hang under their plate and never appear in the
    // HUD's own child list. The table gives 18 HUD children, and the label and two dark layers
    // bring the expected list to 21.
    for (const WidgetRow& row : kWidgets) {
        if (row.plate < 0) expected.push_back(widget(row.id));
    }
    expected.push_back(hud()->getBlinkLabel());
    expected.push_back(hud()->getBackBG());
    expected.push_back(hud()->getFrontBackBG());
    for (const platform::Node* node : expected) ASSERT_NE(node, nullptr);

    // Child order is local z, then arrival: the widgets and the label at 0, the dark layers at 1.
    const std::vector<platform::Node*>& children = hud()->children();
    // Fatal because the loop below indexes both lists with the same i. It also catches an
    // additional child of the HUD that the table does not know.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i], expected[i]) << "child " << i << " is a " << children[i]->typeName();
    }
    // Stops before the last two entries, the dark layers. With 21 entries it covers indices 0 to
    // 18, the 18 widgets and the blink label. Adding 2 to i instead of subtracting it from the
    // unsigned size avoids wrapping on a short list.
    for (std::size_t i = 0; i + 2 < expected.size(); ++i) EXPECT_EQ(expected[i]->localZOrder(), MainHud::kWidgetZ);
    EXPECT_EQ(hud()->getBackBG()->localZOrder(), MainHud::kDarkLayerZ);
    EXPECT_EQ(hud()->getFrontBackBG()->localZOrder(), MainHud::kDarkLayerZ);
}

// Checks each row against the live widget, then uses the rows that have no plate a second time to
// compare their whole child list. A child under the wrong plate therefore shows up at its own row
// and again at both plates involved.
TEST_F(HudConstruction, EachWidgetHasItsClassPictureStrategyParentAndChildOrder) {
    ASSERT_TRUE(bootGame());
    ASSERT_NE(hud(), nullptr);
    for (const WidgetRow& row : kWidgets) {
        SCOPED_TRACE(std::string("id ") + std::to_string(row.id) + " " + row.type);
        UIBaseBtn* w = widget(row.id);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->typeName(), row.type);
        EXPECT_EQ(w->normalImageName(), row.image);
        ASSERT_NE(w->getShowStrategy(), nullptr);
        EXPECT_STREQ(w->getShowStrategy()->typeName(), row.strategy);
        // The cast gives both branches of the conditional one common type; MainHud and UIBaseBtn
        // pointers would not convert to each other.
        const platform::Node* parent = row.plate < 0 ? static_cast<const platform::Node*>(hud()) : widget(row.plate);
        EXPECT_EQ(w->parent(), parent);

        if (row.plate >= 0) continue;
        // The plate's widget children: the rows that follow it, in the same order.
        std::vector<UIBaseBtn*> expected;
        // Collects by plate id over the whole table. For plate 23 this gives gauge, icon, timer in
        // that order, so a gauge made after its icon would fail even though all three are present.
        for (const WidgetRow& child : kWidgets) {
            if (child.plate == row.id) expected.push_back(widget(child.id));
        }
        EXPECT_EQ(widgetChildren(w), expected);
    }
}

TEST_F(HudConstruction, EachWidgetBelongsToExactlyItsGroups) {
    ASSERT_TRUE(bootGame());
    ASSERT_NE(hud(), nullptr);
    for (const WidgetRow& row : kWidgets) {
        ASSERT_NE(widget(row.id), nullptr) << row.type;
        // Walks every field from home to coin instead of only the listed ones, so a widget that
        // slipped into an additional group is found too. The start button, for example, must be in
        // 1 and 2 and be absent from the rest.
        for (int field = MainHud::UI_FIELD_HOME; field <= MainHud::UI_FIELD_COIN; ++field) {
            const bool member = std::find(row.groups.begin(), row.groups.end(), field) != row.groups.end();
            EXPECT_EQ(inGroup(row.id, field), member) << row.type << " in group " << field;
        }
    }
}

// Works in two steps: the table is first compared with an independent list of ids, then the HUD is
// asked for those ids. Without the first step a widget missing from the table would go unnoticed
// by the tests that loop over it.
TEST_F(HudConstruction, RegistryHoldsEveryMadeIdAndNoneOfTheUnmade) {
    ASSERT_TRUE(bootGame());
    ASSERT_NE(hud(), nullptr);
    std::vector<int> made;
    for (const WidgetRow& row : kWidgets) made.push_back(row.id);
    // Rows stand in construction order, which is not id order, so they are sorted before the
    // comparison with the ascending list.
    std::sort(made.begin(), made.end());
    std::vector<int> expectedMade;
    for (int id = 0; id <= 44; ++id) {
        // Seven ids of the 45 from 0 to 44 are skipped, which leaves 38, the number of rows in the
        // table. A newly constructed widget needs both its row and a change to this condition.
        if (id == 8 || id == 10 || (id >= 13 && id <= 15) || id == 40 || id == 41) continue;
        expectedMade.push_back(id);
    }
    // Compares complete sorted lists, so a duplicated row fails here as well as a missing one.
    EXPECT_EQ(made, expectedMade) << "the widget table covers every constructed id";
    for (int id : expectedMade) EXPECT_NE(widget(id), nullptr) << "id " << id;
    for (int id : {8, 10, 40, 41}) EXPECT_EQ(widget(id), nullptr) << "id " << id;
    // The mission cells (13 to 15) are the mission panel's own, made once it fills its cells as the
    // HUD enters the scene; construction never registers them (see the HUD outside the scene below).
}

TEST_F(HudConstruction, HudOutsideTheSceneRegistersTheConstructedIdsOnly) {
    ASSERT_TRUE(bootGame());
    // A second HUD beside the booted one. It is given no parent, so it does not enter the scene
    // and its mission panel fills no cells; that is why 13 to 15 can be expected to be null here
    // but not on the booted HUD.
    MainHud* fresh = MainHud::create();
    ASSERT_NE(fresh, nullptr);
    // Holds a reference of the test's own while the HUD has no parent to own it. Only non-fatal
    // checks stand between this and the release, so a failing id cannot skip the release.
    fresh->retain();
    for (const WidgetRow& row : kWidgets) EXPECT_NE(fresh->FindUIBtn(row.id), nullptr) << row.type;
    for (int id : {8, 10, 13, 14, 15, 40, 41}) EXPECT_EQ(fresh->FindUIBtn(static_cast<eUI_TYPE>(id)), nullptr) << id;
    fresh->release();
}

// ---- placement ----------------------------------------------------------------------------------

struct ScreenCase {
    const char* name;
    Size frame;
    // Multiplies the distance from the screen edge in the shown position of the three in-game
    // widgets only; their hidden positions and the home widgets do not use it.
    float k;  // the board widgets' inset scale
    // Used by the in-game widgets alone. The home widgets keep the full kNotch on every screen, so
    // on a narrow one the two groups have different insets.
    float o;  // the board widgets' notch inset
    Size option;  // the option button's frame
};

// The 1440x720 case sits exactly on the ratio 2 and takes the narrow values, which pins the side
// on which the boundary falls. The 120x80 cases exist because a square option button cannot tell a
// formula using its width from one using its height.
const ScreenCase kScreens[] = {
    {"wide 1560x720", {1560, 720}, 1.0f, kNotch, kOptionSize},
    {"two to one 1440x720", {1440, 720}, 0.8f, 0.f, kOptionSize},
    {"narrow 1280x720", {1280, 720}, 0.8f, 0.f, kOptionSize},
    {"narrow 1280x720, option 120x80", {1280, 720}, 0.8f, 0.f, {120, 80}},
    {"wide 1560x720, option 120x80", {1560, 720}, 1.0f, kNotch, {120, 80}},
};

struct Expected {
    int id;
    Size size;
    // The hidden position, which is also where the widget must stand right after boot.
    Vec2 source;
    Vec2 destination;
};

// Gives the expected points of every direct HUD child for one screen, written out independently of
// the HUD's own code. Positions are widget centres, so half a size beyond an edge is just out of
// view. For the mission panel at 1560x720, the source x is 35 - 125 = -90 and the destination x is
// 35 + 145 = 180; at 1280x720 they are -125 and 0.8 * 145 = 116.
std::vector<Expected> expectedPlacement(const ScreenCase& c, float W, float H) {
    const float k = c.k, o = c.o, n = kNotch;
    // The option buttons use half the width for the hidden height but half the height for the
    // shown one, plus 12.5. With 120x80 on a height of 720 the source y is 720 - 20 - 60 = 640 and
    // the destination y is 720 - 20 - 40 + 12.5 = 672.5, so the button changes height as it slides
    // in. Making the two terms alike would break the expectation.
    const Size mp = kMissionPanelSize, ib = kItemBarSize, op = c.option, st = kStartSize;
    // Lower buttons rise and upper plates drop at a fixed x. On a height of 720 the task button
    // goes from y -70 to 90 at x 35 + 20 + 70 = 125, and the heart plate from y 755 to 680 at x
    // 175.
    const Size lb = kLowerButtonSize, up = kUpperPlateSize, sp = kSidePlateSize;
    std::vector<Expected> out = {
        {UI_TYPE_INGAME_MISSION_HUD, mp, {o - mp.width / 2, H / 2}, {o + k * (mp.width / 2 + 20), H / 2}},
        {UI_TYPE_INGAME_ITEM_HUD, ib, {W + ib.width / 2 - o, H / 2}, {W - k * (20 + ib.width / 2) - o, H / 2}},
        {UI_TYPE_INGAME_OPTION_BTN, op, {W + op.width / 2 - o, H - 20 - op.width / 2},
         {W - k * (32 + op.width / 2) - o, H - 20 - op.height / 2 + 12.5f}},
        {UI_TYPE_START_BTN, st, {W + st.width / 2 - n, st.height / 2 + 20}, {W - st.width / 2 - 20 - n, st.height / 2 + 20}},
        {UI_TYPE_TASK_BTN, lb, {n + 20 + lb.width / 2, -lb.height / 2}, {n + 20 + lb.width / 2, lb.height / 2 + 20}},
        {UI_TYPE_AREA_BTN, lb, {n + 180 + lb.width / 2, -lb.height / 2}, {n + 180 + lb.width / 2, lb.height / 2 + 20}},
        {UI_TYPE_HOME_OPTION_BTN, op, {W + op.width / 2 - n, H - 20 - op.width / 2},
         {W - 30 - op.width / 2 - n, H - 20 - op.height / 2 + 12.5f}},
        {UI_TYPE_HEART_BTN, up, {n + 140, H + up.height / 2}, {n + 140, H - up.height / 2 - 5}},
        {UI_TYPE_COIN_BTN, up, {n + 350, H + up.height / 2}, {n + 350, H - up.height / 2 - 5}},
        {UI_TYPE_STAR_BTN, up, {n + 560, H + up.height / 2}, {n + 560, H - up.height / 2 - 5}},
    };
    // All plates of one side share the same two points, because these are the values from
    // construction, before any layout spreads the visible plates out.
    for (const SidePlate& p : kFeaturePlates) {
        if (p.left) {
            // The hidden point ignores the notch while the shown one includes it: x goes from -55
            // to 35 + 30 + 55 = 120, with y at 720 - 90 - 55 = 575 in both.
            out.push_back({p.id, sp, {-sp.width / 2, H - 90 - sp.width / 2}, {n + 30 + sp.width / 2, H - 90 - sp.height / 2}});
        } else {
            // Mirrors the left side. On a width of 1560, x goes from 1615 to 1560 - 30 - 55 - 35 =
            // 1440.
            out.push_back({p.id, sp, {W + sp.width / 2, H - 90 - sp.width / 2},
                           {W - 30 - sp.width / 2 - n, H - 90 - sp.height / 2}});
        }
    }
    // Added apart because this plate is not in kFeaturePlates; it has the same points as the other
    // right-hand plates.
    out.push_back({UI_TYPE_CEILING_SYSTEM_BTN, sp, {W + sp.width / 2, H - 90 - sp.width / 2},
                   {W - 30 - sp.width / 2 - n, H - 90 - sp.height / 2}});
    return out;
}

// Boots one game per screen case and compares size, hidden point, shown point and current
// position. The size comes along because every expected point is derived from it, so a changed
// frame line is reported as such and not only as a shifted position.
TEST_F(HudConstruction, WidgetsStandAtTheirSourcesAndKnowTheirDestinations) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        GameBootOptions options;
        options.frameSize = c.frame;
        if (c.option.width != kOptionSize.width || c.option.height != kOptionSize.height) {
            // The first matching frame line wins: this one comes before the shipped one.
            options.assetOverrides["assets.manifest"] =
                "frame btn_option.png " + std::to_string(static_cast<int>(c.option.width)) + " " +
                std::to_string(static_cast<int>(c.option.height)) + "\n" + readShippedManifest();
        }
        ASSERT_TRUE(bootGame(options));
        ASSERT_NE(hud(), nullptr);
        // A fresh first launch: every side plate is closed, so no layout has moved one.
        const Size visible = runtime().visibleSize();
        // The formulas take the visible area to be as large as the frame. If this fails, the
        // position failures that follow are a consequence of it.
        EXPECT_FLOAT_EQ(visible.width, c.frame.width);
        EXPECT_FLOAT_EQ(visible.height, c.frame.height);
        for (const Expected& e : expectedPlacement(c, visible.width, visible.height)) {
            const std::string what = "id " + std::to_string(e.id);
            UIBaseBtn* w = widget(e.id);
            ASSERT_NE(w, nullptr) << what;
            EXPECT_FLOAT_EQ(w->contentSize().width, e.size.width) << what;
            EXPECT_FLOAT_EQ(w->contentSize().height, e.size.height) << what;
            expectPoint(w->getSrcPosition(), e.source, what + " source");
            expectPoint(w->getDestPosition(), e.destination, what + " destination");
            // Must be read before the game is stepped, since the home group starts to move once it
            // is shown.
            expectPoint(w->position(), e.source, what + " position right after boot");
        }
        // Ends this game before the next case boots with another frame size and manifest.
        harness().teardown();
    }
}

// Checks positions in the plate's own coordinates, counted from its lower-left corner. For most
// children the source and destination equal the current position, as they move with the plate; the
// star icon alone keeps points in HUD coordinates.
TEST_F(HudConstruction, PlateChildrenStandAtTheirPointsInThePlate) {
    ASSERT_TRUE(bootGame());
    ASSERT_NE(hud(), nullptr);
    const Vec2 upperIcon(28, 40);
    for (const WidgetRow& row : kWidgets) {
        if (row.plate < 0) continue;
        SCOPED_TRACE(row.type);
        UIBaseBtn* w = widget(row.id);
        UIBaseBtn* plate = widget(row.plate);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(plate, nullptr);
        // Taken from the live plate, so one set of formulas serves both kinds: an upper plate of
        // 180x70 has its centre at (90, 35), a side plate of 110x110 at (55, 55), with bars at
        // (55, 15) and the pass icon at (55, 60).
        const Size ps = plate->contentSize();
        const Vec2 centre(ps.width / 2, ps.height / 2);
        Vec2 point;
        Vec2 source;
        Vec2 destination;
        switch (row.place) {
            case Place::UpperIcon: point = source = destination = upperIcon; break;
            case Place::StarIcon:
                // Where the icon stands on the HUD while its plate is hidden or shown.
                point = upperIcon;
                // The plate's position is its centre, so subtracting the centre offset gives its
                // lower-left corner, and the icon's point is added to that. On a height of 720 the
                // hidden plate at (595, 755) puts the icon at (533, 760), and the shown plate at
                // (595, 680) puts it at (533, 685).
                source = plate->getSrcPosition() + upperIcon - centre;
                destination = plate->getDestPosition() + upperIcon - centre;
                break;
            case Place::Centre: point = source = destination = centre; break;
            case Place::Bar: point = source = destination = Vec2(ps.width / 2, 15); break;
            case Place::PassIcon: point = source = destination = centre + Vec2(0, 5); break;
            // The continue goes on with the next row, since the three points were left unset and
            // comparing them would only add misleading failures.
            case Place::Hud: ADD_FAILURE() << "a child row without a child place"; continue;
        }
        expectPoint(w->position(), point, "position");
        expectPoint(w->getSrcPosition(), source, "source");
        expectPoint(w->getDestPosition(), destination, "destination");
    }
    // The star plate stands where the table says, so the icon's points are not vacuous.
    const float H = runtime().visibleSize().height;
    expectPoint(widget(UI_TYPE_STAR_ICON_BTN)->getSrcPosition(), Vec2(kNotch + 560 + 28 - 90, H + 35 + 40 - 35),
                "star icon source");
    expectPoint(widget(UI_TYPE_STAR_ICON_BTN)->getDestPosition(), Vec2(kNotch + 560 + 28 - 90, H - 35 - 5 + 40 - 35),
                "star icon destination");
}

// ---- visibility after construction --------------------------------------------------------------

struct SaveCase {
    const char* name;
    bool savedGame;      // false: a fresh first launch
    int clearCount;
    // The first number selects the feature and the last is the introduced flag. A flag of 1 is not
    // enough by itself: at clear count 5 the propeller item (10#6#1) stays hidden because its open
    // level of 6 is not reached, while the basket item (6#20#1) is visible because the table opens
    // it at 2.
    std::string openInfo;  // "(feature#level#introduced)" items
    // The full set of feature plates expected to be visible; any plate of kFeaturePlates not named
    // here must be hidden.
    std::vector<eUI_TYPE> visible;
    // The answer is 0 while the open level is not reached, and 1 once it is reached but the
    // feature is not introduced. Use -1 when the hidden plates differ among themselves or when
    // none is hidden.
    int hiddenState;  // what the unlock topic answers for every hidden plate's feature (-1: varies)
};

// Open levels (open_level.csv): basket 2, piggy bank 2, beginner pack 3, magic pass 3, daily ads 4,
// special pack 5, propeller 6. The saved levels are stale on purpose: the table's level wins.
const SaveCase kSaves[] = {
    {"first launch", false, 0, "", {}, 0},
    {"clear count 20: basket, daily ads, beginner pack and propeller introduced, piggy bank, special pack and "
     "magic pass reached only",
     true, 20, "(4#3#1)(5#5#0)(6#20#1)(8#15#1)(9#18#0)(10#30#1)(11#35#0)",
     {UI_TYPE_SPECIAL_BASKET_BTN, UI_TYPE_DAILY_ADS_BTN, UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_PROPELLER_BTN}, 1},
    {"clear count 5: beginner pack and basket introduced, propeller introduced but not reached", true, 5,
     "(4#3#1)(5#5#0)(6#20#1)(8#15#0)(9#2#0)(10#6#1)(11#3#0)", {UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_SPECIAL_BASKET_BTN},
     -1},
    {"clear count 3: basket introduced, daily ads and propeller introduced but not reached", true, 3,
     "(4#3#0)(5#5#0)(6#2#1)(8#4#1)(9#2#0)(10#6#1)(11#3#0)", {UI_TYPE_SPECIAL_BASKET_BTN}, -1},
    {"clear count 1: basket and daily ads introduced but not reached", true, 1,
     "(4#3#0)(5#5#0)(6#2#1)(8#4#1)(9#2#0)(10#6#0)(11#3#0)", {}, 0},
    {"clear count 35: every feature introduced", true, 35, "(4#3#1)(5#5#1)(6#20#1)(8#15#1)(9#18#1)(10#30#1)(11#35#1)",
     {UI_TYPE_SPECIAL_BASKET_BTN, UI_TYPE_DAILY_ADS_BTN, UI_TYPE_PIGGY_BANK_BTN, UI_TYPE_SPECIAL_PACK_BTN,
      UI_TYPE_BEGINNER_PACK_BTN, UI_TYPE_PROPELLER_BTN, UI_TYPE_MAGIC_PASS_BTN}, -1},
    {"clear count 35: every feature reached, none introduced", true, 35,
     "(4#3#0)(5#5#0)(6#20#0)(8#15#0)(9#18#0)(10#30#0)(11#35#0)", {}, 1},
};

// Checks the unlock topic's answer before the widget for each plate. A failure then shows whether
// the save was read differently from what the case means or the HUD drew the wrong conclusion from
// a correct state.
TEST_F(HudConstruction, SidePlatesAreVisibleOnlyWhenTheirFeatureIsIntroduced) {
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.name);
        GameBootOptions options;
        if (c.savedGame) {
            // Without these entries the boot is a first launch. NotFirstLogin goes in together
            // with the progress so that the game starts as a saved one.
            options.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Int("GameClearCount", c.clearCount),
                             StoreEntry::String("OpenInfo", c.openInfo)};
        }
        ASSERT_TRUE(bootGame(options));
        ASSERT_NE(hud(), nullptr);
        UserSaveData* save = UserSaveData::PeekInstance();
        ASSERT_NE(save, nullptr);
        DataInfo* unlock = save->GetDataInfo(UserSaveData::OPEN_INFO);
        ASSERT_NE(unlock, nullptr);
        for (const SidePlate& p : kFeaturePlates) {
            const bool shown = std::find(c.visible.begin(), c.visible.end(), p.id) != c.visible.end();
            // The save gives the state the case means.
            const int state = unlock->CheckEventInfo(p.feature);
            // State 2, reached and introduced, is the only one that shows a plate.
            EXPECT_EQ(state == 2, shown) << "feature " << p.feature;
            // Tells the two hidden states apart, which visibility alone cannot do.
            if (!shown && c.hiddenState >= 0) {
                EXPECT_EQ(state, c.hiddenState) << "feature " << p.feature;
            }
            ASSERT_NE(widget(p.id), nullptr) << "id " << p.id;
            EXPECT_EQ(widget(p.id)->isVisible(), shown) << widget(p.id)->typeName();
        }
        // The rooms topic answers room 1 of 7, so the ceiling plate is hidden whatever the save.
        ASSERT_NE(widget(UI_TYPE_CEILING_SYSTEM_BTN), nullptr);
        EXPECT_FALSE(widget(UI_TYPE_CEILING_SYSTEM_BTN)->isVisible());
        // Each case needs its own boot, because plate visibility is read here as construction left
        // it.
        harness().teardown();
    }
}

}  // namespace
