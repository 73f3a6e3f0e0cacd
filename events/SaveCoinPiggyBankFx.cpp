// Overlay 4, the piggy bank's saving: its pictures, the write of the level's saving into the bank,
// the show's timeline (the piggy's drop, the balloon and plate, the count-down, the coin's flight
// or bounce, the count-up) and the hand-over to the success popup.
//
// Invariants: the bank is written once per show, before anything moves, and never passes the
// limit; a count step never overflows (the shown bank is raised toward the target, never past
// it); a picture or label that could not be made only drops its own look: a wait of the same
// length stands in for its actions, so the counts, the sounds and the success popup still come.
#include "events/SaveCoinPiggyBankFx.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using EaseKind = act::EaseKind;
using platform::Vec2;

namespace {

constexpr const char* kWho = "SaveCoinPiggyBankFx";

// The pictures.
constexpr const char* kPiggyFrame = "sub_e_imege02.png";
constexpr const char* kBalloonFrame = "sub_e_coin_a_big.png";
constexpr const char* kPlateFrame = "sub_e_coin_b.png";
constexpr const char* kTopLightFrame = "sub_e_light01.png";
constexpr const char* kTopLightGlowFrame = "sub_e_light02.png";
constexpr const char* kTopLightShineFrame = "sub_e_light03.png";
constexpr const char* kRayFrame = "sub_e_light04.png";
constexpr const char* kCoinFrame = "a_bt_icon02.png";

// The rays turn this many degrees per second, one each way, and grow to kRayScale behind the
// landed piggy in kRayGrowSeconds.
constexpr float kRayTurn = 30.f;
constexpr float kRayScale = 1.5f;
constexpr float kRayGrowSeconds = 0.1f;

// The balloon on the piggy and its bank label.
constexpr float kBalloonX = -35.f;
// Added to the piggy picture's height in the piggy's own coordinates, because the balloon is its
// child.
constexpr float kBalloonAbovePiggy = 30.f;
constexpr float kBankFontSize = 40.f;
constexpr float kBankMaxWidth = 90.f;
const Vec2 kBankLabelOffset(17.5f, 15.f);

// The coin plate under the piggy, its coin icon and its amount label.
constexpr float kPlateBelowPiggy = -60.f;
constexpr float kPlateCoinX = 40.f;
constexpr float kAmountFontSize = 40.f;
const Vec2 kAmountLabelOffset(25.f, 0.f);
const platform::Color4B kAmountColor(255, 255, 255, 255);

// The top light, hanging from the top edge, and the blink of its two children.
constexpr float kTopLightY = 720.f;
constexpr float kTopLightScale = 0.7f;
constexpr float kLightSeconds = 0.1f;
constexpr float kBlinkSeconds = 1.f;

// The piggy's drop and squash.
constexpr float kDropSeconds = 0.25f;
constexpr float kSquashSeconds = 0.2f;
constexpr float kUnsquashSeconds = 0.1f;
constexpr float kSquashX = 1.1f;
constexpr float kSquashY = 0.9f;
constexpr float kSquashDrop = 0.05f;  // of the piggy's height

// The balloon's and the plate's pop, and the plate's leaving before the coin flies.
constexpr float kPopSeconds = 0.1f;
constexpr float kPlateLeaveSeconds = 0.1f;
// Together with kPlateLeaveSeconds this puts 0.1 + 0.1 = 0.2 seconds between the last count-down
// step and the coin's start.
constexpr float kPlateGoneWait = 0.1f;

// The flying coin's curve from the plate: its two control points, and the slot on the piggy.
const Vec2 kControl1Offset(300.f, 350.f);
const Vec2 kControl2Offset(0.f, 450.f);
constexpr float kSlotOffsetX = -10.f;
constexpr float kSlotOffsetY = -10.f;
constexpr float kCoinGrowSeconds = 0.1f;
// Growing and flying take 0.1 + 0.5 = 0.6 seconds, the same as kCoinSquashDelay, so the piggy
// gives way just as the coin arrives. Change these times together.
constexpr float kCoinFlightSeconds = 0.5f;
constexpr float kCoinVanishSeconds = 0.01f;
// The piggy's squash when the coin falls in.
constexpr float kCoinSquashDelay = 0.6f;

// The full bank's bounce: one jump of kReflectHeight in kReflectSeconds, shrinking from
// kReflectShrinkDelay on.
constexpr float kReflectHeight = 200.f;
constexpr float kReflectSeconds = 0.5f;
// The shrink ends at 0.4 + 0.1 = 0.5 seconds, the moment the jump of kReflectSeconds ends, so the
// coin is gone when it comes down.
constexpr float kReflectShrinkDelay = 0.4f;
constexpr float kReflectShrinkSeconds = 0.1f;

// The burst where the coin falls in.
constexpr const char* kSlotParticle = "Particles/gold_ticket_particle.plist";
constexpr float kSlotParticleSeconds = 0.5f;
constexpr const char* kSpawnParticle = "Particles/effect_get_item.plist";

// The coins of the unused falling effect.
constexpr int kFallingCoins = 3;

// Returns null after logging when the frame cannot be made, so each caller tests the result before
// using it.
platform::SpriteNode* makeSprite(const char* frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[%s] frame %s cannot be made; its look is left out", kWho, frame);
    return sprite;
}

// The middle of the node in its own coordinates, which is where a child must be placed to sit
// centred on it. `node` must not be null.
Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return Vec2(size.width / 2.f, size.height / 2.f);
}

