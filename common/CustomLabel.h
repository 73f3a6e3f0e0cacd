#pragma once
// The game's text label. It draws with the font file of the current language, or with the
// device's system font for the languages that need it (and whenever the font file is missing),
// and it can shrink its font in 0.5-point steps until its text fits a maximum width: once when it
// is made and, when asked, again on every frame while it is shown, so that a text set later (a
// counter, a timer) keeps fitting.
#include <string>

#include "platform/geometry.h"
#include "platform/text.h"

class CustomLabel : public platform::TextItem {
public:
    CustomLabel();
    CustomLabel(platform::TextHAlign hAlignment, platform::TextVAlign vAlignment);

    // A label that does not fit its text; null when the font file cannot be used.
    static CustomLabel* create(const std::string& text, const std::string& fontFile, float fontSize,
                               const platform::Size& dimensions, platform::TextHAlign hAlignment,
                               platform::TextVAlign vAlignment, bool systemFont);
    // A label fitted to `maxWidth` once, and on every frame while shown when `keepFitting`.
    static CustomLabel* create(const std::string& text, const std::string& fontFile, float fontSize,
                               const platform::Size& dimensions, platform::TextHAlign hAlignment,
                               platform::TextVAlign vAlignment, float maxWidth, bool keepFitting,
                               bool systemFont);

    // Forward to create (the short form without the system font).
    static CustomLabel* createLabel(const std::string& text, const std::string& fontFile, float fontSize,
                                    const platform::Size& dimensions, platform::TextHAlign hAlignment,
                                    platform::TextVAlign vAlignment);
    static CustomLabel* createLabel(const std::string& text, const std::string& fontFile, float fontSize,
                                    const platform::Size& dimensions, platform::TextHAlign hAlignment,
                                    platform::TextVAlign vAlignment, float maxWidth, bool keepFitting,
                                    bool systemFont);

    const char* typeName() const override { return "CustomLabel"; }

    virtual bool lateinit();
    // Stores the maximum width and the keep-fitting flag and makes the first fit.
    virtual bool lateinit(float fontSize, float maxWidth, bool keepFitting);

    // The first fit: shrinks until the text fits and remembers the size and width ratio found.
    void changeFontSizeOnce();
    // The refit: back to the remembered size when the text became no wider than at the first
    // fit, then shrinks until it fits.
    void changeFontSize();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    float getMaxWidth() const { return m_fMaxWidth; }
    // Scales the label down so that it is at most `room` wide (never below 0); a label that fits
    // is at scale 1. For captions fitted to the button that carries them.
    void scaleToWidth(float room);
    bool isKeepFitting() const { return m_bKeepFitting; }
    float getFittedFontSize() const { return m_fFittedFontSize; }
    float getFittedRatio() const { return m_fFittedRatio; }

private:
    static CustomLabel* make(const std::string& text, const std::string& fontFile, float fontSize,
                             const platform::Size& dimensions, platform::TextHAlign hAlignment,
                             platform::TextVAlign vAlignment, bool systemFont, bool fit, float maxWidth,
                             bool keepFitting);
    // True when the label uses the system font regardless of the flag: the current language draws
    // with it, or the font file does not exist.
    static bool mustUseSystemFont(const std::string& fontFile);
    void setRenderFontSize(float size);
    // Shrinks by the step while the text is wider than the maximum width; stops where the font
    // cannot get smaller.
    void shrinkToFit();

    float m_fShrinkStep = 0.5f;
    bool m_bKeepFitting = false;
    float m_fMaxWidth = 0.f;
    float m_fFittedFontSize = 0.f;
    float m_fFittedRatio = 0.f;
};
