// The coin shop (see UIInAppShopPopup.h): its full-screen build, the two pack lists built once,
// the big and small rows, the show that brings back only the tagged nodes, the close by close type,
// and the close, next and buy buttons.
//
// Invariants kept here:
// - a buy drops the waiting home events and closes before it grants, and it grants only through
//   MyIapListenerAndroid::Buy_Inapp_Item_Success with the pack's name (no other code here adds a
//   pack's contents); an Index that names no pack of the full list grants nothing;
// - the big row places kinds 1 to 9 at the next of nine places in kind order, so every present
//   kind has one; kind 10 is never drawn;
// - the no-ads nodes are searched in the full list only; the pre-view list keeps its no-ads pack.
#include "popups/shop/UIInAppShopPopup.h"

#include <map>
#include <set>
#include <string>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/RewardItemIcons.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"

namespace {

// The sprite sheet, added only when not loaded yet.
constexpr const char* kShopSheet = "Img/popup/popup_shop";

// Language text of the title.
constexpr int kTextTitle = 14;

// The screen layout, as offsets from the visible size W x H.
constexpr float kDecoFromSide = 163.5f;   // the side decorations at (163.5, H - 285) and (W - 163.5, H - 285)
constexpr float kDecoFromTop = 285.f;
constexpr float kTopDecoFromTop = 59.5f;  // the top decoration at (W / 2, H - 59.5)
constexpr float kListHeightGap = 100.f;   // the lists are W x (H - 100)
// The lists lose 100 in height and sit 50 below the middle, so the whole gap falls at the top:
// with H = 720 a list is 620 high, centred at 310, and covers 0 to 620. Change the two values
// together, 50 being half of 100.
constexpr float kListBelowCentre = 50.f;  // at (W / 2, H / 2 - 50)
constexpr float kNextFromRight = 50.f;    // the next arrow at (W - 50, H / 2 - 50)
constexpr float kCloseFromRight = 60.f;   // the close button at (W - 60, H - 50)
constexpr float kCloseFromTop = 50.f;

// The lists.
constexpr float kListItemsMargin = 50.f;
constexpr float kListLeadingInset = 100.f;

// The pictures of the layout.
constexpr const char* kSideDecoFrame = "shop_deco_01.png";
constexpr const char* kTopDecoFrame = "shop_deco_02.png";
constexpr const char* kNextFrame = "shop_arrow.png";

// A big row.
constexpr const char* kBigBackFrame = "shop_back_big.png";
constexpr float kTitlePictureFromTop = 35.f;             // the title picture at (bw / 2, bh - 35)
const platform::Vec2 kTitleTextOffset(0.f, 10.f);        // from the title picture's centre
constexpr float kTitleFontSize = 32.5f;
constexpr float kTitleMaxWidth = 200.f;
const platform::Vec2 kBodyOffset(0.f, 130.f);            // from the back's centre
constexpr const char* kLightFrame = "shopicon_item_light.png";
constexpr float kBuyButtonY = 75.f;                      // the buy button at (bw / 2, 75)
constexpr const char* kBuyButtonFrame = "a_bt_01.png";

// The "Best" badge.
constexpr const char* kBestFrame = "shop_saleicon.png";
const platform::Vec2 kBestPosition(20.f, 70.f);          // on the title picture
constexpr float kBestScale = 0.7f;
constexpr const char* kBestText = "Best";
constexpr float kBestFontSize = 30.f;
constexpr float kBestMaxWidth = 80.f;
constexpr platform::Color4B kBestColour(124, 56, 0, 255);
constexpr float kBestRotation = -15.f;
constexpr float kBestRaise = 7.f;

// The reward icons of a big row.
constexpr float kIconScale = 0.3f;
const platform::Vec2 kCoinIconPosition(55.f, 285.f);
constexpr float kCoinLabelX = 200.f;                      // at (200, half the icon's height) on it
// The label is a child of the icon, which is scaled to 0.3, so the size is divided by that scale
// to be drawn at 38: 38 / 0.3 is about 126.7.
constexpr float kCoinLabelFontSize = 38.f / kIconScale;
// Unlike the font size, this is in the icon's own units: 350 comes to 105 on the row's back.
constexpr float kCoinLabelMaxWidth = 350.f;
const platform::Vec2 kKindLabelPosition(180.f, 55.f);     // on the icon
constexpr float kKindLabelFontSize = 25.f / kIconScale;
// Also in the icon's units, so 80 leaves a width of 24 on the back.
constexpr float kKindLabelMaxWidth = 80.f;
// The places of kinds 1 to 9, taken in turn by the kinds present.
const platform::Vec2 kKindPlaces[] = {
    {55.f, 225.f},  {120.f, 225.f}, {185.f, 225.f}, {250.f, 225.f}, {55.f, 165.f},
    {120.f, 165.f}, {185.f, 165.f}, {250.f, 165.f}, {315.f, 165.f},
};
// These bounds and kKindPlaces belong together: the loop in createBigItem takes one place per kind
// present without checking the index, so a wider range needs as many more places.
constexpr int kFirstPlacedKind = DataInfo::REWARD_HEART_INF_TIME;
constexpr int kLastPlacedKind = DataInfo::REWARD_INGAME_ITEM_4;
constexpr const char* kCountPrefix = "x";

// A small row: the backs of its first and second pack.
constexpr const char* kSmallBackFrame = "shop_back_small.png";
const platform::Vec2 kSmallBackPositions[] = {{150.f, 439.5f}, {150.f, 139.5f}};
// Also bounds the index into kSmallBackPositions, so it must not exceed the number of positions
// there.
constexpr std::size_t kSmallRowPacks = 2;
constexpr const char* kSmallCoinFrame = "shopicon_item_coin.png";
const platform::Vec2 kSmallCoinPosition(90.f, 170.f);
const platform::Vec2 kSmallCoinLabelPosition(100.f, 25.f);  // on the coin picture
constexpr float kSmallCoinFontSize = 35.f;
constexpr float kSmallCoinMaxWidth = 150.f;
const platform::Vec2 kNoAdsIconPosition(157.f, 170.f);
constexpr float kNoAdsIconScale = 0.6f;

// The coin button's global z while the shop is open, and after.
constexpr int kCoinButtonRaisedZ = 1;
constexpr int kCoinButtonRestZ = 0;

const platform::Vec2 kMiddle(0.5f, 0.5f);
// For labels that start at their position and grow to the right, so a longer number does not run
// back over the picture.
const platform::Vec2 kLeftMiddle(0.f, 0.5f);

// Null when there is no shop topic; each caller tests for it.
DataInfo* shopTopic() { return UserSaveData::PeekDataInfo(UserSaveData::IN_APP_SHOP_INFO); }

// A missing topic counts as ads not removed, so the no-ads packs stay on show.
bool adsRemoved() {
    DataInfo* ads = UserSaveData::PeekDataInfo(UserSaveData::ADS_SKIP_INFO);
    return ads && ads->GetAdsSkip();
}

// False when the game manager or the board is missing, which makes the shop behave as opened from
// home.
bool inPlay() {
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    return board && board->getIsPlayGame();
}

// The count of kind `kind` in a reward list; 0 past its end.
int countOf(const DataInfo::tInAppItem& pack, int kind) {
    // The range is tested before the index is used, so a pack with a short Items list simply has
    // none of the later kinds.
    return kind >= 0 && kind < static_cast<int>(pack.Items.size()) ? pack.Items[static_cast<std::size_t>(kind)] : 0;
}

// A picture at `at` on `parent`; null (logged) when the frame is missing.
platform::SpriteNode* addPicture(platform::Node* parent, const std::string& frame, const platform::Vec2& at) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UIInAppShopPopup: no picture %s", frame.c_str());
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

// A width-fitted label added to `parent` at `at`; null (logged).
CustomLabel* addLabel(platform::Node* parent, const std::string& text, const std::string& font, float size,
                      float maxWidth, const platform::Vec2& at) {
    // The text is fitted to maxWidth at creation only; the labels made here keep their text for
    // good.
    CustomLabel* label = CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, maxWidth, false, false);
    if (!label) {
        platform::log("UIInAppShopPopup: no label \"%s\"", text.c_str());
        return nullptr;
    }
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

// The layout is worked out once from the visible size, before init() uses it. For 1280 x 720 the
// lists are 1280 x 620 at (640, 310), the arrow is at (1230, 310) and the close button at (1220,
// 670).
UIInAppShopPopup::UIInAppShopPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
    m_listSize = platform::Size(m_fWidth, m_fHeight - kListHeightGap);
    m_posList = platform::Vec2(m_fWidth / 2.f, m_fHeight / 2.f - kListBelowCentre);
    m_posLeftDeco = platform::Vec2(kDecoFromSide, m_fHeight - kDecoFromTop);
    m_posTopDeco = platform::Vec2(m_fWidth / 2.f, m_fHeight - kTopDecoFromTop);
    m_posRightDeco = platform::Vec2(m_fWidth - kDecoFromSide, m_fHeight - kDecoFromTop);
    m_posNextBtn = platform::Vec2(m_fWidth - kNextFromRight, m_fHeight / 2.f - kListBelowCentre);
    m_posCloseBtn = platform::Vec2(m_fWidth - kCloseFromRight, m_fHeight - kCloseFromTop);
}

