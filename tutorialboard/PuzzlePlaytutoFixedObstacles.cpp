// The demo board's fixed obstacles: the magic hat, the bird house, the bush, the vase, the pinwheel
// and the cabinet.
//
// The pinwheel carries one wing per colour in play, named "tag_wing_1" onwards and spread evenly
// round its centre; a wing that is already there is never added twice.
#include <cstdio>

#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kWingNameBuffer = 32;
constexpr int kWingZBase = -10;  // wing k at z k - 10, behind the pinwheel's face
constexpr float kWingAnchorX = 0.37f;
constexpr float kWingAnchorY = 0.05f;

}  // namespace

void PuzzlePlaytuto::Make_PinWheel_Wing_setting(platform::Node* pinwheel) {
    if (!pinwheel || m_nBlockKindCount < 1) return;
    const platform::Size size = pinwheel->contentSize();
    for (int k = 1; k <= m_nBlockKindCount; ++k) {
        char name[kWingNameBuffer];
        std::snprintf(name, sizeof(name), "tag_wing_%d", k);
        if (pinwheel->childByName(name)) continue;
        char frame[kWingNameBuffer + 16];
        std::snprintf(frame, sizeof(frame), "block_special_pinwheel_white%02d.png", k);
        platform::SpriteNode* wing = platform::SpriteNode::createWithFrameName(frame);
        if (!wing) {
            platform::log("[PuzzlePlaytuto] no sprite frame %s", frame);
            continue;
        }
        wing->setName(name);
        wing->setAnchorPoint(platform::Vec2(kWingAnchorX, kWingAnchorY));
        wing->setPosition(size.width * 0.5f, size.height * 0.5f);
        wing->setRotation(360.f / float(m_nBlockKindCount) * float(k - 1));
        pinwheel->addChild(wing, k + kWingZBase);
    }
}

// The magic hat, the vase and the pinwheel's colour hits come with their demonstrations.
void PuzzlePlaytuto::Action_For_MagicHat(int, int) {}
void PuzzlePlaytuto::Action_For_Vase(int, int, float) {}
bool PuzzlePlaytuto::Update_PinWheel_Wing_setting(BlockTypeTuto&, int, bool) { return false; }
