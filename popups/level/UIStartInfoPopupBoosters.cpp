// The booster row of the level start popup: three booster buttons (each with its icon, count
// badge, plus badge and check image), the lock buttons that stand in for them until the boosters
// open, the basket picture of the win-streak event, the group feedback, the choice taps and the
// unlock and bought-booster shows.
//
// Invariants: a booster is chosen exactly while its check image shows, and each choice adds 1 to
// its in-use count (each un-choice takes 1 off); the check images carry no tag, so every show
// leaves them hidden; a tap on a booster out of stock never chooses it but hands over to the
// buy-booster popup; the shows only animate and change no count.
#include <string>

#include "common/CustomLabel.h"
#include "common/UnlockShow.h"
#include "platform/log.h"
#include "platform/random.h"
#include "popups/level/UIStartInfoPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// The row, one entry per booster (0 rocket, 1 bomb, 2 special block).
constexpr const char* kOpenFrame = "start_bt_item_01.png";
constexpr const char* kLockFrame = "start_bt_item_02.png";
constexpr const char* kPlusFrame = "start_bt_item_03.png";
constexpr const char* kCountFrame = "start_bt_item_04.png";
constexpr const char* kCheckFrame = "mark_check_08.png";
constexpr const char* kIconFrames[UIStartInfoPopup::kBoosterCount] = {"icon_block_hor.png", "icon_block_bomb.png",
                                                                      "icon_block_spe.png"};
constexpr const char* kFlyFrames[UIStartInfoPopup::kBoosterCount] = {"block_vec_rocket0000.png", "block_bomb0000.png",
                                                                     "block_spe.png"};
// Board coordinates, one per booster and 205 apart at the same height. The open button and the
// lock button of a booster both use its entry, so one stands exactly where the other does.
const platform::Vec2 kRowPositions[UIStartInfoPopup::kBoosterCount] = {{178.f, 210.f}, {383.f, 210.f}, {588.f, 210.f}};
constexpr float kIconScale = 1.25f;
// Shared by the count badge and the plus badge, measured inside the open button. Since they cover
// each other, setBoosterInfo lists only one of the two tags per booster.
const platform::Vec2 kBadgePosition(125.f, 30.f);
constexpr float kCountFontSize = 30.f;
constexpr float kCountMaxWidth = 35.f;
// A fraction of the button's height, not a distance: initCheckImage multiplies it, so on a button
// 200 high the check sits at 160.
constexpr float kCheckY = 0.8f;
constexpr float kCheckScale = 2.f;

// The basket picture by the basket stack 0 to 3.
constexpr int kBasketStacks = 4;
// Indexed by the stack, not by the number in the file name: stack 0 takes basket04, while stacks 1
// to 3 take basket01 to basket03.
constexpr const char* kBasketFrames[kBasketStacks] = {"basket_popup_basket04.png", "basket_popup_basket01.png",
                                                      "basket_popup_basket02.png", "basket_popup_basket03.png"};
const platform::Vec2 kBasketPosition(-25.f, 100.f);

// Feature states of the unlock topic.
constexpr int kFeatureClosed = 0;
// Pending still shows the locks: setBoosterInfo treats it like closed, and the open buttons appear
// only at kFeatureOpen.
constexpr int kFeaturePending = 1;
constexpr int kFeatureOpen = 2;

// The unlock show's sparkles stand above the booster's pieces.
constexpr int kGlowZ = 1;
constexpr const char* kUnlockSound = "Effect_result_getCoin";

// The bought-booster show: three pictures fly from the board's centre to the booster.
constexpr int kFlyingPictures = 3;
constexpr int kFlyZ = 1000;
constexpr float kFlyScale = 0.6f;
constexpr float kFlyDelay = 0.5f;
constexpr float kFlyTime = 0.7f;
// Limits of the random bend of a flight path: up to 100 to either side of the start and 0 to 150
// above it, never below.
constexpr int kFlySpreadX = 100;
constexpr int kFlyRiseMax = 150;

constexpr const char* kTapSound = "OK_Btn";
constexpr const char* kRefuseSound = "No_Btn";

// May give null, so the callers here test the result before they use it.
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

