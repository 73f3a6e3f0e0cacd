// Block removal and cell hits, and making a special block.
//
// A removal clears the cell's record at once and lets the old sprite finish its break show on
// its own; the sprite's last call-backs hit the cell's bottom layer and take the sprite away.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/BoardActions.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;
using platform::act::EaseKind;

using board_cells::endTouchProduction;
using board_cells::onBoard;
using board_cells::pulseMissionIcon;

namespace {

// Handed to SoundManager with each effect that playSound starts by name.
constexpr long long kSoundIntervalMs = 150;
// The size a block sprite rests at. New blocks, flashes and ghosts are set to it, and the pulse of
// a fresh special ends on it, so a change here changes them together.
constexpr float kBlockScale = 0.5f;
// Ghosts that fly to a new special go on the same parent at 11 or 12, so a change here must stay
// below those two.
constexpr int kZBlock = 10;
constexpr int kZFlash = 100;
constexpr int kZParticles = 10000;
constexpr int kZFlare = 30000;
// Not a real cell: column and row both set to this mark an end-bonus special.
// Make_SpecialBlockInfo then skips the board check, never indexes BlockPos, and counts nothing for
// the missions.
constexpr int kEndBonusCell = 100;

// Board sound cues used here.
constexpr int kCueDropGet = 26;
constexpr int kCueBiscuit = 24;
constexpr int kCueBone = 35;
constexpr int kCuePig = 38;
constexpr int kCueSpecial = 42;
constexpr int kCueCoin = 43;
constexpr int kCuePlate = 47;
constexpr int kCuePotion = 51;

// Stays silent when there is no SoundManager.
void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}


// The four neighbours in the order the hits visit them: left, right, upper, lower.
constexpr int kAround[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// A copy of the sprite's frame drawn over it, brightening it for the break.
platform::SpriteNode* makeFlash(platform::SpriteNode* sprite, platform::Node* board) {
    // A hidden or missing sprite gives no flash, so callers must test the result for null.
    if (!sprite || !sprite->isVisible()) return nullptr;
    platform::SpriteNode* flash = platform::SpriteNode::createWithFrameName(sprite->frameName());
    if (!flash) return nullptr;
    // The position is copied as it stands although the flash hangs on `board`, so it lands on the
    // sprite only while the sprite's parent shares the board's coordinates.
    flash->setPosition(sprite->position());
    // Source times one minus destination, plus destination: the sum brightens but cannot pass full
    // white. A source of 0.5 over 0.6 gives 0.5 * 0.4 + 0.6 = 0.8.
    flash->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
    // Starts faint at 100 of 255; the callers fade it up to 255 and remove it.
    flash->setOpacity(100);
    flash->setScale(kBlockScale);
    board->addChild(flash, kZFlash);
    return flash;
}

// What sets one kind of special apart when it is made. `effect` is only a base name: the maker
// joins it to the folder and adds ".skel" and ".atlas".
struct SpecialLook {
    ENUM_SPECIAL_BLOCK_TYPE special;
    const char* frame;
    const char* effect;  // skeleton and atlas name in the effect folder
    int score;
};

// The special a maker kind makes; special 0 for a kind that makes none.
SpecialLook specialLookFor(int kind, bool endBonus) {
    // These numbers are the maker's own and not values of the special enum. Only the two rockets
    // score by mode: kind 1 gives 50 in normal play and 200 in the end bonus, while kind 3 gives
    // 100 in both.
    switch (kind) {
        case 1: return {SPECIAL_COLUMN, "block_vec_rocket0000.png", "07", endBonus ? 200 : 50};
        case 2: return {SPECIAL_ROW, "block_vec_rocket0003.png", "08", endBonus ? 200 : 50};
        case 3: return {SPECIAL_BOMB, "block_bomb0000.png", "11", 100};
        case 4: return {SPECIAL_FIVE_MATCH, "block_spe.png", "09", 200};
        case 5: return {SPECIAL_FISH, "block_rocket0000.png", "10", 50};
        default: return {SPECIAL_NONE, "", "", 0};
    }
}

}  // namespace

// ---- making a special block -------------------------------------------------------------------

