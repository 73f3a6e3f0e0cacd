// The butler baskets: the win-streak show of a level's opening. A basket flies in from the left
// between two turning glows, lets one to three item icons fly onto random plain cells, where they
// become specials (fish, bomb, five-match), and flies out to the right; then play starts.
//
// Invariants: the basket holder is made once and stays a board child for the whole run; every show
// rebuilds the basket inside it for the current stack. Every exit of a started show ends the
// opening exactly once through endButlerShow, which first drops an end still timed by an earlier
// show, so two shows never both end the opening. A board without a plain cell shows nothing and
// starts play at once.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/MathManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

// The holder and the basket inside it.
constexpr float kHolderSize = 322.f;
constexpr int kZHolder = 10000;
constexpr int kZGlow = 9999;
constexpr int kZDust = 9998;
constexpr int kZFreeIcon = 10001;
constexpr int kZCover = 100;
constexpr float kGlobalZCover = 1.f;
constexpr const char* kBasketName = "basket";
constexpr const char* kCoverName = "Cuver";
constexpr const char* kIconNames[3] = {"Missile", "Boom", "59"};
constexpr const char* kIconFrames[3] = {"a_icon_item_06.png", "a_icon_item_03.png", "a_icon_item_07.png"};
// The maker kinds the icons turn their cells into: fish, bomb, five-match.
constexpr int kIconKinds[3] = {5, 3, 4};
// The delay of the next icon's flight after each icon that flies.
constexpr float kIconDelayAfter[3] = {0.25f, 0.4f, 0.55f};

// One stack's basket: its picture, its cover and its icons' places in the picture's coordinates
// (an icon without a place is not in the basket).
struct BasketLook {
    const char* picture;
    const char* cover;
    bool hasIcon[3];
    platform::Vec2 iconAt[3];
};
constexpr BasketLook kBasketLooks[3] = {
    {"basket_image1_01.png", "basket_image1_02.png", {true, false, false}, {{207.5f, 190.f}, {}, {}}},
    {"basket_image2_01.png", "basket_image2_02.png", {true, true, false}, {{257.5f, 175.f}, {157.5f, 190.f}, {}}},
    {"basket_image3_01.png", "basket_image3_02.png", {true, true, true},
     {{207.5f, 220.f}, {142.5f, 190.f}, {272.5f, 170.f}}},
};
constexpr const char* kBareBasket = "basket_image1_01.png";

// The flight in: the holder's start, the fade of its children, the curve to the centre.
constexpr float kOffScreen = 170.f;
constexpr float kStartY = -100.f;
constexpr float kStartRotation = 45.f;
constexpr float kStartScale = 0.84f;
constexpr float kFadeIn = 0.28f;
constexpr float kFlyIn = 0.7f;
// The basket's swing: (duration, target angle) after a first wait; the release comes inside the
// fifth swing, 1.7142857 s after the start.
constexpr float kSwingWait = 0.21f;
constexpr float kReleaseWait = 0.2142857f;
constexpr float kFlyOut = 0.6f;
constexpr float kFlyOutTurn = 0.2f;
constexpr float kFlyOutAngle = 40.f;
constexpr float kBasketLeaves = 0.5f;

// The glows behind the basket.
constexpr const char* kGlowFrame = "eff_daily.png";
constexpr float kGlowScale = 3.3f;
constexpr float kGlowTurn = 180.f;
constexpr float kGlowWaits[2] = {0.21f, 0.2142857f};

// The dust of the arrival and the trail of the departure.
constexpr const char* kDustFile = "Particles/basketeffect.plist";
constexpr float kDustScale = 1.2f;
constexpr float kDustHold = 1.6f;
constexpr float kTrailLead = 0.1f;
constexpr float kTrailHold = 1.0f;

// The icons' flights onto the cells.
constexpr float kFreeIconScale = 0.7f;
constexpr float kIconFlight = 0.5f;
constexpr float kIconLandedWidth = 75.f;
constexpr float kEndAfterLastIcon = 0.6f;

constexpr int kMissionAnyPlainBlock = 1000;
constexpr int kSoundBigBalloon = 41;
constexpr int kSpecialLikeNone = 10;


