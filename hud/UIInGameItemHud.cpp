// The board's item bar: its image factory, the building of the slots, the choice of the visible
// pieces at each show, the per-frame badge refresh, the taps and the unlock show of a slot.
//
// Invariants: item i is the in-game item kind i of the item topic and its feature is the unlock
// topic's OPEN_TUTO_INGAME_ITEM_1 + i; only a feature in state 2 (introduced) shows its slot.
// A tap acts only on an ended touch that nothing refuses, and only for the item (or padlock) it
// was sent from. The bar reads the topics and never writes them.
#include "hud/UIInGameItemHud.h"

#include <set>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "common/UnlockShow.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/text.h"
#include "popups/shop/UIBuyItemPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::ui::PushButton;
using platform::Vec2;

namespace {

constexpr int kItems = UIInGameItemHud::kItemCount;

// Pictures.
constexpr const char* kSlotImage = "play_item_bg_02.png";
constexpr const char* kLockedSlotImage = "play_item_bg.png";
constexpr const char* kLockImage = "play_item_bt_lock.png";
constexpr const char* kCountBadgeImage = "play_item_front.png";
constexpr const char* kPlusBadgeImage = "play_item_front_02.png";
constexpr const char* kIconImages[kItems] = {"play_item_icon.png", "play_item_icon_2.png", "play_item_icon_3.png",
                                             "play_item_icon_4.png"};

// The slots' heights above the plate's centre, top to bottom.
constexpr float kSlotOffsets[kItems] = {180.f, 60.f, -60.f, -180.f};
// Local z of the pieces: the padlock stands above its slot's picture.
constexpr int kPieceZ = 0;
constexpr int kLockZ = 1;

// A feature that the player has been introduced to (the unlock topic's state).
constexpr int kFeatureIntroduced = 2;
constexpr int kFeatureBelowOpen = 0;
constexpr int kFeaturePending = 1;

// The sounds of an open and of a padlocked slot.
constexpr const char* kOpenSound = "OK_Btn";
constexpr const char* kLockedSound = "No_Btn";
constexpr long long kSoundIntervalMs = 150;

// The unlock show: the padlocked slot leaves as the revealed pieces come in, after the show's
// common wait and one second more; the sparkles run at half the first-open flight's pace.
constexpr float kLockedSlotExtraWait = 1.0f;
constexpr float kLockedSlotFadeTime = 0.1f;
constexpr float kSparklePace = 0.5f;
constexpr int kSparkleZ = 0;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

// The state of item i's feature; below its open level without the unlock topic.
int featureState(int item) {
    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    if (!unlock) return kFeatureBelowOpen;
    return unlock->CheckEventInfo(static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + item));
}

// The count of item i held; 0 without the item topic.
int itemCount(int item) {
    DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
    return items ? items->GetInGameItemCount(item) : 0;
}

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}

void setHudMode(eHUD_MOD mode) {
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(mode);
}

bool validIndex(int index, const char* who) {
    if (index >= 0 && index < kItems) return true;
    platform::log("UIInGameItemHud::%s: no item slot %d", who, index);
    return false;
}

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UIInGameItemHud)

bool UIInGameItemHud::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    initInGameItemInfo();
    initInGameLock();
    setTouchEnabled(false);
    return true;
}

// ---- building -----------------------------------------------------------------------------------

PushButton* UIInGameItemHud::makePiece(const char* image, platform::Node* parent, const Vec2& where, int z, int tag) {
    PushButton* piece = PushButton::create(image, image, image, platform::ui::TextureSource::Frame);
    if (!piece) {
        platform::log("UIInGameItemHud: the piece with %s could not be made", image);
        return nullptr;
    }
    piece->setPressedZoom(true);
    piece->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
    piece->setPosition(where);
    parent->addChild(piece, z, tag);
    return piece;
}

Vec2 UIInGameItemHud::computeInGameItemBtnPosition(int index) const {
    if (!validIndex(index, "computeInGameItemBtnPosition")) return Vec2();
    const platform::Size& size = contentSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f + kSlotOffsets[index]);
}

