// The mission introduction: its layout, its fixed show / hold / hide timeline and its hand-over
// to the level's start items.
//
// Invariants: the three icons and their labels are made once and only re-laid out by a show;
// icon i of n missions always sits where computeMissionIconPosition(n, i) says; the show and hide
// actions are built anew at every call and never tagged, so reading their length leaves a
// running show or hide alone; the start items start only at the end of the hide.
#include "popups/level/UIPlayMissionInfoPopup.h"

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "popups/level/MissionIconRow.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// Layout, in the skeleton's space: every icon at x 150; one mission at y 80, two and three
// missions spread around it by their offsets (y grows upwards, mission 0 lowest).
constexpr float kIconX = 150.f;
constexpr float kIconBaseY = 80.f;
constexpr float kTwoMissionOffset = 100.f;
constexpr float kThreeMissionOffset = 150.f;
// The icons are children of the skeleton, whose own scale of 0.5 applies to them too: 2.2 * 0.5 =
// 1.1 times their size in the popup's space. Without a skeleton they hang on the popup itself and
// show at the full 2.2.
constexpr float kIconScale = 2.2f;
constexpr float kSkeletonScale = 0.5f;
constexpr float kSkeletonReadScale = 1.f;

// The count label inside each icon.
constexpr float kLabelFontSize = 35.f;
// Both offsets run from the icon's centre to the middle of the label's left edge, in the icon's
// own unscaled space.
constexpr float kLabelOffsetX = 30.f;
constexpr float kLabelOffsetY = -20.f;
constexpr float kLabelMaxWidth = 80.f;
constexpr int kLabelOutlineWidth = 2;
constexpr platform::Color4B kLabelOutline(114, 57, 128, 255);
constexpr platform::Color4B kLabelText(255, 255, 255, 255);

// The timeline: the popup fades in, holds, then closes itself; the hide fades out at its start
// and hands over at its end. The icons come in part-way through the fade in.
constexpr float kFadeInTime = 1.0f;
constexpr float kHoldTime = 1.5f;
constexpr float kHideTime = 1.0f;
constexpr float kFadeOutTime = 0.3f;
constexpr float kIconDelay = 0.5f;
constexpr float kIconFadeTime = 0.1f;
constexpr long long kSoundIntervalMs = 150;

DataInfo* languageTopic() {
    return UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
}

// Null without a shared parser; SetMissionInfo accepts that. The header stays the parser's own, so
// use it at once and do not store it.
const MapDataLight* currentHeader() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataLight() : nullptr;
}

}  // namespace

// The layout code reads these members, not the constants, so a value changed here reaches both the
// icon positions and the labels.
UIPlayMissionInfoPopup::UIPlayMissionInfoPopup()
    : m_fTwoMissionOffset(kTwoMissionOffset),
      m_fThreeMissionOffset(kThreeMissionOffset),
      m_fLabelFontSize(kLabelFontSize),
      m_fLabelOffsetX(kLabelOffsetX),
      m_fLabelOffsetY(kLabelOffsetY),
      m_labelOutline(kLabelOutline) {}

bool UIPlayMissionInfoPopup::init() {
    platform::FrameCache& frames = platform::frameCache();
    if (!frames.isSheetLoaded(kSheet)) frames.addSheet(kSheet, kSheetTexture);
    if (!UIBasePopup::init()) return false;
    if (!setDefaultInfo()) return false;
    // The skeleton comes before the icons because initMissionIcon picks it as their parent. A
    // missing skeleton, icon or label is only logged and does not make init fail.
    iniSorkaSpine();
    initBackGround();
    initMissionIcon();
    return true;
}

bool UIPlayMissionInfoPopup::UITouchBegan(platform::Touch&) { return true; }

void UIPlayMissionInfoPopup::UITouchEnded(platform::Touch&) {}

void UIPlayMissionInfoPopup::SetInfo() {}

void UIPlayMissionInfoPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIPlayMissionInfoPopup::initBackGround() { return true; }

bool UIPlayMissionInfoPopup::setInfoBeforeShowAction() { return true; }

void UIPlayMissionInfoPopup::update(float) {}