void PuzzlePlay::Make_SpecialBlockInfo(BlockType& block, int kind, int col, int row, int explode, bool, float delay,
                                       bool) {
    // A special is made out of a standing block, so an entry without a sprite is left untouched.
    if (!block.Sprite) return;
    const bool endBonus = col == kEndBonusCell && row == kEndBonusCell;
    if (!endBonus && !onBoard(col, row)) {
        platform::log("[PuzzlePlay] Make_SpecialBlockInfo: no cell %d %d", col, row);
        return;
    }
    // Stamped before the kind is looked at, so a kind that makes no special still gets the flag.
    block.SkipCrash = SkipCrashNext;
    endTouchProduction(block.Sprite);
    playSound("Special");
    fnSoundControllAtIndex(kCueSpecial);

    // The score follows the EndBonusMakeFlag member, while the position and the mission count
    // below follow the marker cell. The two conditions are separate.
    const SpecialLook look = specialLookFor(kind, EndBonusMakeFlag);
    if (look.special != SPECIAL_NONE) {
        // The record becomes special at once. The delay holds back only what is seen, so code that
        // reads the cell in the meantime already finds the special.
        block.Special = look.special;
        platform::SpriteNode* old = block.Sprite;
        // The marker cell has no entry in BlockPos, so an end-bonus special takes the place of the
        // sprite it replaces.
        const platform::Vec2 p = endBonus ? old->position() : BlockPos[row][col];
        // The old sprite outlives its place in the record: it waits, shrinks for 0.1 s and removes
        // itself. Nothing in the block points to it once the new sprite is stored.
        old->run(act::sequence({act::wait(delay), act::scaleTo(0.1f, 0.2f),
                                act::call([this, old] { MatchAble_Action_Stop(old); }), act::removeSelf()}));
        platform::SpriteNode* made = platform::SpriteNode::createWithFrameName(look.frame);
        if (!made) {
            platform::log("[PuzzlePlay] Make_SpecialBlockInfo: no frame %s", look.frame);
            // The old sprite is already on its way out, so the record must not keep a pointer to
            // it.
            block.Sprite = nullptr;
            return;
        }
        // Without a batch node the sprite hangs directly on the board.
        platform::Node* parent = getBatchNode() ? getBatchNode() : static_cast<platform::Node*>(this);
        made->setPosition(p);
        made->setScale(kBlockScale);
        parent->addChild(made, kZBlock);
        block.Sprite = made;

        const std::string folder = "Img/play/spine/effect/";
        float shown = 0.f;
        if (FxManager* fx = FxManager::PeekInstance()) {
            // The effect returns how long the new sprite has to stay unseen. Without an FxManager
            // the wait is 0 and the sprite shows as soon as its actions run.
            shown = fx->fnSpecialEqualCreateProduction(folder + look.effect + ".skel", folder + look.effect + ".atlas",
                                                       parent->toWorld(p), made, false);
        }
        // Opacity hides the sprite for the effect, and visibility below hides it for the delay.
        // Both must be lifted, so it appears at the later of the two times: a delay of 0.2 s and
        // an effect wait of 0.5 s show it at 0.5 s.
        made->setOpacity(0);
        made->run(act::sequence({act::wait(shown), act::fadeIn(0.f)}));
        Score += look.score;
        // The marker stands for no cell, so there is nothing to count for a mission there.
        if (!endBonus) getBlock_forMission(col, row, 0.f);
        if (look.special == SPECIAL_BOMB) {
            if (platform::SpriteNode* spark = platform::SpriteNode::createWithFrameName("eff_block_bomb.png")) {
                const platform::Size size = made->contentSize();
                // A child's position is measured from its parent's corner, so half the content
                // size puts the spark in the middle. It blinks with a 0.4 s period and goes away
                // with the bomb sprite.
                spark->setPosition(size.width * 0.5f, size.height * 0.5f);
                made->addChild(spark, 1);
                spark->run(act::forever(act::sequence({act::show(), act::wait(0.2f), act::hide(), act::wait(0.2f)})));
            }
        }
        if (delay > 0.f) {
            made->setVisible(false);
            made->setScale(0.1f);
            made->run(act::sequence({act::wait(delay), act::show()}));
            if (look.special != SPECIAL_FIVE_MATCH) made->setGlobalZOrder(1.f);
            if (explode == 1) BlockAction_Before_Explore(made);
        }
    }
    // Runs for either sprite: the new special, or the unchanged block when the kind makes none.
    // The pulse takes 0.8 s after the delay and ends at the rest scale, which also undoes the 0.1
    // scale set for a delayed special.
    block.Sprite->run(act::sequence({act::wait(delay), act::ease(EaseKind::SineIn, act::scaleTo(0.4f, 0.75f)),
                                     act::ease(EaseKind::SineOut, act::scaleTo(0.4f, kBlockScale))}));
}

// Only a picture flies here: no cell record is read or changed, so the caller must clear the
// source cells itself. The ghost swells for 0.05 s, moves for 0.2 s and is then handed to
// Remove_Delete_Effect.
void PuzzlePlay::Make_SpecialBlock_Action(ENUM_BLOCK_TYPE colour, int col, int row, int targetCol, int targetRow) {
    if (!onBoard(col, row) || !onBoard(targetCol, targetRow)) {
        platform::log("[PuzzlePlay] Make_SpecialBlock_Action: no cell %d %d or %d %d", col, row, targetCol, targetRow);
        return;
    }
    std::string frame = "block_basic0001.png";
    // The frame number is the enum value padded to four digits, so a colour of value 3 gives
    // "block_basic0003.png". Other types apart from the balloon keep the default frame.
    if (colour >= BLOCK_COLOR_1 && colour <= BLOCK_COLOR_6) {
        char name[32];
        std::snprintf(name, sizeof(name), "block_basic%04d.png", int(colour));
        frame = name;
    } else if (colour == BLOCK_BALLOON) {
        frame = "block_special_balloon.png";
    }
    platform::SpriteNode* ghost = platform::SpriteNode::createWithFrameName(frame);
    if (!ghost) {
        platform::log("[PuzzlePlay] Make_SpecialBlock_Action: no frame %s", frame.c_str());
        return;
    }
    ghost->setScale(kBlockScale);
    ghost->setPosition(BlockPos[row][col]);
    platform::Node* parent = getBatchNode() ? getBatchNode() : static_cast<platform::Node*>(this);
    // The ghost that starts on the target cell is drawn above those that arrive there, and all of
    // them above the blocks.
    parent->addChild(ghost, col == targetCol && row == targetRow ? 12 : 11);
    ghost->run(act::sequence({act::scaleTo(0.05f, 0.665f), act::moveTo(0.2f, BlockPos[targetRow][targetCol]),
                              act::call([this, ghost] { Remove_Delete_Effect(ghost); })}));
}

// ---- the top layer, shared by the removals ------------------------------------------------------

namespace {

// What the top layer does with a hit: kTaken (the block stays), kNone (no top layer) or kIgnored
// (a web flag without its web: a blast does nothing on such a cell).
enum class TopHit { kNone, kTaken, kIgnored };

}  // namespace

// The web or box of the cell takes the hit first. `sound` plays "EFF_map_bl_remove" with the web
// break; `webless` is what a web flag without its "Spider" child gives.
static TopHit hitTopLayer(PuzzlePlay& board, int col, int row, bool sound, TopHit webless) {
    BlockType& b = board.Blocks[row][col];
    // A web that is really there takes the hit. With the flag set but no web, the caller's choice
    // decides: Delete_Block_Action goes on to the block, while CrashBlock_at_Point stops.
    if (b.TopType == 1) return board.tearWebIfAny(b, sound) ? TopHit::kTaken : webless;
    if (b.TopType == 2) {
        board.CrashObject_Box(col, row);
        // Takes back the hit mark that Check_BlockAround_Crash sets on neighbours, once the box
        // has had its hit.
        board.TurnHit[row][col] = false;
        return TopHit::kTaken;
    }
    return TopHit::kNone;
}

