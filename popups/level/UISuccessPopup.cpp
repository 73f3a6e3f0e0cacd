// The level-clear screen: its layout, its show timeline and the booking of the level just won.
//
// Invariants: the elements are made once (at the first clear) and each show starts them from the
// pre-show state of init_Actions; the show and hide actions are built anew at every call and
// never tagged; the level is booked at most once between two level starts, and only a show that
// booked raises the basket streak.
#include "popups/level/UISuccessPopup.h"

#include <algorithm>
#include <string>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// Layout, from the visible size w x h.
constexpr float kRibbonTopOffset = 182.5f;
constexpr float kSubRibbonTopOffset = 65.f;
// 50 lower than the final place at 65 from the top, so the sub ribbon rises by 50 while it fades
// in.
constexpr float kSubRibbonStartTopOffset = 115.f;
constexpr float kGaugeRightOffset = 150.f;
constexpr float kGaugeY = 100.f;
constexpr float kBasketScale = 0.8f;
constexpr float kTitleFontSize = 60.f;
constexpr float kButtonFontSize = 45.f;
constexpr float kTitleMaxWidth = 500.f;
constexpr float kTitleLift = 25.f;
constexpr float kButtonTitleMaxWidth = 200.f;
constexpr float kButtonDrop = 250.f;
constexpr float kSkeletonReadScale = 1.f;
constexpr float kSkeletonScale = 0.55f;
constexpr float kDeco1X = 0.6f;
constexpr float kDeco2X = 0.4f;
// Both decorations hang by their top edge. The second one's edge lies 100 above the top of the
// screen, so less of it shows.
constexpr float kDeco2Lift = 100.f;
constexpr float kStarGlowScale = 0.7f;
// 120 degrees in 2 seconds, or one full turn in 6. initStarImg uses it with both signs so that the
// two glows turn against each other.
constexpr float kStarGlowTurn = 120.f;
constexpr float kStarGlowTurnTime = 2.f;
constexpr float kBasketOffsetX = -40.f;
constexpr float kBasketOffsetY = 10.f;
constexpr int kTextGoHome = 13;
const platform::Color4B kShadow(0, 0, 0, 255);
const platform::Size kShadowOffset(2.f, -2.f);

// Frames.
const char* const kBackFrame = "back_bg.png";
const char* const kRibbonFrame = "result_ribbon.png";
const char* const kSubRibbonFrame = "result_ribbon_02.png";
const char* const kButtonFrame = "a_bt_01.png";
const char* const kStarFrame = "result_star.png";
const char* const kStarGlowFrame = "result_eff01.png";
const char* const kGaugeBackFrame = "result_basket_gage01.png";
const char* const kGaugeBarFrame = "result_basket_gage02.png";
const char* const kGaugeFrameFrame = "result_basket_gage03.png";
const char* const kDecoFrame = "result_deco.png";
// The index is the basket stack, so stack 0 takes basket04 and stack 3 takes basket03. The highest
// index equals kBasketFull, and changeBasketImg checks against that constant before it reads.
const char* const kBasketFrames[] = {"basket_popup_basket04.png", "basket_popup_basket01.png",
                                     "basket_popup_basket02.png", "basket_popup_basket03.png"};
// Only fills the label while it is built; RunShowAction writes the real level before each show.
const char* const kTitlePlaceholder = "Level 000";
const char* const kTitlePrefix = "Level ";

// The glow of the upper ribbon pulses between these opacities.
constexpr std::uint8_t kGlowHigh = 170;
constexpr std::uint8_t kGlowLow = 50;
constexpr float kGlowTime = 0.5f;

