// Overlay 5, the piggy bank's pay-out: the label and listener, the piggy's run and break, the
// plate that waits for the tap, the tap that queues the plate's flight, and the flight itself.
//
// Invariants: the show's timed steps run on the overlay, so the tap's stop ends every one of them
// (the queue's tagged wait included); the plate's bob runs on the plate and is stopped by the tap
// as well, so the flight alone moves the plate; a picture that cannot be made only drops its own
// steps (logged): the back layer, the label, the HUD modes and the queued event still come.
#include "events/PayPiggyBankFx.h"

#include <string>
#include <vector>

#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

// The piggy's squash: this scale, sunk by this fraction of its height.
constexpr float kSquashScaleX = 1.1f;
constexpr float kSquashScaleY = 0.9f;
constexpr float kSquashSink = 0.05f;
constexpr float kDropSeconds = 0.25f;
constexpr float kFirstSquashSeconds = 0.2f;
constexpr float kFirstReturnSeconds = 0.1f;
constexpr float kRestSeconds = 0.5f;
constexpr float kSlowSquashSeconds = 0.25f;
constexpr float kQuickSquashSeconds = 0.1f;
constexpr float kShrinkSeconds = 0.1f;

// The fragment throw over the breaking piggy: five pieces in one wave at scale 1, thrown when
// the piggy goes, with the throw's shape in the order the effect layer takes it.
constexpr const char* kFragmentFrames = "sub_e_parts%02d.png";
constexpr int kFragmentPieces = 5;
constexpr int kFragmentWaves = 1;
constexpr float kFragmentScale = 1.0f;
constexpr float kFragmentShape[20] = {1.0f, 12.5f, 8.0f, 1.0f,  1.0f, 0.15f, 0.8f,   1.0f,   0.08f, 0.1f,
                                      0.55f, 0.6f, 0.8f, 1.5f, 0.9f, 1.1f,  230.f, 260.f, 0.f,   0.f};

// The plate's label: 38 at the plate's own scale factor, at most this wide, anchored middle left.
constexpr float kPlateFontSize = 38.f;
constexpr float kPlateLabelMaxWidth = 350.f;
constexpr float kPlateLabelX = 200.f;
constexpr const char* kPlateParticle = "Particles/effect_get_item.plist";

// The bob: a wait of kBobDelay + kBobJitter x r (r drawn once per show), then down and up.
constexpr float kBobDelay = 0.2f;
constexpr float kBobJitter = 0.3f;
constexpr float kBobSeconds = 3.f;
constexpr float kBobDepth = 10.f;

// The queue's wait from the show to the tap: a body this long, repeated until stopped.
constexpr float kBusyWaitSeconds = 1.f;

// The home event of the tap and the flight's glow and burst.
constexpr int kFlightPriority = 0;
constexpr float kGlowUnit = 0.2f;
constexpr int kGlowCopies = 2;
constexpr const char* kArriveParticleSmall = "Particles/effect_get_item_small.plist";

std::string fontName() {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->GetFontName() : std::string();
}

void setHudMode(eHUD_MOD mode) {
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(mode);
}

// A particle at the centre of `node`, as its child, removed when it has finished.
void addCentredParticle(platform::Node* node, const char* file) {
    if (!node) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(file);
    if (!particle) {
        platform::log("[PayPiggyBankFx] particle %s cannot be made", file);
        return;
    }
    particle->setAutoRemoveOnFinish(true);
    const platform::Size& size = node->contentSize();
    particle->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    node->addChild(particle);
}

}  // namespace

PayPiggyBankFx::PayPiggyBankFx() {
    m_posPlate = Vec2(m_posVisibleOrigin.x + kLabelXFraction * m_sizeVisible.width,
                      m_posVisibleOrigin.y + kPlateYFraction * m_sizeVisible.height);
}

PayPiggyBankFx* PayPiggyBankFx::create() { return platform::create<PayPiggyBankFx>(); }

// ---- the node -----------------------------------------------------------------------------------

void PayPiggyBankFx::initOkLB() {
    if (CustomLabel* label = makeContinueLabel(kContinueText)) label->run(makeBlink());
}

void PayPiggyBankFx::onExit() {
    removeTouchListener();
    ContinueLabelFx::onExit();
}