// A missing booster record reads as a stock of 0, which gives the plus badge in setBoosterInfo and
// the buy path in onBoosterTapped.
int boosterCount(int index) {
    DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
    return boosters ? boosters->GetBoosterCount(index) : 0;
}

// Bounds-checked read of one slot. An index outside 0 to 2 gives null, just like a slot whose
// widget could not be made, so callers need a single null test for both cases. T has to be a
// pointer type for that null to work.
template <class T>
T at(const std::array<T, UIStartInfoPopup::kBoosterCount>& row, int index) {
    return index >= 0 && index < UIStartInfoPopup::kBoosterCount ? row[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// ---- building -----------------------------------------------------------------------------------

void UIStartInfoPopup::initBoosterOpenBtn() {
    DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
    const std::string font = fontName();
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        platform::ui::PushButton* button = makeTouchButton(kOpenFrame);
        // The icon and badges hang on this button, so without it the whole slot stays null and the
        // loop goes on with the next booster. Later code has to expect such holes in the arrays.
        if (!button) continue;
        button->setPosition(kRowPositions[slot]);
        // Base tag plus booster index, for example kTagBoosterOpen + 2 for the special block.
        // setBoosterInfo builds the same sums to say what shows, so both places have to change
        // together.
        button->setTag(kTagBoosterOpen + i);
        m_pBoard->addChild(button);
        m_arrBoosterOpenBtn[slot] = button;
        const platform::Size size = button->contentSize();

        // The icon is a touch button of its own lying over the open button, so a tap or highlight
        // can come from either. boosterOfWidget and actionFeedbackBtns therefore treat the pieces
        // as one group.
        if (platform::ui::PushButton* icon = makeTouchButton(kIconFrames[slot])) {
            icon->setPosition(size.width * 0.5f, size.height * 0.5f);
            icon->setScale(kIconScale);
            // Not tied to the stock or to the feature state: setBoosterInfo never adds this tag,
            // unlike the tags of the open button and its badges.
            icon->setTag(kTagAlways);
            button->addChild(icon);
            m_arrBoosterImageBtn[slot] = icon;
        }
        if (platform::ui::PushButton* badge = makeTouchButton(kCountFrame)) {
            badge->setPosition(kBadgePosition);
            badge->setTag(kTagBoosterCount + i);
            button->addChild(badge);
            m_arrBoosterCountBtn[slot] = badge;
            // The fallback agrees with boosterCount, which also reads a missing record as 0.
            const std::string stock = boosters ? boosters->GetStringBoosterCount(i) : std::string("0");
            CustomLabel* label = CustomLabel::create(stock, font, kCountFontSize, platform::Size(0.f, 0.f),
                                                     platform::TextHAlign::Center, platform::TextVAlign::Center,
                                                     kCountMaxWidth, true, false);
            // The label is remembered only once the badge has accepted it. A non-null entry in
            // m_arrBoosterCountLabel thus always belongs to a badge, and refreshBoosterCounts can
            // write to it without looking at the badge.
            if (label && badge->setTitleLabel(label)) {
                m_arrBoosterCountLabel[slot] = label;
            } else {
                platform::log("UIStartInfoPopup: the count label of booster %d could not be made", i);
            }
        }
        if (platform::ui::PushButton* plus = makeTouchButton(kPlusFrame)) {
            plus->setPosition(kBadgePosition);
            plus->setTag(kTagBoosterPlus + i);
            button->addChild(plus);
            m_arrBoosterPlusBtn[slot] = plus;
        }
    }
}

// The locks are children of the board rather than of the open buttons, so a lock can show while
// its open button is hidden, and the unlock show can animate the two separately.
void UIStartInfoPopup::initBoosterLockBtn() {
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        platform::ui::PushButton* lock = makeTouchButton(kLockFrame);
        if (!lock) continue;
        lock->setPosition(kRowPositions[slot]);
        lock->setTag(kTagBoosterLock + i);
        m_pBoard->addChild(lock);
        m_arrBoosterLockBtn[slot] = lock;
    }
}