// The show timeline, in seconds after the show starts.
constexpr float kStarSoundAt = 3.0f;
// The star sound is set for 3.0, a full second before the star itself appears. The other elements
// follow the star from 4.0 to 5.0.
constexpr float kStarAt = 4.0f;
constexpr float kStarFadeTime = 0.1f;
constexpr float kRibbonAt = 4.0f;
constexpr float kSubRibbonAt = 4.2f;
constexpr float kTitleAt = 4.2f;
constexpr float kParticleAt = 4.3f;
constexpr float kGaugeAt = 4.4f;
constexpr float kButtonAt = 5.0f;
constexpr float kBounceAt = 5.0f;
constexpr float kFadeTime = 0.3f;
constexpr float kBarFillTime = 0.3f;
constexpr float kBounceStepTime = 0.1f;
constexpr float kStarStartScale = 1.1f;
constexpr float kSubRibbonStartScale = 0.5f;
// The light copies of the star.
constexpr int kStarCopies = 5;
// Copy i starts 0.2 s after the one before it, so with the star at 4.0 the five copies start at
// 4.0, 4.2, 4.4, 4.6 and 4.8. Each lives for 0.5 + 0.3 + 0.2 = 1 second, and the last is gone at
// 5.8.
constexpr float kCopyStep = 0.2f;
constexpr float kCopyStartScale = 0.5f;
constexpr std::uint8_t kCopyOpacity = 155;
constexpr float kCopyFadeTime = 0.4f;
constexpr float kCopyScale = 1.3f;
constexpr float kCopyScaleTime = 0.5f;
constexpr float kCopyHold = 0.3f;
constexpr float kCopyOutTime = 0.2f;
// The show and hide of the popup itself.
constexpr float kShowTime = 0.1f;
constexpr float kHideTime = 0.1f;
constexpr long long kSoundIntervalMs = 150;
// Both the divisor of stackPercent and the last valid index of kBasketFrames. A larger value needs
// more pictures in the table.
constexpr int kBasketFull = 3;
// The show's own timers on the popup (the burst and the star sound); not the popup-action tag.
constexpr int kShowTimerTag = 2201;

// Raised by the booking of a won level, lowered when a level starts.
bool s_clearBooked = false;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

// Only state 2 counts as open; a missing unlock record means closed. The basket picture, the gauge
// animation and the streak all depend on this answer.
bool basketOpen() {
    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    return unlock && unlock->CheckEventInfo(DataInfo::OPEN_BASKET) == 2;
}

int basketStack() {
    DataInfo* basket = topic(UserSaveData::BASKET_INFO);
    return basket ? basket->GetBasketStack() : 0;
}

// Logs a missing frame and hands null back. The caller decides what that means: the background
// makes init fail, while ribbons, star, gauge and decorations are simply left out.
platform::SpriteNode* makeSprite(const char* frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("UISuccessPopup: no frame %s", frame);
    return sprite;
}

// The centre in the node's own coordinates, which makes it the right place for a child of that
// node and not for a sibling. The node must not be null.
platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width / 2.f, size.height / 2.f);
}

// Stacks 0 to 3 give 0, 33.3, 66.7 and 100. The cast comes before the division; with whole numbers
// 1 / 3 would be 0 and the bar would stay empty until the basket is full.
float stackPercent(int stack) { return static_cast<float>(stack) / kBasketFull * 100.f; }

}  // namespace

// Sizes and positions are fixed here because the init steps and init_Actions build on them. They
// are not worked out again if the visible size changes later.
UISuccessPopup::UISuccessPopup() {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_fWidth = vs.width;
    m_fHeight = vs.height;
    m_ribbonPos = platform::Vec2(m_fWidth / 2.f, m_fHeight - kRibbonTopOffset);
    m_subRibbonPos = platform::Vec2(m_fWidth / 2.f, m_fHeight - kSubRibbonTopOffset);
    m_basketGaugePos = platform::Vec2(m_fWidth - kGaugeRightOffset, kGaugeY);
    m_fBasketScale = kBasketScale;
    m_fTitleFontSize = kTitleFontSize;
    m_fButtonFontSize = kButtonFontSize;
    // Made once per run, before any booking of this run: a flag left by an earlier run in the
    // same process never stands for this run's level.
    s_clearBooked = false;
}

UISuccessPopup::~UISuccessPopup() = default;

// True from the booking of a win until ClearBookedFlag or a new popup lowers the flag again.
bool UISuccessPopup::IsClearBooked() { return s_clearBooked; }

// Has to be called when a level starts. If the flag stayed up, bookClear would refuse the next
// win, and its star, clear count and coins would not be added.
void UISuccessPopup::ClearBookedFlag() { s_clearBooked = false; }