UIInAppShopPopup::~UIInAppShopPopup() = default;

// ---- the build ----------------------------------------------------------------------------------

bool UIInAppShopPopup::init() {
    // The sheet comes first because the pictures below are looked up by frame name.
    loadSheets({kShopSheet}, /*always=*/false);
    // The base init is called directly, passing over UIStandardPopup::init(), since this popup
    // makes its own board and default state. These three steps are the ones that can fail the
    // build; the board has to exist before the parts below are added to it.
    if (!UIBasePopup::init() || !initBackGround() || !setDefaultInfo()) {
        platform::log("UIInAppShopPopup: the popup could not be built");
        return false;
    }
    // A missing part is logged by its builder; the shop still opens without it.
    initCurtain();
    initTitleLB();
    initPreScroll();
    initAllScroll();
    initNextBtn();
    initCloseBtn();
    return true;
}

bool UIInAppShopPopup::initBackGround() { return makeScreenBoard(kBoardFrame); }

bool UIInAppShopPopup::setDefaultInfo() {
    placeAtCentre();
    setOpacity(0);
    // The shop fills the screen, so the rectangle for outside taps is off and empty, in line with
    // the false given to the constructor.
    m_bEnableRectCollision = false;
    m_rectCollision = platform::Rect();
    return true;
}