SoundManager* sound() { return SoundManager::GetInstance(); }

}  // namespace

SaveCoinPiggyBankFx::SaveCoinPiggyBankFx() {
    const platform::Runtime& runtime = platform::Runtime::instance();
    m_sizeVisible = runtime.visibleSize();
    m_posVisibleOrigin = runtime.visibleOrigin();
}

SaveCoinPiggyBankFx* SaveCoinPiggyBankFx::create() { return platform::create<SaveCoinPiggyBankFx>(); }

// Builds every picture once, at scale 0 or hidden; the shows only move, scale and reveal them. A
// picture that cannot be made does not fail the call, only the base initialisation does.
bool SaveCoinPiggyBankFx::init() {
    platform::FrameCache& frames = platform::frameCache();
    // The sheet has to be loaded before the first makeSprite, which looks frames up by name. The
    // test keeps a second overlay from adding it again.
    if (!frames.isSheetLoaded(kSheet)) frames.addSheet(kSheet, kSheetTexture);
    if (!BaseFx::init()) return false;

    const Vec2 rest(m_fPiggyX, kPiggyY);
    // Pointers to the two members let one loop fill both. A ray that cannot be made is stored as
    // null, which the later loops over the rays skip.
    platform::SpriteNode** rays[2] = {&m_pRay1, &m_pRay2};
    for (int i = 0; i < 2; ++i) {
        platform::SpriteNode* ray = makeSprite(kRayFrame);
        *rays[i] = ray;
        if (!ray) continue;
        ray->setPosition(rest);
        ray->setVisible(false);
        ray->setScale(0.f);
        addChild(ray);
        // The turning starts here and never ends, unseen until craeteBackEffect reveals the rays.
        // At 30 degrees per second a full turn takes 12 seconds.
        ray->run(act::forever(act::rotateBy(1.f, i == 0 ? kRayTurn : -kRayTurn)));
    }

    // The balloon, the plate and their labels hang below the piggy in the node tree, so they drop,
    // squash and hide with it. Without the piggy none of them is made.
    m_pPiggy = makeSprite(kPiggyFrame);
    if (m_pPiggy) {
        m_pPiggy->setPosition(rest);
        m_pPiggy->setVisible(false);
        addChild(m_pPiggy);
        const platform::Size piggy = m_pPiggy->contentSize();

        m_pBalloon = makeSprite(kBalloonFrame);
        if (m_pBalloon) {
            m_pBalloon->setPosition(Vec2(kBalloonX, piggy.height + kBalloonAbovePiggy));
            m_pPiggy->addChild(m_pBalloon);
            // Without the language topic the label is still attempted, with an empty font name and
            // as a non-system font.
            DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
            const std::string font = language ? language->GetFontName() : std::string();
            const bool systemFont = language && language->IsSystemFont();
            m_pBankLabel = CustomLabel::create("0", font, kBankFontSize, platform::Size(0.f, 0.f),
                                               platform::TextHAlign::Center, platform::TextVAlign::Center,
                                               kBankMaxWidth, false, systemFont);
            if (m_pBankLabel) {
                m_pBankLabel->setPosition(centreOf(m_pBalloon) + kBankLabelOffset);
                m_pBalloon->addChild(m_pBankLabel);
            } else {
                platform::log("[%s] the bank label cannot be made (font \"%s\")", kWho, font.c_str());
            }
        }

        m_pCoinPlate = makeSprite(kPlateFrame);
        if (m_pCoinPlate) {
            m_pCoinPlate->setPosition(Vec2(piggy.width / 2.f, kPlateBelowPiggy));
            m_pPiggy->addChild(m_pCoinPlate);
            if (platform::SpriteNode* icon = makeSprite(kCoinFrame)) {
                icon->setPosition(Vec2(kPlateCoinX, m_pCoinPlate->contentSize().height / 2.f));
                m_pCoinPlate->addChild(icon);
            }
            DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
            const std::string font = language ? language->GetFontName() : std::string();
            // Unlike the bank label, this one is always created as a system text, so only the font
            // name is taken from the language topic.
            m_pAmountLabel = platform::TextItem::createSystem("0", font, kAmountFontSize, platform::Size(),
                                                              platform::TextHAlign::Center,
                                                              platform::TextVAlign::Center);
            if (m_pAmountLabel) {
                m_pAmountLabel->setTextColor(kAmountColor);
                m_pAmountLabel->setPosition(centreOf(m_pCoinPlate) + kAmountLabelOffset);
                m_pCoinPlate->addChild(m_pAmountLabel);
            } else {
                platform::log("[%s] the amount label cannot be made", kWho);
            }
        }
    }

    m_pTopLight = makeSprite(kTopLightFrame);
    if (m_pTopLight) {
        // Anchored at the middle of its top edge, so a change of its vertical scale lets the light
        // grow downwards from where it hangs instead of from its centre.
        m_pTopLight->setAnchorPoint(Vec2(0.5f, 1.f));
        m_pTopLight->setPosition(Vec2(m_fPiggyX, kTopLightY));
        m_pTopLight->setScale(0.f);
        addChild(m_pTopLight);
        if (platform::SpriteNode* glow = makeSprite(kTopLightGlowFrame)) {
            glow->setPosition(centreOf(m_pTopLight));
            m_pTopLight->addChild(glow);
            // The glow fades in while the shine below fades out, each for one second, so the two
            // alternate in a cycle of two seconds.
            glow->run(act::forever(act::sequence({act::fadeIn(kBlinkSeconds), act::fadeOut(kBlinkSeconds)})));
        }
        if (platform::SpriteNode* shine = makeSprite(kTopLightShineFrame)) {
            shine->setPosition(centreOf(m_pTopLight));
            m_pTopLight->addChild(shine);
            shine->run(act::forever(act::sequence({act::fadeOut(kBlinkSeconds), act::fadeIn(kBlinkSeconds)})));
        }
    }

    // A child of the overlay, not of the piggy: its curve is given in overlay coordinates and the
    // piggy's squash does not distort it.
    m_pFlyingCoin = makeSprite(kCoinFrame);
    if (m_pFlyingCoin) {
        m_pFlyingCoin->setScale(0.f);
        addChild(m_pFlyingCoin);
    }
    return true;
}