// ---- removals -----------------------------------------------------------------------------------

// The post box bounces and sends one mail per unmet post-box mission, while the level is played.
static void hitPostBox(PuzzlePlay& board, int col, int row, MapDataLight* head) {
    if (!board.IsPlayGame || !head) return;
    BlockType& b = board.Blocks[row][col];
    for (std::size_t slot = 0; slot < 3; ++slot) {
        if (head->TargetTypeAt(slot) != 162) continue;
        // Mail already sent is added to mail already counted, so hits in quick succession do not
        // send too many. With a target of 5, 3 counted and 2 sent, 3 + 2 reaches 5 and the slot is
        // skipped.
        if (board.BreakMailBoxCount + board.BreakMailBoxCount_After >= head->TargetCountAt(slot)) continue;
        if (platform::SpriteNode* s = b.Sprite) {
            if (platform::Node* glow = s->childByName("eff_union")) glow->removeFromParentAndCleanup(true);
            // A second hit can come in the middle of a bounce. Stopping it and putting position
            // and scale back makes each bounce start from rest and keeps the box from drifting off
            // its cell.
            s->stopActions();
            const platform::Vec2 centre = board.BlockPos[row][col];
            s->setPosition(centre);
            s->setScale(kBlockScale);
            s->run(board_actions::PostBoxBounce(centre, kBlockScale));
        }
        board.BreakMailBoxCount_After += 1;
        if (FxManager* fx = FxManager::PeekInstance()) {
            // The callback runs after this function has returned, so it captures a copy of the
            // pointer and not the local reference.
            PuzzlePlay* p = &board;
            fx->MakeEffectGetMissionForMail(board.getWorldPos_at_MapXY(col, row), "eff_special_postbox.png", 0.f,
                                            board.scale() * 0.5f, [p] { p->UpCount_MailBox(); });
        } else {
            // Without effects there is no flight to wait for, so the count is made at once.
            board.UpCount_MailBox();
        }
        board.fnSoundControllAtIndex(kCueBone);
    }
}

// The coin flies to its mission and leaves the cell at once.
static void takeCoin(PuzzlePlay& board, int col, int row, float delay) {
    BlockType& b = board.Blocks[row][col];
    PuzzlePlay* p = &board;
    if (FxManager* fx = FxManager::PeekInstance()) {
        fx->MakeEffectGetMissionForCoin(board.getWorldPos_at_MapXY(col, row), "block_special_coin_01.png", 0.f, 0.5f,
                                        [p] { p->UpCount_BreakCoin(); }, true);
    } else {
        board.UpCount_BreakCoin();
    }
    if (platform::SpriteNode* s = b.Sprite) {
        // The shrink has no duration, so the coin disappears when the delay ends; the node itself
        // stays 0.3 s longer before it removes itself.
        s->run(act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(0.f, 0.f)), act::wait(0.3f),
                              act::removeSelf()}));
        endTouchProduction(s);
    }
    // Must follow the use of b.Sprite above, since b refers to the record that is reset here. The
    // sprite's own actions finish without the cell.
    board.clearCell(col, row);
    board.BreakCoinCount_After += 1;
    board.fnSoundControllAtIndex(kCueCoin);
}