// The result tells whether all three decorations were made, but those that were made stay on the
// board either way.
bool UIInAppShopPopup::initCurtain() {
    if (!m_pBoard) return false;
    m_pLeftDeco = addPicture(m_pBoard, kSideDecoFrame, m_posLeftDeco);
    m_pTopDeco = addPicture(m_pBoard, kTopDecoFrame, m_posTopDeco);
    m_pRightDeco = addPicture(m_pBoard, kSideDecoFrame, m_posRightDeco);
    for (platform::SpriteNode* deco : {m_pLeftDeco, m_pTopDeco, m_pRightDeco}) {
        // RunShowAction hides the tagged contents and brings back those with kTagShown, so a new
        // part of the board needs this tag to take part in that.
        if (deco) deco->setTag(kTagShown);
    }
    // Both sides use the same picture; the negative scale mirrors it for the right side.
    if (m_pRightDeco) m_pRightDeco->setScaleX(-1.f);
    return m_pLeftDeco && m_pTopDeco && m_pRightDeco;
}

bool UIInAppShopPopup::initTitleLB() {
    CustomLabel* title = makeScreenTitle(kTextTitle);
    if (!title) return false;
    title->setTag(kTagShown);
    return true;
}

// Both lists share one size and place, so only one may be visible at a time. The tag decides what
// a show does with the list: kTagShown brings it back, kTagFullList leaves it hidden.
platform::ui::ListBox* UIInAppShopPopup::makeList(int tag) {
    if (!m_pBoard) return nullptr;
    platform::ui::ListBox* list = platform::ui::ListBox::create();
    if (!list) {
        platform::log("UIInAppShopPopup: a pack list could not be made");
        return nullptr;
    }
    list->setDirection(platform::ui::ListDirection::Horizontal);
    list->setContentSize(m_listSize);
    list->setBounce(true);
    list->setItemsMargin(kListItemsMargin);
    list->setLeadingPadding(kListLeadingInset);
    // m_posList is the centre of the list, so the anchor must be the middle for the list to end up
    // below the top gap.
    list->setAnchorPoint(kMiddle);
    list->setScrollBarVisible(false);
    list->setPosition(m_posList);
    list->setTag(tag);
    m_pBoard->addChild(list);
    return list;
}

