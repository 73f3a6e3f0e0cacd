#pragma once
// Popup 13, the list of the home's rooms (areas): a full-screen row of room cards scrolled
// sideways between two curtains, one card per row of the area table. A cleared room shows its
// built picture and a view button that takes the home to that room; the room being built shows
// its gauge and percentage; rooms not opened yet show greyed with a lock.
//
// Popup POPUP_AREA of the popup manager, which makes it once and keeps it. The home's area button
// opens it.
//
// Invariants:
// - the board is the invisible "back_bg.png" stretched over the visible screen, so the board's
//   own coordinates are the screen's; the collision rectangle is the board's box, but the
//   rectangle test is off: a tap outside never closes the popup;
// - every show rebuilds the cards from the task topic, so they match the rooms as they are at the
//   opening; a row whose room number is not a room (1 to 7) makes no card;
// - the close type is 0 at every show and 1 only after a view button closed the popup; the close
//   reads it: 0 brings the home HUD back, 1 keeps the HUD hidden for the view.
#include "platform/geometry.h"
#include "savedata/DataInfo.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class ListBox;
class PushButton;
class WidgetNode;
}  // namespace ui
}  // namespace platform

class UIAreaPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_AREA;
    static constexpr const char* kBoardFrame = "back_bg.png";
    // The node tag of a card's view button (its user value is the card's room number).
    static constexpr int kViewButtonTag = 1;

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,
        CLOSE_TYPE_VIEW = 1,
    };

    UIAreaPopup();
    ~UIAreaPopup() override;
    const char* typeName() const override { return "UIAreaPopup"; }

    // The build: the three area sheets (each only when not loaded), the base, the board, the
    // curtains and top decoration, the title, the layout, the close button and the room list.
    // False when a step fails.
    bool init() override;

    void RunShowAction() override;
    void RunCloseAction() override;
    // The board's box (the rectangle test itself is off).
    platform::Rect GetCollisionRect() override;
    // The close button and the view buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The popup at the screen's centre, hidden at scale 0, the rectangle test off and the
    // collision rectangle the board's unscaled box around the centre; true.
    bool setDefaultInfo() override;
    // The invisible full-screen board, added at z 1. False when its frame cannot be made.
    bool initBackGround() override;
    // Rebuilds the cards, ends the first show and shows every node; true.
    bool setInfoBeforeShowAction() override;

    // The builders of the layout, each false (logged) when its pictures cannot be made.
    bool initCurtain();
    bool initTitleLB();
    bool initCloseBtn();
    bool initScroll();

    // Rebuilds the room cards: the area rows in key order, a counting their positions from 1; a
    // cleared card for a room whose tasks are all bought, else a current card when position a is
    // open, else a locked card.
    void addArea();
    // One card of each kind for an area row; null (logged) when it cannot be made.
    platform::ui::WidgetNode* createClearAreaBtn(const DataInfo::tAreaInfo& area);
    platform::ui::WidgetNode* createCurrentAreaBtn(const DataInfo::tAreaInfo& area);
    platform::ui::WidgetNode* createUnlockAreaBtn(const DataInfo::tAreaInfo& area);

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // For tests.
    platform::ui::ListBox* getScrollArea() const { return m_pScrollArea; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;

private:
    enum class CardKind { Cleared, Current, Locked };

    // A card of the given kind: the room picture, its frame, the lock, the cat icon, the title
    // plate with the room's name, and the kind's bottom element.
    platform::ui::WidgetNode* makeCard(const DataInfo::tAreaInfo& area, CardKind kind);
    // The view button of room `room`, on `frame`; false (logged) when it cannot be made.
    bool addViewButton(platform::SpriteNode* frame, int room);
    // The gauge of room `room`'s progress, on `frame`; false (logged) when it cannot be made.
    bool addGauge(platform::SpriteNode* frame, int room);
    // One curtain with its drape; `mirrored` flips it sideways.
    bool addCurtain(const platform::Vec2& at, bool mirrored);
    // The list jumps so that the current room's card sits in its middle.
    void jumpToCurrentRoom();

    // Layout from the visible size W x H, set by the constructor.
    float m_fWidth = 0.f;
    float m_fHeight = 0.f;
    platform::Size m_listSize;
    platform::Vec2 m_posCloseBtn;
    platform::Vec2 m_posList;
    platform::Vec2 m_posLeftCurtain;
    platform::Vec2 m_posRightCurtain;
    platform::Vec2 m_posTopDeco;

    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
    platform::ui::PushButton* m_pCloseButton = nullptr;
    platform::SpriteNode* m_pLeftCurtain = nullptr;
    platform::SpriteNode* m_pTopDeco = nullptr;
    platform::SpriteNode* m_pRightCurtain = nullptr;
    platform::ui::ListBox* m_pScrollArea = nullptr;
};
