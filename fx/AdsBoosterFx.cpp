// Overlay 10's draw: the two slots, the two draws and their grant, each slot's chain of spins
// (one spin per step, the step re-armed by the spin's last call-back) and its stop on the drawn
// booster, and the end that starts the level after the last cleared one.
//
// Invariants: the grant precedes the first spin step; a spin's durations are taken before the
// step lowers them, so the spins run 0.3, 0.3, 0.285, 0.255, 0.21, 0.15, 0.075 and then 0.05 s
// per half; only the right slot's stop calls actionEnd; no action is tagged.
#include "fx/AdsBoosterFx.h"

#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using EaseKind = act::EaseKind;
using platform::Vec2;

namespace {

// The booster pictures, by booster kind.
constexpr const char* kBoosterPictures[3] = {"block_vec_rocket0000.png", "block_bomb0000.png", "block_spe.png"};

// The boosters the draw grants, each put in use once.
constexpr int kGrantPerDraw = 1;

// The particles' local z.
constexpr int kParticleZ = 0;
// The slots' local z.
constexpr int kSlotZ = 0;


}  // namespace

// The range check guards the index into the three-entry picture table, so kLastBooster must stay
// below 3 unless a picture is added. Null means no picture, and setSelectTexture then leaves the
// slot as it is.
const char* AdsBoosterFx::boosterPicture(int booster) {
    if (booster < kFirstBooster || booster > kLastBooster) return nullptr;
    return kBoosterPictures[booster];
}

AdsBoosterFx* AdsBoosterFx::create() { return platform::create<AdsBoosterFx>(); }

// The slot places are fractions of the visible area, shifted by its origin. They are worked out
// once here, so a later change of the visible size does not move them.
bool AdsBoosterFx::init() {
    if (!BaseFx::init()) return false;
    const platform::Runtime& runtime = platform::Runtime::instance();
    const platform::Size size = runtime.visibleSize();
    const Vec2 origin = runtime.visibleOrigin();
    m_posSlot1 = origin + Vec2(size.width * kSlot1X, size.height * kSlotY);
    m_posSlot2 = origin + Vec2(size.width * kSlot2X, size.height * kSlotY);
    return true;
}

void AdsBoosterFx::showBackBG(bool show) {
    if (MainHud* hud = BaseFx::mainHud()) hud->ShowBackBG(show);
}

void AdsBoosterFx::RunShowAdsBoosterFx() {
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_HIDE_ALL);
    showBackBG(true);
    createAdsBooster();
}

// Decides both boosters before anything moves; the spins are display and have no say in the
// result. The two slot pointers double as the marker of a running draw: set here, cleared in
// actionEnd.
void AdsBoosterFx::createAdsBooster() {
    if (m_pSlot1 || m_pSlot2) {
        // A draw still runs: a second one would leave its slots without an end.
        platform::log("[AdsBoosterFx] a draw is already running; no second draw");
        return;
    }
    platform::SpriteNode* slot1 = platform::SpriteNode::createWithFrameName(kSlot1Picture);
    platform::SpriteNode* slot2 = platform::SpriteNode::createWithFrameName(kSlot2Picture);
    // Both pictures are made before either is attached, so a failure leaves no lone slot on screen
    // and the running marker unset.
    if (!slot1 || !slot2) {
        platform::log("[AdsBoosterFx] the slot pictures could not be made; no draw");
        return;
    }
    slot1->setPosition(m_posSlot1);
    slot1->setScale(1.f);
    addChild(slot1, kSlotZ);
    slot2->setPosition(m_posSlot2);
    slot2->setScale(1.f);
    addChild(slot2, kSlotZ);
    m_pSlot1 = slot1;
    m_pSlot2 = slot2;

    // The counters and times still hold the last draw's end values, so each draw must reset them
    // before its first step.
    m_nSpinDone1 = 0;
    m_nSpinDone2 = 0;
    m_fShrinkTime1 = m_fGrowTime1 = kStartSpinSeconds;
    m_fShrinkTime2 = m_fGrowTime2 = kStartSpinSeconds;

    // The two draws are independent and may give the same kind, which is then put in use twice.
    // Without the booster topic the show still runs to its end.
    m_nBooster1 = platform::random::randInt(kFirstBooster, kLastBooster);
    m_nBooster2 = platform::random::randInt(kFirstBooster, kLastBooster);
    if (DataInfo* boosters = UserSaveData::PeekDataInfo(UserSaveData::BOOSTER_INFO)) {
        boosters->AddBoosterUse(m_nBooster1, kGrantPerDraw);
        boosters->AddBoosterUse(m_nBooster2, kGrantPerDraw);
    } else {
        platform::log("[AdsBoosterFx] no booster topic; boosters %d and %d not put in use", m_nBooster1, m_nBooster2);
    }

    actionRandom1();
    actionRandom2();
}

