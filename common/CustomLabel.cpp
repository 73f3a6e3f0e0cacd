/*
 * Builds text labels from a font file or the system font and shrinks their font until the text
 * fits a width. The create and createLabel forms end in one private factory, which picks the font,
 * initialises the label, runs the first fit when asked and hands the label over autoreleased. That
 * first fit records a size and a width ratio, and the refit run by the frame update uses them to
 * grow back before it shrinks again. Frame updates run from onEnter to onExit. Scaling to a width
 * is a separate path that changes the node's scale and leaves the font size alone.
 */
#include "common/CustomLabel.h"

#include <algorithm>
#include <new>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

CustomLabel::CustomLabel() = default;

CustomLabel::CustomLabel(platform::TextHAlign, platform::TextVAlign) {
    // The alignment stays left and top until the factory sets it.
}

bool CustomLabel::mustUseSystemFont(const std::string& fontFile) {
    // A label never makes the save holder; without one the font file decides.
    UserSaveData* save = UserSaveData::PeekInstance();
    DataInfo* language = save ? save->GetDataInfo(UserSaveData::LANGUAGE_INFO) : nullptr;
    if (language && language->IsSystemFont()) return true;
    return !platform::files().exists(fontFile);
}

CustomLabel* CustomLabel::make(const std::string& text, const std::string& fontFile, float fontSize,
                               const platform::Size& dimensions, platform::TextHAlign hAlignment,
                               platform::TextVAlign vAlignment, bool systemFont, bool fit, float maxWidth,
                               bool keepFitting) {
    CustomLabel* label = new (std::nothrow) CustomLabel();
    if (!label) return nullptr;

    if (systemFont || mustUseSystemFont(fontFile)) {
        // "" is the device's default typeface.
        if (!label->initSystem(text, "", fontSize, dimensions, hAlignment, vAlignment)) {
            // The creation reference is still held here, so a failed initialisation has to give it
            // up; on success the autorelease at the end does that.
            label->release();
            return nullptr;
        }
        // The fit measures the content width, so it must come after the text and font are set.
        if (fit) {
            label->lateinit(fontSize, maxWidth, keepFitting);
        } else {
            label->lateinit();
        }
    } else {
        if (!label->initTtf(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
            label->release();
            return nullptr;
        }
        if (fit) {
            label->lateinit(fontSize, maxWidth, keepFitting);
        } else {
            label->lateinit();
        }
        label->setAlignment(hAlignment, vAlignment);
    }
    label->autorelease();
    return label;
}

CustomLabel* CustomLabel::create(const std::string& text, const std::string& fontFile, float fontSize,
                                 const platform::Size& dimensions, platform::TextHAlign hAlignment,
                                 platform::TextVAlign vAlignment, bool systemFont) {
    // Without a fit the maximum width stays 0 and keep-fitting stays false, so update never
    // resizes this label.
    return make(text, fontFile, fontSize, dimensions, hAlignment, vAlignment, systemFont, false, 0.f, false);
}

CustomLabel* CustomLabel::create(const std::string& text, const std::string& fontFile, float fontSize,
                                 const platform::Size& dimensions, platform::TextHAlign hAlignment,
                                 platform::TextVAlign vAlignment, float maxWidth, bool keepFitting,
                                 bool systemFont) {
    platform::log("[SYSTEM FONT]: %d", systemFont ? 1 : 0);
    if (systemFont) platform::log("[SYSTEM FONT]: %s", text.c_str());
    return make(text, fontFile, fontSize, dimensions, hAlignment, vAlignment, systemFont, true, maxWidth,
                keepFitting);
}

CustomLabel* CustomLabel::createLabel(const std::string& text, const std::string& fontFile, float fontSize,
                                      const platform::Size& dimensions, platform::TextHAlign hAlignment,
                                      platform::TextVAlign vAlignment) {
    return create(text, fontFile, fontSize, dimensions, hAlignment, vAlignment, false);
}

CustomLabel* CustomLabel::createLabel(const std::string& text, const std::string& fontFile, float fontSize,
                                      const platform::Size& dimensions, platform::TextHAlign hAlignment,
                                      platform::TextVAlign vAlignment, float maxWidth, bool keepFitting,
                                      bool systemFont) {
    return create(text, fontFile, fontSize, dimensions, hAlignment, vAlignment, maxWidth, keepFitting,
                  systemFont);
}

bool CustomLabel::lateinit() {
    return true;
}

// A maxWidth of 0 or less turns fitting off, because both the first fit and the refit return early
// on it.
bool CustomLabel::lateinit(float fontSize, float maxWidth, bool keepFitting) {
    (void)fontSize;  // the label already carries its size
    m_fMaxWidth = maxWidth;
    m_bKeepFitting = keepFitting;
    changeFontSizeOnce();
    return true;
}

// Asks the label which kind of font it has, since the factory may have chosen the system font
// although the caller's flag was false.
void CustomLabel::setRenderFontSize(float size) {
    if (isSystemFont()) {
        setSystemFontSize(size);
    } else {
        setTtfFontSize(size);
    }
}

void CustomLabel::shrinkToFit() {
    // The width is measured again after each step. With a step of 0.5, a label at size 0.5 stops
    // there, because the next size would be 0.
    while (m_fMaxWidth < contentSize().width) {
        const float next = fontSize() - m_fShrinkStep;
        // A font cannot reach 0, and a fixed-width box or an outline may never come under the
        // maximum: stop at the smallest size instead of looping for ever.
        if (!(next > 0.f)) break;
        setRenderFontSize(next);
    }
}

void CustomLabel::changeFontSizeOnce() {
    // Returning here leaves the fitted size at 0, which changeFontSize takes as "no size to
    // restore".
    if (contentSize().width <= 0.f || m_fMaxWidth <= 0.f) return;
    shrinkToFit();
    m_fFittedFontSize = fontSize();
    m_fFittedRatio = contentSize().width / m_fMaxWidth;
}

void CustomLabel::changeFontSize() {
    if (contentSize().width <= 0.f || m_fMaxWidth <= 0.f) return;
    // A text that became shorter regains the size found at creation.
    if (contentSize().width / m_fMaxWidth <= m_fFittedRatio && m_fFittedFontSize > 0.f) {
        // For example, with a maximum of 100, a first fit at size 20 and width 98 gives ratio
        // 0.98. A longer text may later bring the size to 15; once the text is only 60 wide, 0.6
        // is below 0.98 and size 20 returns.
        setRenderFontSize(m_fFittedFontSize);
    }
    // The ratio above was taken at the current, perhaps reduced, size, so the restored size can be
    // too wide again; shrinking in the same call settles it before the frame goes on.
    shrinkToFit();
}

void CustomLabel::onEnter() {
    platform::TextItem::onEnter();
    scheduleUpdate();
}

void CustomLabel::onExit() {
    unscheduleUpdate();
    platform::TextItem::onExit();
}

void CustomLabel::update(float dt) {
    platform::TextItem::update(dt);
    if (!isVisible() || !m_bKeepFitting || !parent()) return;
    if (auto* button = dynamic_cast<platform::ui::PushButton*>(parent())) {
        // On a button the text refits only while the button rests (its pressed picture hidden).
        const platform::Node* pressed = button->pressedImageNode();
        // A button without a pressed picture also skips the refit.
        if (!pressed || pressed->isVisible()) return;
    }
    changeFontSize();
}

void CustomLabel::scaleToWidth(float room) {
    const float width = contentSize().width;
    // A width of 100 in a room of 80 gives scale 0.8, and a width of 60 gives 1. The width > 0
    // test keeps an empty label with negative room from dividing by 0.
    setScale(width > room && width > 0.f ? std::max(room, 0.f) / width : 1.f);
}