// The main removal. The top layer is hit first, then the type decides: cases that return leave the
// cell to their own handler, and cases that break go on to the show, which clears the cell, adds
// the score and lets the sprite shrink.
void PuzzlePlay::Delete_Block_Action(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Delete_Block_Action: no cell %d %d", col, row);
        return;
    }
    // A cell a thrown block is on its way to stays busy until the landing.
    auto target = ThrowTargets.find({col, row});
    if (target != ThrowTargets.end()) {
        // Only the entry goes here. The lock stays set until releaseThrowTarget clears it at the
        // landing.
        ThrowTargets.erase(target);
    } else {
        BlockMoveLock[row][col] = false;
    }
    if (hitTopLayer(*this, col, row, true, TopHit::kNone) == TopHit::kTaken) return;
    BlockType& b = Blocks[row][col];
    platform::SpriteNode* sprite = b.Sprite;
    // Tested after the top layer, so a web or box is hit even on a cell without a block sprite.
    if (!sprite) return;

    MapDataLight* head = header();
    // True when at least one of the three mission slots asks for this kind; false without a map
    // header.
    auto hasMission = [head](int kind) {
        if (!head) return false;
        for (std::size_t slot = 0; slot < 3; ++slot) {
            if (head->TargetTypeAt(slot) == kind) return true;
        }
        return false;
    };
    // `done` is the method that raises the shown count. It goes to the effect as its callback, or
    // runs straight away when there is no FxManager, so the count is not lost without effects.
    auto flyIcon = [this, col, row](const char* icon, int kind, void (PuzzlePlay::*done)()) {
        if (FxManager* fx = FxManager::PeekInstance()) {
            fx->MakeEffectGetMissionForOtherBlocks(getWorldPos_at_MapXY(col, row), icon, kind, scale() * 0.5f,
                                                   [this, done] { (this->*done)(); }, 0.f);
        } else {
            (this->*done)();
        }
    };

    switch (b.Type) {
        case BLOCK_DROP_OBJECT_1:
            flyIcon("icon_object_mission_a.png", 30, &PuzzlePlay::UpCount_BreakClock);
            // Raised at once, while the UpCount method may wait for the icon.
            BreakDropObject_1After += 1;
            fnSoundControllAtIndex(kCueDropGet);
            break;
        case BLOCK_DROP_OBJECT_2:
            flyIcon("icon_object_mission_a02.png", 31, &PuzzlePlay::UpCount_BreakClock_2);
            BreakDropObject_2After += 1;
            fnSoundControllAtIndex(kCueDropGet);
            break;
        case BLOCK_DROP_OBJECT_3:
            flyIcon("icon_object_mission_a03.png", 32, &PuzzlePlay::UpCount_BreakClock_3);
            BreakDropObject_3After += 1;
            fnSoundControllAtIndex(kCueDropGet);
            break;
        case BLOCK_STONE:
        case BLOCK_BUTTERFLY_STONE:
            // Remove_StoneBlock takes over here; the general show, the clearing and the score
            // below are skipped.
            Remove_StoneBlock(col, row);
            resetFallRecord(col, row);
            return;
        case BLOCK_AREA_INFECTION:
            CreateEffect_InfectStoneCrash(sprite->position());
            pulseMissionIcon(90);
            // A blast's own area-infection hit has already counted this block.
            if (!isInfectionRemovalPending(col, row)) {
                BreakStoneInfectionObject += 1;
                StoneInfectionRemoved = true;
            }
            Crash_Stone_Object_Delay(col, row, 0.f);
            break;
        case BLOCK_PET_SNACK:
            // Without a snack mission nothing is counted, but the snack is still removed.
            if (hasMission(160)) {
                BreakPetSnackCount_After += 1;
                flyIcon("icon_block_special_cookie.png", 160, &PuzzlePlay::UpCount_PetSnack);
            }
            fnSoundControllAtIndex(kCueBone);
            break;
        case BLOCK_PINWHEEL:
            // False means the pinwheel is to stay, so the cell is left alone. True sends it on to
            // the removal show.
            if (!Update_PinWheel_Wing_setting(b, 1, true)) return;
            break;
        case BLOCK_POST_BOX:
            hitPostBox(*this, col, row, head);
            return;
        case BLOCK_PIG:
            if (FxManager* fx = FxManager::PeekInstance()) {
                fx->MakeBreakEffect(getWorldPos_at_MapXY(col, row), "eff_special_pig_%02d.png", 4, 1, 0.1f, 0.5f,
                                    [this] { UpCount_SpecialPig(); }, 1.0f);
            } else {
                UpCount_SpecialPig();
            }
            fnSoundControllAtIndex(kCuePlate);
            break;
        case BLOCK_STRONG_BOX:
        case BLOCK_STRONG_BOX_PART:
            // Both the main type and the part type pass the main type, so a hit on any cell goes
            // to the whole box. The record is not cleared here, which is left to
            // CrashBigBox_at_Point.
            CrashBigBox_at_Point(BLOCK_STRONG_BOX, col, row, 0);
            fnSoundControllAtIndex(kCuePlate);
            return;
        case BLOCK_COOKIE_CABINET:
        case BLOCK_COOKIE_CABINET_PART:
            CrashBigBox_at_Point(BLOCK_COOKIE_CABINET, col, row, 0);
            fnSoundControllAtIndex(kCuePotion);
            return;
        case BLOCK_MAGIC_HAT:
            // The hat and vase actions take the row first, unlike the methods around them.
            if (IsCanBreakMagicHat) Action_For_MagicHat(row, col);
            return;
        case BLOCK_BIRD_HOUSE:
        case BLOCK_BIRD_HOUSE_PART:
            CrashBigBox_at_Point(BLOCK_BIRD_HOUSE, col, row, 0);
            fnSoundControllAtIndex(kCueBone);
            return;
        case BLOCK_BUSH:
        case BLOCK_BUSH_PART:
            CrashBigBox_at_Point(BLOCK_BUSH, col, row, 0);
            fnSoundControllAtIndex(kCueBiscuit);
            return;
        case BLOCK_WHITE_CHOCOLATE:
            CrashBigBox_at_Point(BLOCK_WHITE_CHOCOLATE, col, row, 0);
            fnSoundControllAtIndex(kCuePlate);
            return;
        case BLOCK_COIN:
            takeCoin(*this, col, row, delay);
            return;
        case BLOCK_DYNAMITE_CAKE:
        case BLOCK_DYNAMITE_CAKE_PART:
            CrashBigBox_at_Point(BLOCK_DYNAMITE_CAKE, col, row, 0);
            fnSoundControllAtIndex(kCueBone);
            return;
        case BLOCK_VASE:
            Action_For_Vase(row, col, delay);
            fnSoundControllAtIndex(kCuePig);
            return;
        default:
            // Counts only types without a case of their own above.
            DeleteBlockCount += 1;
            break;
    }

    // The removal show.
    MatchAble_Action_Stop(sprite);
    // Special blocks give neither collected blocks nor mission counts here.
    if (b.Special == SPECIAL_NONE) {
        if (IsPlayGame) {
            UserSaveData* save = UserSaveData::GetInstance();
            if (DataInfo* propeller = save ? save->GetDataInfo(UserSaveData::PROPELLER_INFO) : nullptr) {
                propeller->UpdataCurrentCollectBlock(b.Type, b.Special, 1);
            }
        }
        // It is given only the cell, so it has to run before clearCell wipes the record.
        getBlock_forMission(col, row, delay);
    }
    // Worked out now because b refers to the live record, which is already reset when the actions
    // run.
    const bool line = b.Special == SPECIAL_ROW || b.Special == SPECIAL_COLUMN;
    if (platform::SpriteNode* flash = makeFlash(sprite, this)) {
        if (line) {
            // With no delay both tracks last 0.15 s: the fade is 0.05 + 0.05 + 0.05, and so is the
            // shrink. The flash then removes itself.
            flash->run(act::together(
                {act::sequence({act::wait(0.05f), act::fadeTo(0.05f, 255), act::wait(0.05f), act::removeSelf()}),
                 act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(0.15f, 0.f))})}));
        } else {
            // The crunch sound is part of the flash, so a hidden sprite, which gets no flash,
            // breaks without it. With no delay the fade track and the shrink both last 0.3 s.
            flash->run(act::together({act::sequence({act::wait(0.1f), act::call([] { playSound("Crunch_Remove"); }),
                                                     act::fadeTo(0.1f, 255), act::wait(0.1f), act::removeSelf()}),
                                      act::sequence({act::wait(delay),
                                                     act::ease(EaseKind::BackIn, act::scaleTo(0.3f, 0.f))})}));
        }
    }
    // The cell is captured by number because its record may hold another block by the time the
    // shrink ends. Delay_RemoveBlock takes ownership of the two new ints and deletes them.
    // Delete_Block comes last, as it removes the node.
    sprite->run(act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(line ? 0.1f : 0.2f, 0.f)),
                               act::callWithNode([this, col, row](platform::Node* node) {
                                   Delay_RemoveBlock(node, new int(col), new int(row));
                                   Delete_Block(node);
                               })}));
    endTouchProduction(sprite);
    // From here the record no longer knows the sprite; its running actions alone bring it to its
    // end.
    clearCell(col, row);
    Score += ScorePerBlock;
}