// Fails only when the list itself cannot be made. Without a shop topic or a pre-view entry the
// list stays empty and the result is still true.
bool UIInAppShopPopup::initPreScroll() {
    m_pPreScroll = makeList(kTagShown);
    if (!m_pPreScroll) return false;
    if (DataInfo* shop = shopTopic()) {
        // The table is held by value in a local, which keeps the found entry valid while the rows
        // are built from it.
        const auto table = shop->GetInAppShopItems();
        // The table is keyed by a bool: true holds the pre-view packs, false the full list.
        const auto preview = table.find(true);
        if (preview != table.end()) fillList(m_pPreScroll, preview->second);
    }
    return true;
}

bool UIInAppShopPopup::initAllScroll() {
    m_pAllScroll = makeList(kTagFullList);
    if (!m_pAllScroll) return false;
    // Hidden from the start; the next arrow reveals it, and each new show hides it again through
    // its tag.
    m_pAllScroll->setVisible(false);
    if (DataInfo* shop = shopTopic()) {
        const auto table = shop->GetInAppShopItems();
        const auto all = table.find(false);
        if (all != table.end()) fillList(m_pAllScroll, all->second);
    }
    return true;
}

// A big pack gets its row at once, while small packs wait until two are together, so a big pack
// can overtake a waiting small one. Small A, big B, small C gives the row B first and then one row
// with A and C.
void UIInAppShopPopup::fillList(platform::ui::ListBox* list, const std::vector<DataInfo::tInAppItem>& packs) {
    std::vector<DataInfo::tInAppItem> pending;
    for (const DataInfo::tInAppItem& pack : packs) {
        if (pack.IsBig) {
            // A row that could not be made is skipped, and the packs after it are still built.
            if (platform::ui::WidgetNode* row = createBigItem(pack)) list->pushBack(row);
            continue;
        }
        pending.push_back(pack);
        if (pending.size() == kSmallRowPacks) {
            if (platform::ui::WidgetNode* row = createSmallItem(pending)) list->pushBack(row);
            // Cleared whether or not the row was made, so a failed pair is left out and does not
            // mix with the next packs.
            pending.clear();
        }
    }
    // An odd small pack left at the end gets a row to itself, in the upper place.
    if (!pending.empty()) {
        if (platform::ui::WidgetNode* row = createSmallItem(pending)) list->pushBack(row);
    }
}

bool UIInAppShopPopup::initNextBtn() {
    if (!m_pBoard) return false;
    m_pNextButton = makeTouchButton(kNextFrame);
    if (!m_pNextButton) return false;
    m_pNextButton->setPosition(m_posNextBtn);
    // A press on the arrow hides it; this tag is what brings it back at the next show.
    m_pNextButton->setTag(kTagShown);
    m_pBoard->addChild(m_pNextButton);
    return true;
}

bool UIInAppShopPopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(m_posCloseBtn);
    if (!m_pCloseButton) return false;
    m_pCloseButton->setTag(kTagShown);
    return true;
}

// ---- the rows -----------------------------------------------------------------------------------

platform::ui::PushButton* UIInAppShopPopup::addBuyButton(platform::SpriteNode* back, int index) {
    platform::ui::PushButton* button = makeTouchButton(kBuyButtonFrame);
    if (!button) return nullptr;
    button->setPosition(platform::Vec2(back->contentSize().width / 2.f, kBuyButtonY));
    button->setTag(kTagBuyButton);
    button->setUserValue(index);
    back->addChild(button);
    return button;
}