// The order matters: the sheets come before any sprite that takes a frame from them, and the
// background before everything else, since it becomes m_pBoard, the parent of all later elements.
// A missing background or skeleton makes init fail; other elements may be absent, and later code
// tests for them.
bool UISuccessPopup::init() {
    platform::FrameCache& frames = platform::frameCache();
    // Asks first, so a sheet that is already in the cache is not added a second time.
    if (!frames.isSheetLoaded(kSheet)) frames.addSheet(kSheet, kSheetTexture);
    if (!frames.isSheetLoaded(kBasketSheet)) frames.addSheet(kBasketSheet, kBasketSheetTexture);
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    if (!setDefaultInfo()) return false;
    initTitleLabel();
    if (!initSpineImg()) return false;
    initGoToHomeBtn();
    initStarImg();
    initBasketProgress();
    initDeco();
    // Comes after initBasketProgress because the basket picture is a child of the gauge
    // background.
    if (basketOpen()) {
        initBoosterBasket();
        changeBasketImg();
    }
    return true;
}

bool UISuccessPopup::initBackGround() {
    platform::SpriteNode* back = makeSprite(kBackFrame);
    if (!back) return false;
    back->setContentSize(platform::Size(m_fWidth, m_fHeight));
    // The board acts as a see-through parent for the layout: it covers the visible area, and no
    // step of the show raises its opacity.
    back->setOpacity(0);
    addChild(back);
    m_pBoard = back;
    return true;
}

bool UISuccessPopup::setDefaultInfo() {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Vec2 vo = rt.visibleOrigin();
    const platform::Vec2 centre(vo.x + m_fWidth / 2.f, vo.y + m_fHeight / 2.f);
    setPosition(centre);
    // Scale 0, opacity 0 and hidden are the state from which actionShow starts; it undoes all
    // three.
    setScale(0.f);
    setOpacity(0);
    setVisible(false);
    setCascadeOpacityEnabled(true);
    m_bEnableRectCollision = false;
    const platform::Size size = m_pBoard ? m_pBoard->contentSize() : platform::Size(m_fWidth, m_fHeight);
    // Turns the centre into a lower left corner. With origin (0, 0) and a visible size of 720 x
    // 1280, the centre is (360, 640) and the rectangle starts at (0, 0) and covers the whole area.
    m_rectCollision = platform::Rect(centre.x - size.width / 2.f, centre.y - size.height / 2.f, size.width, size.height);
    return true;
}

void UISuccessPopup::initTitleLabel() {
    platform::SpriteNode* ribbon = makeSprite(kRibbonFrame);
    if (ribbon) {
        ribbon->setPosition(m_ribbonPos);
        // Lets the title label, a child of the ribbon, fade together with it.
        ribbon->setCascadeOpacityEnabled(true);
        m_pBoard->addChild(ribbon, 1);
        m_pTitleRibbon = ribbon;
    }
    platform::SpriteNode* sub = makeSprite(kSubRibbonFrame);
    if (sub) {
        sub->setPosition(m_subRibbonPos);
        m_pBoard->addChild(sub, 1);
        m_pSubRibbon = sub;
        // A second copy of the same picture, added on top with a brightening blend, makes the
        // ribbon shimmer. It is a child of the sub ribbon and so moves, scales and hides with it.
        if (platform::SpriteNode* glow = makeSprite(kSubRibbonFrame)) {
            glow->setPosition(centreOf(sub));
            glow->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
            glow->setOpacity(0);
            // One pulse takes 1 second, half up to 170 and half down to 50. It is started only
            // here: init_Actions stops the actions of the sub ribbon itself and not those of the
            // glow, so the pulse lasts through repeated shows.
            glow->run(act::forever(act::sequence({act::fadeTo(kGlowTime, kGlowHigh), act::fadeTo(kGlowTime, kGlowLow)})));
            sub->addChild(glow, 1);
            m_pSubRibbonGlow = glow;
        }
    }
    // The title sits on the ribbon, so without the ribbon there is no title either. The popup
    // still works, and RunShowAction tests the label.
    if (!m_pTitleRibbon) return;
    CustomLabel* title = CustomLabel::create(kTitlePlaceholder, fontName(), m_fTitleFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Bottom,
                                             kTitleMaxWidth, false, false);
    if (!title) {
        platform::log("UISuccessPopup: the title could not be made");
        return;
    }
    title->setPosition(centreOf(m_pTitleRibbon) + platform::Vec2(0.f, kTitleLift));
    m_pTitleRibbon->addChild(title, 1);
    m_pTitleLabel = title;
}