// A plainer removal: no flash, no handling by type, and the delay argument is ignored. The move
// lock is always cleared, even for the target of a thrown block.
void PuzzlePlay::Delete_Block_None_Action(int col, int row, float) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Delete_Block_None_Action: no cell %d %d", col, row);
        return;
    }
    BlockMoveLock[row][col] = false;
    BlockType& b = Blocks[row][col];
    platform::SpriteNode* sprite = b.Sprite;
    if (!sprite) return;
    // Comes after the sprite test, the reverse of Delete_Block_Action, so on a cell without a
    // sprite the top layer is not hit.
    if (hitTopLayer(*this, col, row, false, TopHit::kNone) == TopHit::kTaken) return;
    MatchAble_Action_Stop(sprite);
    if (b.Special == SPECIAL_NONE) getBlock_forMission(col, row, 0.f);
    // Delete_Block goes first here and takes the node off the board; Delay_RemoveBlock does not
    // read the node and needs only the two ints, which it deletes.
    sprite->run(act::sequence({act::ease(EaseKind::BackIn, act::scaleTo(0.3f, 0.f)),
                               act::callWithNode([this, col, row](platform::Node* node) {
                                   Delete_Block(node);
                                   Delay_RemoveBlock(node, new int(col), new int(row));
                               })}));
    endTouchProduction(sprite);
    clearCell(col, row);
    CellFlagA[row][col] = false;
    Score += ScorePerBlock;
}

// Removal without any show: the sprite leaves at once, with no mission count, no ice hit and no
// particles. The score is added even when the cell had no sprite.
void PuzzlePlay::Delete_Block_Action_Skip(int col, int row, float) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Delete_Block_Action_Skip: no cell %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    if (platform::SpriteNode* sprite = b.Sprite) {
        endTouchProduction(sprite);
        MatchAble_Action_Stop(sprite);
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    // The record is reset directly and not through clearCell, so the fall record stays as it was.
    b = BlockType();
    Score += ScorePerBlock;
}

// Takes ownership of both ints and deletes them on each path, so they must come from `new` and
// must not be used after the call.
void PuzzlePlay::Delay_CrashBlock_at_Point(int* col, int* row) {
    if (col && row && onBoard(*col, *row)) {
        // The neighbours go first because this check reads the matched type from the cell, which
        // the crash below may clear.
        Check_BlockAround_Crash(*col, *row, 0.f, true);
        Check_BlockAround_Crash_For_ThrowingMission(*col, *row, 0.f, true);
        CrashBlock_at_Point(*col, *row, 0.f);
        resetFallRecord(*col, *row);
    } else {
        platform::log("[PuzzlePlay] Delay_CrashBlock_at_Point: no cell");
    }
    delete col;
    delete row;
}

// A blast hit on one cell. Stone, infection and fill objects are hit before the top layer, so a
// web or box does not shield them. Specials go off by their own method, and what remains gets a
// flare and the usual removal.
void PuzzlePlay::CrashBlock_at_Point(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CrashBlock_at_Point: no cell %d %d", col, row);
        return;
    }
    BlockMoveLock[row][col] = false;
    resetFallRecord(col, row);
    BlockType& b = Blocks[row][col];
    // Under a web or box the hit goes on, so the cover can still break; a bare drop object stops
    // here with only its lock and fall record reset.
    if (board_cells::isDropObject(b.Type) && b.TopType == 0) return;  // drop objects leave only through their exits
    Crash_Stone_Infection_Object(col, row, delay);
    Crash_Stone_Object_Delay(col, row, delay);
    Create_Fill_Infection_Object(col, row, 0);
    if (hitTopLayer(*this, col, row, false, TopHit::kIgnored) != TopHit::kNone) return;
    if (b.Special != SPECIAL_NONE) {
        // A special is set off without the passed delay and without the flare below.
        SpecialBlock_Crash(b, col, row, 0.f);
        return;
    }
    if (b.Type == BLOCK_BALLOON) {
        // No return here: the balloon also gets the flare and goes through Delete_Block_Action.
        startBalloonBurst(col, row);
    }
    // The blast flare: two glows turning opposite ways.
    platform::Vec2 centre = BlockPos[row][col];
    if (b.Type == BLOCK_STRONG_BOX || b.Type == BLOCK_COOKIE_CABINET || b.Type == BLOCK_BIRD_HOUSE ||
        b.Type == BLOCK_BUSH || b.Type == BLOCK_DYNAMITE_CAKE || b.Type == BLOCK_STRONG_BOX_PART ||
        b.Type == BLOCK_COOKIE_CABINET_PART || b.Type == BLOCK_BIRD_HOUSE_PART || b.Type == BLOCK_BUSH_PART ||
        b.Type == BLOCK_DYNAMITE_CAKE_PART) {
        // One big block covers several cells, so its flare sits at the centre of the whole block.
        // If no entry is found, the centre of the hit cell is kept.
        if (BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row)) centre = big->CenterPos;
    }
    for (float turn : {board_actions::kBlastSparkTurn, -board_actions::kBlastSparkTurn}) {
        platform::SpriteNode* flare = platform::SpriteNode::createWithFrameName("eff_bomb_f_3.png");
        if (!flare) break;
        flare->setPosition(centre + platform::Vec2(0.f, 5.f));
        flare->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
        flare->setScale(board_actions::kBlastSparkScale);
        addChild(flare, kZFlare);
        flare->run(board_actions::BlastSpark(turn));
    }
    Delete_Block_Action(col, row, delay);
}