int drawBetween(int a, int b) {
    MathManager* math = MathManager::getShareGameMath();
    return math ? math->fnRandom(a, b) : a;
}

// The screen's edges and centre in board space.
struct ShowPath {
    float x0;  // left of the screen
    float x1;  // right of the screen
    platform::Vec2 centre;
};

ShowPath showPath(const PuzzlePlay& board) {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    ShowPath p;
    p.x0 = -0.5f * visible.width - kOffScreen;
    p.x1 = 0.5f * visible.width + kOffScreen;
    p.centre = board.toLocal(platform::Vec2(visible.width * 0.5f, visible.height * 0.5f) + origin);
    return p;
}

// The curve from the left onto the centre (the basket and the glows).
platform::Action* flyIn(const ShowPath& p) {
    return act::ease(EaseKind::SineOut, act::bezierTo(kFlyIn, platform::Vec2(0.2f * p.x0, -250.f),
                                                      platform::Vec2(0.05f * p.x0, -50.f), p.centre));
}

// The curve off to the right, turning to 40° (the basket and the glows).
platform::Action* flyOut(const ShowPath& p) {
    return act::ease(EaseKind::SineIn,
                     act::together({act::bezierTo(kFlyOut, platform::Vec2(0.05f * p.x1, -150.f),
                                                  platform::Vec2(0.2f * p.x1, -350.f), platform::Vec2(p.x1, -400.f)),
                                    act::rotateTo(kFlyOutTurn, kFlyOutAngle)}));
}

platform::Action* swing(float d, float angle) {
    return act::ease(EaseKind::SineInOut, act::rotateTo(d, angle));
}

}  // namespace

// ---- the start ----------------------------------------------------------------------------------

void PuzzlePlay::fnButlerApply() {
    ButlerApply = false;
    std::vector<platform::Vec2> plain;
    FindBlockPos_at_MissionType(kMissionAnyPlainBlock, plain);
    if (plain.empty()) {
        platform::log("[PuzzlePlay] fnButlerApply: no plain cell, play starts");
        PlayTutorial_at_MapIndex();
        return;
    }
    ButlerApply = true;
    if (!ButlerBaskets) {
        platform::Node* holder = platform::Node::create();
        if (!holder) {
            platform::log("[PuzzlePlay] fnButlerApply: no basket holder");
            ButlerApply = false;
            endButlerShow();
            return;
        }
        holder->setContentSize(platform::Size(kHolderSize, kHolderSize));
        holder->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        addChild(holder, kZHolder);
        ButlerBaskets = holder;
    }
    // An earlier show still under way gives up its end: this show ends the opening.
    stopActionsByTag(kTagButlerEnd);
    const ShowPath path = showPath(*this);
    const platform::Vec2 start(path.x0, kStartY);

    for (int i = 0; i < 2; ++i) {
        platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName(kGlowFrame);
        if (!glow) continue;
        glow->setPosition(start);
        glow->setScale(kGlowScale);
        addChild(glow, kZGlow);
        const float turn = i == 0 ? -kGlowTurn : kGlowTurn;
        glow->run(act::forever(act::sequence({act::rotateBy(1.f, turn), act::rotateBy(1.f, turn)})));
        glow->run(act::sequence({flyIn(path), act::wait(kGlowWaits[i]), act::wait(0.25f), act::wait(0.3f),
                                 act::wait(0.25f), act::wait(kBasketLeaves), flyOut(path), act::hide(),
                                 // Gone once off the screen: kept, two hidden glows turning forever
                                 // would pile up with every level that opens with the show.
                                 act::removeSelf()}));
    }

    for (auto& icon : ButlerIcons) icon.reset();
    platform::Node* holder = ButlerBaskets.get();
    fnButlerBasketSetting(holder, board_cells::basketStack());
    holder->stopActions();
    holder->setPosition(start);
    holder->setRotation(kStartRotation);
    holder->setVisible(true);
    holder->setOpacity(0);
    holder->setScale(kStartScale);
    for (platform::Node* child : holder->children()) {
        child->setOpacity(0);
        child->run(act::ease(EaseKind::SineIn, act::fadeIn(kFadeIn)));
    }
    // The release waits in plain time: only the swing beside it is eased.
    platform::Action* release = act::together(
        {act::sequence({act::wait(kReleaseWait), act::call([this] { fnButlerActionStep1(); })}), swing(0.3f, -2.f)});
    holder->run(act::together({
        act::sequence({act::wait(kSwingWait), act::ease(EaseKind::SineOut, act::rotateTo(0.49f, -30.f)),
                       swing(0.25f, 20.f), swing(0.3f, -10.f), swing(0.25f, 5.f), release, swing(0.35f, 0.f)}),
        flyIn(path),
        act::fadeIn(kFadeIn),
    }));

    if (platform::ParticleNode* dust = platform::ParticleNode::createFromFile(kDustFile)) {
        dust->setScale(kDustScale);
        dust->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        dust->setPosition(path.x0, -250.f);
        addChild(dust, kZDust);
        dust->run(act::sequence(
            {act::ease(EaseKind::SineOut,
                       act::bezierTo(kFlyIn, platform::Vec2(0.4f * path.x0, -400.f),
                                     platform::Vec2(0.05f * path.x0, -200.f), path.centre + platform::Vec2(0.f, -50.f))),
             act::wait(kDustHold), act::removeSelf()}));
    }
    fnSoundControllAtIndex(kSoundBigBalloon);
}