// The per-frame update drives both counts and, through them, the coin's flight and the success
// popup, so the show advances only while the overlay is entered.
void SaveCoinPiggyBankFx::onEnter() {
    BaseFx::onEnter();
    scheduleUpdate();
}

void SaveCoinPiggyBankFx::onExit() {
    unscheduleUpdate();
    BaseFx::onExit();
}

// ---- the show -----------------------------------------------------------------------------------

bool SaveCoinPiggyBankFx::isHardLevel() {
    // Without the game or the save data the level counts as an ordinary one. A negative clear
    // count is raised to 0 before it is used as a level index.
    GameManager* game = GameManager::PeekInstance();
    UserSaveData* save = UserSaveData::GetInstance();
    if (!game || !save) return false;
    // The clear count is read before the success popup adds this level, so it names the level
    // just played.
    return game->getMapIndex_Hard(std::max(0, save->getGameClearCount()));
}

// Prepares the pictures, fixes the numbers, writes the bank and only then starts the timeline.
// Without a board it stops before the bank is touched and before the overlay is made visible.
void SaveCoinPiggyBankFx::RunShowSaveCoinFx() {
    platform::log("[%s] RunShowSaveCoinFx", kWho);
    if (MainHud* hud = mainHud()) hud->ShowBackBG(true);
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_HIDE_ALL);
    if (!settingInfoBeforeAction()) {
        platform::log("[%s] no board; nothing is saved", kWho);
        return;
    }

    DataInfo* bank = UserSaveData::PeekDataInfo(UserSaveData::PIGGY_BANK_INFO);
    if (!bank) platform::log("[%s] no piggy bank topic; the saving is shown but not kept", kWho);
    const int held = bank ? bank->GetPiggyBankCoin() : 0;
    m_nAmount = kSaving;
    // The shown bank starts from what was held before this saving and stays there until the
    // count-up. The update relies on that when it decides whether the coin falls in or bounces.
    m_nShownBank = held;
    // Taken from the ordinary saving on a hard level too, so a different amount changes the number
    // of steps, not their size. The division is whole: m_nStepCount must be neither 0 nor above
    // kSaving, since a step of 0 would never bring the count-down to its end.
    m_nStep = kSaving / m_nStepCount;
    if (isHardLevel()) m_nAmount = kHardSaving;
    // Compared by subtraction, so held + m_nAmount is computed only when it stays below the limit.
    // If the limit were 1000 and the amount 100, a held 950 would give 1000 (950 >= 900) and a
    // held 850 would give 950.
    m_nTarget = held >= kBankLimit - m_nAmount ? kBankLimit : held + m_nAmount;
    showAmount();
    if (m_pCoinPlate) m_pCoinPlate->setScale(0.f);

    // The topic's addition stops only at the int range and knows nothing of kBankLimit, so a sum
    // beyond the limit is set back to it. A sum that equals the limit needs no second write, hence
    // the strict comparison. A bank already at or above the limit is not written.
    if (bank && held < kBankLimit) {
        bank->AddPiggyBankCoin(m_nAmount);
        if (held > kBankLimit - m_nAmount) bank->SetPiggyBankCoin(kBankLimit);
    }

    setVisible(true);
    // Each call only starts something and returns at once, so the waits between them, not the
    // lengths of the started actions, set the pace. The sequence ends with the count-down's start;
    // from there the update and the coin's own actions carry the show on. It runs on the overlay,
    // so it does not depend on any picture.
    run(act::sequence({
        act::call([this] { spawnPiggyBank(Vec2(m_fPiggyX, kPiggyStartY), Vec2(m_fPiggyX, kPiggyY)); }),
        act::call([this] { showCurtain(); }),
        act::wait(kBalloonDelay),
        act::call([this] { spawnBalloon(); }),
        act::call([this] { spawnReward(); }),
        act::wait(kCountDownDelay),
        act::call([this] { downRewardCoinLB(); }),
        act::call([this] { showLightEffect(); }),
    }));
}

