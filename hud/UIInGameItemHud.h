#pragma once
// The board's item bar (HUD id 16): a plate with four slots stacked from top to bottom, one per
// in-game item 0 to 3. An open item shows its slot with the count held on a badge, or a plus badge
// when none is held; an item whose feature is not yet introduced shows a padlocked slot instead.
//
// Invariants: every piece is made once, at initialisation, and kept for the run; each show picks
// the visible pieces from the features' states and the counts, and the per-frame refresh (while
// the bar is in the scene and shown, and no home event runs) swaps the count and plus badges of
// the open items when a count changes. The plate itself takes no touches: every slot, badge, icon
// and padlock sends its touches to touchEvent, which acts on the end of a touch only. A slot, its
// badges and its icon share their pressed look, and so do a padlocked slot and its padlock. The bar
// keeps plain pointers to its pieces, which the node tree owns.
#include <array>
#include <string>

#include "platform/geometry.h"
#include "platform/ui_button.h"
#include "ui/UIBaseBtn.h"

class UIInGameItemHud : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIInGameItemHud)

    static constexpr int kItemCount = 4;

    // ---- layout (plate and slot space, origin at the bottom left) ----------------------------
    static constexpr float kCountFontSize = 20.0f;
    static constexpr float kCountMaxWidth = 30.0f;
    static constexpr float kBadgeInset = 15.0f;   // the badges' centre left of the slot's right edge
    static constexpr float kBadgeHeight = 30.0f;  // and above its bottom edge
    static constexpr float kIconScale = 0.4f;

    // ---- tags that group the pieces for showing ----------------------------------------------
    static constexpr int kTagAlways = 0;      // icons, count labels, padlocks
    static constexpr int kTagSlot = 1;        // + i: item slot i
    static constexpr int kTagCountBadge = 5;  // + i
    static constexpr int kTagPlusBadge = 9;   // + i
    static constexpr int kTagLockedSlot = 13; // + i

    using UIBaseBtn::init;
    // The base initialisation with the plate's pictures, then the item slots and the padlocked
    // slots; touch off for the plate itself.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);

    // The base entering, then the per-frame refresh; leaving stops it.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // ---- button operations --------------------------------------------------------------------
    void Update() override;  // nothing: the per-frame refresh keeps the badges current
    // Hides the whole bar, then shows the pieces the features' states and the counts ask for;
    // true, so the bar always shows.
    bool SetInfo() override;
    // The handler of every slot, badge, icon and padlock: shares the pressed look on every phase;
    // on the end of a touch selects the item, ends the item in use or opens the buy-item popup
    // (an open item), or refuses with "No_Btn" (a padlocked one). False when the tap is refused:
    // an unfinished stage-focus tutorial, an open popup, the board's ending or a touch-disable flag.
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // ---- the slots ----------------------------------------------------------------------------
    // Item slot i; null (logged) outside 0 to 3.
    platform::ui::PushButton* GetInGameItemBtn(int index) const;
    // Item slot i's position in world space; the zero point (logged) outside 0 to 3.
    platform::Vec2 GetInGameItemBtnPosition(int index) const;
    // The plate-space spot of slot i: the plate's centre moved up 180, 60, -60 or -180.
    platform::Vec2 computeInGameItemBtnPosition(int index) const;
    // The unlock show of slot i: the padlock wiggles away with two sparkles, the padlocked slot
    // fades out, the slot with its icon and plus badge fades in.
    void RunActionInGameItemFirstOpen(int index);

    // Whether an in-game item is in use (false when made); the HUD modes set it.
    virtual void setUseInGameItem(bool used) { m_bUseInGameItem = used; }
    virtual bool getUseInGameItem() const { return m_bUseInGameItem; }

    // ---- read access (tests) ------------------------------------------------------------------
    platform::ui::PushButton* getLockedSlot(int index) const { return at(m_pLockedSlot, index); }
    platform::ui::PushButton* getCountBadge(int index) const { return at(m_pCountBadge, index); }
    platform::ui::PushButton* getPlusBadge(int index) const { return at(m_pPlusBadge, index); }
    platform::ui::PushButton* getItemIcon(int index) const { return at(m_pItemIcon, index); }
    platform::ui::PushButton* getLockIcon(int index) const { return at(m_pLockIcon, index); }

private:
    using Pieces = std::array<platform::ui::PushButton*, kItemCount>;

    bool initInGameItemInfo();
    bool initInGameLock();
    // A piece of the bar: one picture for all three states, the pressed zoom, this bar's touch
    // handler, added to `parent` at `at` with local z `z` and `tag`. Null (logged) when the button
    // cannot be made.
    platform::ui::PushButton* makePiece(const char* image, platform::Node* parent, const platform::Vec2& at, int z,
                                        int tag);
    // One frame of the badge refresh.
    void refreshBadges();
    // Whether a tap must be refused before it acts.
    static bool isTouchRefused();
    // The item whose slot, badges or icon the sender is, else -1; the same for the padlocked
    // slots and their padlocks.
    int itemOf(const platform::Node* sender) const;
    int lockedItemOf(const platform::Node* sender) const;
    // The pressed look of the sender given to the pieces that share it.
    void sharePressedLook(platform::Node* sender) const;
    // Acts on an ended tap on item i's slot, badges or icon.
    void tapItem(int index);

    static platform::ui::PushButton* at(const Pieces& pieces, int index) {
        return index >= 0 && index < kItemCount ? pieces[static_cast<std::size_t>(index)] : nullptr;
    }

    bool m_bUseInGameItem = false;
    Pieces m_pItemSlot{};    // children of the plate
    Pieces m_pLockedSlot{};  // children of the plate
    Pieces m_pCountBadge{};  // children of the item slots
    Pieces m_pPlusBadge{};   // children of the item slots
    Pieces m_pItemIcon{};    // children of the item slots
    Pieces m_pLockIcon{};    // children of the padlocked slots
};
