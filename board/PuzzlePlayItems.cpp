// The board's in-game items 1 to 3: the item mode and the darkening cover, the flight show of
// each item's icon towards the selected cell, the crash each item fires there and the common end
// of a firing (one use counted, one taken from stock outside a tutorial).
//
// Invariants: UseItemIndex is the mode last set; UseItemNumber follows it for the modes 0 to 3
// and keeps its value while the shuffle item (4) is armed. The board is dark exactly while the
// mode is not 0. The flight shows count and take nothing: the crash step, run by the touch
// handler's timed action, fires once and ends the firing. No item costs a move.
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "hud/HudTypes.h"
#include "hud/UIInGameItemHud.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

// The highest mode that arms an in-game item; 4 is the shuffle item.
constexpr int kLastInGameItemMode = 3;

// The darkening cover.
constexpr const char* kCoverName = "tag_back";
constexpr const char* kCoverFrame = "back_white.png";
constexpr float kCoverScale = 300.f;
constexpr std::uint8_t kCoverDarkOpacity = 180;
constexpr std::uint8_t kCoverLightStartOpacity = 200;
constexpr float kModeFade = 0.2f;

// Board sounds by index.
constexpr int kCueHammer = 17;
constexpr int kCueSpecialCast2 = 19;
constexpr int kCueItemCast = 21;

// Draw order of the shows.
constexpr int kZShow = 10000;
constexpr int kZBurst = 10001;
constexpr float kGlobalZShow = 1000.f;
constexpr int kZTrail = 1000;


// The trail behind a flying icon.
constexpr const char* kTrailParticles = "Particles/bubble_gun_effect.plist";
constexpr int kTrailParticleCount = 30;
const platform::Vec2 kTrailPosVar(40.f, 42.f);

// Item 1's show.
constexpr const char* kItem1Icon = "eff_play_item_icon1.png";
constexpr const char* kItem1Impact = "eff_play_item_icon1_11.png";
constexpr int kItem1ImpactFrameList = 10;  // the board's frame list of the impact
constexpr float kItem1ImpactFrameTime = 0.05f;
constexpr float kItem1Move = 0.525f;
constexpr float kItem1ScaleUp = 0.1575f;
constexpr float kItem1ScaleDown = 0.34125f;
constexpr float kItem1Swing = 0.49875f;
constexpr float kItem1SwingHold = 0.1f;
constexpr float kItem1SwingBack = 0.07875f;
constexpr float kItem1Spawn = 0.6775f;
const platform::Vec2 kItem1Anchor(0.25f, 0.02f);
const platform::Vec2 kItem1LandOffset(-112.f, -146.f);

// Item 2's show.
constexpr const char* kItem2Icon = "eff_play_item_icon2.png";
constexpr const char* kItem2Burst = "eff_play_item_icon2_01.png";
constexpr float kItem2Shake = 3.f;

// Item 3's show.
constexpr const char* kItem3Icon = "eff_play_item_icon3_01.png";

// The icons start at half size.
constexpr float kIconScale = 0.5f;

// Item 2's two stripes: the row at once, the column 0.3 s later, and their clears.
constexpr int kRowStripe = 0;
constexpr int kColumnStripe = 1;
constexpr float kColumnDelay = 0.3f;

platform::Action* sineOut(platform::Action* inner) { return act::ease(act::EaseKind::SineOut, inner); }
platform::Action* sineIn(platform::Action* inner) { return act::ease(act::EaseKind::SineIn, inner); }

// Item slot i's world position on the item bar (HUD id 16); false when no bar is registered.
bool itemSlotWorldPos(int i, platform::Vec2& out) {
    UIManager* ui = UIManager::PeekInstance();
    auto* bar = ui ? dynamic_cast<UIInGameItemHud*>(ui->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD)) : nullptr;
    if (!bar || i < 0 || i > 3) return false;
    out = bar->GetInGameItemBtnPosition(i);
    return true;
}