// Returns the pictures to their starting looks, as an earlier show leaves the rays grown and the
// balloon open, and works out the coin's path. False without a game or a board, in which case only
// the rays have been reset.
bool SaveCoinPiggyBankFx::settingInfoBeforeAction() {
    for (platform::SpriteNode* ray : {m_pRay1, m_pRay2}) {
        if (!ray) continue;
        ray->setScale(0.f);
        ray->setVisible(false);
    }
    GameManager* game = GameManager::PeekInstance();
    if (!game || !game->getPuzzlePlay()) return false;

    showBank();
    if (m_pBalloon) m_pBalloon->setScale(0.f);
    // Full width but no height, so showLightEffect only has to stretch it downwards. The width
    // needs setting at each show because hideLightEffect shrinks both directions.
    if (m_pTopLight) m_pTopLight->setScale(kTopLightScale, 0.f);

    // The plate's position is in the piggy's coordinates, so it goes through world coordinates
    // into the overlay's, in which the coin moves. This must happen before spawnPiggyBank lifts
    // the piggy to the start of its drop, or the path would begin and end at the wrong height.
    const Vec2 plateWorld = m_pPiggy && m_pCoinPlate ? m_pPiggy->toWorld(m_pCoinPlate->position())
                                                     : toWorld(Vec2(m_fPiggyX, kPiggyY));
    const Vec2 start = toLocal(plateWorld);
    if (m_pFlyingCoin) {
        m_pFlyingCoin->setScale(0.f);
        m_pFlyingCoin->setPosition(start);
    }
    // Both control points are relative to the start, so the bend of the curve follows the plate if
    // its place changes, while the end stays tied to the piggy.
    m_posControl1 = start + kControl1Offset;
    m_posControl2 = start + kControl2Offset;
    const Vec2 piggyAt = m_pPiggy ? m_pPiggy->position() : Vec2(m_fPiggyX, kPiggyY);
    const float piggyHeight = m_pPiggy ? m_pPiggy->contentSize().height : 0.f;
    // Half the picture's height above the piggy's position, then 10 back in both directions. A
    // piggy at y 100 with a height of 200 would give 100 + 100 - 10 = 190.
    m_posSlot = Vec2(piggyAt.x + kSlotOffsetX, piggyAt.y + piggyHeight / 2.f + kSlotOffsetY);
    return true;
}