bool PayPiggyBankFx::onTouchBegan(platform::Touch&) { return true; }
void PayPiggyBankFx::onTouchEnded(platform::Touch&) { continueTap(); }
void PayPiggyBankFx::onTouchMoved(platform::Touch&) {}
void PayPiggyBankFx::onTouchCancelled(platform::Touch&) {}

void PayPiggyBankFx::showBackBG(bool shown) {
    if (MainHud* hud = mainHud()) hud->ShowBackBG(shown);
}

// ---- the show -----------------------------------------------------------------------------------

void PayPiggyBankFx::RunShowPayPiggyBankFx(int amount) {
    showBackBG(true);
    m_bTouch = false;

    // The home event queue waits from here until the tap.
    if (platform::Action* busy = run(act::forever(act::wait(kBusyWaitSeconds)))) busy->setTag(kBusyTag);

    spawnPiggy();
    if (FxManager* fx = FxManager::PeekInstance()) {
        const float* s = kFragmentShape;
        fx->MakeBreakEffectBigNew(Vec2(kPiggyX, kPiggyY), kFragmentFrames, kFragmentPieces, kFragmentWaves,
                                  kPiggySeconds, kFragmentScale, nullptr, s[0], s[1], s[2], s[3], s[4], s[5], s[6],
                                  s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15], s[16], s[17], s[18],
                                  s[19]);
    } else {
        platform::log("[PayPiggyBankFx] no effect layer; the piggy breaks without fragments");
    }

    // A plate still waiting from an earlier show gives way to this one.
    if (m_pPlate && m_pPlate->parent() == this) m_pPlate->removeFromParent();
    platform::SpriteNode* plate = makePlate(amount);
    m_pPlate = plate;

    std::vector<platform::Action*> grow = {act::wait(kPiggySeconds + kGrowAfter)};
    if (plate) {
        grow.push_back(act::onTarget(plate, act::scaleTo(kGrowSeconds, kPlateGrownScale)));
        grow.push_back(act::call([plate] { addCentredParticle(plate, kPlateParticle); }));
        const float delay = kBobDelay + kBobJitter * platform::random::randReal01();
        if (platform::Action* bob = plate->run(act::forever(act::sequence(
                {act::wait(delay), act::moveBy(kBobSeconds, Vec2(0.f, -kBobDepth)),
                 act::moveBy(kBobSeconds, Vec2(0.f, kBobDepth))}))))
            bob->setTag(kBusyTag);
    }
    run(act::sequence(grow));

    run(act::sequence({act::wait(kPiggySeconds + kTapAfter), act::call([this] {
                           m_bTouch = true;
                           if (m_pContinueLabel) m_pContinueLabel->setVisible(true);
                           setHudMode(HUD_MODE_HIDE_SIDE);
                       })}));
}

void PayPiggyBankFx::spawnPiggy() {
    platform::SpriteNode* piggy = platform::SpriteNode::createWithFrameName(kPiggyFrame);
    m_pPiggy = piggy;
    if (!piggy) {
        platform::log("[PayPiggyBankFx] no frame %s; the piggy is not shown", kPiggyFrame);
        return;
    }
    const Vec2 landed(kPiggyX, kPiggyY);
    const Vec2 sunk(kPiggyX, kPiggyY - kSquashSink * piggy->contentSize().height);
    auto squash = [sunk](float d) {
        return act::together({act::scaleTo(d, kSquashScaleX, kSquashScaleY), act::moveTo(d, sunk)});
    };
    auto unsquash = [landed](float d) { return act::together({act::scaleTo(d, 1.f), act::moveTo(d, landed)}); };

    piggy->setPosition(Vec2(kPiggyX, kPiggyStartY));
    piggy->setVisible(false);
    addChild(piggy);
    piggy->run(act::sequence({
        act::show(),
        act::ease(act::EaseKind::SineIn, act::moveTo(kDropSeconds, landed)),
        act::ease(act::EaseKind::SineOut, squash(kFirstSquashSeconds)),
        act::ease(act::EaseKind::SineIn, unsquash(kFirstReturnSeconds)),
        act::wait(kRestSeconds),
        squash(kSlowSquashSeconds),
        unsquash(kSlowSquashSeconds),
        squash(kQuickSquashSeconds),
        unsquash(kQuickSquashSeconds),
        act::call([] { playShowSound(kBreakSound); }),
        act::scaleTo(kShrinkSeconds, 0.f),
        act::removeSelf(),
    }));
}