// The times and the counter go in by reference, so what one step changes is what the next step of
// the same slot starts from.
void AdsBoosterFx::actionRandom1() {
    actionRandom(m_pSlot1, m_fShrinkTime1, m_fGrowTime1, m_nSpinDone1, m_nBooster1, false);
}

void AdsBoosterFx::actionRandom2() {
    actionRandom(m_pSlot2, m_fShrinkTime2, m_fGrowTime2, m_nSpinDone2, m_nBooster2, true);
}

// One step of a slot's chain: either a spin that calls the next step when it finishes, or, once
// m_nSpinCount spins are done, the stop on the drawn booster. With a count of 3, calls one to
// three spin and the fourth stops.
void AdsBoosterFx::actionRandom(platform::SpriteNode* slot, float& shrinkTime, float& growTime, int& spinDone,
                                int booster, bool last) {
    if (!slot) return;  // the draw has ended
    platform::Ref<AdsBoosterFx> self(this);
    if (spinDone < m_nSpinCount) {
        // The slot shrinks with a particle burst, changes its picture while small, then grows
        // back. The last call goes through actionRandom1 or actionRandom2, which pass the members
        // in afresh.
        platform::Action* spin = act::sequence({
            act::together({act::ease(EaseKind::SineIn, act::scaleTo(shrinkTime, m_fSmallScale)),
                           act::callWithNode([self](platform::Node* n) { self->makeParticle(n, 0.f); })}),
            act::callWithNode([self](platform::Node* n) { self->setTexture(n); }),
            act::ease(EaseKind::BackOut, act::scaleTo(growTime, m_fNormalScale)),
            act::call([self, last] {
                if (last) {
                    self->actionRandom2();
                } else {
                    self->actionRandom1();
                }
            }),
        });
        // The next spin is quicker: lowered by the slowdown times the spins done before this one.
        const float lower = kSpinSlowdown * static_cast<float>(spinDone);
        // Worked example: the fourth spin starts with spinDone 3 and runs 0.255 s per half; 3
        // times 0.015 is 0.045, leaving 0.21 for the fifth.
        shrinkTime -= lower;
        growTime -= lower;
        // The minimum replaces a negative result and is not a general lower bound. After the
        // seventh spin 0.075 - 0.09 gives -0.015, which becomes 0.05; later steps go negative
        // again and return to the same value.
        if (shrinkTime < 0.f) shrinkTime = kMinSpinSeconds;
        if (growTime < 0.f) growTime = kMinSpinSeconds;
        // Counted after the lowering, so the first spin lowers by nothing and the second keeps its
        // length.
        ++spinDone;
        slot->run(spin);
        return;
    }

    std::vector<platform::Action*> stop;
    // The drawn picture is set before the final shrink, so the random faces end here and the
    // selection burst comes with the right booster.
    stop.push_back(act::callWithNode([self, booster](platform::Node* n) { self->setSelectTexture(n, booster); }));
    stop.push_back(act::together({act::ease(EaseKind::SineIn, act::scaleTo(kStopShrinkSeconds, m_fSmallScale)),
                                  act::callWithNode([self](platform::Node* n) { self->makeParticle(n, 0.f); })}));
    stop.push_back(act::together({act::ease(EaseKind::BackOut, act::scaleTo(kStopGrowSeconds, m_fSelectScale)),
                                  act::callWithNode([self](platform::Node* n) { self->makeSelectedParticle(n, 0.f); })}));
    // Both chains have the same lengths, so one end serves both slots. A second call would start
    // the level again.
    if (last) stop.push_back(act::call([self] { self->actionEnd(); }));
    slot->run(act::sequence(stop));
}