// A new action at each call. All its targets are absolute and it ends at scale 1 in the rest
// position, so repeated squashes add up to no drift.
platform::Action* SaveCoinPiggyBankFx::squash() const {
    const float height = m_pPiggy ? m_pPiggy->contentSize().height : 0.f;
    const Vec2 rest(m_fPiggyX, kPiggyY);
    // The piggy sinks by a share of its own height while it flattens, 10 units for a height of
    // 200, so it seems pressed from above rather than shrunk about its middle.
    const Vec2 low(m_fPiggyX, kPiggyY - kSquashDrop * height);
    return act::sequence({
        act::ease(EaseKind::SineOut, act::together({act::scaleTo(kSquashSeconds, kSquashX, kSquashY),
                                                   act::moveTo(kSquashSeconds, low)})),
        act::ease(EaseKind::SineIn, act::together({act::scaleTo(kUnsquashSeconds, 1.f, 1.f),
                                                  act::moveTo(kUnsquashSeconds, rest)})),
    });
}

void SaveCoinPiggyBankFx::spawnPiggyBank(const Vec2& from, const Vec2& to) {
    // The landing's two steps are made before the branch and go into exactly one sequence, the
    // piggy's or the overlay's.
    platform::Action* land = act::call([] { playShowSound(kLandSound); });
    platform::Action* rays = act::call([this] { craeteBackEffect(); });
    if (!m_pPiggy) {
        // Without the piggy its landing still sounds and the rays still grow.
        run(act::sequence({act::wait(kDropSeconds), land, rays}));
        return;
    }
    const float height = m_pPiggy->contentSize().height;
    m_pPiggy->setPosition(from);
    // The piggy becomes visible only once it stands at `from`. The sound and the rays come at the
    // landing, before the squash, and take no time of their own. The dip is measured from kPiggyY
    // and the recovery goes to `to`, so `to` is expected at that height.
    m_pPiggy->run(act::sequence({
        act::show(),
        act::ease(EaseKind::SineIn, act::moveTo(kDropSeconds, to)),
        land,
        rays,
        act::ease(EaseKind::SineOut,
                  act::together({act::scaleTo(kSquashSeconds, kSquashX, kSquashY),
                                 act::moveTo(kSquashSeconds, Vec2(to.x, kPiggyY - kSquashDrop * height))})),
        act::ease(EaseKind::SineIn,
                  act::together({act::scaleTo(kUnsquashSeconds, 1.f, 1.f), act::moveTo(kUnsquashSeconds, to)})),
    }));
}

