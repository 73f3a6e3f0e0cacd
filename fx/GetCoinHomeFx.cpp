// Overlay 14's show: the rise into the cloud, the bobbing, the amount label and the flights to
// the coin icon with their landing sparkle and glow.
//
// Invariants: every coin action on the overlay is tagged with the coin reward tag; the bobs run
// until moveRewardItems stops the overlay's actions; each picture removes itself when it lands;
// the landing sparkles remove themselves when finished, so the coin icon does not collect them.
#include "fx/GetCoinHomeFx.h"

#include <algorithm>
#include <string>

#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using EaseKind = act::EaseKind;
using platform::Vec2;

namespace {

constexpr const char* kRiseSound = "Star_3";
constexpr const char* kLandSound = "Coins";
constexpr int kTag = EventManager::kTagCoinReward;

// The layout, in parts of the visible area.
constexpr float kLayoutXOffsets[5] = {-320.f, -170.f, 0.f, 170.f, 320.f};
constexpr float kLayoutYParts[5] = {0.775f, 0.65f, 0.525f, 0.4f, 0.275f};
constexpr float kItemStartYPart = 0.15f;

// The rise: the scale-in, the fade-in, the cloud's spread and the curve's lift.
constexpr float kScaleInSeconds = 0.1f;
constexpr float kFadeInSeconds = 0.2f;
constexpr float kCloudSpread = 100.f;
constexpr float kRiseControlLift = 20.f;

// The bob: a first wait of kBobWait + kBobPhase x r, then down and up again.
constexpr float kBobWait = 0.1f;
constexpr float kBobPhase = 0.1f;
constexpr float kBobHeight = 10.f;
constexpr float kBobSeconds = 1.0f;

// The amount label.
constexpr float kLabelSize = 50.f;
constexpr float kLabelBelowCloud = 150.f;
constexpr float kLabelRise = 75.f;
constexpr float kLabelFadeSeconds = 0.5f;
constexpr float kLabelRiseSeconds = 1.0f;
const platform::Color4B kLabelShadow(0, 0, 0, 255);
const platform::Size kLabelShadowOffset(2.f, -2.f);

// The flight home: the delay spread and the glow over the coin icon.
constexpr float kFlightWait = 0.1f;
constexpr float kFlightWaitSpread = 0.4f;
constexpr float kGlowUnit = 0.2f;
constexpr int kGlowCopies = 2;

// Only the outermost action gets the tag, not the steps nested in it. A null action is handed on
// untouched.
platform::Action* tagged(platform::Action* action) {
    if (action) action->setTag(kTag);
    return action;
}

}  // namespace

GetCoinHomeFx* GetCoinHomeFx::create() { return platform::create<GetCoinHomeFx>(); }

// Sets the start point, the cloud and the curve's size that RunShowCoinHomeRewardFx works from, so
// that must not be called before this has succeeded. With a visible width of 720 and an origin of
// 0, cx is 360 and the columns lie at 40, 190, 360, 530 and 680.
bool GetCoinHomeFx::init() {
    if (!BaseFx::init()) return false;
    const platform::Runtime& runtime = platform::Runtime::instance();
    m_sizeVisible = runtime.visibleSize();
    m_posVisibleOrigin = runtime.visibleOrigin();
    const float cx = m_posVisibleOrigin.x + 0.5f * m_sizeVisible.width;
    for (int i = 0; i < 5; ++i) {
        m_fLayoutX[i] = cx + kLayoutXOffsets[i];
        m_fLayoutY[i] = m_posVisibleOrigin.y + kLayoutYParts[i] * m_sizeVisible.height;
    }
    m_posItemStart = Vec2(cx, m_posVisibleOrigin.y + kItemStartYPart * m_sizeVisible.height);
    return true;
}

void GetCoinHomeFx::createSpawnRewardItemParticle(platform::Node* picture) {
    if (!picture) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kSpawnParticle);
    if (!particle) {
        platform::log("[GetCoinHomeFx] no particle %s", kSpawnParticle);
        return;
    }
    const platform::Size size = picture->contentSize();
    particle->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    picture->addChild(particle);
}

// Also called with null: a flight that found no coin icon button passes an empty reference, and
// its landing then has no sparkle.
void GetCoinHomeFx::createSpawnRewardItemParticle_Small(platform::Node* node) {
    if (!node) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kSpawnParticleSmall);
    if (!particle) {
        platform::log("[GetCoinHomeFx] no particle %s", kSpawnParticleSmall);
        return;
    }
    const platform::Size size = node->contentSize();
    particle->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    // One per landed coin on the long-lived coin icon: it must go once it has finished.
    particle->setAutoRemoveOnFinish(true);
    node->addChild(particle);
}