// The badge is a button but carries no buy tag, so touchEvent ignores it. It joins the title
// picture only as the last step, so a failure leaves nothing half-made on the picture.
bool UIInAppShopPopup::addBestBadge(platform::SpriteNode* titlePicture) {
    platform::ui::PushButton* badge = makeTouchButton(kBestFrame);
    if (!badge) return false;
    badge->setPosition(kBestPosition);
    badge->setScale(kBestScale);
    CustomLabel* label =
        CustomLabel::create(kBestText, fontName(), kBestFontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                            platform::TextVAlign::Center, kBestMaxWidth, false, false);
    if (!label) {
        platform::log("UIInAppShopPopup: no \"Best\" label");
        return false;
    }
    label->setTextColor(kBestColour);
    label->setRotation(kBestRotation);
    label->enableBold();
    if (!badge->setTitleLabel(label)) {
        platform::log("UIInAppShopPopup: the \"Best\" badge has no label");
        return false;
    }
    // The raise is added to the place the label has once it belongs to the badge, so this follows
    // setTitleLabel. It is in the badge's units: 7 at scale 0.7 lifts the text by 4.9 on the title
    // picture.
    label->setPosition(label->position() + platform::Vec2(0.f, kBestRaise));
    titlePicture->addChild(badge);
    return true;
}

// All or nothing: if any needed picture, label or button fails, the result is null and fillList
// leaves the pack out. Nothing reaches the list until the row is complete.
platform::ui::WidgetNode* UIInAppShopPopup::createBigItem(const DataInfo::tInAppItem& pack) {
    platform::ui::WidgetNode* row = platform::ui::WidgetNode::create();
    if (!row) {
        platform::log("UIInAppShopPopup: no big row for pack %d", pack.Index);
        return nullptr;
    }
    row->setContentSize(platform::Size(kRowWidth, kRowHeight));
    platform::SpriteNode* back = addPicture(row, kBigBackFrame, platform::Vec2(kRowWidth / 2.f, kRowHeight / 2.f));
    if (!back) return nullptr;
    const platform::Size bs = back->contentSize();
    const std::string font = fontName();

    platform::SpriteNode* title = addPicture(back, pack.TitleImg, platform::Vec2(bs.width / 2.f, bs.height - kTitlePictureFromTop));
    if (!title) return nullptr;
    if (!addLabel(title, languageText(pack.TitleName), font, kTitleFontSize, kTitleMaxWidth,
                  centreOf(title) + kTitleTextOffset)) {
        return nullptr;
    }
    platform::SpriteNode* body = addPicture(back, pack.BodyImg, centreOf(back) + kBodyOffset);
    if (!body || !addPicture(body, kLightFrame, centreOf(body))) return nullptr;
    if (!addBuyButton(back, pack.Index)) return nullptr;
    if (pack.Best && !addBestBadge(title)) return nullptr;

    const int coins = countOf(pack, DataInfo::REWARD_COIN);
    if (coins != 0) {
        platform::SpriteNode* icon = addPicture(back, rewardicons::Icon(DataInfo::REWARD_COIN), kCoinIconPosition);
        if (!icon) return nullptr;
        icon->setScale(kIconScale);
        // Placed in the icon's units: x = 200 at scale 0.3 is 60 to the right of the icon's left
        // edge.
        CustomLabel* label = addLabel(icon, kCountPrefix + std::to_string(coins), font, kCoinLabelFontSize,
                                      kCoinLabelMaxWidth, platform::Vec2(kCoinLabelX, icon->contentSize().height / 2.f));
        if (!label) return nullptr;
        label->setAnchorPoint(kLeftMiddle);
    }

    // Counts the places used, not the kinds passed. With only kinds 2, 5 and 9 present they take
    // the first three places, (55, 225), (120, 225) and (185, 225); with all nine present kind 9
    // takes the last, index 8.
    std::size_t place = 0;
    for (int kind = kFirstPlacedKind; kind <= kLastPlacedKind; ++kind) {
        const int count = countOf(pack, kind);
        // An absent kind uses up no place, so the icons close up without gaps.
        if (count == 0) continue;
        platform::SpriteNode* icon = addPicture(back, rewardicons::Icon(kind), kKindPlaces[place++]);
        if (!icon) return nullptr;
        icon->setScale(kIconScale);
        std::string text;
        // This kind's value is a length of time, so the shop topic formats it; the other kinds are
        // plain counts such as x3.
        if (kind == DataInfo::REWARD_HEART_INF_TIME) {
            DataInfo* shop = shopTopic();
            text = shop ? shop->ConvertTimerToFormat(count) : std::string();
        } else {
            text = kCountPrefix + std::to_string(count);
        }
        if (!addLabel(icon, text, font, kKindLabelFontSize, kKindLabelMaxWidth, kKindLabelPosition)) return nullptr;
    }
    return row;
}