void SaveCoinPiggyBankFx::showCurtain() {}

// This pop and the plate's both grow from scale 0, which settingInfoBeforeAction sets for the
// balloon and RunShowSaveCoinFx for the plate. Without those resets a second show would find them
// already open.
void SaveCoinPiggyBankFx::spawnBalloon() {
    if (m_pBalloon) m_pBalloon->run(act::scaleTo(kPopSeconds, 1.f));
}

void SaveCoinPiggyBankFx::spawnReward() {
    if (m_pCoinPlate) m_pCoinPlate->run(act::scaleTo(kPopSeconds, 1.f));
}

// Only raises the flag; the steps are taken in update, which also stops the looping sound started
// here once the amount reaches 0.
void SaveCoinPiggyBankFx::downRewardCoinLB() {
    m_bCountDown = true;
    m_fTickTime = 0.f;
    if (SoundManager* s = sound()) s->PlaySoundEffectForLoopCoin();
}

void SaveCoinPiggyBankFx::showLightEffect() {
    if (m_pTopLight) m_pTopLight->run(act::scaleTo(kLightSeconds, kTopLightScale));
}

void SaveCoinPiggyBankFx::hideLightEffect() {
    if (m_pTopLight) m_pTopLight->run(act::scaleTo(kLightSeconds, 0.f));
}

// The scale is set to 0 before the rays are shown, so they grow from nothing instead of appearing
// at the size left over. Their turning goes on from init and is not started again.
void SaveCoinPiggyBankFx::craeteBackEffect() {
    for (platform::SpriteNode* ray : {m_pRay1, m_pRay2}) {
        if (!ray) continue;
        ray->setScale(0.f);
        ray->setVisible(true);
        ray->run(act::scaleTo(kRayGrowSeconds, kRayScale));
    }
}

// The ending for a bank with room. The coin's arrival sets off, in this order, the burst, the
// light's closing, the count-up and the sounds, all as steps of one sequence so that none can come
// before the coin.
void SaveCoinPiggyBankFx::getCoinAction() {
    // The burst waits, stopped, at the slot until the coin falls in; it removes itself only once
    // it has been started and has finished.
    platform::Ref<platform::ParticleNode> burst(platform::ParticleNode::createFromFile(kSlotParticle));
    if (burst) {
        burst->setPosition(m_posSlot);
        burst->setDuration(kSlotParticleSeconds);
        burst->setLife(kSlotParticleSeconds);
        addChild(burst.get());
        burst->stopSystem();
    } else {
        platform::log("[%s] particle %s cannot be made", kWho, kSlotParticle);
    }
    std::vector<platform::Action*> steps;
    if (m_pFlyingCoin) {
        steps.push_back(act::scaleTo(kCoinGrowSeconds, 1.f));
        steps.push_back(
            act::ease(EaseKind::SineIn, act::bezierTo(kCoinFlightSeconds, m_posControl1, m_posControl2, m_posSlot)));
        steps.push_back(act::scaleTo(kCoinVanishSeconds, 0.f));
    } else {
        steps.push_back(act::wait(kCoinGrowSeconds + kCoinFlightSeconds + kCoinVanishSeconds));
    }
    // The closure holds its own reference to the burst, which keeps the pointer valid until this
    // step. It is null when the particle could not be made, and the sequence then simply goes on.
    steps.push_back(act::call([burst] {
        if (!burst) return;
        burst->setAutoRemoveOnFinish(true);
        burst->resetSystem();
    }));
    steps.push_back(act::call([this] { hideLightEffect(); }));
    steps.push_back(act::call([this] { upCurrentCoinLB(); }));
    steps.push_back(act::call([] { playShowSound(kCoinInSound); }));
    // The coin loop sounds again during the count-up; update stops it when the shown bank reaches
    // its target.
    steps.push_back(act::call([] {
        if (SoundManager* s = sound()) s->PlaySoundEffectForLoopCoin();
    }));
    // Scaling and flying act on the node that runs them, so the sequence with the flight must run
    // on the coin. The version made of waits can run on the overlay.
    if (m_pFlyingCoin) {
        m_pFlyingCoin->run(act::sequence(steps));
    } else {
        run(act::sequence(steps));
    }
    // Runs beside the coin's sequence, not inside it, because it moves another node. Only the
    // delay keeps the two in step.
    if (m_pPiggy) m_pPiggy->run(act::sequence({act::wait(kCoinSquashDelay), squash()}));
}

