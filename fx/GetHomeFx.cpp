// Overlay 3's show: the item's picture, its curve to the HUD, the bounce of its button, the
// event gauge and the home event that plays it all.
//
// Invariants: a show queues exactly one home event or none; the picture waits at scale 0 on the
// overlay until its event starts and removes itself at the end of its flight; every sound has the
// 150 ms guard; the arrival burst removes itself when finished, so shows leave nothing behind.
#include "fx/GetHomeFx.h"

#include <string>

#include "common/SoundManager.h"
#include "hud/HudTypes.h"
#include "hud/UISideGauges.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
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

constexpr const char* kPopSound = "Star_3";
constexpr const char* kArriveSound = "Star_Get";

// The star spins to 900 degrees on its way; every item shrinks to kFlightScale.
constexpr float kStarTurn = 900.f;
constexpr float kFlightScale = 0.6f;
// The bounce of the receiving button.
constexpr float kBounceScales[4] = {1.1f, 0.9f, 1.1f, 1.0f};

// The count label of the propeller items.
constexpr float kCountLabelSize = 35.f;
constexpr float kCountLabelInsetX = 40.f;
constexpr float kCountLabelY = 30.f;

// Control points of the curves, from the centre.
const Vec2 kStarControl1(400.f, 100.f);
const Vec2 kStarControl2(300.f, 200.f);
const Vec2 kItemControl1(100.f, 100.f);
const Vec2 kItemControl2(200.f, 200.f);

// What each kind shows and where it goes.
struct KindRow {
    const char* picture;
    bool countLabel;
    // The picture flies to target, and bounce is the button that scales afterwards. Without the
    // target the show is cancelled; without the other button only the bounce is lost.
    eUI_TYPE target;
    eUI_TYPE bounce;
    bool gauge;          // the bounce is followed by the gauge's fill
    eUI_TYPE gaugeId;
    int priority;
    int tag;             // -1: untagged
    // Rows 1 and 2 share one key, so getHomeItem finds the picture of either kind under the
    // propeller entry.
    BaseFx::eGetHomeFxInfo mapKey;
};

// Indexed directly by the value of the kind, so the rows must keep the enum's order, and the upper
// limit checked in RunShowGetHomeFx must change with the table's length.
const KindRow kKinds[4] = {
    {"result_star.png", false, UI_TYPE_STAR_ICON_BTN, UI_TYPE_STAR_ICON_BTN, false, UI_TYPE_STAR_ICON_BTN,
     GetHomeFx::kPriorityStar, EventManager::kTagStarReward, BaseFx::GET_HOME_FX_STAR},
    {"block_basic0001.png", true, UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_ICON_BTN, true, UI_TYPE_PROPELLER_GAUGE,
     GetHomeFx::kPriorityPropeller, -1, BaseFx::GET_HOME_FX_PROPELLER_ITEM},
    {"a_icon_item_06.png", true, UI_TYPE_PROPELLER_BTN, UI_TYPE_PROPELLER_ICON_BTN, true, UI_TYPE_PROPELLER_GAUGE,
     GetHomeFx::kPriorityPropeller, -1, BaseFx::GET_HOME_FX_PROPELLER_ITEM},
    {"a_icon_item_14.png", false, UI_TYPE_MAGIC_PASS_BTN, UI_TYPE_MAGIC_PASS_ICON_BTN, true,
     UI_TYPE_MAGIC_PASS_GAUGE, GetHomeFx::kPriorityMagicPass, -1, BaseFx::GET_HOME_FX_MAGIC_PASS},
};

}  // namespace

GetHomeFx* GetHomeFx::create() { return platform::create<GetHomeFx>(); }