void UIStartInfoPopup::initBoosterBasket() {
    // Makes repeated calls harmless: changeBasketImg calls this again whenever the picture is
    // still missing, and a second sprite must not be stacked on the first.
    if (m_pBasketImg) return;
    platform::SpriteNode* basket = platform::SpriteNode::createWithFrameName(kBasketFrames[0]);
    if (!basket) {
        platform::log("UIStartInfoPopup: no basket picture %s", kBasketFrames[0]);
        return;
    }
    basket->setPosition(kBasketPosition);
    // Stays hidden until changeBasketImg finds the basket feature open.
    basket->setVisible(false);
    basket->setTag(kTagBasket);
    m_pBoard->addChild(basket);
    m_pBasketImg = basket;
}

// Has to run after initBoosterOpenBtn, because each check image is placed by the size of its open
// button and added to it. A slot without a button gets no check image, and its booster then cannot
// be chosen.
void UIStartInfoPopup::initCheckImage() {
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        platform::ui::PushButton* button = m_arrBoosterOpenBtn[slot];
        if (!button) continue;
        platform::SpriteNode* check = platform::SpriteNode::createWithFrameName(kCheckFrame);
        if (!check) {
            platform::log("UIStartInfoPopup: no check image %s", kCheckFrame);
            continue;
        }
        const platform::Size size = button->contentSize();
        check->setPosition(size.width * 0.5f, size.height * kCheckY);
        check->setScale(kCheckScale);
        check->setVisible(false);
        button->addChild(check);
        m_arrBoosterCheck[slot] = check;
    }
}

// ---- each show ----------------------------------------------------------------------------------

void UIStartInfoPopup::setBoosterInfo(std::set<int>& tags) {
    // One feature state governs the whole row: the three boosters lock and open together, and only
    // the badge differs from booster to booster.
    const int state = featureState(DataInfo::OPEN_START_BOOSTER_1);
    for (int i = 0; i < kBoosterCount; ++i) {
        // Any state other than the three known ones adds no tag for the row, neither lock nor open
        // button.
        if (state == kFeatureClosed || state == kFeaturePending) {
            tags.insert(kTagBoosterLock + i);
        } else if (state == kFeatureOpen) {
            tags.insert(kTagBoosterOpen + i);
            // With counts 0, 2 and 5, the rocket gets the plus tag while the bomb and the special
            // block get their count tags.
            tags.insert(boosterCount(i) < 1 ? kTagBoosterPlus + i : kTagBoosterCount + i);
        }
    }
}

// Rewrites the numbers only. Whether a booster shows its count or its plus badge is decided by the
// tags from setBoosterInfo, so a count that reaches or leaves 0 needs that step as well.
void UIStartInfoPopup::refreshBoosterCounts() {
    for (int i = 0; i < kBoosterCount; ++i) {
        if (CustomLabel* label = at(m_arrBoosterCountLabel, i)) label->setString(std::to_string(boosterCount(i)));
    }
}

void UIStartInfoPopup::changeBasketImg() {
    if (featureState(DataInfo::OPEN_BASKET) != kFeatureOpen) return;
    // The picture is made on demand, so this also works when the feature opened after the popup
    // was built. The second test covers a sprite that could not be made.
    if (!m_pBasketImg) initBoosterBasket();
    if (!m_pBasketImg) return;
    m_pBasketImg->setVisible(true);
    DataInfo* basket = topic(UserSaveData::BASKET_INFO);
    const int stack = basket ? basket->GetBasketStack() : 0;
    // A stack outside 0 to 3 keeps the frame already set, which also keeps the read inside the
    // table. Stack 2 gives basket_popup_basket02.png.
    if (stack >= 0 && stack < kBasketStacks) m_pBasketImg->setFrame(kBasketFrames[stack]);
}

// ---- touches ------------------------------------------------------------------------------------

int UIStartInfoPopup::boosterOfWidget(const platform::Node* node) const {
    // Needed before the comparisons: slots may hold null, and a null node would otherwise match
    // the first empty slot and count as a booster.
    if (!node) return -1;
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (node == m_arrBoosterOpenBtn[slot] || node == m_arrBoosterImageBtn[slot] ||
            node == m_arrBoosterCountBtn[slot] || node == m_arrBoosterPlusBtn[slot]) {
            return i;
        }
    }
    return -1;
}

