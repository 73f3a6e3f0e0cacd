// The shared base of the overlays that wait under a blinking label: the label, its place and
// blink, and the touch listener that hands a tap on the shown label to the overlay.
//
// Invariants: the place is taken from the visible area once, at construction; the listener is
// made when the overlay enters the scene, at most one at a time, and never swallows, so a tap that
// ends a "Tap to continue" still reaches every other listener.
#include "fx/ContinueLabelFx.h"

#include <string>

#include "common/CustomLabel.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

std::string currentFontName() {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->GetFontName() : std::string();
}

}  // namespace

ContinueLabelFx::ContinueLabelFx() {
    const platform::Runtime& rt = platform::Runtime::instance();
    m_sizeVisible = rt.visibleSize();
    m_posVisibleOrigin = rt.visibleOrigin();
    m_posContinueLabel = platform::Vec2(m_posVisibleOrigin.x + kLabelXFraction * m_sizeVisible.width,
                                        m_posVisibleOrigin.y + kLabelYFraction * m_sizeVisible.height);
}

bool ContinueLabelFx::init() {
    if (!BaseFx::init()) return false;
    initOkLB();
    return true;
}

void ContinueLabelFx::initOkLB() { makeContinueLabel(kContinueText); }

CustomLabel* ContinueLabelFx::makeContinueLabel(const char* text) {
    // The text is shown as it stands, without a lookup in the language table.
    CustomLabel* label = CustomLabel::create(text, currentFontName(), m_fContinueFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center,
                                             kContinueMaxWidth, /*keepFitting=*/false, /*systemFont=*/false);
    if (!label) {
        platform::log("[%s] the label \"%s\" cannot be made; the overlay shows no label", typeName(), text);
        return nullptr;
    }
    label->setVisible(false);
    label->setPosition(m_posContinueLabel);
    addChild(label);
    m_pContinueLabel = label;
    return label;
}

platform::Action* ContinueLabelFx::makeBlink() {
    return act::forever(act::sequence({act::fadeTo(kBlinkSeconds, kBlinkOpacity), act::fadeIn(kBlinkSeconds)}));
}

void ContinueLabelFx::onEnter() {
    BaseFx::onEnter();
    installTouchListener();
}

void ContinueLabelFx::onExit() { BaseFx::onExit(); }

bool ContinueLabelFx::isWaiting() const { return m_pContinueLabel && m_pContinueLabel->isVisible(); }

bool ContinueLabelFx::onTouchBegan(platform::Touch&) {
    if (isWaiting()) continueTap();
    return true;
}

void ContinueLabelFx::onTouchEnded(platform::Touch&) {}
void ContinueLabelFx::onTouchMoved(platform::Touch&) {}
void ContinueLabelFx::onTouchCancelled(platform::Touch&) {}