// The ending for a full bank: the same flight, then a bounce away with no burst and no squash. The
// count-up is still started, although there is nothing to add, because its end is what leads to
// the success popup.
void SaveCoinPiggyBankFx::reflectCoin() {
    std::vector<platform::Action*> steps;
    // The jump and the delayed shrink run side by side, so the bounce lasts as long as the longer
    // one. The wait used without a coin takes its length from here.
    const float bounce = std::max(kReflectSeconds, kReflectShrinkDelay + kReflectShrinkSeconds);
    if (m_pFlyingCoin) {
        steps.push_back(act::scaleTo(kCoinGrowSeconds, 1.f));
        steps.push_back(
            act::ease(EaseKind::SineIn, act::bezierTo(kCoinFlightSeconds, m_posControl1, m_posControl2, m_posSlot)));
        steps.push_back(act::call([this] { hideLightEffect(); }));
        steps.push_back(act::together({
            act::jumpBy(kReflectSeconds, Vec2(kReflectJumpX, kReflectJumpY), kReflectHeight, 1),
            act::sequence({act::wait(kReflectShrinkDelay), act::scaleTo(kReflectShrinkSeconds, 0.f)}),
        }));
    } else {
        steps.push_back(act::wait(kCoinGrowSeconds + kCoinFlightSeconds));
        steps.push_back(act::call([this] { hideLightEffect(); }));
        steps.push_back(act::wait(bounce));
    }
    steps.push_back(act::call([this] { upCurrentCoinLB(); }));
    if (m_pFlyingCoin) {
        m_pFlyingCoin->run(act::sequence(steps));
    } else {
        run(act::sequence(steps));
    }
    // Timed from the start of the coin's growth on a sequence of its own, so kReflectSoundDelay
    // has to follow by hand any change to the growth or flight times.
    run(act::sequence({act::wait(kReflectSoundDelay), act::call([] { playShowSound(kReflectSound); })}));
}

// Both counts share m_fTickTime. They do not overlap, since the coin starts only after the
// count-down has ended, and the reset gives the first step its full tick.
void SaveCoinPiggyBankFx::upCurrentCoinLB() {
    m_bCountUp = true;
    m_fTickTime = 0.f;
}

// The last step of a show. The overlay hides itself even without a popup layer, so it does not
// stay on the screen.
void SaveCoinPiggyBankFx::fnReleaseAction() {
    if (UIManager* ui = UIManager::PeekInstance()) {
        ui->OpenPopup(POPUP_SUCCESS);
    } else {
        platform::log("[%s] no popup layer; no success popup", kWho);
    }
    setVisible(false);
}

// ---- the two counts -----------------------------------------------------------------------------

void SaveCoinPiggyBankFx::showBank() {
    if (m_pBankLabel) m_pBankLabel->setString(std::to_string(m_nShownBank));
}