void PuzzlePlay::fnButlerBasketSetting(platform::Node* holder, int stack) {
    if (!holder) return;
    holder->removeAllChildren(true);
    const bool known = stack >= 1 && stack <= 3;
    const BasketLook* look = known ? &kBasketLooks[stack - 1] : nullptr;
    platform::SpriteNode* basket = platform::SpriteNode::createWithFrameName(look ? look->picture : kBareBasket);
    if (!basket) {
        platform::log("[PuzzlePlay] fnButlerBasketSetting: no basket picture for stack %d", stack);
        return;
    }
    const platform::Size box = holder->contentSize();
    const platform::Size size = basket->contentSize();
    basket->setPosition(box.width * 0.5f, box.height * 0.5f);
    if (size.height > 0.f) basket->setScale(box.height / size.height);
    holder->addChild(basket, 0, std::string(kBasketName));
    if (!look) return;
    for (int i = 0; i < 3; ++i) {
        if (!look->hasIcon[i]) continue;
        platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(kIconFrames[i]);
        if (!icon) continue;
        icon->setPosition(look->iconAt[i]);
        basket->addChild(icon, 0, std::string(kIconNames[i]));
    }
    if (platform::SpriteNode* cover = platform::SpriteNode::createWithFrameName(look->cover)) {
        cover->setPosition(size.width * 0.5f, size.height * 0.5f);
        cover->setGlobalZOrder(kGlobalZCover);
        basket->addChild(cover, kZCover, std::string(kCoverName));
    }
}

// ---- the release --------------------------------------------------------------------------------

void PuzzlePlay::fnButlerActionStep1() {
    platform::Node* holder = ButlerBaskets.get();
    platform::Node* basket = holder ? holder->childByName(kBasketName) : nullptr;
    if (!basket) {
        platform::log("[PuzzlePlay] fnButlerActionStep1: no basket to release");
        ButlerApply = false;
        endButlerShow();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        platform::Node* icon = basket->childByName(kIconNames[i]);
        ButlerIcons[i] = icon;
        if (!icon) continue;
        // The icon keeps its place on the screen as it moves from the basket to the board.
        const platform::Vec2 onBoard = toLocal(basket->toWorld(icon->position()));
        icon->removeFromParentAndCleanup(false);
        addChild(icon, kZFreeIcon);
        icon->setPosition(onBoard);
        icon->setScale(kFreeIconScale);
    }
    fnButlerActionStep2();
    const ShowPath path = showPath(*this);
    holder->run(act::sequence(
        {act::wait(kBasketLeaves), act::call([this] { fnBasketsEffect(); }), flyOut(path), act::hide()}));
}