bool UIInGameItemHud::initInGameItemInfo() {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
    for (int i = 0; i < kItems; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PushButton* slot = makePiece(kSlotImage, this, computeInGameItemBtnPosition(i), kPieceZ, kTagSlot + i);
        if (!slot) continue;
        m_pItemSlot[k] = slot;
        const platform::Size& s = slot->contentSize();
        const Vec2 centre(s.width * 0.5f, s.height * 0.5f);
        const Vec2 badgeSpot(s.width - kBadgeInset, kBadgeHeight);

        if ((m_pItemIcon[k] = makePiece(kIconImages[i], slot, centre, kPieceZ, kTagAlways))) {
            m_pItemIcon[k]->setScale(kIconScale);
        }
        if ((m_pCountBadge[k] = makePiece(kCountBadgeImage, slot, badgeSpot, kPieceZ, kTagCountBadge + i))) {
            const std::string text = items ? items->GetStringInGameItemCount(i) : std::string();
            CustomLabel* label =
                CustomLabel::create(text, font, kCountFontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                    platform::TextVAlign::Center, kCountMaxWidth, false, false);
            if (label && m_pCountBadge[k]->setTitleLabel(label)) {
                label->setTag(kTagAlways);
            } else {
                platform::log("UIInGameItemHud: the count label of item %d could not be made", i);
            }
        }
        m_pPlusBadge[k] = makePiece(kPlusBadgeImage, slot, badgeSpot, kPieceZ, kTagPlusBadge + i);
    }
    return true;
}

bool UIInGameItemHud::initInGameLock() {
    for (int i = 0; i < kItems; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PushButton* locked =
            makePiece(kLockedSlotImage, this, computeInGameItemBtnPosition(i), kPieceZ, kTagLockedSlot + i);
        if (!locked) continue;
        m_pLockedSlot[k] = locked;
        const platform::Size& s = locked->contentSize();
        m_pLockIcon[k] = makePiece(kLockImage, locked, Vec2(s.width * 0.5f, s.height * 0.5f), kLockZ, kTagAlways);
    }
    return true;
}

// ---- life cycle and showing ---------------------------------------------------------------------

void UIInGameItemHud::onEnter() {
    UIBaseBtn::onEnter();
    scheduleUpdate();
}

void UIInGameItemHud::onExit() {
    unscheduleUpdate();
    UIBaseBtn::onExit();
}

void UIInGameItemHud::update(float) { refreshBadges(); }

void UIInGameItemHud::Update() {}

bool UIInGameItemHud::SetInfo() {
    GameManager* game = GameManager::PeekInstance();
    if (!game) {
        platform::log("UIInGameItemHud::SetInfo: no root layer to show the pieces with");
        return true;
    }
    // The plate is hidden with its pieces; the show strategy shows it again.
    game->ApplyAllChildVisibleByRecursive(this, false);
    std::set<int> tags{kTagAlways};
    for (int i = 0; i < kItems; ++i) {
        const int state = featureState(i);
        if (state == kFeatureIntroduced) {
            tags.insert(kTagSlot + i);
            tags.insert(itemCount(i) >= 1 ? kTagCountBadge + i : kTagPlusBadge + i);
        } else if (state == kFeatureBelowOpen || state == kFeaturePending) {
            tags.insert(kTagLockedSlot + i);
        }
        // Any other state (no unlock table) shows nothing of the item.
    }
    game->ApplyAllChildVisibleByTagRecursive(this, true, tags);
    return true;
}

void UIInGameItemHud::refreshBadges() {
    if (!isVisible()) return;
    // A home event may be flying items to the bar: the badges wait for it.
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsEventRunning()) return;
    }
    for (int i = 0; i < kItems; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PushButton* count = m_pCountBadge[k];
        PushButton* plus = m_pPlusBadge[k];
        if (!count || !plus || featureState(i) != kFeatureIntroduced) continue;
        const int held = itemCount(i);
        if (held != 0) {
            if (platform::TextItem* label = count->titleLabel()) {
                const std::string text = std::to_string(held);
                if (label->string() != text) label->setString(text);
            }
            count->setVisible(true);
            plus->setVisible(false);
        } else {
            count->setVisible(false);
            plus->setVisible(true);
        }
    }
}

// ---- taps ---------------------------------------------------------------------------------------

bool UIInGameItemHud::isTouchRefused() {
    // The stage-focus tutorial takes the board's touches until it is finished.
    if (PuzzleTutorialManager* tutorial = PuzzleTutorialManager::GetInstance()) {
        if (tutorial->fnGetStageFocusTutorialCheck() && !tutorial->getisTutorialFinish()) return true;
    }
    if (UIManager* ui = UIManager::PeekInstance()) {
        if (ui->IsOpenPopup()) return true;
    }
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    if (board && board->getIsMakeEnding()) return true;
    // The board settles a turn, fires an item or runs its ending: an item must not start on it.
    return game && game->getIsGame_PlayAction();
}

