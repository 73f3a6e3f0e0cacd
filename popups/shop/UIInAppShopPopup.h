#pragma once
// The coin shop: the packs of the shop table as rows of two sideways-scrolling lists on an
// invisible full-screen holder, first the short pre-view list, then, after the next arrow, the full
// list. Every pack row has a buy button; a buy closes the shop and grants the pack at once by its
// name through the purchase listener.
//
// Popup POPUP_IN_APP_SHOP of the popup manager, which makes it once and keeps it. The home coin
// button opens it, and so do the popups that find too few coins, at home or in play.
//
// Invariants:
// - both lists are built once, at the build, from the shop table as it is then: a big pack is its
//   own row at once, other packs go two to a small row in order, a single pack left at the end gets
//   a row of its own (so a big pack arriving while a small one waits is listed first);
// - node tags: kTagShown for the decorations, the title, the pre-view list, the next arrow and the
//   close button; kTagFullList for the full list; kTagBuyButton for every buy button, whose user
//   value is its pack's Index. Other nodes carry no tag, so the show's tag walk never touches them;
// - every show brings back only the kTagShown nodes: the pre-view list with its arrow, never the
//   full list, whatever the last close left;
// - a coinless small pack (the no-ads pack) names its own back and buy button kNoAdsName (not the
//   whole row), so hiding it after ads are removed keeps the pack paired with it;
// - the close type is 1 when the show happens in play, 0 at home, and 3 / 4 after a buy at home /
//   in play; the close reads it for the HUD and always puts the coin button back at global z 0;
// - no collision rectangle and the rectangle test off: a tap outside never closes the shop.
#include <vector>

#include "platform/geometry.h"
#include "savedata/DataInfo.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

namespace platform {
class SpriteNode;
namespace ui {
class ListBox;
class PushButton;
class WidgetNode;
}  // namespace ui
}  // namespace platform

class UIInAppShopPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_IN_APP_SHOP;
    static constexpr const char* kBoardFrame = "back_bg.png";

    // Node tags (see the invariants).
    static constexpr int kTagShown = 0;
    static constexpr int kTagFullList = 1;
    static constexpr int kTagBuyButton = 2;
    // The name of the no-ads pack's back and buy button.
    static constexpr const char* kNoAdsName = "Name_AdsSkip";
    // The size of every row.
    static constexpr float kRowWidth = 300.f;
    static constexpr float kRowHeight = 579.f;

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_HOME = 0,      // shown at home: HUD mode 8, the dark back off
        CLOSE_TYPE_PLAY = 1,      // shown in play: the HUD is left as it is
        CLOSE_TYPE_BUY_HOME = 3,  // a buy at home: HUD mode 8 only
        CLOSE_TYPE_BUY_PLAY = 4,  // a buy in play: HUD mode 15 only
    };

    UIInAppShopPopup();
    ~UIInAppShopPopup() override;
    const char* typeName() const override { return "UIInAppShopPopup"; }

    // The build: the shop sheet (when not loaded), the base, the holder, the layout, then the
    // decorations, the title, both lists, the next arrow and the close button. Only the first
    // three steps can fail the build; a builder that fails is logged and leaves its part out.
    bool init() override;

    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // The close button, the next arrow and the buy buttons; anything else (the "Best" badge) does
    // nothing.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The popup at the screen's centre, hidden at scale 0 and opacity 0, the rectangle test off and
    // no collision rectangle; true.
    bool setDefaultInfo() override;
    // The invisible holder "back_bg.png" sized to the visible screen, at z 0, not scaled. False
    // when its frame cannot be made.
    bool initBackGround() override;
    // Ends the first show; shows nothing itself (the show picks the tagged nodes); true.
    bool setInfoBeforeShowAction() override;

    // The builders, each false (logged) when its pictures cannot be made.
    bool initCurtain();
    bool initTitleLB();
    bool initPreScroll();
    bool initAllScroll();
    bool initNextBtn();
    bool initCloseBtn();

    // One big row for a pack; null (logged) when it cannot be made.
    platform::ui::WidgetNode* createBigItem(const DataInfo::tInAppItem& pack);
    // One small row for one or two packs (more are logged and left out); null (logged) when it
    // cannot be made or when `packs` is empty.
    platform::ui::WidgetNode* createSmallItem(const std::vector<DataInfo::tInAppItem>& packs);

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // For tests.
    platform::ui::ListBox* getPreScroll() const { return m_pPreScroll; }
    platform::ui::ListBox* getAllScroll() const { return m_pAllScroll; }
    platform::ui::PushButton* getNextButton() const { return m_pNextButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;

private:
    // Appends the rows of `packs` to `list` by the row rule of the invariants.
    void fillList(platform::ui::ListBox* list, const std::vector<DataInfo::tInAppItem>& packs);
    // A horizontal list at the lists' place, added to the holder with `tag`; null (logged).
    platform::ui::ListBox* makeList(int tag);
    // The buy button of a pack on `back`; null (logged) when it cannot be made.
    platform::ui::PushButton* addBuyButton(platform::SpriteNode* back, int index);
    // The "Best" badge on a big row's title picture; false (logged) when it cannot be made.
    bool addBestBadge(platform::SpriteNode* titlePicture);
    // The buy of the pack with this Index: drops the waiting home events, closes the shop (every
    // popup at home) and grants the pack by name.
    void buy(int index);

    // Layout from the visible size W x H, set by the constructor.
    float m_fWidth = 0.f;
    float m_fHeight = 0.f;
    platform::Size m_listSize;
    platform::Vec2 m_posList;
    platform::Vec2 m_posLeftDeco;
    platform::Vec2 m_posTopDeco;
    platform::Vec2 m_posRightDeco;
    platform::Vec2 m_posNextBtn;
    platform::Vec2 m_posCloseBtn;

    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_HOME;
    platform::SpriteNode* m_pLeftDeco = nullptr;
    platform::SpriteNode* m_pTopDeco = nullptr;
    platform::SpriteNode* m_pRightDeco = nullptr;
    platform::ui::ListBox* m_pPreScroll = nullptr;
    platform::ui::ListBox* m_pAllScroll = nullptr;
    platform::ui::PushButton* m_pNextButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
};
