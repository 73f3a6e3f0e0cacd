// The five-match colour clearer: one colour struck by beams from the five-match.
#include <string>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

constexpr int kSpecialCastCue = 13;
constexpr const char* kSpineFolder = "Img/play/spine/effect/";
constexpr int kSpineZ = 10000;
constexpr int kTagGuideLockRelease = 542843;
constexpr float kGuideLockHold = 4.f;

}  // namespace

void PuzzlePlay::Make_SpineEffect_FiveMatch(const platform::Vec2& pos, float hold) {
    // The charge effect, kept for `hold` seconds; the idle hint waits meanwhile.
    if (SpineManager* spine = SpineManager::getInstance()) {
        if (platform::Node* effect =
                spine->MakeSpine_Delay(kSpineFolder, "00", this, kSpineZ, pos, 1.1f, 1.1f, 1.f, "animation", 0.f, false)) {
            effect->setName("tag_fivematchSpine");
            effect->run(act::sequence({act::wait(hold), act::ease(platform::act::EaseKind::SineOut, act::scaleTo(0.15f, 0.f)),
                                       act::removeSelf()}));
        }
    }
    BlockPDGuideLock = true;
    stopActionsByTag(kTagGuideLockRelease);
    platform::Action* release = act::sequence({act::wait(kGuideLockHold), act::call([this] { setBlockPDGuideLock(false); })});
    release->setTag(kTagGuideLockRelease);
    run(release);
    fnSoundControllAtIndex(kSpecialCastCue);
}

// ---- to be built ----

void PuzzlePlay::EqualBlock_Crash(BlockType&, int, int) {
}

void PuzzlePlay::FiveMatchBlock_Action(ENUM_BLOCK_TYPE, const platform::Vec2&) {
}

void PuzzlePlay::CreateEffect_Equal_Lazer(BlockType&, const platform::Vec2&, float, float) {
}

void PuzzlePlay::CBEqualLazerFinish(platform::Node*, const platform::Vec2&) {
}

void PuzzlePlay::fnEqualBlackShakeAction(platform::SpriteNode*) {
}

void PuzzlePlay::CBDelayCrashBlockAtPointFromEqual(int, int) {
}

void PuzzlePlay::fnCrashBlockAtPointFromEqual(int, int, float) {
}

void PuzzlePlay::CBSpecialEqualPositionEffect(const platform::Vec2&) {
}

void PuzzlePlay::Make_SpineEffect_BigFiveMatch(const platform::Vec2&) {
}

void PuzzlePlay::CreateLazerEffectAni(platform::Node*) {
}

void PuzzlePlay::CreateEffect_Equal_NormalSprite(int, int) {
}

void PuzzlePlay::EqualCrash_Crash(int, int, ENUM_BLOCK_TYPE) {
}