// The effect of a match on its four neighbours. It must run while the matched cell still holds its
// block, since pinwheels and cakes are told the colour.
void PuzzlePlay::Check_BlockAround_Crash(int col, int row, float delay, bool enabled) {
    if (!enabled) return;
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Check_BlockAround_Crash: no cell %d %d", col, row);
        return;
    }
    const ENUM_BLOCK_TYPE matched = Blocks[row][col].Type;
    MapDataLight* head = header();
    bool snackMission = false;
    // The loop condition also tests `head`, so without a map header no slot is read and there is
    // no snack mission.
    for (std::size_t slot = 0; head && slot < 3; ++slot) snackMission = snackMission || head->TargetTypeAt(slot) == 160;

    // A snack or full pinwheel shrinks away and leaves its cell.
    auto shrinkAway = [this, delay](platform::SpriteNode* s) {
        if (!s) return;
        s->run(act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(0.3f, 0.f)),
                              act::call([this, s] { MatchAble_Action_Stop(s); }), act::removeSelf()}));
        endTouchProduction(s);
    };

    for (const auto& d : kAround) {
        const int c = col + d[0];
        const int r = row + d[1];
        // Cells at the border have fewer neighbours: column 0, row 0 has only the right one and
        // the upper one.
        if (!onBoard(c, r)) continue;
        // Both marks are set before the top layer is looked at, so covered neighbours and plain
        // blocks get them too.
        StoneCrashHistory[r][c] = true;
        TurnHit[r][c] = true;
        BlockType& n = Blocks[r][c];
        // Nothing under a web or box reacts to a match beside it, and this method does not break
        // the cover either.
        if (n.TopType != 0) continue;
        switch (n.Type) {
            case BLOCK_PET_SNACK:
                if (platform::SpriteNode* flash = makeFlash(n.Sprite, this)) {
                    // Both tracks include the delay and end together at delay + 0.3 s, in step
                    // with the sprite's own shrink.
                    flash->run(act::together(
                        {act::sequence({act::wait(delay + 0.1f), act::fadeTo(0.1f, 255), act::wait(0.1f),
                                        act::removeSelf()}),
                         act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(0.3f, 0.f))})}));
                }
                if (snackMission) {
                    BreakPetSnackCount_After += 1;
                    if (FxManager* fx = FxManager::PeekInstance()) {
                        fx->MakeEffectGetMissionForOtherBlocks(getWorldPos_at_MapXY(c, r),
                                                               "icon_block_special_cookie.png", 160, scale() * 0.5f,
                                                               [this] { UpCount_PetSnack(); }, 0.f);
                    } else {
                        UpCount_PetSnack();
                    }
                }
                fnSoundControllAtIndex(kCueBone);
                shrinkAway(n.Sprite);
                // Comes after shrinkAway, because n refers to the record and its sprite pointer is
                // lost with the reset.
                clearCell(c, r);
                break;
            case BLOCK_PINWHEEL:
                // Only the six plain colours can fill a wing. The pinwheel leaves its cell when
                // the update returns true; until then it stays.
                if (matched >= BLOCK_COLOR_1 && matched <= BLOCK_COLOR_6 &&
                    Update_PinWheel_Wing_setting(n, int(matched), false)) {
                    shrinkAway(n.Sprite);
                    // Resets the record only; the fall record is not touched, unlike with the
                    // snack.
                    n = BlockType();
                }
                break;
            case BLOCK_POST_BOX: hitPostBox(*this, c, r, head); break;
            case BLOCK_COOKIE_CABINET:
            case BLOCK_COOKIE_CABINET_PART:
                CrashBigBox_at_Point(BLOCK_COOKIE_CABINET, c, r, 0);
                fnSoundControllAtIndex(kCuePotion);
                break;
            case BLOCK_BUSH:
            case BLOCK_BUSH_PART:
                CrashBigBox_at_Point(BLOCK_BUSH, c, r, 0);
                fnSoundControllAtIndex(kCueBiscuit);
                break;
            case BLOCK_COIN: takeCoin(*this, c, r, delay); break;
            case BLOCK_DYNAMITE_CAKE:
            case BLOCK_DYNAMITE_CAKE_PART:
                // The cake is the only big block here that gets the matched colour; the others get
                // 0, and so does a cake hit directly in Delete_Block_Action.
                CrashBigBox_at_Point(BLOCK_DYNAMITE_CAKE, c, r, int(matched));
                fnSoundControllAtIndex(kCueBone);
                break;
            case BLOCK_VASE:
                Action_For_Vase(r, c, delay);
                fnSoundControllAtIndex(kCuePig);
                break;
            default: break;
        }
    }
}

// Covers the bird house and the magic hat, which Check_BlockAround_Crash passes over, so a match
// that should reach all neighbours needs both calls, as in Delay_CrashBlock_at_Point.
void PuzzlePlay::Check_BlockAround_Crash_For_ThrowingMission(int col, int row, float, bool enabled) {
    if (!enabled) return;
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Check_BlockAround_Crash_For_ThrowingMission: no cell %d %d", col, row);
        return;
    }
    for (const auto& d : kAround) {
        const int c = col + d[0];
        const int r = row + d[1];
        // The board test must stand first, as it keeps the array from being indexed outside its
        // range.
        if (!onBoard(c, r) || Blocks[r][c].TopType != 0) continue;
        const ENUM_BLOCK_TYPE type = Blocks[r][c].Type;
        if (type == BLOCK_BIRD_HOUSE || type == BLOCK_BIRD_HOUSE_PART) {
            // Called once per neighbour, so two neighbours that belong to one bird house give two
            // calls.
            CrashBigBox_at_Point(BLOCK_BIRD_HOUSE, c, r, 0);
            fnSoundControllAtIndex(kCueBone);
        } else if (type == BLOCK_MAGIC_HAT && IsCanBreakMagicHat) {
            Action_For_MagicHat(r, c);
        }
    }
}