bool UISuccessPopup::initSpineImg() {
    platform::SkeletonNode* spine = platform::SkeletonNode::createFromFiles(kSkeletonFile, kAtlasFile, kSkeletonReadScale);
    if (!spine) {
        platform::log("UISuccessPopup: no character skeleton %s", kSkeletonFile);
        return false;
    }
    spine->setScale(kSkeletonScale);
    // Centred across the board with its origin on the bottom edge.
    spine->setPosition(m_pBoard->contentSize().width / 2.f, 0.f);
    m_pBoard->addChild(spine, 1);
    m_pSorkaSpine = spine;
    return true;
}

void UISuccessPopup::initGoToHomeBtn() {
    platform::ui::PushButton* button = makeTouchButton(kButtonFrame);
    if (!button) return;
    // Stays hidden until 5.0 s into the show, when PlayAction_UI brings it in.
    button->setVisible(false);
    CustomLabel* title = CustomLabel::create(languageText(kTextGoHome), fontName(), m_fButtonFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kButtonTitleMaxWidth, false, false);
    // A title that could not be made leaves a plain button, so the way home is not lost with it.
    if (title) {
        title->enableShadow(kShadow, kShadowOffset, 0);
        button->setTitleLabel(title);
    }
    button->setPosition(centreOf(m_pBoard) + platform::Vec2(0.f, -kButtonDrop));
    m_pBoard->addChild(button);
    m_pGoToHomeBtn = button;
}

void UISuccessPopup::initStarImg() {
    platform::SpriteNode* star = makeSprite(kStarFrame);
    if (!star) return;
    // The glows are children of the star, and with this they follow its fade instead of shining
    // while the star is still at opacity 0.
    star->setCascadeOpacityEnabled(true);
    // One glow per direction. Their turning never ends and is not started again per show, because
    // init_Actions stops only the star's own actions.
    for (float turn : {kStarGlowTurn, -kStarGlowTurn}) {
        platform::SpriteNode* glow = makeSprite(kStarGlowFrame);
        if (!glow) continue;
        glow->setScale(kStarGlowScale);
        glow->setPosition(centreOf(star));
        glow->run(act::forever(act::rotateBy(kStarGlowTurnTime, turn)));
        // The negative order puts the glow behind its parent, the star.
        star->addChild(glow, -1);
    }
    // No position is set here: init_Actions puts the star at the board's centre before each show.
    m_pBoard->addChild(star, 1);
    m_pStarImg = star;
}

void UISuccessPopup::initBasketProgress() {
    platform::SpriteNode* back = makeSprite(kGaugeBackFrame);
    if (!back) return;
    // The bar, the frame and the basket picture are children of this background and fade in with
    // it.
    back->setCascadeOpacityEnabled(true);
    back->setPosition(m_basketGaugePos);
    m_pBoard->addChild(back);
    m_pBasketGaugeBack = back;
    if (platform::SpriteNode* barSprite = makeSprite(kGaugeBarFrame)) {
        if (platform::ProgressNode* bar = platform::ProgressNode::create(barSprite)) {
            bar->setType(platform::ProgressType::Bar);
            // With the midpoint at the left edge and a change rate of (1, 0), the bar grows from
            // left to right and keeps its full height.
            bar->setMidpoint(platform::Vec2(0.f, 0.f));
            bar->setBarChangeRate(platform::Vec2(1.f, 0.f));
            bar->setPosition(centreOf(back));
            back->addChild(bar, 0);
            m_pBasketProgress = bar;
        }
    }
    // The frame lies at order 1 above the bar at order 0, so it covers the bar's edges.
    if (platform::SpriteNode* frame = makeSprite(kGaugeFrameFrame)) {
        frame->setPosition(centreOf(back));
        back->addChild(frame, 1);
    }
}

void UISuccessPopup::initDeco() {
    if (platform::SpriteNode* deco = makeSprite(kDecoFrame)) {
        deco->setAnchorPoint(platform::Vec2(0.5f, 1.f));
        deco->setPosition(m_fWidth * kDeco1X, m_fHeight);
        m_pBoard->addChild(deco, 0);
        m_pDeco1 = deco;
    }
    if (platform::SpriteNode* deco = makeSprite(kDecoFrame)) {
        deco->setFlippedX(true);
        deco->setAnchorPoint(platform::Vec2(0.5f, 1.f));
        deco->setPosition(m_fWidth * kDeco2X, m_fHeight + kDeco2Lift);
        m_pBoard->addChild(deco, 0);
        m_pDeco2 = deco;
    }
}

