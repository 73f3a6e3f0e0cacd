// The home task button: its factory, its pieces, the per-frame look, the room-complete bounce and
// the popup its tap opens (see UITaskButton.h).
//
// Invariant: the badge label's text changes only when the shown count or mark changes, so the
// label is not refitted every frame.
#include "tasks/UITaskButton.h"

#include <vector>

#include "common/CustomLabel.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// The room whose completion the button does not show.
constexpr int kLastRoom = 7;
// The bounce: four scales of kBounceStep each, then a pause.
constexpr float kBounceScales[] = {1.1f, 1.0f, 1.1f, 1.0f};
constexpr float kBounceStep = 0.1f;
constexpr float kBouncePause = 1.5f;
// Equal to the last entry of kBounceScales, so each cycle ends at the scale that update() restores
// when it stops the bounce.
constexpr float kRestScale = 1.f;
// Where the pieces stand, as fractions of the button's size, and their z.
constexpr float kBadgePlace = 0.8f;
constexpr float kCentrePlace = 0.5f;
constexpr int kParticlesZ = -1;
constexpr int kPieceZ = 0;

// May be null; the callers then treat the room as not complete.
DataInfo* taskTopic() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UITaskButton)

bool UITaskButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                        ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    // The base goes first because the pieces below are placed by the button's content size.
    if (!UIHomeButton::init(normal, pressed, disabled, strategy, source)) return false;
    const platform::Size s = contentSize();

    // The pieces are optional: one that cannot be made is logged and left null, init still
    // succeeds, and later code tests each pointer before use.
    m_pBadge = platform::SpriteNode::createWithFrameName(kBadgeImage);
    if (m_pBadge) {
        m_pBadge->setPosition(platform::Vec2(s.width * kBadgePlace, s.height * kBadgePlace));
        m_pBadge->setScale(kBadgeScale);
        addChild(m_pBadge, kPieceZ);
        DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
        const std::string font = language ? language->GetFontName() : std::string();
        m_pBadgeLabel = CustomLabel::create(kBadgePlaceholder, font, kBadgeLabelFontSize, platform::Size(0.f, 0.f),
                                            platform::TextHAlign::Center, platform::TextVAlign::Center, false);
        if (m_pBadgeLabel) {
            const platform::Size b = m_pBadge->contentSize();
            // The label is a child of the badge, so it is centred in the badge's own box, not the
            // button's, and hides along with the badge.
            m_pBadgeLabel->setPosition(platform::Vec2(b.width * kCentrePlace, b.height * kCentrePlace));
            m_pBadge->addChild(m_pBadgeLabel);
        } else {
            platform::log("UITaskButton: the badge label could not be made");
        }
    } else {
        platform::log("UITaskButton: the badge %s could not be made", kBadgeImage);
    }

    m_pClearedPicture = platform::ui::PushButton::create(kClearedImage, kClearedImage, kClearedImage,
                                                         platform::ui::TextureSource::Frame);
    if (m_pClearedPicture) {
        m_pClearedPicture->setPosition(platform::Vec2(s.width * kCentrePlace, s.height * kCentrePlace));
        // Hidden and disabled from the start; only update() shows it, once m_bBounce is set.
        m_pClearedPicture->setVisible(false);
        m_pClearedPicture->setEnabled(false);
        addChild(m_pClearedPicture, kPieceZ);
    } else {
        platform::log("UITaskButton: the cleared-room picture %s could not be made", kClearedImage);
    }

    m_pCompleteParticles = platform::ParticleNode::createFromFile(kCompleteParticles);
    if (m_pCompleteParticles) {
        m_pCompleteParticles->setPosition(platform::Vec2(s.width * kCentrePlace, s.height * kCentrePlace));
        m_pCompleteParticles->setVisible(false);
        addChild(m_pCompleteParticles, kParticlesZ);
    } else {
        platform::log("UITaskButton: no particles %s", kCompleteParticles);
    }

    // A room already complete when the button is built starts its show here. This has to follow
    // the particles' creation, since showParticles() skips a null node.
    RunTaskBtnBounceAction();
    return true;
}

void UITaskButton::onEnter() {
    UIHomeButton::onEnter();
    scheduleUpdate();
}