// A show sprite on the board (local z, global z 1000), or null (logged) when its frame is missing.
platform::SpriteNode* addShowSprite(PuzzlePlay& board, const char* frame, int z) {
    platform::SpriteNode* s = platform::SpriteNode::createWithFrameName(frame);
    if (!s) {
        platform::log("[PuzzlePlay] item show: no frame %s", frame);
        return nullptr;
    }
    s->setGlobalZOrder(kGlobalZShow);
    board.addChild(s, z);
    return s;
}

// The trail of particles on a flying icon, at its centre.
void addTrail(platform::SpriteNode* icon) {
    platform::ParticleNode* trail = platform::ParticleNode::createFromFile(kTrailParticles);
    if (!trail) {
        platform::log("[PuzzlePlay] item show: no trail %s", kTrailParticles);
        return;
    }
    trail->setAutoRemoveOnFinish(true);
    const platform::Size& size = icon->contentSize();
    trail->setPosition(size.width * 0.5f, size.height * 0.5f);
    trail->setGlobalZOrder(kGlobalZShow);
    trail->setPosVar(kTrailPosVar);
    trail->setStartSpin(0.f);
    trail->setStartSpinVar(0.f);
    trail->setTotalParticles(kTrailParticleCount);
    icon->addChild(trail, kZTrail);
}

}  // namespace

// ---- the item mode and the darkening cover -------------------------------------------------------

void PuzzlePlay::Use_Item_Mode_Change(int mode) {
    if (mode == UseItemIndex) return;
    setUseItemIndex(mode);
    if (mode >= 0 && mode <= kLastInGameItemMode) setUseItemNumber(mode);
    setting_Dark_BackGround(mode != 0, kModeFade, 0.f, 0);
}

void PuzzlePlay::setting_Dark_BackGround(bool dark, float fade, float delay, int z) {
    auto* cover = dynamic_cast<platform::SpriteNode*>(childByName(kCoverName));
    if (!cover) {
        cover = platform::SpriteNode::createWithFrameName(kCoverFrame);
        if (!cover) {
            platform::log("[PuzzlePlay] setting_Dark_BackGround: no frame %s", kCoverFrame);
            return;
        }
        cover->setVisible(false);
        addChild(cover, 0, kCoverName);
    }
    if (!dark && !cover->isVisible()) {
        cover->stopActions();
        cover->setVisible(false);
        return;
    }
    cover->stopActions();
    cover->setLocalZOrder(z);
    cover->setScale(kCoverScale);
    cover->setColor(platform::Color3B(0, 0, 0));
    if (dark) {
        cover->setOpacity(0);
        cover->setVisible(false);
        cover->run(act::sequence({act::wait(delay), act::show(), act::fadeTo(fade, kCoverDarkOpacity)}));
    } else {
        cover->setOpacity(kCoverLightStartOpacity);
        cover->setVisible(true);
        cover->run(act::sequence({act::wait(delay), act::fadeTo(fade, 0), act::hide()}));
    }
}

// ---- firing a cell's special on the next frame ---------------------------------------------------

void PuzzlePlay::Make_Use_Item_Effect(BlockType&, int col, int row) {
    run(act::sequence({act::wait(0.f), act::call([this, col, row] {
                           Delay_SpecialCrash_for_UseItem(new int(col), new int(row));
                       })}));
}

// ---- the flight shows ----------------------------------------------------------------------------

platform::Vec2 PuzzlePlay::itemLaserPoint() const {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    return toLocal(origin + platform::Vec2(visible.width * 0.5f, visible.height / 1.5f));
}

platform::SpriteNode* PuzzlePlay::itemTargetCellSprite(const char* who) const {
    if (!onBoard(SelectCol, SelectRow) || !Blocks[SelectRow][SelectCol].Sprite) {
        platform::log("[PuzzlePlay] %s: no block at %d %d", who, SelectCol, SelectRow);
        return nullptr;
    }
    return Blocks[SelectRow][SelectCol].Sprite;
}

platform::Vec2 PuzzlePlay::itemSlotOnBoard(int slot) const {
    platform::Vec2 world;
    if (!itemSlotWorldPos(slot, world)) {
        platform::log("[PuzzlePlay] item show: no item bar, the icon starts at the board's origin");
        return platform::Vec2();
    }
    return toLocal(world);
}