void UISuccessPopup::initBoosterBasket() {
    // Can be called repeatedly: it keeps an existing picture and does nothing without the gauge
    // that has to carry it. changeBasketImg relies on this.
    if (m_pBoosterBasket || !m_pBasketGaugeBack) return;
    platform::SpriteNode* basket = makeSprite(kBasketFrames[0]);
    if (!basket) return;
    basket->setScale(m_fBasketScale);
    basket->setPosition(kBasketOffsetX, m_pBasketGaugeBack->contentSize().height / 2.f + kBasketOffsetY);
    m_pBasketGaugeBack->addChild(basket);
    m_pBoosterBasket = basket;
}

// Runs once during init and again from the gauge animation once the bar has filled, so the picture
// changes only after the player has seen the bar move.
void UISuccessPopup::changeBasketImg() {
    if (!basketOpen()) return;
    const int stack = basketStack();
    initBoosterBasket();
    if (!m_pBoosterBasket) return;
    m_pBoosterBasket->setVisible(true);
    // An unexpected stack leaves the earlier picture in place and never reads past the four
    // frames.
    if (stack < 0 || stack > kBasketFull) return;
    m_pBoosterBasket->setFrame(kBasketFrames[stack]);
}

// Returns true only for the call that did the booking. RunShowAction keeps that answer in
// m_bShowBooked, and the basket streak depends on it.
bool UISuccessPopup::bookClear() {
    if (s_clearBooked) return false;
    // Raised before anything is added, so a further call cannot add the star, the clear, the coins
    // or the heart again.
    s_clearBooked = true;
    if (DataInfo* stars = topic(UserSaveData::STAR_INFO)) stars->AddStarCount(1);
    UserSaveData* save = UserSaveData::PeekInstance();
    if (save) save->AddGameClearCount(1);
    // Reset first, so that a win without a board reports 0 coins and not those of the level
    // before.
    m_nBookedCoins = 0;
    GameManager* game = GameManager::PeekInstance();
    if (PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr) {
        // The coins move from the board to the player: read, added, then set to 0 on the board.
        // With 35 collected coins the total grows by 35, and a later reading of the board finds
        // none left.
        m_nBookedCoins = board->getBreakCoinCount();
        if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(m_nBookedCoins);
        board->setBreakCoinCount(0);
    }
    DataInfo* hearts = topic(UserSaveData::HEART_INFO);
    // One heart is given when GetGameStartHeartInf returns false. Without a heart record nothing
    // is given, and the log line shows heart 0.
    const bool heartBack = hearts && !hearts->GetGameStartHeartInf();
    if (heartBack) hearts->AddHeartCount(1);
    platform::log("[UISuccessPopup] clear booked: clears %d, star 1, coins %d, heart %d",
                  save ? save->getGameClearCount() : 0, m_nBookedCoins, heartBack ? 1 : 0);
    return true;
}

// Accepts every touch that reaches the popup, while UITouchEnded does nothing with it, so a tap
// beside the button has no effect of its own.
bool UISuccessPopup::UITouchBegan(platform::Touch&) { return true; }

void UISuccessPopup::UITouchEnded(platform::Touch&) {}

void UISuccessPopup::SetInfo() {}

bool UISuccessPopup::setInfoBeforeShowAction() { return true; }

void UISuccessPopup::onAfterHideAction() {}

void UISuccessPopup::RunShowAction() {
    setInfoBeforeShowAction();
    UserSaveData* save = UserSaveData::PeekInstance();
    // Read before bookClear raises the count. With 11 clears on record and the win not yet booked
    // the title says Level 12; a repeated show finds 12 clears and the flag raised, and says Level
    // 12 again.
    const int clears = save ? save->getGameClearCount() : 0;
    // The level just won: the next one while it is not booked yet, the last booked one after.
    const int level = s_clearBooked ? clears : clears + 1;
    if (m_pTitleLabel) m_pTitleLabel->setString(kTitlePrefix + std::to_string(level));
    // Has to come after the title's level is worked out and before PlayAnimation_Start, because
    // PlayAction_UI reads m_bShowBooked within this same call.
    m_bShowBooked = bookClear();
    if (UIManager* ui = UIManager::PeekInstance()) {
        ui->SetHudMode(HUD_MODE_HIDE_ALL);
        if (MainHud* hud = ui->getMainHud()) hud->ShowBackBG(true);
    }
    // The popup's own short fade and the long timeline start together, so the times of the
    // timeline count from this moment.
    run(actionShow());
    PlayAnimation_Start();
}