void GetCoinHomeFx::showBackBG(bool show) {
    if (MainHud* hud = mainHud()) hud->ShowBackBG(show);
}

// Makes the pictures, draws the cloud points, then starts the rises, the bobs, the label and the
// timer that calls moveRewardItems. The coin steps run on the overlay and reach each picture
// through onTarget, so the tag stays on the overlay and one stopActions call there ends them all.
void GetCoinHomeFx::RunShowCoinHomeRewardFx(int coins) {
    if (coins < 0) {
        platform::log("[GetCoinHomeFx] a negative amount %d is shown as 0", coins);
        coins = 0;
    }
    m_nCoinAmount = coins;
    m_vecRewardCount.clear();
    m_vecRewardItem.clear();
    // Integer division drops the rest: 0 to 9 give one picture, 25 gives two and 100 gives ten.
    // The label still shows the full amount.
    m_nCoinCount = coins >= kCoinsPerPicture ? coins / kCoinsPerPicture : 1;

    for (int i = 0; i < m_nCoinCount; ++i) {
        // This call has started no action yet, so giving up here leaves no tagged action behind
        // and no timer for moveRewardItems.
        platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(kCoinFrame);
        if (!picture) {
            platform::log("[GetCoinHomeFx] no frame %s; the coins are not shown", kCoinFrame);
            m_vecRewardCount.clear();
            m_vecRewardItem.clear();
            return;
        }
        // The two lists run in parallel, entry i of each belonging to the same picture. A count of
        // 0 would make both the rise and the flight skip it.
        m_vecRewardCount.push_back(1);
        picture->setPosition(m_posItemStart);
        picture->setScale(0.f);
        addChild(picture);
        m_vecRewardItem.emplace_back(DataInfo::REWARD_COIN, picture);
    }

    const Vec2 cloud = getCloudCenter();
    std::vector<Vec2> cloudPoints;
    cloudPoints.reserve(m_vecRewardItem.size());
    // A loop of its own, because drawing the offsets in the next loop would mix them with the bob
    // phases and change the random order. Three coins use six draws here.
    for (std::size_t i = 0; i < m_vecRewardItem.size(); ++i) {
        const float dx = platform::random::randReal(-kCloudSpread, kCloudSpread);
        const float dy = platform::random::randReal(-kCloudSpread, kCloudSpread);
        cloudPoints.push_back(cloud + Vec2(dx, dy));
    }

    // The curve's control points are at half the visible size, without the visible origin.
    const Vec2 half(m_sizeVisible.width * 0.5f, m_sizeVisible.height * 0.5f);
    const Vec2 halfLifted = half + Vec2(0.f, kRiseControlLift);
    platform::Ref<GetCoinHomeFx> self(this);
    for (std::size_t i = 0; i < m_vecRewardItem.size(); ++i) {
        if (m_vecRewardCount[i] == 0) continue;
        platform::SpriteNode* picture = m_vecRewardItem[i].second;
        const float k = static_cast<float>(i + 1);
        picture->setOpacity(0);
        // The three parts of the rise start together, and the longest, the 0.5 s curve, decides
        // when the sound and the sparkle follow. For the first coin that is 0.1 + 0.5 = 0.6 s
        // after the start.
        run(tagged(act::sequence(
            {act::wait(kRiseStagger * k),
             act::onTarget(picture, act::together({act::scaleTo(kScaleInSeconds, m_fItemScale),
                                                   act::bezierTo(kRiseSeconds, half, halfLifted, cloudPoints[i]),
                                                   act::fadeIn(kFadeInSeconds)})),
             act::call([] { playShowSound(kRiseSound); }),
             act::onTarget(picture, act::callWithNode([self](platform::Node* n) {
                               self->createSpawnRewardItemParticle(n);
                           }))})));
        // The wait is inside the repeated sequence, so it returns in every cycle: r = 0.5 gives
        // 0.15 + 1 + 1 = 2.15 s per cycle. Different values of r let the coins drift out of step,
        // and the equal moves down and up cancel out.
        const float r = platform::random::randReal(0.f, 1.f);
        run(tagged(act::onTarget(
            picture,
            act::forever(act::sequence(
                {act::wait(kBobWait + kBobPhase * r),
                 act::ease(EaseKind::SineInOut, act::moveBy(kBobSeconds, Vec2(0.f, -kBobHeight))),
                 act::ease(EaseKind::SineInOut, act::moveBy(kBobSeconds, Vec2(0.f, kBobHeight)))})))));
    }
    // The moment the last rise ends: ten coins give 0.1 x 10 + 0.5 = 1.5 s.
    const float e = kRiseStagger * static_cast<float>(m_nCoinCount) + kRiseSeconds;

    platform::TextItem* label = makeShowLabel("x" + std::to_string(coins), kLabelSize, "GetCoinHomeFx");
    if (label) {
        label->enableShadow(kLabelShadow, kLabelShadowOffset, 0);
        label->setOpacity(0);
        label->setPosition(cloud - Vec2(0.f, kLabelBelowCloud));
        addChild(label);
        // Runs on the label and not on the overlay, so the stopActions call in moveRewardItems
        // does not cut it short. The label is still rising then: with ten coins the pictures leave
        // at 2.0 s and the label goes at 1.5 + 1.0 = 2.5 s.
        label->run(act::sequence({act::wait(e),
                                  act::together({act::fadeIn(kLabelFadeSeconds),
                                                 act::moveBy(kLabelRiseSeconds, Vec2(0.f, kLabelRise))}),
                                  act::removeSelf()}));
    } else {
        platform::log("[GetCoinHomeFx] the amount label could not be made");
    }

    run(tagged(act::sequence({act::wait(e + kRestSeconds), act::call([self] { self->moveRewardItems(); })})));
}