void UIStartInfoPopup::actionFeedbackBtns(platform::Node* touched) {
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        platform::ui::PushButton* group[] = {m_arrBoosterOpenBtn[slot], m_arrBoosterImageBtn[slot],
                                             m_arrBoosterCountBtn[slot], m_arrBoosterPlusBtn[slot]};
        bool complete = true;
        for (platform::ui::PushButton* widget : group) complete = complete && widget;
        if (!complete) break;
        platform::ui::PushButton* source = nullptr;
        for (platform::ui::PushButton* widget : group) {
            if (widget == touched) source = widget;
        }
        if (!source) continue;
        // Copies the current state of the touched piece, so the same code presses the group on
        // touch down and releases it afterwards. The source is left out because it already has the
        // state.
        for (platform::ui::PushButton* widget : group) {
            if (widget != source) widget->setHighlighted(source->isHighlighted());
        }
    }
    // The ad button and its icon follow each other in the same way; at most one of the two lines
    // applies to a given touch.
    if (m_pStartAdsBtn && m_pStartAdsIcon) {
        if (touched == m_pStartAdsBtn) m_pStartAdsIcon->setHighlighted(m_pStartAdsBtn->isHighlighted());
        if (touched == m_pStartAdsIcon) m_pStartAdsBtn->setHighlighted(m_pStartAdsIcon->isHighlighted());
    }
}

// The result says whether the tap belonged to a booster, not whether something was chosen: it is
// also true for a missing check image and for the buy path. False means the sender is no piece of
// the row.
bool UIStartInfoPopup::onBoosterTapped(platform::Node* sender) {
    const int index = boosterOfWidget(sender);
    if (index < 0) return false;
    playPopupSound(kTapSound);
    DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
    if (boosterCount(index) != 0) {
        platform::SpriteNode* check = at(m_arrBoosterCheck, index);
        // The visibility of the check image is the only record of the choice kept here. Without
        // the image the tap is used up and the in-use count stays as it is.
        if (!check) return true;
        check->setVisible(!check->isVisible());
        // Reads the visibility after the flip: hidden becomes visible and adds 1, the next tap
        // hides it and adds -1, so two taps cancel out. The stock itself is not lowered here.
        if (boosters) boosters->AddBoosterUse(index, check->isVisible() ? 1 : -1);
        return true;
    }
    // Both fields are set before ClosePopup, so the reason for closing and the wanted booster are
    // already in place when the close runs.
    m_eCloseType = CLOSE_TYPE_BUY_BOOSTER;
    m_nBuyBoosterIndex = index;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(true);
    return true;
}

bool UIStartInfoPopup::onLockTapped(platform::Node* sender) {
    for (platform::ui::PushButton* lock : m_arrBoosterLockBtn) {
        // The null test keeps a null sender from matching a slot whose lock could not be made.
        if (lock && sender == lock) {
            playPopupSound(kRefuseSound);
            return true;
        }
    }
    return false;
}

// ---- read access --------------------------------------------------------------------------------

platform::ui::PushButton* UIStartInfoPopup::GetBoosterOpenBtn(int index) { return at(m_arrBoosterOpenBtn, index); }
platform::ui::PushButton* UIStartInfoPopup::getBoosterLockBtn(int index) const { return at(m_arrBoosterLockBtn, index); }
platform::ui::PushButton* UIStartInfoPopup::getBoosterImageBtn(int index) const {
    return at(m_arrBoosterImageBtn, index);
}
platform::ui::PushButton* UIStartInfoPopup::getBoosterCountBtn(int index) const {
    return at(m_arrBoosterCountBtn, index);
}
platform::ui::PushButton* UIStartInfoPopup::getBoosterPlusBtn(int index) const { return at(m_arrBoosterPlusBtn, index); }
CustomLabel* UIStartInfoPopup::getBoosterCountLabel(int index) const { return at(m_arrBoosterCountLabel, index); }
platform::SpriteNode* UIStartInfoPopup::getBoosterCheck(int index) const { return at(m_arrBoosterCheck, index); }

// World position of the middle lock, which shares its place with the middle open button. The
// lock's own position is relative to the board, hence the conversion through the parent. (0, 0)
// stands for a missing lock or a lock without a parent.
platform::Vec2 UIStartInfoPopup::GetBoosterBtnPosition() {
    platform::ui::PushButton* middle = at(m_arrBoosterLockBtn, 1);
    if (!middle || !middle->parent()) return platform::Vec2(0.f, 0.f);
    return middle->parent()->toWorld(middle->position());
}