int UIInGameItemHud::itemOf(const platform::Node* sender) const {
    if (!sender) return -1;
    for (std::size_t k = 0; k < m_pItemSlot.size(); ++k) {
        if (sender == m_pItemSlot[k] || sender == m_pCountBadge[k] || sender == m_pPlusBadge[k] ||
            sender == m_pItemIcon[k]) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

int UIInGameItemHud::lockedItemOf(const platform::Node* sender) const {
    if (!sender) return -1;
    for (std::size_t k = 0; k < m_pLockedSlot.size(); ++k) {
        if (sender == m_pLockedSlot[k] || sender == m_pLockIcon[k]) return static_cast<int>(k);
    }
    return -1;
}

void UIInGameItemHud::sharePressedLook(platform::Node* sender) const {
    auto* pressed = dynamic_cast<platform::ui::WidgetNode*>(sender);
    if (!pressed) return;
    UIManager* ui = UIManager::PeekInstance();
    if (!ui || !ui->getMainHud()) return;
    const bool on = pressed->isHighlighted();
    std::vector<PushButton*> group;
    if (const int i = itemOf(sender); i >= 0) {
        const auto k = static_cast<std::size_t>(i);
        group = {m_pItemSlot[k], m_pCountBadge[k], m_pPlusBadge[k], m_pItemIcon[k]};
    } else if (const int j = lockedItemOf(sender); j >= 0) {
        const auto k = static_cast<std::size_t>(j);
        group = {m_pLockedSlot[k], m_pLockIcon[k]};
    }
    for (PushButton* twin : group) {
        if (twin && twin != sender && twin->isHighlighted() != on) twin->setHighlighted(on);
    }
}

bool UIInGameItemHud::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    sharePressedLook(sender);
    if (type != platform::ui::kTouchEnded) return true;
    if (isTouchRefused()) return false;
    if (const int i = itemOf(sender); i >= 0) {
        tapItem(i);
    } else if (lockedItemOf(sender) >= 0) {
        playSound(kLockedSound);
    }
    return true;
}

void UIInGameItemHud::tapItem(int index) {
    playSound(kOpenSound);
    if (getUseInGameItem()) {
        // A second tap while an item waits for its target puts the item away.
        setHudMode(HUD_MODE_PLAY_GAME);
        return;
    }
    if (itemCount(index) == 0) {
        UIManager* ui = UIManager::PeekInstance();
        auto* popup = ui ? dynamic_cast<UIBuyItemPopup*>(ui->FindPopup(UIBuyItemPopup::kPopupType)) : nullptr;
        if (!popup) {
            platform::log("UIInGameItemHud: no buy-item popup for item %d", index);
            return;
        }
        popup->SetItemIndex(index);
        ui->OpenPopup(UIBuyItemPopup::kPopupType);
        return;
    }
    setHudMode(static_cast<eHUD_MOD>(HUD_MODE_USE_ITEM_1 + index));
}

// ---- slots --------------------------------------------------------------------------------------

PushButton* UIInGameItemHud::GetInGameItemBtn(int index) const {
    if (!validIndex(index, "GetInGameItemBtn")) return nullptr;
    return m_pItemSlot[static_cast<std::size_t>(index)];
}

Vec2 UIInGameItemHud::GetInGameItemBtnPosition(int index) const {
    PushButton* slot = GetInGameItemBtn(index);
    if (!slot || !slot->parent()) return Vec2();
    return slot->parent()->toWorld(slot->position());
}

void UIInGameItemHud::RunActionInGameItemFirstOpen(int index) {
    if (!validIndex(index, "RunActionInGameItemFirstOpen")) return;
    const auto k = static_cast<std::size_t>(index);
    // The revealed pieces start hidden and clear, so that they truly fade in.
    for (PushButton* piece : {m_pItemIcon[k], m_pPlusBadge[k], m_pItemSlot[k]}) {
        if (!piece) continue;
        piece->setVisible(false);
        piece->setOpacity(0);
        piece->run(unlockshow::PieceIn());
    }
    if (PushButton* locked = m_pLockedSlot[k]) {
        locked->run(act::sequence({act::wait(unlockshow::kStartWait), act::wait(kLockedSlotExtraWait),
                                   act::fadeOut(kLockedSlotFadeTime), act::hide()}));
    }
    if (PushButton* lock = m_pLockIcon[k]) {
        lock->run(unlockshow::LockAway());
        unlockshow::AddSparkles(lock->parent(), lock->position(), kSparkleZ, kSparklePace,
                                "UIInGameItemHud::RunActionInGameItemFirstOpen");
    }
}
