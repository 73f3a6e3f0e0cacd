#pragma once
// The common shape of the two pack offers, the beginner pack (popup 15) and the special pack
// (popup 16): the special board "a_board_special.png" with its two corner decorations and its inner
// back, a title in white with a plum outline, the pack's reward grid (each offer draws its own), a
// buy button carrying a "40% SALE" badge, and a close button.
//
// The build adds the pack sheet "Img/popup/popup_beginnerspack" to the frame cache every time, then
// the base, the board and the layout (a failure of any of these, or of the inner back, fails the
// build); every other element that cannot be made is logged and left out.
//
// Invariants:
// - the close type is CLOSE_TYPE_NORMAL at construction and at every show, and only the buy button
//   sets CLOSE_TYPE_BUY, just before it closes the popup;
// - every close sets HUD mode 8; only a plain close (CLOSE_TYPE_NORMAL) turns the HUD's dark back
//   off, so after a buy the back stays on into the reward overlay;
// - on every touch phase the buy button and the badge mirror each other's highlight (pressing one
//   lights both); a touch that ends on the badge does nothing further;
// - the buy button and the close button act only on touch-ended while the popup is visible and no
//   popup action runs, after "OK_Btn"; the buy grants the pack only through
//   MyIapListenerAndroid::Buy_Inapp_Item_Success with the offer's pack name, after the close;
// - touches while the popup is hidden change nothing, not even a highlight.
//
// The reward grid is written from the pack contents the offer's topic hands out (fixed in the
// program), with the reward kinds' shared pictures; each offer places its kinds at fixed points.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "savedata/DataInfo.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIPackOfferPopup : public UIStandardPopup {
public:
    // What the close does: a plain close, or the close of a buy (the dark back stays on).
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,
        CLOSE_TYPE_BUY = 1,
    };

    static constexpr const char* kBoardFrame = "a_board_special.png";
    // The sheet of both offers ("X.plist" with "X.png"), added at every build.
    static constexpr const char* kPackSheet = "Img/popup/popup_beginnerspack";

    // The sheet, the base, the board and the layout, then the decorations, the inner back, the
    // reward grid, the title, the offer's own extras, the buy button with its badge and the close
    // button, each on the board in that order. False when the base, the board, the layout or the
    // inner back fails.
    bool init() override;

    // HUD mode 8, the dark back off only for a plain close, then the hide.
    void RunCloseAction() override;
    // The buy button, the badge and the close button (see the invariants).
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    virtual eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    virtual void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // The highlight mirroring of the buy button and the badge on its own.
    void actionFeedbackBtns(platform::Node* sender);

    // ---- what the tests look at ------------------------------------------------------------------
    platform::ui::PushButton* getBuyBtn() const { return m_pBuyBtn; }
    platform::ui::PushButton* getSaleBtn() const { return m_pSaleBtn; }
    platform::ui::PushButton* getCloseBtn() const { return m_pCloseBtn; }
    CustomLabel* getTitle() const { return m_pTitle; }
    CustomLabel* getSaleLabel() const { return m_pSaleLabel; }
    platform::SpriteNode* getBack() const { return m_pBack; }
    platform::SpriteNode* getDeco1() const { return m_pDeco1; }
    platform::SpriteNode* getDeco2() const { return m_pDeco2; }
    // The grid's kind pictures, in grid order, and their count labels (null where none was made).
    const std::vector<platform::SpriteNode*>& getRewardIcons() const { return m_vecRewardIcons; }
    const std::vector<CustomLabel*>& getRewardLabels() const { return m_vecRewardLabels; }
    // The name the buy hands to the pack grant.
    const char* packName() const { return m_pPackName; }

protected:
    // titleText: the title's language text; packName: the pack grant's name (kept, not copied).
    UIPackOfferPopup(int titleText, const char* packName);

    // ---- the builders, in build order -------------------------------------------------------------
    bool initDeco();
    bool initBoard();
    // The offer's reward grid.
    virtual bool initReward() = 0;
    bool initTitleLB();
    // What an offer adds between the title and the buy button (the beginner pack's timer).
    virtual bool initExtras() { return true; }
    bool initBuyBtn();
    bool initCloseBtn();

    // ---- the grid's pieces ---------------------------------------------------------------------
    // The offer's topic; null when there is none.
    virtual DataInfo* packTopic() const = 0;
    // The offer's pack contents from its topic (an empty record without the topic).
    virtual DataInfo::tPackContents packContents() const = 0;
    // The count of `kind` in a reward list; 0 where the list is short.
    static int countOf(const std::vector<int>& items, int kind);
    // The text a count of `kind` reads: the time of infinite hearts as "%dh" / "%dm" (nothing
    // without the offer's topic), nothing for the no-ads flag, "x" and the number for the rest.
    std::string rewardText(int kind, int count) const;
    // The picture of `kind` at `at` on the board at the grid's scale, with its count label as its
    // child; both are recorded for the tests. Null (logged) when the picture cannot be made.
    platform::SpriteNode* addRewardIcon(int kind, int count, const platform::Vec2& at);
    // A label in the language's font; null (logged) when it cannot be made.
    CustomLabel* makeLabel(const std::string& text, float fontSize, float maxWidth);

    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;

private:
    // The close marker of this popup is its close type.
    void resetCloseMarker() override;
    bool closesPlainly() const override;

    int m_nTitleText;
    const char* m_pPackName;
    platform::ui::PushButton* m_pBuyBtn = nullptr;   // child of the board
    platform::ui::PushButton* m_pSaleBtn = nullptr;  // child of the buy button
    platform::ui::PushButton* m_pCloseBtn = nullptr;
    CustomLabel* m_pSaleLabel = nullptr;             // child of the badge
    platform::SpriteNode* m_pBack = nullptr;
    platform::SpriteNode* m_pDeco1 = nullptr;
    platform::SpriteNode* m_pDeco2 = nullptr;
    std::vector<platform::SpriteNode*> m_vecRewardIcons;
    std::vector<CustomLabel*> m_vecRewardLabels;
};