platform::SpriteNode* PayPiggyBankFx::makePlate(int amount) {
    platform::SpriteNode* plate = platform::SpriteNode::createWithFrameName(kPlateFrame);
    if (!plate) {
        platform::log("[PayPiggyBankFx] no frame %s; the amount is not shown", kPlateFrame);
        return nullptr;
    }
    plate->setPosition(m_posPlate);
    plate->setScale(0.f);
    const std::string text = "x" + std::to_string(amount);
    CustomLabel* label = CustomLabel::create(text, fontName(), kPlateFontSize / kPlateScaleFactor,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kPlateLabelMaxWidth,
                                             /*keepFitting=*/false, /*systemFont=*/false);
    if (label) {
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setPosition(Vec2(kPlateLabelX, plate->contentSize().height / 2.f));
        plate->addChild(label);
    } else {
        platform::log("[PayPiggyBankFx] the plate's label \"%s\" cannot be made", text.c_str());
    }
    addChild(plate);
    return plate;
}

// ---- the tap and the flight ---------------------------------------------------------------------

void PayPiggyBankFx::continueTap() {
    if (!m_bTouch) return;
    showBackBG(false);
    if (m_pContinueLabel) m_pContinueLabel->setVisible(false);
    m_bTouch = false;
    stopActions();
    platform::Ref<platform::SpriteNode> plate = m_pPlate;
    if (plate) plate->stopActions();
    setHudMode(HUD_MODE_SHOW_SIDE);

    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("[PayPiggyBankFx] no home event queue; the plate does not fly");
        return;
    }
    platform::Ref<PayPiggyBankFx> self(this);
    EventManager::tEvent flight;
    flight.pCallbackAction = act::call([self, plate] {
        self->moveRewardItems(DataInfo::REWARD_COIN, plate.get(), 0.f);
    });
    flight.nPriority = kFlightPriority;
    flight.bWaitPopup = false;
    events->AddEvent(std::move(flight));
}

void PayPiggyBankFx::moveRewardItems(DataInfo::eRewardItemKind kind, platform::SpriteNode* sprite, float delay) {
    if (!sprite) return;
    platform::Node* button = nullptr;
    if (kind == DataInfo::REWARD_COIN) {
        UIManager* ui = UIManager::PeekInstance();
        button = ui ? ui->FindUIBtn(UI_TYPE_COIN_ICON_BTN) : nullptr;
        if (!button) platform::log("[PayPiggyBankFx] no coin icon; the plate flies to (0, 0)");
    }
    Vec2 target(0.f, 0.f);
    if (button) {
        platform::Node* parent = button->parent();
        target = parent ? parent->toWorld(button->position()) : button->position();
    }
    if (platform::Node* holder = sprite->parent()) target = holder->toLocal(target);

    platform::Ref<platform::Node> landing(button);
    platform::Action* move = act::ease(
        act::EaseKind::SineOut,
        act::ease(act::EaseKind::BackIn, act::together({act::moveTo(kFlightSeconds, target),
                                                        act::scaleTo(kFlightSeconds, kFlightScale)})));
    run(act::sequence({act::wait(delay), act::onTarget(sprite, move), act::call([] {
                           if (SoundManager* sound = SoundManager::GetInstance())
                               sound->PlaySoundEffect(kLandSound, 0, false);
                       }),
                       act::onTarget(sprite, act::removeSelf()),
                       act::call([landing] { addCentredParticle(landing.get(), kArriveParticleSmall); })}));

    auto* pushButton = dynamic_cast<platform::ui::PushButton*>(button);
    FxManager* fx = FxManager::PeekInstance();
    if (fx && pushButton) {
        const platform::Size& size = button->contentSize();
        fx->Make_effect_Overlay(button, pushButton->normalImageName(), Vec2(size.width / 2.f, size.height / 2.f),
                                kGlowUnit, delay + kFlightSeconds, kGlowCopies);
    }
}