void SaveCoinPiggyBankFx::showAmount() {
    if (m_pAmountLabel) m_pAmountLabel->setString(std::to_string(m_nAmount));
}

// Drives the two counts, at most one step of each per frame. The tick time is set back to 0 rather
// than reduced by a tick, so a long frame slows a count down but never makes it jump several
// steps.
void SaveCoinPiggyBankFx::update(float dt) {
    if (m_bCountDown) {
        m_fTickTime += dt;
        if (m_fTickTime >= kTickSeconds) {
            m_nAmount -= m_nStep;
            // The last step may overshoot, so the amount is held at 0 before the label is written.
            // An amount of 100 with a step of 30 would run 70, 40, 10, 0.
            if (m_nAmount <= 0) {
                m_bCountDown = false;
                m_nAmount = 0;
                if (SoundManager* s = sound()) s->StopSoundEffectForLoopCoin();
                // Judged by the shown bank, which still has the value from before the saving. The
                // topic's own count is already raised and could read as full although this coin
                // just fitted in. The result is captured by value for the later call.
                const bool room = m_nShownBank < kBankLimit;
                platform::Action* next = act::call([this, room] {
                    if (room) {
                        getCoinAction();
                    } else {
                        reflectCoin();
                    }
                });
                // The coin starts after the same 0.2 seconds either way. With a plate the sequence
                // runs on it, because the shrink acts on the node that runs it.
                if (m_pCoinPlate) {
                    m_pCoinPlate->run(act::sequence({act::scaleTo(kPlateLeaveSeconds, 0.f), act::wait(kPlateGoneWait), next}));
                } else {
                    run(act::sequence({act::wait(kPlateLeaveSeconds + kPlateGoneWait), next}));
                }
            }
            showAmount();
            m_fTickTime = 0.f;
        }
    }
    if (m_bCountUp) {
        m_fTickTime += dt;
        if (m_fTickTime >= kTickSeconds) {
            // Raised toward the target, never past it, so a bank near the largest count cannot
            // overflow.
            m_nShownBank = m_nShownBank >= m_nTarget - m_nStep ? m_nTarget : m_nShownBank + m_nStep;
            // With a target of 100 and a step of 10, a shown 80 becomes 90, and a shown 95 becomes
            // 100 because 95 >= 90. A bank that was full from the start gets here on the first
            // tick.
            if (m_nShownBank >= m_nTarget) {
                // Cleared in the same step that queues the release, so the success popup is
                // requested once per show.
                m_bCountUp = false;
                if (SoundManager* s = sound()) s->StopSoundEffectForLoopCoin();
                m_nShownBank = m_nTarget;
                run(act::sequence({act::wait(kReleaseDelay), act::call([this] { fnReleaseAction(); })}));
            }
            m_fTickTime = 0.f;
        }
        // Matters for a bank held above the limit: its target is the limit, and the label drops to
        // that on the first frame of the count-up without waiting for a tick.
        m_nShownBank = std::min(m_nShownBank, m_nTarget);
        showBank();
    }
}

// ---- members no flow calls ----------------------------------------------------------------------

void SaveCoinPiggyBankFx::createSpawnParticle(platform::SpriteNode* sprite) {
    if (!sprite) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kSpawnParticle);
    if (!particle) {
        platform::log("[%s] particle %s cannot be made", kWho, kSpawnParticle);
        return;
    }
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(centreOf(sprite));
    sprite->addChild(particle);
}

void SaveCoinPiggyBankFx::createfallingEffect() {
    if (!m_pPiggy) return;
    for (int i = 0; i < kFallingCoins; ++i) {
        platform::SpriteNode* coin = makeSprite(kCoinFrame);
        if (!coin) continue;
        coin->setScale(0.f);
        coin->setPosition(centreOf(m_pPiggy));
        m_pPiggy->addChild(coin);
    }
}

void SaveCoinPiggyBankFx::showDisCountIMG() {}

void SaveCoinPiggyBankFx::hideCurtain() {}