// Hits the ice of a cell after its block has shrunk. It works from the cell alone and leaves the
// node unread. Both ints must come from `new`, as they are deleted here even when the cell is not
// valid.
void PuzzlePlay::Delay_RemoveBlock(platform::Node*, int* col, int* row) {
    if (col && row && onBoard(*col, *row)) {
        Crash_Ice_Object(IceObjects[*row][*col]);
        Crash_Ice_Infection_Object(IceObjects[*row][*col]);
    } else {
        platform::log("[PuzzlePlay] Delay_RemoveBlock: no cell");
    }
    delete col;
    delete row;
}

// Leaves a short star burst where the node stood and takes the node off its parent. The caller
// must not use the node afterwards unless it holds it in another way.
void PuzzlePlay::Delete_Block(platform::Node* node) {
    if (!node) return;
    if (platform::ParticleNode* burst = platform::ParticleNode::createEmpty(8)) {
        burst->setTexture("Particles/Mission_Starbubble.png");
        burst->setBlend(platform::blend::kSrcAlpha, platform::blend::kOne);
        burst->setGravity(platform::Vec2(0.f, 40.f));
        burst->setSpeed(10.f);
        burst->setSpeedVar(0.f);
        burst->setDuration(0.1f);
        burst->setLife(0.5f);
        // Read before the node is removed below. The burst hangs on the board and clears itself
        // away, so it can outlast the block.
        burst->setPosition(node->position());
        burst->setAutoRemoveOnFinish(true);
        addChild(burst, kZParticles);
    }
    if (node->parent()) node->removeFromParentAndCleanup(true);
}

// Changes the lock alone. A pending entry in ThrowTargets stays, unlike in releaseThrowTarget.
void PuzzlePlay::setBlockMoveAction_Lock(int col, int row, bool locked) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] setBlockMoveAction_Lock: no cell %d %d", col, row);
        return;
    }
    BlockMoveLock[row][col] = locked;
}

// ---- operations no flow calls --------------------------------------------------------------------

bool PuzzlePlay::isPossible_CrashBlock(const BlockType& block) const {
    // Looks at the type only: a web, a box or a special does not change the answer.
    return block.Type != BLOCK_EMPTY && block.Type != BLOCK_DROP_OBJECT_1 && block.Type != BLOCK_DROP_OBJECT_2 &&
           block.Type != BLOCK_DROP_OBJECT_3;
}

// Hits already reserved are subtracted in effect: with 3 hit points, 2 reserved leave room for one
// more, and 3 reserved leave none. A cell without a big block gives false.
bool PuzzlePlay::IsPossible_CheckHP(int col, int row) const {
    const BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row);
    return big && big->HitPoint > big->ReservedHits;
}

// Searches the big blocks one by one and returns the first that covers the cell, or null. The
// pointer is the one stored in BigBlocks, so the caller must not delete it.
BigBlockInfo* PuzzlePlay::getBigBlockInfo_at_MapPos(int col, int row) const {
    for (BigBlockInfo* big : BigBlocks) {
        if (!big) continue;
        for (const platform::Vec2& cell : big->CellList) {
            // Cells are kept as float vectors with the column in x and the row in y, so they are
            // cut to int before the comparison.
            if (int(cell.x) == col && int(cell.y) == row) return big;
        }
    }
    return nullptr;
}

// True as soon as one cell is locked, not when all are.
bool PuzzlePlay::Check_SpecialLock_AllBlock() const {
    for (const auto& line : BlockMoveLock) {
        for (bool busy : line) {
            if (busy) return true;
        }
    }
    return false;
}

// Picks up to `count` different cells with a block that is in use, uncovered and not special,
// apart from the one special value let through below. The result is shorter when too few cells
// fit, so callers must check its size.
std::vector<platform::Vec2> PuzzlePlay::fnRandomBlockMapPos(int count, bool awayFromEdges) {
    std::vector<platform::Vec2> found;
    if (count <= 0) return found;
    const std::vector<int> order = fnRandomNumber(0, kRows * kCols - 1);
    // Indexed by cell number, so this relies on `order` holding as many entries as there are
    // cells.
    std::vector<bool> taken(order.size(), false);
    // The first pass keeps away from the edges when asked; the second takes any fitting cell.
    for (int pass = 0; pass < 2 && int(found.size()) < count; ++pass) {
        // Without awayFromEdges the first pass already takes every fitting cell, and the second
        // finds nothing new.
        const bool edges = pass == 0 && awayFromEdges;
        for (int index : order) {
            if (int(found.size()) >= count) break;
            // Cells are numbered row by row. With 9 columns, for example, index 20 would be column
            // 2, row 2.
            const int c = index % kCols;
            const int r = index / kCols;
            const BlockType& b = Blocks[r][c];
            if (taken[std::size_t(index)] || !UseBlock[r][c] || b.Type == BLOCK_EMPTY || b.TopType != 0) continue;
            if (b.Special != SPECIAL_NONE && int(b.Special) != 10) continue;
            if (edges && (c == 0 || c == kCols - 1 || r == 0 || r == kRows - 1)) continue;
            // Keeps the second pass from picking a cell again that the first one took.
            taken[std::size_t(index)] = true;
            found.emplace_back(float(c), float(r));
        }
    }
    return found;
}

// Hits both kinds of ice at once, without waiting for a sprite to shrink, and then asks for the
// follow-up check.
void PuzzlePlay::CBCrashObejctIce(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CBCrashObejctIce: no cell %d %d", col, row);
        return;
    }
    Crash_Ice_Object(IceObjects[row][col]);
    Crash_Ice_Infection_Object(IceObjects[row][col]);
    fnPuzzlePlayCheckAction(0.2f, true);
}