void UITaskButton::onExit() {
    unscheduleUpdate();
    UIHomeButton::onExit();
}

// ---- the look -----------------------------------------------------------------------------------

bool UITaskButton::showsCompleteLook() {
    DataInfo* tasks = taskTopic();
    if (!tasks) return false;
    const int room = tasks->GetCurrentTaskLevel();
    // With every task bought, room 3 gives true but room 7 gives false, so the last room keeps the
    // plain look.
    return room != kLastRoom && tasks->IsClearTask(room);
}

void UITaskButton::update(float) {
    DataInfo* tasks = taskTopic();
    if (!tasks) return;

    // A complete room offers nothing, so its count is 0 and the badge goes until the mark below.
    const int count = tasks->GetCanOpenTaskCount();
    // At count 0 only the badge is hidden; the label keeps its old text until a new count or the
    // mark replaces it.
    if (m_pBadge) m_pBadge->setVisible(count != 0);
    if (count != 0 && m_pBadgeLabel) {
        const std::string text = std::to_string(count);
        if (m_pBadgeLabel->string() != text) m_pBadgeLabel->setString(text);
    }

    // The room is not complete, or is the last one: undo the whole show. The bounce may be stopped
    // mid-step, at 1.06 say, so the scale is put back by hand. Clearing m_bBounce lets the next
    // completed room start its own show.
    if (!showsCompleteLook()) {
        if (actionByTag(kBounceTag)) {
            stopActionsByTag(kBounceTag);
            if (scale() != kRestScale) setScale(kRestScale);
        }
        if (m_pCompleteParticles && m_pCompleteParticles->isVisible()) m_pCompleteParticles->setVisible(false);
        if (m_pClearedPicture) m_pClearedPicture->setVisible(false);
        m_bBounce = false;
        return;
    }
    // A complete room stays plain until its room-complete show has set the flag.
    if (!m_bBounce) return;
    // Undoes, within the same call, the hiding that a count of 0 caused above.
    if (m_pBadge) m_pBadge->setVisible(true);
    if (m_pBadgeLabel && m_pBadgeLabel->string() != kCompleteMark) m_pBadgeLabel->setString(kCompleteMark);
    if (m_pClearedPicture) m_pClearedPicture->setVisible(true);
}

// ---- the bounce ---------------------------------------------------------------------------------

void UITaskButton::RunTaskBtnBounceAction() {
    // The flag makes this run once per completed room; further calls do nothing until update()
    // clears it.
    if (m_bBounce || !showsCompleteLook()) return;
    showParticles();
    startBounce();
    m_bBounce = true;
}

// Resumes a show that has already begun, which RunTaskBtnBounceAction() would refuse because the
// flag is set. It never begins one, and returns true either way.
bool UITaskButton::SetInfo() {
    if (m_bBounce && showsCompleteLook()) {
        showParticles();
        startBounce();
    }
    return true;
}

void UITaskButton::showParticles() {
    if (m_pCompleteParticles) m_pCompleteParticles->setVisible(true);
}

void UITaskButton::startBounce() {
    // Keeps a single bounce on the button; a second would drive the same scale.
    if (actionByTag(kBounceTag)) return;
    std::vector<platform::Action*> body;
    // One cycle is 4 x 0.1 s of scaling (1.1, 1.0, 1.1, 1.0) and a 1.5 s pause, 1.9 s in all,
    // repeated until stopped.
    for (float s : kBounceScales) body.push_back(act::scaleTo(kBounceStep, s));
    body.push_back(act::wait(kBouncePause));
    platform::Action* bounce = act::forever(act::sequence(body));
    // The tag is how update() finds the bounce to stop it and how the check above sees it running.
    bounce->setTag(kBounceTag);
    run(bounce);
}

// ---- the tap ------------------------------------------------------------------------------------

ePOPUPTYPE UITaskButton::tapPopup() const {
    DataInfo* tasks = taskTopic();
    // Unlike showsCompleteLook(), this has no exception for the last room: a complete room 7 also
    // gives POPUP_UNLOCK_AREA, though the button looks plain. Without a task topic the result is
    // POPUP_TASK.
    const bool complete = tasks && tasks->IsClearTask(tasks->GetCurrentTaskLevel());
    return complete ? POPUP_UNLOCK_AREA : POPUP_TASK;
}
