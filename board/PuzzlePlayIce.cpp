// Ice, weeds and hidden tiles on the bottom layer, and the statues under hidden tiles.
#include <algorithm>
#include <vector>

#include "app/GameManager.h"
#include "board/ObstacleStages.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace act = platform::act;

using board_cells::onBoard;
using board_cells::removeSprite;

namespace {

constexpr int kCueMissionGet = 5;
constexpr int kCueBiscuit = 24;
constexpr int kZBottomObject = 2;
constexpr int kMissionIce = 20;
constexpr int kMissionWeeds = 181;
constexpr int kMissionStatueFirst = 140;
constexpr float kStatueFade = 0.5f;
constexpr float kStatueCountLag = 0.1f;
constexpr float kFlashFrameTime = 0.05f;

// Pulses the mission icon of a kind and refreshes the mission counts.
void pulseAndRefresh(int kind) {
    if (MainHud* hud = board_cells::mainHud()) {
        hud->MakeMissionIconToPulsated(kind);
        hud->Update_MissionCount();
    }
}

// A bottom object, a drop object, a stone, a special stone, an area infection or a top layer
// on any cell of the statue keeps it covered.
bool isStatueCovered(const PuzzlePlay& board, const Object_Statue& statue) {
    // Height and Width count cells from the statue's corner: Row 2 with Height 2 checks rows 2 and
    // 3.
    for (int r = statue.Row; r < statue.Row + statue.Height; ++r) {
        for (int c = statue.Col; c < statue.Col + statue.Width; ++c) {
            // Cells off the board are passed over, both to keep the array indices in range and so
            // that a statue reaching past the edge is judged by its cells on the board.
            if (!onBoard(c, r)) continue;
            if (board.IceObjects[r][c].Kind != ICE_NONE) return true;
            const BlockType& block = board.Blocks[r][c];
            if (block.TopType != 0) return true;
            if (obstacle_stages::blockCoversStatue(block.Type)) return true;
        }
    }
    return false;
}

}  // namespace

// Takes one level off a bottom object. While levels remain only the picture changes; the hit that
// brings the level to 0 empties the cell and, except for a hidden tile, updates the mission
// display.
void PuzzlePlay::Crash_Ice_Object(Object_Ice_Type& ice) {
    // Copied because ice.Kind is reset to ICE_NONE further down, while the last lines still choose
    // the cue and mission by the kind that was hit.
    const ENUM_OBJECT_ICE kind = ice.Kind;
    if (kind != ICE_ICE && kind != ICE_WEEDS && kind != ICE_HIDDEN_TILE) return;
    if (kind != ICE_WEEDS) fnSoundControllAtIndex(kCueBiscuit);
    if (ice.Level <= 0) {
        platform::log("[PuzzlePlay] Crash_Ice_Object: kind %d with level %d, broken at once", int(kind), ice.Level);
        // Raised to 1 so that the decrement below gives exactly 0 and the object takes the normal
        // breaking path.
        ice.Level = 1;
    }
    ice.Level -= 1;

    // Parent and position are read before the sprite is removed; the next stage picture and the
    // flash are both placed from them.
    platform::SpriteNode* old = ice.Sprite;
    platform::Node* parent = old ? old->parent() : nullptr;
    const platform::Vec2 at = old ? old->position() : platform::Vec2();
    if (!old) platform::log("[PuzzlePlay] Crash_Ice_Object: kind %d has no sprite", int(kind));

    if (old) {
        if (kind == ICE_HIDDEN_TILE) {
            CreateEffect_IceCoverCrash(at, ice.Level);
        } else {
            CreateEffect_IceCrash(at, ice.Level, kind);
        }
    }

    // A level 3 object hit once gets here with 2 and is redrawn for stage 2. The return at the end
    // keeps the mission display for the final hit.
    if (ice.Level >= 1) {
        removeSprite(ice.Sprite);
        // With no old sprite there is no parent to draw on. The lowered level stands all the same,
        // so later hits still count down to the break.
        if (!parent) return;
        platform::SpriteNode* stage =
            platform::SpriteNode::createWithFrameName(obstacle_stages::bottomStageFrame(kind, ice.Level));
        if (!stage) {
            platform::log("[PuzzlePlay] Crash_Ice_Object: no stage picture for kind %d level %d", int(kind), ice.Level);
            return;
        }
        parent->addChild(stage, kZBottomObject);
        stage->setPosition(at);
        ice.Sprite = stage;
        return;
    }

    if (parent) {
        if (platform::SpriteNode* flash = platform::SpriteNode::createWithFrameName("eff_light_circle0001.png")) {
            flash->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
            flash->setPosition(at);
            parent->addChild(flash);
            std::vector<platform::Action*> steps;
            if (platform::FrameAnimation* anim = platform::FrameAnimation::create(AnimationFrames[0], kFlashFrameTime)) {
                steps.push_back(act::frames(anim));
            }
            // Added even when no animation could be made, so the flash is still handed to
            // Remove_Delete_Effect, just without playing first.
            steps.push_back(act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); }));
            flash->run(act::sequence(steps));
        }
    }
    removeSprite(ice.Sprite);
    // ICE_NONE is what isStatueCovered looks for, so clearing the kind is what opens this cell for
    // the statue check.
    ice.Kind = ICE_NONE;
    ice.Level = 0;
    if (kind == ICE_HIDDEN_TILE) return;  // the statue beneath counts, once uncovered
    fnSoundControllAtIndex(kCueMissionGet);
    pulseAndRefresh(kind == ICE_ICE ? kMissionIce : kMissionWeeds);
}