void PuzzlePlay::Make_ItemUseAction_1() {
    platform::SpriteNode* target = itemTargetCellSprite("Make_ItemUseAction_1");
    if (!target) return;
    platform::SpriteNode* icon = addShowSprite(*this, kItem1Icon, kZShow);
    if (!icon) return;
    icon->setAnchorPoint(kItem1Anchor);
    icon->setScale(kIconScale);
    icon->setPosition(itemSlotOnBoard(0));

    const platform::Vec2 cell = target->position();
    const platform::Size& size = target->contentSize();
    const platform::Vec2 land = cell + kItem1LandOffset + platform::Vec2(0.3f * size.width, 0.5f * size.height);

    fnSoundControllAtIndex(kCueItemCast);
    icon->run(act::sequence(
        {act::together({sineOut(act::moveTo(kItem1Move, land)),
                        act::sequence({act::scaleTo(kItem1ScaleUp, 1.3f), act::scaleTo(kItem1ScaleDown, 1.0f)}),
                        act::sequence({act::rotateTo(kItem1Swing, -60.f), act::wait(kItem1SwingHold),
                                       act::rotateTo(kItem1SwingBack, 0.f)})}),
         act::call([this] { fnSoundControllAtIndex(kCueHammer); }), act::wait(0.2f), act::fadeOut(0.3f),
         act::removeSelf()}));

    if (platform::SpriteNode* impact = addShowSprite(*this, kItem1Impact, kZShow)) {
        impact->setPosition(cell);
        impact->setVisible(false);
        std::vector<platform::Action*> play;
        if (platform::FrameAnimation* anim =
                platform::FrameAnimation::create(AnimationFrames[kItem1ImpactFrameList], kItem1ImpactFrameTime)) {
            play.push_back(act::frames(anim));
        } else {
            platform::log("[PuzzlePlay] Make_ItemUseAction_1: no impact frames");
        }
        play.push_back(act::wait(0.1f));
        impact->run(act::sequence({act::wait(kItem1Spawn), act::show(), act::together(play), act::removeSelf()}));
    }
    addTrail(icon);
}

void PuzzlePlay::Make_ItemUseAction_2() {
    platform::SpriteNode* target = itemTargetCellSprite("Make_ItemUseAction_2");
    if (!target) return;
    platform::SpriteNode* icon = addShowSprite(*this, kItem2Icon, kZShow);
    if (!icon) return;
    icon->setScale(kIconScale);
    icon->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    icon->setPosition(itemSlotOnBoard(1));
    const platform::Vec2 land = target->position();

    // Flight, 0.63 s.
    platform::Action* flight = act::together(
        {sineOut(act::moveTo(0.6f, land)), sineOut(act::scaleTo(0.36f, 2.0f)),
         act::sequence({act::wait(0.36f), sineOut(act::scaleTo(0.25f, 0.75f))}),
         act::sequence({act::rotateTo(0.14f, 8.f), act::rotateTo(0.14f, -8.f), act::rotateTo(0.14f, 8.f),
                        act::rotateTo(0.14f, -4.f), act::rotateTo(0.07f, 0.f)})});
    // Shake, 0.75 s.
    std::vector<platform::Action*> shake{act::wait(0.2f)};
    for (int i = 0; i < 10; ++i) {
        const float d = (i % 2 == 0) ? kItem2Shake : -kItem2Shake;
        shake.push_back(act::moveTo(0.05f, land + platform::Vec2(d, d)));
    }
    shake.push_back(act::moveTo(0.05f, land));
    const float showTime = flight->duration();
    platform::Action* shakeSeq = act::sequence(shake);
    const float burstWait = showTime + shakeSeq->duration();

    fnSoundControllAtIndex(kCueItemCast);
    icon->run(act::sequence({flight, shakeSeq, act::fadeOut(0.1f), act::removeSelf()}));

    if (platform::SpriteNode* burst = addShowSprite(*this, kItem2Burst, kZBurst)) {
        burst->setPosition(land);
        burst->setOpacity(0);
        burst->setScale(0.1f);
        burst->run(act::sequence({act::wait(burstWait),
                                  act::together({sineOut(act::scaleTo(0.15f, 4.0f)), sineOut(act::fadeIn(0.125f))}),
                                  act::together({sineIn(act::scaleTo(0.2f, 10.0f)), sineIn(act::fadeOut(0.175f))}),
                                  act::removeSelf()}));
    }
    addTrail(icon);
}