bool UIPlayMissionInfoPopup::setDefaultInfo() {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size vs = rt.visibleSize();
    const platform::Vec2 vo = rt.visibleOrigin();
    // Closed: hidden at opacity 0 until the show makes it visible.
    setVisible(false);
    setOpacity(0);
    setPosition(platform::Vec2(vo.x + vs.width / 2.f, vo.y + vs.height / 2.f));
    // Cascading hands the popup's fades down to its children; the skeleton and the icons turn it
    // on as well, so that one fade on the popup reaches the count labels.
    setCascadeOpacityEnabled(true);
    // A tap outside never closes the introduction.
    m_bEnableRectCollision = false;
    return true;
}

void UIPlayMissionInfoPopup::iniSorkaSpine() {
    platform::SkeletonNode* spine = platform::SkeletonNode::createFromFiles(kSkeletonFile, kAtlasFile, kSkeletonReadScale);
    if (!spine) {
        platform::log("UIPlayMissionInfoPopup: no mission skeleton %s", kSkeletonFile);
        // The pointer stays null, and the show, the close and the icon creation each test it
        // before use.
        return;
    }
    spine->setCascadeOpacityEnabled(true);
    spine->setScale(kSkeletonScale);
    addChild(spine);
    m_pMissionSpine = spine;
}

void UIPlayMissionInfoPopup::initMissionIcon() {
    DataInfo* language = languageTopic();
    const std::string font = language ? language->GetFontName() : std::string();
    platform::Node* holder = m_pMissionSpine ? static_cast<platform::Node*>(m_pMissionSpine) : this;
    for (int i = 0; i < kMaxMissions; ++i) {
        platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(kDummyIconFrame);
        if (!icon) {
            platform::log("UIPlayMissionInfoPopup: no icon frame %s", kDummyIconFrame);
            // The slot of a missing icon stays null and the loop goes on, so slot i still belongs
            // to mission i.
            continue;
        }
        icon->setOpacity(0);
        icon->setCascadeOpacityEnabled(true);
        icon->setScale(kIconScale);
        holder->addChild(icon);
        m_pMissionIcons[static_cast<std::size_t>(i)] = icon;

        CustomLabel* label = CustomLabel::create("", font, m_fLabelFontSize, platform::Size(0.f, 0.f),
                                                 platform::TextHAlign::Left, platform::TextVAlign::Center,
                                                 kLabelMaxWidth, /*keepFitting=*/false, false);
        if (!label) {
            platform::log("UIPlayMissionInfoPopup: the count label %d could not be made", i);
            // The icon stays in use without a count; only its label slot is null.
            continue;
        }
        const platform::Size& size = icon->contentSize();
        label->setAnchorPoint(platform::Vec2(0.f, 0.5f));
        // contentSize is the size before scaling, which is what a child's position is measured in.
        // An icon of 100 by 100 puts the label at (50 + 30, 50 - 20) = (80, 30).
        label->setPosition(size.width * 0.5f + m_fLabelOffsetX, size.height * 0.5f + m_fLabelOffsetY);
        label->setTextColor(kLabelText);
        label->enableOutline(m_labelOutline, kLabelOutlineWidth);
        icon->addChild(label);
        m_pMissionLabels[static_cast<std::size_t>(i)] = label;
    }
}

platform::Vec2 UIPlayMissionInfoPopup::computeMissionIconPosition(int count, int index) const {
    float y = kIconBaseY;
    if (count == 2 && index >= 0 && index < 2) {
        // Two missions sit at 80 - 100 = -20 and 80 + 100 = 180, leaving the single-mission place
        // between them empty.
        y = index == 0 ? kIconBaseY - m_fTwoMissionOffset : kIconBaseY + m_fTwoMissionOffset;
    } else if (count == 3 && index >= 0 && index < 3) {
        // index - 1 runs through -1, 0 and 1, which gives y -70, 80 and 230: the middle mission
        // takes the single-mission place.
        y = kIconBaseY + static_cast<float>(index - 1) * m_fThreeMissionOffset;
    }
    return platform::Vec2(kIconX, y);
}

platform::SpriteNode* UIPlayMissionInfoPopup::getMissionIcon(int index) const {
    // Null has two meanings for the caller: an index outside 0 to 2, or an icon that could not be
    // made.
    return index >= 0 && index < kMaxMissions ? m_pMissionIcons[static_cast<std::size_t>(index)] : nullptr;
}

CustomLabel* UIPlayMissionInfoPopup::getMissionLabel(int index) const {
    return index >= 0 && index < kMaxMissions ? m_pMissionLabels[static_cast<std::size_t>(index)] : nullptr;
}