platform::ui::WidgetNode* UIInAppShopPopup::createSmallItem(const std::vector<DataInfo::tInAppItem>& packs) {
    if (packs.empty()) {
        platform::log("UIInAppShopPopup: a small row without a pack is not made");
        return nullptr;
    }
    // Starts at the third pack, so this runs only for a list longer than two; fillList hands over
    // one or two.
    for (std::size_t i = kSmallRowPacks; i < packs.size(); ++i) {
        platform::log("UIInAppShopPopup: a small row holds two packs; pack %d is left out", packs[i].Index);
    }
    platform::ui::WidgetNode* row = platform::ui::WidgetNode::create();
    if (!row) {
        platform::log("UIInAppShopPopup: no small row for pack %d", packs.front().Index);
        return nullptr;
    }
    row->setContentSize(platform::Size(kRowWidth, kRowHeight));
    const std::string font = fontName();
    // Both bounds matter: a single pack fills the upper place and leaves the lower one empty, and
    // packs past the second have no position to take.
    for (std::size_t i = 0; i < packs.size() && i < kSmallRowPacks; ++i) {
        const DataInfo::tInAppItem& pack = packs[i];
        platform::SpriteNode* back = addPicture(row, kSmallBackFrame, kSmallBackPositions[i]);
        if (!back) return nullptr;
        const int coins = countOf(pack, DataInfo::REWARD_COIN);
        // The coin count alone decides how a small pack looks: with none it is drawn as a no-ads
        // pack and later named as one, whatever else its reward list holds. A new kind of small
        // pack without coins needs its own case here and at the naming below.
        if (coins != 0) {
            platform::SpriteNode* coin = addPicture(back, kSmallCoinFrame, kSmallCoinPosition);
            if (!coin) return nullptr;
            CustomLabel* label = addLabel(coin, kCountPrefix + std::to_string(coins), font, kSmallCoinFontSize,
                                          kSmallCoinMaxWidth, kSmallCoinLabelPosition);
            if (!label) return nullptr;
            label->setAnchorPoint(kLeftMiddle);
        } else {
            platform::SpriteNode* icon = addPicture(back, rewardicons::Icon(DataInfo::REWARD_NO_ADS), kNoAdsIconPosition);
            if (!icon) return nullptr;
            icon->setScale(kNoAdsIconScale);
        }
        platform::ui::PushButton* button = addBuyButton(back, pack.Index);
        if (!button) return nullptr;
        // Only this pack's own nodes carry the no-ads name, so hiding them leaves its neighbour.
        if (coins == 0) {
            back->setName(kNoAdsName);
            button->setName(kNoAdsName);
        }
    }
    return row;
}

// ---- the show and the close -----------------------------------------------------------------------

bool UIInAppShopPopup::setInfoBeforeShowAction() {
    SetInfo();
    m_bFirstShow = false;
    return true;
}

// Both tags are hidden first, so a refused show leaves no old contents visible. Then only
// kTagShown comes back, which returns the popup to the pre-view list and the arrow even if it was
// last left on the full list.
void UIInAppShopPopup::RunShowAction() {
    setTaggedContentsVisible(false, {kTagShown, kTagFullList});
    m_bShowRefused = !setInfoBeforeShowAction();
    if (m_bShowRefused) return;
    setTaggedContentsVisible(true, {kTagShown});
    // The rows are built once, so a removal of ads since then can only be applied here, at each
    // show. The pack's back and button are hidden but its row stays in the list and keeps its
    // width.
    if (adsRemoved() && m_pAllScroll) {
        std::vector<platform::Node*> noAds;
        if (GameManager* game = GameManager::PeekInstance()) game->FindChildByNameRecursive(m_pAllScroll, kNoAdsName, noAds);
        for (platform::Node* node : noAds) node->setVisible(false);
    }
    // Every raise has to be undone by a close; both close methods below do so.
    raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRaisedZ);
    // Chosen afresh at each show; buy() replaces it before it asks for the close.
    m_eCloseType = inPlay() ? CLOSE_TYPE_PLAY : CLOSE_TYPE_HOME;
    showBackBG(true);
    setHudMode(HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    run(actionShow());
}