// A random face for the spin, which may repeat the one before and does not touch the granted
// booster.
void AdsBoosterFx::setTexture(platform::Node* slot) {
    setSelectTexture(slot, platform::random::randInt(kFirstBooster, kLastBooster));
}

void AdsBoosterFx::setSelectTexture(platform::Node* slot, int booster) {
    auto* sprite = dynamic_cast<platform::SpriteNode*>(slot);
    const char* picture = boosterPicture(booster);
    if (!sprite || !picture) return;
    if (!sprite->setFrame(picture)) platform::log("[AdsBoosterFx] no frame %s", picture);
}

// The burst is the slot's child, so it scales with it and goes when the slot is removed. Half the
// content size is the middle: (50, 40) for a slot of 100 by 80. Each spin adds one, hence the
// removal on finish.
void AdsBoosterFx::makeParticle(platform::Node* slot, float /*duration*/) {
    if (!slot) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kSpinParticle);
    if (!particle) {
        platform::log("[AdsBoosterFx] no particle %s", kSpinParticle);
        return;
    }
    const platform::Size size = slot->contentSize();
    particle->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    particle->setAutoRemoveOnFinish(true);
    slot->addChild(particle, kParticleZ);
}

// Placed beside the slot under the same parent, so the slot's growth does not scale it and it can
// play on after actionEnd removes the slot.
void AdsBoosterFx::makeSelectedParticle(platform::Node* slot, float /*duration*/) {
    platform::Node* parent = slot ? slot->parent() : nullptr;
    if (!parent) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kSelectParticle);
    if (!particle) {
        platform::log("[AdsBoosterFx] no particle %s", kSelectParticle);
        return;
    }
    particle->setPosition(slot->position());
    particle->setAutoRemoveOnFinish(true);
    parent->addChild(particle, kParticleZ);
}

void AdsBoosterFx::actionEnd() {
    showBackBG(false);
    // The loop goes over the addresses of the members, so the nulling reaches them: a new draw
    // becomes possible and a late step returns at once.
    for (platform::SpriteNode** slot : {&m_pSlot1, &m_pSlot2}) {
        if (!*slot) continue;
        (*slot)->stopActions();
        (*slot)->removeFromParent();
        *slot = nullptr;
    }
    UIManager* ui = UIManager::PeekInstance();
    if (ui) ui->SetHudMode(HUD_MODE_START_GAME);
    showBackBG(false);

    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    UserSaveData* save = UserSaveData::PeekInstance();
    if (!board || !save) {
        platform::log("[AdsBoosterFx] no board or save holder; no level started");
        return;
    }
    // With 12 levels cleared this starts level 13.
    board->Start_SelectStage(save->getGameClearCount() + 1);
}

// The particle becomes the sprite's child at its middle, so it follows the sprite's moves and
// scale.
void AdsBoosterFx::createSpawnParticle(platform::Node* sprite) {
    if (!sprite) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kSpawnParticle);
    if (!particle) {
        platform::log("[AdsBoosterFx] no particle %s", kSpawnParticle);
        return;
    }
    const platform::Size size = sprite->contentSize();
    particle->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    sprite->addChild(particle);
}