void GetCoinHomeFx::moveRewardItems() {
    // Must come before the flights are started, since it would stop them too. It also takes away
    // the tagged actions of the first half; the flights bring the tag back within this same call.
    // Each flight starts from wherever the bob left its picture.
    stopActions();
    UIManager* ui = UIManager::PeekInstance();
    FxManager* layer = FxManager::PeekInstance();
    platform::Ref<GetCoinHomeFx> self(this);
    const std::size_t count = std::min(m_vecRewardItem.size(), m_vecRewardCount.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (m_vecRewardCount[i] == 0) continue;
        platform::SpriteNode* picture = m_vecRewardItem[i].second;
        const float r = platform::random::randReal(0.f, 1.f);
        if (ui) ui->SetHudMode(HUD_MODE_SHOW_SIDE);
        UIBaseBtn* button = ui ? ui->FindUIBtn(UI_TYPE_COIN_ICON_BTN) : nullptr;
        Vec2 target = m_posItemStart;
        if (button && button->parent()) {
            // The button's position is relative to its own parent, while the picture is a child of
            // this overlay, so the point has to pass through world space.
            target = toLocal(button->parent()->toWorld(button->position()));
        } else {
            platform::log("[GetCoinHomeFx] no coin icon button; coin %d lands where it rose from",
                          static_cast<int>(i));
        }
        // Between 0.1 and 0.5 s. With r = 0.5 the coin waits 0.3 s and lands at 0.3 + 0.8 = 1.1 s.
        const float wait = kFlightWait + kFlightWaitSpread * r;
        // First in the list, not first to land: the waits are random, so the single landing sound
        // may come after other coins have arrived.
        const bool first = i == 0;
        platform::Ref<UIBaseBtn> icon(button);
        // The picture is removed before the sparkle is made, which works because the sparkle hangs
        // on the icon. The captured reference keeps the icon alive until then.
        run(tagged(act::sequence(
            {act::wait(wait),
             act::onTarget(picture,
                           act::ease(EaseKind::SineOut,
                                     act::ease(EaseKind::SineIn, act::together({act::moveTo(kFlightSeconds, target),
                                                                                act::scaleTo(kFlightSeconds,
                                                                                             m_fItemScale)})))),
             act::call([first] {
                 if (first) playShowSound(kLandSound);
             }),
             act::onTarget(picture, act::removeSelf()),
             act::call([self, icon] { self->createSpawnRewardItemParticle_Small(icon.get()); })})));
        // The glow is given the flight's own wait plus its duration, so both refer to the moment
        // this coin lands.
        if (button && layer) {
            const platform::Size size = button->contentSize();
            layer->Make_effect_Overlay(button, button->normalImageName(),
                                       Vec2(size.width * 0.5f, size.height * 0.5f), kGlowUnit,
                                       wait + kFlightSeconds, kGlowCopies);
        }
    }
}