void PuzzlePlay::fnButlerActionStep2() {
    // Plain cells without a special at this moment: the start boosters may have placed theirs.
    std::vector<std::pair<int, int>> cells;  // (column, row)
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (!b.Sprite || b.TopType != 0) continue;
            if (b.Special != SPECIAL_NONE && int(b.Special) != kSpecialLikeNone) continue;
            if (b.Type < BLOCK_COLOR_1 || b.Type > BLOCK_BALLOON) continue;
            cells.emplace_back(c, r);
        }
    }
    if (cells.empty()) {
        platform::log("[PuzzlePlay] fnButlerActionStep2: no cell for the icons");
        ButlerApply = false;
        endButlerShow();
        return;
    }
    const int count = int(cells.size());
    const std::vector<int> order = fnRandomNumber(0, count - 1);
    float d = 0.f;
    for (int i = 0; i < 3; ++i) {
        platform::Node* icon = ButlerIcons[i].get();
        if (!icon || count < i + 1 || std::size_t(i) >= order.size()) continue;
        const auto [col, row] = cells[std::size_t(order[std::size_t(i)])];
        const platform::Vec2 t = BlockPos[row][col];
        const platform::Vec2 p = icon->position();
        const int r1 = drawBetween(-10, 80);
        const int r2 = drawBetween(-10, 90);
        const float dist = std::fabs(std::fabs(p.y) - t.y);
        const int half = int(std::floor(dist / 2.f));
        const int r3 = drawBetween(0, half);
        const int r4 = drawBetween(half, int(std::floor(dist)));
        const float width = icon->contentSize().width;
        const float landed = width > 0.f ? kIconLandedWidth / width : icon->scale();
        const int kind = kIconKinds[i];
        icon->run(act::sequence({
            act::wait(d),
            act::ease(EaseKind::SineOut,
                      act::together({act::bezierTo(kIconFlight, platform::Vec2(p.x + float(r1), p.y + float(r3)),
                                                   platform::Vec2(p.x + float(r1 + r2), p.y + float(r4)), t),
                                     act::scaleTo(kIconFlight, landed)})),
            act::hide(),
            act::call([this, col = col, row = row, kind] { fnButlerActionStep3(col, row, kind); }),
            act::removeSelf(),
        }));
        d = kIconDelayAfter[i];
    }
    platform::Action* end = act::sequence({act::wait(d + kEndAfterLastIcon), act::call([this] { endButlerShow(); })});
    if (!end) {
        endButlerShow();
        return;
    }
    end->setTag(kTagButlerEnd);
    run(end);
}

void PuzzlePlay::fnButlerActionStep3(int col, int row, int kind) {
    if (!board_cells::onBoard(col, row)) {
        platform::log("[PuzzlePlay] fnButlerActionStep3: no cell %d %d", col, row);
        return;
    }
    Make_SpecialBlockInfo(Blocks[row][col], kind, col, row, 0, false, 0.f, false);
}

void PuzzlePlay::fnBasketsEffect() {
    platform::Node* holder = ButlerBaskets.get();
    if (!holder) return;
    platform::ParticleNode* trail = platform::ParticleNode::createFromFile(kDustFile);
    if (!trail) return;
    const ShowPath path = showPath(*this);
    trail->setScale(kDustScale);
    trail->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    trail->setPosition(holder->position() + platform::Vec2(0.f, -50.f));
    addChild(trail, kZDust);
    trail->run(act::sequence(
        {act::wait(kTrailLead),
         act::ease(EaseKind::SineIn, act::bezierTo(kFlyOut, platform::Vec2(0.05f * path.x1, -230.f),
                                                   platform::Vec2(0.2f * path.x1, -430.f), platform::Vec2(path.x1, -480.f))),
         act::wait(kTrailHold), act::removeSelf()}));
}

// ---- the end ------------------------------------------------------------------------------------

void PuzzlePlay::endButlerShow() {
    stopActionsByTag(kTagButlerEnd);
    platform::log("[PuzzlePlay] Butler show ends the opening");
    StartItem_Action_End();
}
