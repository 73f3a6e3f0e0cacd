#pragma once
// The page the magic pass's gold ticket offer (popup 32) and its guide (popup 31) are built on:
// the two pass sheets, the standard board "a_board.png", a title in the board popups' purple and
// gold, the OK button with its caption, the close button, three centre pictures (the free reward,
// an arrow, the gold reward) and a body text.
//
// The page is built in one order for both: the sheets (each only when not loaded yet), the base
// initialisation, the board, the title, the initial layout, the OK button, the close button, the
// centre pictures, the body. The two popups differ only in their texts, in where the gold picture
// sits, in what their OK button does after its close and in how their show and close treat the
// HUD; each passes its texts and that place to this class.
//
// Invariants: every element is a child of the board, built at its final place (the title is put
// back at its place on every show); both buttons go through the common button rule (touch ended,
// popup visible, no popup action running; "OK_Btn" at most every 150 ms), so a tap during any
// popup's show or hide does nothing and plays nothing.
#include <vector>

#include "platform/geometry.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIMagicPassPagePopup : public UIStandardPopup {
public:
    static constexpr const char* kBoardFrame = "a_board.png";
    // The pass's sprite sheets (".plist" with the ".png" of the same name).
    static constexpr const char* kPassSheet1 = "Img/popup/popup_premiumpass_01";
    static constexpr const char* kPassSheet2 = "Img/popup/popup_premiumpass_02";

    // The sheets, the base, the board, the title, the layout, then the OK button, the close
    // button, the centre pictures and the body. False when a step fails.
    bool init() override;
    // The OK and close buttons: the close button closes the popup (ClosePopup(false)), the OK
    // button does the popup's onOkButton.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getOkButton() const { return m_pOkButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }
    // The centre pictures in build order: the free reward, the arrow, the gold reward.
    const std::vector<platform::SpriteNode*>& getCentrePictures() const { return m_vecCentrePictures; }

protected:
    // The language texts of a page.
    struct tPageTexts {
        int title;
        int body;
        int okCaption;
    };
    // texts: the page's language texts; goldPicturePosition: where the gold reward's picture
    // sits on the board.
    UIMagicPassPagePopup(const tPageTexts& texts, const platform::Vec2& goldPicturePosition);

    // The OK button's work once the button rule has passed: here it closes the popup
    // (ClosePopup(false)).
    virtual void onOkButton();
    static void closeTopPopup();

private:
    // The builders, in build order; each false (logged) when its nodes cannot be made.
    bool initTitleLB();
    bool initOkBtn();
    bool initCloseBtn();
    bool initCentrePictures();
    bool initBodyLB();

    tPageTexts m_tTexts;
    platform::Vec2 m_posGoldPicture;
    CustomLabel* m_pBodyLabel = nullptr;                     // child of the board
    platform::ui::PushButton* m_pOkButton = nullptr;         // child of the board
    platform::ui::PushButton* m_pCloseButton = nullptr;      // child of the board
    std::vector<platform::SpriteNode*> m_vecCentrePictures;  // children of the board
};