bool GetHomeFx::init() {
    platform::FrameCache& frames = platform::frameCache();
    // The frame cache is shared, so the sheet is added only when it is not there yet. It stays
    // loaded even if the base initialisation then fails.
    if (!frames.isSheetLoaded(kSheet)) frames.addSheet(kSheet, kSheetTexture);
    if (!BaseFx::init()) return false;
    const platform::Runtime& runtime = platform::Runtime::instance();
    m_sizeVisible = runtime.visibleSize();
    m_posVisibleOrigin = runtime.visibleOrigin();
    m_posCenter = m_posVisibleOrigin + Vec2(m_sizeVisible.width * 0.5f, m_sizeVisible.height * 0.5f);
    return true;
}

DataInfo* GetHomeFx::propellerTopic() const { return UserSaveData::PeekDataInfo(UserSaveData::PROPELLER_INFO); }

UIBaseBtn* GetHomeFx::findButton(eUI_TYPE id) const {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->FindUIBtn(id) : nullptr;
}

platform::SpriteNode* GetHomeFx::getHomeItem(eGetHomeFxInfo key) const {
    auto it = m_mapGetHomeItem.find(key);
    return it == m_mapGetHomeItem.end() ? nullptr : it->second;
}

// The sparkle is a child of the picture, so it flies and shrinks with it and goes when the picture
// is removed.
void GetHomeFx::createSpawnParticle(platform::Node* picture) {
    if (!picture) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kSpawnParticle);
    if (!particle) {
        platform::log("[GetHomeFx] no particle %s", kSpawnParticle);
        return;
    }
    const platform::Size size = picture->contentSize();
    particle->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    picture->addChild(particle);
}


