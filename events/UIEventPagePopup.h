#pragma once
// The shared build of the full-screen event pages on the shop sheet (the piggy bank window and the
// propeller event's page): an invisible holder "back_bg.png" over the visible screen, the panel
// and glow pictures with the page's own centre picture between them, the OK button with the play
// caption, the white body label, the three curtains, the screen title, the close button, and the
// gauge back with a bar that fills left to right. A page adds its own pieces through the hooks
// and keeps its own texts, flows and close types; a page may give its OK button another picture
// and caption text.
//
// Invariants:
// - every position is on the holder, which covers the visible screen, so the holder's space is
//   the screen's (origin bottom left); W x H is the visible size read by the constructor;
// - the build order is fixed: the holder, the layout, the panel, the centre picture, the glow,
//   the pictures over them, the OK button, the body, the curtains (left, top, right), the title,
//   the close button, the gauge back, the bar, the gauge's own pieces, then the top piece; a page
//   that needs other sheets loads them before calling init;
// - every log line starts with the page's type name, so each page logs as itself;
// - a tap outside never closes a page (rectangle collision off).
#include <string>

#include "platform/geometry.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class ProgressNode;
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIEventPagePopup : public UIStandardPopup {
public:
    static constexpr const char* kBoardFrame = "back_bg.png";
    // The OK button's picture and the language text of its caption unless the page names others.
    static constexpr const char* kOkFramePlay = "a_bt_01.png";
    static constexpr int kTextCaptionPlay = 3;
    // The body's height on the holder (it is centred across) and its font size unless the page
    // names others.
    static constexpr float kBodyYPlain = 205.f;
    static constexpr float kBodyFontSizePlain = 33.f;
    // The body index of a page whose body starts empty.
    static constexpr int kNoText = -1;

    ~UIEventPagePopup() override;

    // The base, the holder, the layout, then the shared pieces and the page's hooks in build order
    // (see the invariants). False (logged) when a step fails.
    bool init() override;
    // The invisible holder "back_bg.png" sized to the visible screen. False when it cannot be made.
    bool initBackGround() override;
    // The popup at the screen's centre, the rectangle test off; true.
    bool setDefaultInfo() override;

    // For tests.
    platform::ProgressNode* getGaugeBar() const { return m_pGaugeBar; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getOkButton() const { return m_pOkButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    // titleText: the language text of the title before the first show; bodyText: that of the body
    // (kNoText for an empty one). The OK button shows kOkFramePlay with caption kTextCaptionPlay.
    UIEventPagePopup(int titleText, int bodyText);
    // The same with the OK button's picture (kept, not copied; all three states) and the language
    // text of its caption.
    UIEventPagePopup(int titleText, int bodyText, const char* okFrame, int okCaptionText);
    // The same with the body at height `bodyY` on the holder in size `bodyFontSize` (the OK button
    // as in the first form).
    UIEventPagePopup(int titleText, int bodyText, float bodyY, float bodyFontSize);

    // ---- the page's pieces, in build order; each false (logged) when it cannot be made ----------
    // The picture between the panel and the glow, at `at`.
    virtual bool initCentrePicture(const platform::Vec2& at) = 0;
    // Pictures over the glow (none here).
    virtual bool initPicturesOver() { return true; }
    // The gauge's own pieces once the bar at `at` is on the holder.
    virtual bool initGaugeParts(const platform::Vec2& at) = 0;
    // The piece built last, above the gauge.
    virtual bool initTopPiece() = 0;
    // The panel, the centre picture, the glow and the pictures over it, in that order; a page that
    // names this step calls it under its own name.
    virtual bool initPictures();

    // A centred label of the language's font fitted to `maxWidth` (again whenever its text changes
    // while shown); null (logged).
    CustomLabel* makeLabel(const std::string& text, float size, float maxWidth) const;
    // The centre of `node`'s own box.
    static platform::Vec2 centreOf(const platform::Node* node);

    // Layout from the visible size W x H, set by the constructor.
    float m_fWidth = 0.f;
    float m_fHeight = 0.f;

    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pOkButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
    platform::SpriteNode* m_pGaugeBack = nullptr;
    platform::ProgressNode* m_pGaugeBar = nullptr;

    // ---- the shared pieces, in build order; each false (logged) when it cannot be made -----------
    // The OK button with its caption, centred across.
    bool initOkBtn();
    // The white body label.
    bool initBodyLabel();
    // The three curtains: left, top, right (mirrored).
    bool initCurtain();
    // The screen title with its language text before the first show.
    bool initTitleLB();
    // The close button at the top right.
    bool initCloseBtn();
    // The gauge back, the bar that fills left to right, then the page's gauge pieces.
    bool initGauge();

private:

    int m_nTitleText;
    int m_nBodyText;
    const char* m_pOkFrame;
    int m_nOkCaptionText;
    float m_fBodyY = kBodyYPlain;
    float m_fBodyFontSize = kBodyFontSizePlain;
};
