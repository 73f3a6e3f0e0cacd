// Operations of the level-clear screen that nothing calls: the character's track stop, its idle
// animation and the decoration pictures' own initialisation. Kept apart from the popup's live
// code.
#include "popups/level/UISuccessPopup.h"

void UISuccessPopup::Stop_SorkaSpine() {
    if (m_pSorkaSpine) m_pSorkaSpine->clearTracks();
}

void UISuccessPopup::PlayAnimation_Idle() {}

bool UISuccessPopup::initDecoImg() { return true; }