// Takes back the HUD changes of RunShowAction first and then fades the popup out. The booking is
// not touched, so closing and showing again books nothing new.
void UISuccessPopup::RunCloseAction() {
    if (UIManager* ui = UIManager::PeekInstance()) {
        ui->SetHudMode(HUD_MODE_GO_TO_HOME);
        if (MainHud* hud = ui->getMainHud()) hud->ShowBackBG(false);
    }
    run(actionHide());
    // Empties the animation tracks of the character; the next show sets its animation again from
    // the beginning.
    if (m_pSorkaSpine) m_pSorkaSpine->clearTracks();
}

void UISuccessPopup::RunCloseActionOutSideRect() { RunCloseAction(); }

platform::Action* UISuccessPopup::actionShow() {
    playOpenAndCloseSound();
    stopActionsByTag(kPopupActionTag);
    // The scale jumps to 1 in zero time, so only the fade of 0.1 s is seen. The jump is needed
    // because setDefaultInfo leaves the popup at scale 0.
    return act::sequence({act::show(), act::together({act::scaleTo(0.f, 1.f), act::fadeIn(kShowTime)})});
}

platform::Action* UISuccessPopup::actionHide() {
    playOpenAndCloseSound();
    stopActionsByTag(kPopupActionTag);
    // Hides only after the fade, since hiding first would cut it off. The scale stays at 1.
    return act::sequence({act::fadeOut(kHideTime), act::hide()});
}

float UISuccessPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UISuccessPopup::GetTimeCloseAction() { return timeOfNewHide(); }

void UISuccessPopup::onEnter() {
    UIBasePopup::onEnter();
    // The per-frame update runs only while the popup is in the scene; onExit ends it before the
    // base class leaves.
    scheduleUpdate();
}

void UISuccessPopup::onExit() {
    unscheduleUpdate();
    UIBasePopup::onExit();
}

// Simply counts down by the frame time. It does not stop at 0, so a finished timer holds a
// negative value.
void UISuccessPopup::update(float dt) { m_fNoRewardCoolTimer -= dt; }

// Starts everything that belongs to one show: the character at once, the burst and the sound by
// timers, and the other elements by their own delayed actions.
void UISuccessPopup::PlayAnimation_Start() {
    if (m_pSorkaSpine) m_pSorkaSpine->setAnimation(0, kSkeletonAnimation, false);
    // Made at the first show and then kept, so later shows restart the same particle node instead
    // of adding another.
    if (!m_pStarParticle) {
        m_pStarParticle = platform::ParticleNode::createFromFile(kStarParticleFile);
        if (m_pStarParticle) {
            m_pStarParticle->setPosition(centreOf(m_pBoard));
            m_pBoard->addChild(m_pStarParticle);
        } else {
            platform::log("UISuccessPopup: no star particle %s", kStarParticleFile);
        }
    }
    if (m_pStarParticle) {
        // Keeps the particles out of sight until the burst timer fires at 4.3 s.
        m_pStarParticle->setVisible(false);
        m_pStarParticle->stopSystem();
    }
    // A show started again before the last one ended replaces its timers.
    stopActionsByTag(kShowTimerTag);
    // The timers run as actions of the popup itself, which is why the burst may capture this: they
    // do not outlive the popup.
    platform::Action* burst = act::sequence({act::wait(kParticleAt), act::call([this] { PlayAnimation_ParticleEffect(); })});
    platform::Action* sound = act::sequence({act::wait(kStarSoundAt), act::call([] {
                                                 if (SoundManager* sm = SoundManager::GetInstance())
                                                     sm->PlaySoundEffect(kStarSound, kSoundIntervalMs, false);
                                             })});
    for (platform::Action* timer : {burst, sound}) {
        // Without the tag, the stopActionsByTag call above could not find these timers when the
        // show is started again.
        timer->setTag(kShowTimerTag);
        run(timer);
    }
    // Must come before the two Play calls. It stops the running actions of the elements, so called
    // afterwards it would cancel the animations just started.
    init_Actions();
    PlayAction_Star();
    PlayAction_UI();
}

void UISuccessPopup::PlayAnimation_ParticleEffect() {
    if (!m_pStarParticle) return;
    m_pStarParticle->setVisible(true);
    m_pStarParticle->resetSystem();
}