void UIPlayMissionInfoPopup::SetMissionInfo(const MapDataLight* head) {
    if (!head) platform::log("UIPlayMissionInfoPopup: no level header; no mission shown");
    // A null header is passed on after the log rather than returned on, so that icons laid out by
    // an earlier show do not stay up.
    mission_icons::LayOut(head, m_pMissionIcons, m_pMissionLabels,
                          [this](int count, int index) { return computeMissionIconPosition(count, index); });
}

void UIPlayMissionInfoPopup::RunShowAction() {
    SetMissionInfo(currentHeader());
    if (m_pMissionSpine) {
        // The popup is reused, so the track of the last show is dropped and the animation starts
        // from its beginning; false plays it once without looping.
        m_pMissionSpine->clearTracks();
        m_pMissionSpine->setAnimation(0, kSkeletonAnimation, false);
    }
    for (platform::SpriteNode* icon : m_pMissionIcons) {
        if (!icon) continue;
        // An earlier show has left the icons opaque, so they go back to 0 before the delayed fade;
        // otherwise they would be seen during the 0.5 s wait.
        icon->setOpacity(0);
        icon->run(act::sequence({act::wait(kIconDelay), act::fadeIn(kIconFadeTime)}));
    }
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(kShowSound, kSoundIntervalMs, false);
    // The show has no tag, so stopActionsByTag cannot find it; this handle is the only way to keep
    // two shows from running side by side.
    stopRunningShow();
    m_runningShow = run(actionShow());
}

void UIPlayMissionInfoPopup::stopRunningShow() {
    // The reference is dropped only after stopAction has used the action, so the action cannot be
    // freed before it is stopped.
    if (m_runningShow) stopAction(m_runningShow.get());
    m_runningShow = nullptr;
}

void UIPlayMissionInfoPopup::RunCloseAction() {
    if (m_pMissionSpine) m_pMissionSpine->clearTracks();
    stopRunningShow();
    run(actionHide());
}

// Unlike RunCloseAction this leaves the skeleton's tracks alone, so the character goes on moving
// while it fades.
void UIPlayMissionInfoPopup::RunCloseActionOutSideRect() {
    stopRunningShow();
    run(actionHide());
}

platform::Action* UIPlayMissionInfoPopup::actionShow() {
    // This runs whenever a show is built, also when only its length is wanted. It stops actions on
    // this popup that carry the popup tag; the untagged show and hide are not touched.
    stopActionsByTag(kPopupActionTag);
    // The steps add up to 1.0 + 1.5 = 2.5 s, since making visible and the final call take no time.
    // Visibility comes first because setDefaultInfo leaves the popup hidden.
    return act::sequence({
        act::show(),
        act::fadeIn(kFadeInTime),
        act::wait(kHoldTime),
        act::call([this] {
            UIManager* ui = UIManager::PeekInstance();
            if (!ui) return;
            const std::vector<UIBasePopup*> open = ui->GetRenderList();
            // The last entry of the list is the top popup. ClosePopup is not told which popup to
            // close, so this test has to come before it.
            if (open.empty() || open.back() != this) {
                platform::log("UIPlayMissionInfoPopup: not the top popup at the end of its show; left open");
                return;
            }
            ui->ClosePopup(false);
        }),
    });
}

platform::Action* UIPlayMissionInfoPopup::actionHide() {
    stopActionsByTag(kPopupActionTag);
    // Actions run together last as long as the longest of them: the popup is transparent at 0.3 s,
    // but the hand-over waits for the full 1.0 s.
    return act::sequence({
        act::together({act::wait(kHideTime), act::fadeOut(kFadeOutTime)}),
        act::call([this] { onAfterHideAction(); }),
    });
}

float UIPlayMissionInfoPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UIPlayMissionInfoPopup::GetTimeCloseAction() { return timeOfNewHide(); }

// The last step of the hide. The HUD and the game are looked up separately, so the start items are
// started even when there is no HUD to lift the dark layer from.
void UIPlayMissionInfoPopup::onAfterHideAction() {
    UIManager* ui = UIManager::PeekInstance();
    if (MainHud* hud = ui ? ui->getMainHud() : nullptr) hud->ShowBackBG(false);
    if (GameManager* game = GameManager::PeekInstance()) game->StartItem_Maker();
}