// Checks what can refuse the show, then builds the flight and the arrival as one action and hands
// it to the event queue; nothing is run here. The callbacks hold references on the overlay, which
// keep it alive while the event waits its turn.
void GetHomeFx::RunShowGetHomeFx(eGetHomeFxInfo kind) {
    // Cleared before the checks, so after a refused show getHomeItem finds nothing instead of an
    // earlier picture.
    m_mapGetHomeItem.clear();
    const int index = static_cast<int>(kind);
    if (index < 0 || index > 3) {
        platform::log("[GetHomeFx] kind %d is not an item that flies home; nothing shown", index);
        return;
    }
    const KindRow& row = kKinds[index];

    int addedCount = 0;
    if (row.countLabel) {
        DataInfo* topic = propellerTopic();
        DataInfo::tagPROPELLEREVENTPERIOD* period = topic ? topic->GetCurrentPropellerEventPeriod() : nullptr;
        if (!period || period->nUpdataHaveCount == 0) {
            platform::log("[GetHomeFx] kind %d: no propeller period or nothing added; nothing shown", index);
            return;
        }
        addedCount = period->nUpdataHaveCount;
    }

    EventManager* events = EventManager::GetInstance();
    // Looked up before the picture is made, so returning here leaves no child on the overlay.
    UIBaseBtn* target = findButton(row.target);
    if (!target || !events) {
        platform::log("[GetHomeFx] kind %d: no target button %d or no event queue; nothing shown", index,
                      static_cast<int>(row.target));
        return;
    }

    platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(row.picture);
    if (!picture) {
        platform::log("[GetHomeFx] kind %d: no frame %s; nothing shown", index, row.picture);
        return;
    }
    picture->setPosition(m_posCenter);
    picture->setScale(0.f);
    addChild(picture);

    if (row.countLabel) {
        platform::TextItem* label = makeShowLabel("+" + std::to_string(addedCount), kCountLabelSize, "GetHomeFx");
        if (label) {
            // In the picture's own space, so the label scales with it. A picture 120 wide puts it
            // at x = 120 - 40 = 80.
            label->setPosition(Vec2(picture->contentSize().width - kCountLabelInsetX, kCountLabelY));
            picture->addChild(label);
        } else {
            platform::log("[GetHomeFx] kind %d: the count label could not be made", index);
        }
    }

    // Fixed when the show is built, not when the event starts. The flight and the arrival burst
    // share this point, so they meet even if the button moves in between.
    const Vec2 targetPoint = target->getDestPosition() + m_posVisibleOrigin;
    const bool star = kind == GET_HOME_FX_STAR;
    // With the centre at (360, 640) the star is pulled towards (760, 740) and then (660, 840), any
    // other item towards (460, 740) and then (560, 840).
    const Vec2 c1 = m_posCenter + (star ? kStarControl1 : kItemControl1);
    const Vec2 c2 = m_posCenter + (star ? kStarControl2 : kItemControl2);
    m_mapGetHomeItem[row.mapKey] = picture;

    // The flight, on the picture.
    platform::Ref<GetHomeFx> self(this);
    std::vector<platform::Action*> flight;
    flight.push_back(act::ease(EaseKind::SineIn, act::scaleTo(kPopSeconds, m_fPopScale)));
    if (star) flight.push_back(act::call([] { playShowSound(kPopSound); }));
    flight.push_back(act::callWithNode([self](platform::Node* n) { self->createSpawnParticle(n); }));
    flight.push_back(act::wait(kPauseSeconds));
    std::vector<platform::Action*> glide;
    glide.push_back(act::ease(EaseKind::SineIn, act::bezierTo(kFlightSeconds, c1, c2, targetPoint)));
    if (star) glide.push_back(act::rotateTo(kFlightSeconds, kStarTurn));
    glide.push_back(act::scaleTo(kFlightSeconds, kFlightScale));
    // Every part lasts kFlightSeconds, so the curve, the shrinking and the star's turn end at the
    // same moment and the removal follows at once.
    flight.push_back(act::together(glide));
    flight.push_back(act::removeSelf());

    // The arrival: the bounce (then the gauge), the sound and the burst together.
    std::vector<platform::Action*> bounce;
    // Four steps of kBounceStep each; the last one is 1.0, so the button does not stay enlarged or
    // shrunk.
    for (float s : kBounceScales) bounce.push_back(act::scaleTo(kBounceStep, s));
    UIBaseBtn* bouncing = findButton(row.bounce);
    platform::Action* bounceAction = nullptr;
    if (bouncing) {
        bounceAction = act::onTarget(bouncing, act::sequence(bounce));
    } else {
        platform::log("[GetHomeFx] kind %d: no button %d to bounce", index, static_cast<int>(row.bounce));
        // As long as the four bounce steps, so the gauge fills at the same time as it would after
        // a real bounce.
        bounceAction = act::wait(kBounceStep * 4.f);
    }
    platform::Action* afterBounce = nullptr;
    if (row.gauge) {
        // Looked up now but used only after the bounce, so the reference keeps it alive until
        // then. A missing button and one of another type both come out of the dynamic_cast as null
        // and are only logged.
        platform::Ref<UIBaseBtn> gauge(findButton(row.gaugeId));
        afterBounce = act::call([gauge, index] {
            auto* ring = dynamic_cast<UISideRingGauge*>(gauge.get());
            if (!ring) {
                platform::log("[GetHomeFx] kind %d: no gauge to fill", index);
                return;
            }
            ring->RunGaugeAction();
        });
    }
    platform::Action* bounceThen = afterBounce ? act::sequence({bounceAction, afterBounce}) : bounceAction;
    // The sound and the burst start with the bounce, not after it; only the gauge waits for the
    // bounce to finish.
    platform::Action* arrival = act::together({bounceThen, act::call([] { playShowSound(kArriveSound); }),
                                               act::call([self, targetPoint] {
                                                   self->createArriveParticle(targetPoint);
                                               })});

    // The flight is directed at the picture whichever node runs the show, so the removal at its
    // end takes away the picture and not that node. The arrival has no step on the picture and can
    // therefore follow its removal.
    platform::Action* show = act::sequence({act::onTarget(picture, act::sequence(flight)), arrival});
    if (!show) {
        platform::log("[GetHomeFx] kind %d: the show could not be built", index);
        return;
    }
    // Only the star's row holds a real tag; the rows with -1 leave the action's tag as it was.
    if (row.tag >= 0) show->setTag(row.tag);

    EventManager::tEvent event;
    event.pSeqAction = show;
    event.nPriority = row.priority;
    event.bWaitPopup = true;
    events->AddEvent(event);
}