// Clears what an earlier show left behind. Stopping comes before resetting for each element, since
// an old fade still running would change the opacity again.
void UISuccessPopup::init_Actions() {
    if (m_pGoToHomeBtn) {
        m_pGoToHomeBtn->stopActions();
        m_pGoToHomeBtn->setVisible(false);
        m_pGoToHomeBtn->setOpacity(0);
    }
    // These elements are only made transparent and stay visible, so their later animation is a
    // plain fadeIn without act::show. The button and the sub ribbon are hidden as well and need
    // both.
    for (platform::Node* node : {static_cast<platform::Node*>(m_pBasketGaugeBack), static_cast<platform::Node*>(m_pBasketProgress),
                                 static_cast<platform::Node*>(m_pTitleRibbon), static_cast<platform::Node*>(m_pTitleLabel),
                                 static_cast<platform::Node*>(m_pDeco1), static_cast<platform::Node*>(m_pDeco2)}) {
        if (!node) continue;
        node->stopActions();
        node->setOpacity(0);
    }
    if (m_pSubRibbon) {
        m_pSubRibbon->stopActions();
        // Opacity alone would not do: the glow on this ribbon keeps pulsing its own opacity, and
        // hiding the parent hides the glow too.
        m_pSubRibbon->setVisible(false);
        m_pSubRibbon->setOpacity(0);
        m_pSubRibbon->setScale(kSubRibbonStartScale);
        m_pSubRibbon->setPosition(m_fWidth / 2.f, m_fHeight - kSubRibbonStartTopOffset);
    }
    if (m_pStarImg) {
        m_pStarImg->stopActions();
        m_pStarImg->setScale(kStarStartScale);
        m_pStarImg->setOpacity(0);
        m_pStarImg->setPosition(centreOf(m_pBoard));
    }
    if (m_pStarParticle) m_pStarParticle->resetSystem();
}

void UISuccessPopup::PlayAction_Star() {
    if (!m_pStarImg) return;
    // The star is fully visible at 4.1 s, and only then is showCoinUI called.
    m_pStarImg->run(act::sequence({act::wait(kStarAt), act::fadeIn(kStarFadeTime), act::call([this] { showCoinUI(); })}));
    // The copies use the star's frame, place and start time, so they seem to spread out of the
    // star itself.
    Make_effect_Overray(kStarFrame, centreOf(m_pBoard), kStarAt, kStarCopies);
}

void UISuccessPopup::showCoinUI() {}

// Spawns count bright copies of a frame that grow and fade one after another, the first after
// delay seconds. No member keeps them: each removes itself at the end, and init_Actions does not
// reach copies still running from an earlier show.
void UISuccessPopup::Make_effect_Overray(const std::string& frameName, const platform::Vec2& pos, float delay, int count) {
    for (int i = 0; i < count; ++i) {
        platform::SpriteNode* copy = platform::SpriteNode::createWithFrameName(frameName);
        if (!copy) {
            platform::log("UISuccessPopup: light copy %d of %s skipped", i, frameName.c_str());
            // A missing copy leaves a gap in the rhythm: the next one still starts at its own
            // time, because the wait depends on i.
            continue;
        }
        copy->setPosition(pos);
        copy->setOpacity(0);
        copy->setScale(kCopyStartScale);
        copy->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
        m_pBoard->addChild(copy, 1);
        // Fade and growth run side by side, 0.4 s and 0.5 s, and the hold begins when the longer
        // one ends. The copy grows from 0.5 to 1.3 times its size on the way.
        copy->run(act::sequence({
            act::wait(delay + kCopyStep * static_cast<float>(i)),
            act::together({act::fadeTo(kCopyFadeTime, kCopyOpacity), act::scaleTo(kCopyScaleTime, kCopyScale)}),
            act::wait(kCopyHold),
            act::fadeOut(kCopyOutTime),
            act::removeSelf(),
        }));
    }
}

