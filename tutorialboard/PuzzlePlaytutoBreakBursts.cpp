// The bursts of picture fragments that the demo board's layer obstacles show when they break, and
// the light circle of a break.
//
// Every burst is one of the family of board/FragmentBursts.h: pieces added to the board at local z
// 2100 that hop, fall, drift, spin and fade by themselves and leave through Remove_Delete_Effect
// when their fall ends. A burst reads and writes no cell record. The pieces take the demo board's
// own numbers where they differ from the match-3 board's (the web, the ice, the stones, the
// butterfly stone) and the shared table elsewhere (box layers, hidden tiles, infections).
#include "board/FragmentBursts.h"
#include "common/SoundManager.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr const char* kSoundWeb = "EFF_map_bl_remove";
constexpr const char* kSoundIce = "EFF_map_bl_remove3";
constexpr const char* kSoundBadInfection = "EFF_map_bl_remove";
constexpr const char* kSoundAreaInfection = "EFF_map_bl_remove3";
constexpr const char* kSoundStone = "EFF_map_bl_remove3";
constexpr const char* kSoundBox = "EFF_map_bl_remove2";

void playBurstSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// Throws the pieces on `board`, plays the sound and, when asked, shows the light circle.
void burst(PuzzlePlaytuto& board, const platform::Vec2& point, const std::vector<fragment_bursts::PieceSpec>& pieces,
           const char* sound, bool lightCircle) {
    PuzzlePlaytuto* owner = &board;
    fragment_bursts::throwBurst(&board, point, pieces, [owner](platform::Node* n) { owner->Remove_Delete_Effect(n); });
    playBurstSound(sound);
    if (lightCircle) board.CreateEffect_BreakLightCircle(point);
}

}  // namespace

void PuzzlePlaytuto::CreateEffect_LockCrash(const platform::Vec2& position) {
    burst(*this, position, fragment_bursts::demo_board::webLock(), kSoundWeb, false);
}

void PuzzlePlaytuto::CreateEffect_IceCrash(const platform::Vec2& position, int levelLeft) {
    burst(*this, position, fragment_bursts::demo_board::ice(levelLeft), kSoundIce, false);
}

void PuzzlePlaytuto::CreateEffect_IceCoverCrash(const platform::Vec2& position, int levelLeft) {
    burst(*this, position, fragment_bursts::hiddenTile(levelLeft), kSoundIce, false);
}

void PuzzlePlaytuto::CreateEffect_InfectIceCrash(const platform::Vec2& position) {
    burst(*this, position, fragment_bursts::badInfection(), kSoundBadInfection, true);
}

void PuzzlePlaytuto::CreateEffect_InfectStoneCrash(const platform::Vec2& position) {
    burst(*this, position, fragment_bursts::areaInfection(), kSoundAreaInfection, true);
}

void PuzzlePlaytuto::CreateEffect_StoneCrash(const platform::Vec2& position, int hpLeft) {
    if (hpLeft < 0) {
        platform::log("[PuzzlePlaytuto] CreateEffect_StoneCrash: no burst for hit points %d", hpLeft);
        return;
    }
    burst(*this, position, fragment_bursts::demo_board::stone(hpLeft), kSoundStone, false);
}

void PuzzlePlaytuto::CreateEffect_ButterFlyCrash(const platform::Vec2& position, int) {
    burst(*this, position, fragment_bursts::demo_board::butterflyStone(), kSoundStone, false);
}

void PuzzlePlaytuto::CreateEffect_BoxCrash(const platform::Vec2& position, int layer) {
    burst(*this, position, fragment_bursts::boxLayer(layer), kSoundBox, false);
}

void PuzzlePlaytuto::CreateEffect_BreakLightCircle(const platform::Vec2& position) {
    std::vector<platform::Frame*> frames;
    frames.reserve(m_vecLightCircleFrame.size());
    for (const auto& frame : m_vecLightCircleFrame) frames.push_back(frame.get());
    fragment_bursts::showLightCircle(this, position, frames, [this](platform::Node* n) { Remove_Delete_Effect(n); });
}