// The close type decides what is handed back. Home restores the HUD and takes the dark back away;
// a buy sets a HUD mode but leaves the dark back alone; a plain close in play touches neither.
void UIInAppShopPopup::RunCloseAction() {
    switch (m_eCloseType) {
        case CLOSE_TYPE_HOME:
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            showBackBG(false);
            break;
        case CLOSE_TYPE_PLAY:
            break;
        case CLOSE_TYPE_BUY_HOME:
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            break;
        case CLOSE_TYPE_BUY_PLAY:
            setHudMode(HUD_MODE_HIDE_UPPER);
            break;
    }
    raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRestZ);
    run(actionHide());
}

// This path does not pass through RunCloseAction, so it lowers the coin button itself before the
// standard close.
void UIInAppShopPopup::RunCloseActionOutSideRect() {
    raiseHudButton(UI_TYPE_COIN_BTN, kCoinButtonRestZ);
    UIStandardPopup::RunCloseActionOutSideRect();
}

// Home is the resting value; RunShowAction then sets the real one from the state of play.
void UIInAppShopPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_HOME; }

bool UIInAppShopPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_HOME; }

// ---- touches --------------------------------------------------------------------------------------

void UIInAppShopPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender) return;
    const bool close = sender == m_pCloseButton;
    const bool next = !close && sender == m_pNextButton;
    // The tag alone is not enough, since another node could carry the same number; the cast makes
    // sure the sender really is a button.
    const bool buyButton =
        !close && !next && sender->tag() == kTagBuyButton && dynamic_cast<platform::ui::PushButton*>(sender);
    // Anything else (a "Best" badge) does nothing, not even a sound.
    if (!close && !next && !buyButton) return;
    // Asked only after the sender is known to be one of the shop's buttons, which keeps ignored
    // widgets silent.
    if (!acceptButtonTouch(type)) return;
    if (close) {
        if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
        return;
    }
    if (next) {
        // A one-way switch: nothing here leads back to the pre-view list until the next show. The
        // lists are tested because the shop opens even if one could not be made; the arrow needs
        // no test, as it is the sender.
        if (m_pPreScroll) m_pPreScroll->setVisible(false);
        if (m_pAllScroll) m_pAllScroll->setVisible(true);
        m_pNextButton->setVisible(false);
        return;
    }
    buy(sender->userValue());
}

// Order matters: the events go first, then the close type, then the close, which reads that type,
// and the grant last. The pack is looked up only after the close has been asked for, so an unknown
// Index still closes the shop.
void UIInAppShopPopup::buy(int index) {
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->GetEventCount() > 0) events->PopAllEvent();
    }
    UIManager* ui = UIManager::PeekInstance();
    // Play is checked again at the press instead of relying on the type set at the show. In play
    // only the top popup is closed; at home all of them are.
    if (inPlay()) {
        m_eCloseType = CLOSE_TYPE_BUY_PLAY;
        if (ui) ui->ClosePopup(false);
    } else {
        m_eCloseType = CLOSE_TYPE_BUY_HOME;
        if (ui) ui->CloseAllPopup();
    }
    DataInfo* shop = shopTopic();
    if (shop) {
        const auto table = shop->GetInAppShopItems();
        // The full list is searched even for a button of the pre-view list, so a pre-view pack can
        // be granted only if the full list has a pack with the same Index.
        const auto all = table.find(false);
        if (all != table.end()) {
            for (const DataInfo::tInAppItem& pack : all->second) {
                // The first match wins and the return below ends the search, so one press grants
                // at most one pack: with Index values 3, 7, 7 and a press on 7, the second entry
                // is granted and the third is never reached.
                if (pack.Index != index) continue;
                MyIapListenerAndroid::GetInstance()->Buy_Inapp_Item_Success(pack.SDKBoxName);
                return;
            }
        }
    }
    // Reached without a shop topic, without a full list, or when no pack matches.
    platform::log("UIInAppShopPopup: no pack with Index %d; nothing is granted", index);
}