// Gives each element its delayed entrance. While the basket feature is closed the first block is
// skipped, so the gauge keeps the opacity 0 from init_Actions and stays unseen.
void UISuccessPopup::PlayAction_UI() {
    if (basketOpen()) {
        if (m_pBoosterBasket) {
            // The stack before this show raises it, since the raise happens further down. A basket
            // that was already full gets neither the bounce nor the particles.
            const int stack = basketStack();
            m_pBoosterBasket->stopActions();
            m_pBoosterBasket->setScale(1.f);
            if (stack != kBasketFull) {
                // Starts at 5.0, just when the gauge animation ends and swaps the picture: 4.4 +
                // 0.3 fade + 0.3 fill. The new basket therefore does the bouncing, and the
                // particles follow at 5.3.
                m_pBoosterBasket->run(act::sequence({
                    act::wait(kBounceAt),
                    act::scaleTo(kBounceStepTime, 0.9f),
                    act::scaleTo(kBounceStepTime, 1.1f),
                    act::scaleTo(kBounceStepTime, 1.f),
                    act::call([this] { createSpawnParticle(); }),
                }));
            }
        }
        if (m_pBasketProgress) {
            const int stack = basketStack();
            // Puts the bar at the old stack before the raise, so that the fill has a starting
            // point.
            m_pBasketProgress->setPercentage(stackPercent(stack));
            if (stack == kBasketFull) {
                m_pBasketProgress->run(act::sequence({act::wait(kGaugeAt), act::fadeIn(kFadeTime)}));
            } else {
                // Only the show that booked the level raises the streak, so a second show of the
                // same level (under a closing popup) does not raise it again.
                if (m_bShowBooked) {
                    if (DataInfo* basket = topic(UserSaveData::BASKET_INFO)) basket->UpdateBasketStack(false);
                }
                // Read again after the possible raise. When the stack went from 1 to 2 the bar
                // runs from 33.3 to 66.7 percent; in a show that booked nothing both values are
                // equal and the bar stands still.
                const int raised = basketStack();
                // The raise is already stored at this point, so the animation only displays it.
                // Closing the popup early does not lose the streak.
                m_pBasketProgress->run(act::sequence({
                    act::wait(kGaugeAt),
                    act::fadeIn(kFadeTime),
                    act::progressTo(kBarFillTime, stackPercent(raised)),
                    act::call([this] { changeBasketImg(); }),
                }));
            }
        }
        // Needed along with the bar's own fade: the background passes its opacity on to its
        // children, so a transparent background would keep the bar invisible.
        if (m_pBasketGaugeBack) m_pBasketGaugeBack->run(act::sequence({act::wait(kGaugeAt), act::fadeIn(kFadeTime)}));
    }
    // act::show has to come before the fade because init_Actions hid the button.
    if (m_pGoToHomeBtn) m_pGoToHomeBtn->run(act::sequence({act::wait(kButtonAt), act::show(), act::fadeIn(kFadeTime)}));
    if (m_pTitleRibbon) m_pTitleRibbon->run(act::sequence({act::wait(kRibbonAt), act::fadeIn(kFadeTime)}));
    if (m_pSubRibbon) {
        // Fade, growth from 0.5 to 1 and the rise of 50 share the same 0.3 s, from 4.2 to 4.5.
        // BackOut is applied to the movement alone, so the ribbon shoots a little past its place
        // and settles back.
        m_pSubRibbon->run(act::sequence({
            act::wait(kSubRibbonAt),
            act::show(),
            act::together({act::fadeIn(kFadeTime), act::scaleTo(kFadeTime, 1.f),
                           act::ease(platform::act::EaseKind::BackOut, act::moveTo(kFadeTime, m_subRibbonPos))}),
        }));
    }
    for (platform::SpriteNode* deco : {m_pDeco2, m_pDeco1}) {
        if (deco) deco->run(act::sequence({act::wait(kRibbonAt), act::fadeIn(kFadeTime)}));
    }
    // Starts 0.2 s after the ribbon that carries it. The label was made transparent on its own in
    // init_Actions, so it does not simply appear with the ribbon.
    if (m_pTitleLabel) m_pTitleLabel->run(act::sequence({act::wait(kTitleAt), act::fadeIn(kFadeTime)}));
}

void UISuccessPopup::createSpawnParticle() {
    if (!m_pBoosterBasket) return;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kBasketParticleFile);
    if (!particle) {
        platform::log("UISuccessPopup: no basket particle %s", kBasketParticleFile);
        return;
    }
    particle->setPosition(centreOf(m_pBoosterBasket));
    // Each bounce makes a new particle node that no member keeps; removing itself when finished
    // stops such nodes from piling up on the basket over repeated shows.
    particle->setAutoRemoveOnFinish(true);
    m_pBoosterBasket->addChild(particle);
}