// ---- shows --------------------------------------------------------------------------------------

void UIStartInfoPopup::RunActionBoosterFirstOpen() {
    // Plays all three boosters at once: the pieces of each open button come in while its lock goes
    // away on the same spot.
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        platform::ui::PushButton* button = m_arrBoosterOpenBtn[slot];
        platform::ui::PushButton* icon = m_arrBoosterImageBtn[slot];
        platform::ui::PushButton* badge = m_arrBoosterCountBtn[slot];
        CustomLabel* count = m_arrBoosterCountLabel[slot];
        platform::ui::PushButton* lock = m_arrBoosterLockBtn[slot];

        // The plus badge and the check image are not part of this show. Any entry may be null, for
        // instance when the count label could not be made, so each is tested on its own.
        platform::Node* pieces[] = {button, icon, badge, count};
        for (platform::Node* piece : pieces) {
            if (!piece) continue;
            piece->setVisible(false);
            piece->setOpacity(0);
            piece->run(unlockshow::PieceIn());
        }
        if (!lock) continue;
        // Puts the lock back to fully visible at normal size first, so the show looks the same
        // whatever state an earlier show or the tag pass left it in.
        lock->setVisible(true);
        lock->setOpacity(255);
        lock->setScale(1.f);
        lock->run(unlockshow::LockAway());
        // The sparkles go to the lock's parent, where lock->position() is valid as it stands. As
        // siblings they do not fade or shrink along with the lock.
        if (lock->parent()) {
            unlockshow::AddSparkles(lock->parent(), lock->position(), kGlowZ, 1.f, "UIStartInfoPopup");
        }
    }
    // After the loop, so the sound starts once for the row and not once per booster.
    playPopupSound(kUnlockSound);
}

void UIStartInfoPopup::RunActionBuyBooster(int index) {
    // A valid target also proves that index is within 0 to 2, which the later read of kFlyFrames
    // relies on.
    platform::ui::PushButton* target = at(m_arrBoosterOpenBtn, index);
    if (!target || !m_pBoard) {
        platform::log("UIStartInfoPopup: RunActionBuyBooster: no booster %d", index);
        return;
    }
    const platform::Size board = m_pBoard->contentSize();
    const platform::Vec2 start(board.width / 2.f, board.height / 2.f);
    // The button is a child of the board, so its position is in the same coordinates as start and
    // needs no conversion.
    const platform::Vec2 end = target->position();
    for (int k = 0; k < kFlyingPictures; ++k) {
        platform::SpriteNode* picture =
            platform::SpriteNode::createWithFrameName(kFlyFrames[static_cast<std::size_t>(index)]);
        if (!picture) {
            platform::log("UIStartInfoPopup: no flying picture for booster %d", index);
            return;
        }
        picture->setPosition(start);
        picture->setScale(kFlyScale);
        // Hidden while it waits, so the three pictures do not lie in a pile at the board's centre
        // for the first half second.
        picture->setVisible(false);
        m_pBoard->addChild(picture, kFlyZ);
        // One random pair bends both control points. With a = -60 and b = 100, c1 lies at start +
        // (-60, 100) and c2 at start + (-30, 50). Each picture draws its own pair, so the three
        // fan out although they leave and land together.
        const float a = static_cast<float>(platform::random::randInt(-kFlySpreadX, kFlySpreadX));
        const float b = static_cast<float>(platform::random::randInt(0, kFlyRiseMax));
        const platform::Vec2 c1(start.x + a, start.y + b);
        const platform::Vec2 c2(start.x + a * 0.5f, start.y + b * 0.5f);
        // Appears at 0.5 s, reaches the button at 1.2 s and then removes itself. No member keeps
        // the picture, so this last step is what cleans it up.
        picture->run(act::sequence({
            act::wait(kFlyDelay),
            act::show(),
            act::ease(act::EaseKind::SineOut, act::bezierTo(kFlyTime, c1, c2, end)),
            act::removeSelf(),
        }));
    }
}