void PuzzlePlay::Create_Delete_Effect(platform::Node* node) {
    if (!node) return;
    platform::SpriteNode* circle = platform::SpriteNode::createWithFrameName("eff_light_circle0001.png");
    if (!circle) return;
    circle->setPosition(node->position());
    circle->setGlobalZOrder(2100.f);
    platform::Node* parent = getBatchNode() ? getBatchNode() : static_cast<platform::Node*>(this);
    parent->addChild(circle, 2000);
    std::vector<platform::Action*> steps;
    // Without an animation the step list holds only the removal, so the circle goes as soon as its
    // actions run.
    if (platform::FrameAnimation* anim = platform::FrameAnimation::create(AnimationFrames[0], 0.03f)) {
        steps.push_back(act::frames(anim));
    }
    steps.push_back(act::removeSelf());
    circle->run(act::sequence(steps));
}

// Grows for 0.2 s, holds for 0.1 s, then rises 42 units in 0.5 s. The fade starts 0.2 s into the
// rise and ends with it, so the node is removed after 0.8 s.
void PuzzlePlay::DelayAction_BitmapFont(platform::Node* node) {
    if (!node) return;
    node->run(act::sequence(
        {act::scaleTo(0.2f, 1.f), act::wait(0.1f),
         act::together({act::ease(EaseKind::PowerIn, act::moveBy(0.5f, platform::Vec2(0.f, 42.f)), 0.4f),
                        act::sequence({act::wait(0.2f), act::fadeOut(0.3f)})}),
         act::callWithNode([this](platform::Node* n) { Remove_Score_Font(n); })}));
}

void PuzzlePlay::Remove_Score_Font(platform::Node* node) {
    if (node && node->parent()) node->removeFromParentAndCleanup(true);
}

void PuzzlePlay::Create_Score_Font(int, int) {}

void PuzzlePlay::Create_Score_Font(const platform::Vec2&, int) {}

// ---- cells and thrown blocks ---------------------------------------------------------------------

void PuzzlePlay::clearCell(int col, int row) {
    // Resets the record and the fall record only. The sprite is not removed and the move lock
    // stays, so callers must have dealt with the sprite before its pointer is lost here.
    if (!onBoard(col, row)) return;
    Blocks[row][col] = BlockType();
    resetFallRecord(col, row);
}

// Ends a flight: the lock and the entry in ThrowTargets go together, so a later removal treats the
// cell as an ordinary one. Erasing an entry that is not there does nothing.
void PuzzlePlay::releaseThrowTarget(int col, int row) {
    if (!onBoard(col, row)) return;
    BlockMoveLock[row][col] = false;
    ThrowTargets.erase({col, row});
}

// The landing of a thrown block: the cell gets a plain block of `type` drawn with `frame`, the cell
// is released, and a fall starts. A block standing on the board (its sprite in the tree) is counted
// for its mission first and the new block takes its sprite's place. An empty cell, or one whose
// sprite has left the tree, gets the new block on the batch node at the cell centre; a detached
// sprite is not counted, since the block it drew is no longer on the board. Every landing releases
// the cell, so that no cell stays busy after its flight.
static void landThrownBlock(PuzzlePlay& board, int row, int col, const char* frame, ENUM_BLOCK_TYPE type,
                            bool fromMagicHat) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] landing on no cell %d %d", col, row);
        return;
    }
    BlockType& b = board.Blocks[row][col];
    platform::Node* parent = board.getBatchNode() ? board.getBatchNode() : static_cast<platform::Node*>(&board);
    platform::Vec2 at = board.BlockPos[row][col];
    if (b.Sprite) {
        b.Sprite->setOpacity(255);
        if (platform::Node* onBoardParent = b.Sprite->parent()) {
            parent = onBoardParent;
            // Position and mission count are taken while the old block still stands;
            // releaseCellSpriteFor follows them for that reason.
            at = b.Sprite->position();
            board.getBlock_forMission(col, row, 0.f);
            board.releaseCellSpriteFor(col, row);
        } else {
            platform::log("[PuzzlePlay] landing on %d %d: the cell's sprite has no parent; the block goes to the "
                          "cell centre",
                          col, row);
            endTouchProduction(b.Sprite);
            b.Sprite = nullptr;
        }
    }
    if (platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame)) {
        sprite->setPosition(at);
        sprite->setScale(kBlockScale);
        sprite->setOpacity(255);
        parent->addChild(sprite, kZBlock);
        b.Sprite = sprite;
    } else {
        platform::log("[PuzzlePlay] landing on %d %d: no frame %s", col, row, frame);
    }
    // The fields are set one by one and not by a fresh BlockType, so those not named here keep
    // their values.
    b.Type = type;
    b.Special = SPECIAL_NONE;
    b.TopType = 0;
    b.Hp = 0;
    b.SkipCrash = false;
    // Every landing ends the flight: the block is no longer on its way and the cell is free.
    if (fromMagicHat) board.ThrowBlockCount = std::max(0, board.ThrowBlockCount - 1);
    board.releaseThrowTarget(col, row);
    // Comes last, when the record is complete and the lock is gone, so the fall can use the cell.
    board.keepFalling();
}

// Row first, then column. This landing also lowers ThrowBlockCount, which is kept from going below
// 0.
void PuzzlePlay::ChangeBlock6_For_MagicHat(int row, int col) {
    landThrownBlock(*this, row, col, "block_basic0006.png", BLOCK_COLOR_6, true);
}

// Row first as well, but a bird house landing leaves ThrowBlockCount alone.
void PuzzlePlay::ChangeBlockMissionA_For_BirdHouse(int row, int col) {
    landThrownBlock(*this, row, col, "object_mission_a.png", BLOCK_DROP_OBJECT_1, false);
}