void PuzzlePlay::Make_ItemUseAction_3() {
    platform::SpriteNode* icon = addShowSprite(*this, kItem3Icon, kZShow);
    if (!icon) return;
    icon->setScale(kIconScale);
    const platform::Vec2 laser = itemLaserPoint();

    std::vector<platform::Action*> swing;
    for (int i = 0; i < 6; ++i) swing.push_back(act::rotateTo(0.093f, i % 2 == 0 ? 8.f : -8.f));
    swing.push_back(act::rotateTo(0.0465f, 0.f));
    platform::Action* flight =
        act::together({sineOut(act::moveTo(0.6045f, laser)), sineOut(act::scaleTo(0.465f, 2.0f)),
                       act::sequence({act::wait(0.465f), sineOut(act::scaleTo(0.1085f, 0.8f)),
                                      act::scaleTo(0.031f, 1.0f)}),
                       act::sequence(swing)});

    fnSoundControllAtIndex(kCueItemCast);
    icon->run(act::sequence({flight, act::call([this] { fnSoundControllAtIndex(kCueSpecialCast2); }),
                             act::wait(1.7f), act::removeSelf()}));
    addTrail(icon);
}

// ---- the crash steps -----------------------------------------------------------------------------

void PuzzlePlay::finishItemUse(int item) {
    int* counts[] = {&UseItemCount_1, &UseItemCount_2, &UseItemCount_3};
    ++*counts[item - 1];
    if (!UseItemTutorial) {
        if (DataInfo* stock = UserSaveData::PeekDataInfo(UserSaveData::INGAME_ITEM_INFO)) {
            stock->AddInGameItemCount(item - 1, -1);
        } else {
            platform::log("[PuzzlePlay] item %d: no item topic, nothing taken from stock", item);
        }
    }
    UseItemTutorial = false;
    TouchLock = false;
    SelectCol = SelectRow = 0;
    DragDirection = 0;
    SelectBlockSprite = nullptr;
    ItemTargetSprite = nullptr;
    // The settle that ends this turn spreads no infection.
    StoneInfectionRemoved = true;
    IceInfectionRemoved = true;
}

void PuzzlePlay::Play_Item_Action_1() {
    const int col = SelectCol;
    const int row = SelectRow;
    if (onBoard(col, row)) {
        CrashBlock_at_Point(col, row, 0.f);
    } else {
        platform::log("[PuzzlePlay] Play_Item_Action_1: no cell %d %d", col, row);
    }
    finishItemUse(1);
    fnSoundControllAtIndex(kCueHammer);
}

void PuzzlePlay::Play_Item_Action_2() {
    const int col = SelectCol;
    const int row = SelectRow;
    if (onBoard(col, row)) {
        Create_Eff_Stripe(col, row, kRowStripe, 0.f, false);
        Create_Eff_Stripe(col, row, kColumnStripe, kColumnDelay, false);
        CrashBlock_at_Point(col, row, 0.f);
        Width_Crash(col, row, 0.f);
        Height_Crash(col, row, kColumnDelay, 0);
    } else {
        platform::log("[PuzzlePlay] Play_Item_Action_2: no cell %d %d", col, row);
    }
    finishItemUse(2);
}

void PuzzlePlay::Play_Item_Action_3() {
    const int col = SelectCol;
    const int row = SelectRow;
    if (onBoard(col, row)) {
        FiveMatchBlock_Action(Blocks[row][col].Type, itemLaserPoint());
    } else {
        // Nothing to clear: the board still settles, so that the turn ends.
        platform::log("[PuzzlePlay] Play_Item_Action_3: no cell %d %d", col, row);
        fnPuzzlePlayCheckAction(0.f, true);
    }
    finishItemUse(3);
    Action_Quake();
}