// Starts the collection of each statue that has no covered cell left and returns whether none is
// still covered. Statues collected in this very call count as uncovered although their flights are
// still running. A board without statues gives true, and a statue lying off the board does not
// hold the result back.
bool PuzzlePlay::Check_Statues_GetAble() {
    if (!currentArea() || !header() || Statues.empty()) return true;
    bool allUncovered = true;
    for (Object_Statue& statue : Statues) {
        // Keeps a later call from flying and counting the same statue twice.
        if (statue.IsCollected) continue;
        if (!onBoard(statue.Col, statue.Row)) {
            platform::log("[PuzzlePlay] Check_Statues_GetAble: statue at %d %d lies off the board", statue.Col,
                          statue.Row);
            continue;
        }
        if (isStatueCovered(*this, statue)) {
            allUncovered = false;
            continue;
        }
        platform::SpriteNode* sprite = statue.Sprite;
        // This is the middle of the corner cell. Half the sprite's size less the corner shift
        // moves it to the statue's middle; without a sprite the flight starts from the corner
        // cell.
        platform::Vec2 centre = BlockPos[statue.Row][statue.Col];
        if (sprite) {
            centre.x += sprite->contentSize().width * 0.5f - obstacle_stages::kStatueCornerShift;
            centre.y += sprite->contentSize().height * 0.5f - obstacle_stages::kStatueCornerShift;
        } else {
            platform::log("[PuzzlePlay] Check_Statues_GetAble: statue at %d %d has no sprite", statue.Col, statue.Row);
        }
        const platform::Vec2 world = m_pBatch ? m_pBatch->toWorld(centre) : toWorld(centre);

        float flight = 0.f;
        if (FxManager* fx = FxManager::PeekInstance()) {
            flight = fx->MakeGetMissionForStatue(kMissionStatueFirst + statue.Kind, world, 1.0f, nullptr);
        } else {
            platform::log("[PuzzlePlay] Check_Statues_GetAble: no effect manager, the statue is counted at once");
        }
        if (GameManager* game = GameManager::PeekInstance()) {
            // The count waits for the flight to land plus a short lag: a flight of 1.2 s is
            // counted after 1.3 s, and without an effect manager after 0.1 s.
            game->run(act::sequence({act::wait(flight + kStatueCountLag), act::call([this] { UpCount_Statue_Object(); })}));
        } else {
            platform::log("[PuzzlePlay] Check_Statues_GetAble: no root layer to count the statue");
        }
        statue.IsCollected = true;
        if (sprite) {
            // Fade and wait together last as long as the flight: for 1.2 s, 0.5 s of fading and
            // 0.7 s of waiting. The max keeps the wait from going negative when the flight is
            // shorter than the fade.
            sprite->run(act::sequence({act::fadeOut(kStatueFade), act::wait(std::max(0.f, flight - kStatueFade)), act::hide()}));
        }
        IsStatueAction = true;
    }
    return allUncovered;
}
