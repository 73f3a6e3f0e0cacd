#pragma once
// The beginner pack offer.
//
// Popup POPUP_BEGINNERS_PACK of the popup manager, which makes it once and keeps it. The beginner
// pack side button, its icon and its timer open it; a tap outside its board closes it. It is a pack
// offer (see UIPackOfferPopup.h) titled with language text 220 whose buy grants "BeginnerPack".
//
// Besides the common offer it shows the pack's picture, the pack's infinite-heart time and coins
// as one text ("1h\nx5000" for the shipped pack), a plus sign, in-game items 1 to 4 with their
// counts, and the time left of the running offer on a timer plate. Texts and pictures of the grid
// come from the pack contents, which are fixed in the program.
//
// Invariants: the per-frame update runs while the popup is in the scene (also while it is hidden
// after a close), and it writes the timer text (the topic's long time text) only while the popup
// is visible.
#include "popups/shop/UIPackOfferPopup.h"
#include "ui/UIManager.h"

class UIBeginnersPackPopup : public UIPackOfferPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BEGINNERS_PACK;
    static constexpr int kTextTitle = 220;
    static constexpr const char* kPackName = "BeginnerPack";

    UIBeginnersPackPopup();
    const char* typeName() const override { return "UIBeginnersPackPopup"; }

    // The update is scheduled while the popup is in the scene.
    void onEnter() override;
    void onExit() override;
    // While visible: the timer text from the beginner pack topic.
    void update(float dt) override;

    // ---- what the tests look at ------------------------------------------------------------------
    platform::SpriteNode* getPackPicture() const { return m_pPackPicture; }
    CustomLabel* getContentsLabel() const { return m_pContentsLabel; }
    CustomLabel* getPlusLabel() const { return m_pPlusLabel; }
    platform::SpriteNode* getTimerPicture() const { return m_pTimerPicture; }
    CustomLabel* getTimerLabel() const { return m_pTimerLabel; }

protected:
    // The pack picture, the contents text, the plus sign and the item icons.
    bool initReward() override;
    // The timer plate and its text.
    bool initExtras() override;
    DataInfo* packTopic() const override;
    DataInfo::tPackContents packContents() const override;

private:
    bool initTimer();
    // The topic's long time text (empty without the topic).
    std::string timerText() const;

    platform::SpriteNode* m_pPackPicture = nullptr;  // children of the board
    CustomLabel* m_pContentsLabel = nullptr;
    CustomLabel* m_pPlusLabel = nullptr;
    platform::SpriteNode* m_pTimerPicture = nullptr;
    CustomLabel* m_pTimerLabel = nullptr;            // child of the timer picture
};
