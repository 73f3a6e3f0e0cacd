// The tutorial step base: the mask with its hole, the frame and skip button, the bubble group,
// the arrow, the two hands, the dummy button, the hold event and the guided swipe. See
// TutorialAction.h for the invariants (every freed part is forgotten by the teardown).
#include "tutorial/TutorialAction.h"

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "common/MathManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/clip.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/nineslice.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// Sheets loaded when a step is initialised.
const char* const kSheetPopupPlist = "Img/popup/popup_tuto.plist";
const char* const kSheetPopupTexture = "Img/popup/popup_tuto.png";
const char* const kSheetTutorialPlist = "Img/tutorial/tutorial.plist";
const char* const kSheetTutorialTexture = "Img/tutorial/tutorial.png";

// Pictures (frames of the two sheets; the hand is a skeleton).
const char* const kFrameDummy = "block_dummy.png";
const char* const kFrameStencil = "ui_tutorial_01.png";
const char* const kFrameHoleFrame = "ui_tutorial_02.png";
const char* const kFrameDim = "back_white.png";
const char* const kFrameSkip = "tutorial_skip.png";
const char* const kFrameCharacter = "tuto_ch.png";
const char* const kFrameBubble = "tuto_popup.png";
const char* const kFrameArrow = "tuto_arrow.png";
const char* const kFrameMoveHand = "tutorial_icon_hand02.png";
const char* const kHandSkeleton = "Img/play/spine/hand.skel";
const char* const kHandAtlas = "Img/play/spine/hand.atlas";
const char* const kHandAnimation = "04";

// The mask.
constexpr float kClipperAlphaThreshold = 0.05f;
constexpr float kDimScale = 300.f;
constexpr std::uint8_t kDimOpacity = 165;
constexpr int kFrameLocalZ = 3;
constexpr int kSkipLocalZ = 2;
constexpr float kSkipGlobalZ = 3.f;
constexpr float kSkipPlace = 0.87f;  // of the visible size, from the visible origin
constexpr float kOpenDelay = 0.2f;
constexpr float kOpenScaleSeconds = 0.5f;
constexpr float kDimFadeSeconds = 0.1f;

// The bubble group.
constexpr float kPartGlobalZ = 3.f;
const platform::Vec2 kCharacterPos(-270.f, 0.f);
const platform::Vec2 kBubblePos(110.f, 0.f);
constexpr float kLabelFontSize = 40.f;
constexpr float kLabelMaxWidth = 480.f;
constexpr float kLabelOffsetX = 15.f;

// The arrow.
constexpr float kArrowJumpHeight = 70.f;
constexpr float kArrowMoveSeconds = 0.8f;
constexpr float kArrowPulse = 70.f;
constexpr float kArrowSquash1Seconds = 0.2f;
constexpr float kArrowSquash2Seconds = 0.1f;
constexpr float kArrowRightRotation = 90.f;

// The hands.
constexpr float kHandScale = 0.29f;
constexpr float kHandGlobalZ = 10.f;
constexpr int kHandLocalZ = 100;
constexpr float kMoveHandGlobalZ = 1.f;
constexpr int kMoveHandLocalZ = 1500;
constexpr float kMoveHandOffsetY = 5.f;
constexpr float kMoveHandFirstFade = 0.05f;
constexpr float kMoveHandFade = 0.1f;
constexpr float kMoveHandSeconds = 0.8f;
constexpr float kMoveHandBackSeconds = 0.1f;

platform::Size visibleSize() { return platform::Runtime::instance().visibleSize(); }
platform::Vec2 visibleOrigin() { return platform::Runtime::instance().visibleOrigin(); }

void loadSheetOnce(const char* plist, const char* texture) {
    platform::FrameCache& cache = platform::frameCache();
    if (!cache.isSheetLoaded(plist)) cache.addSheet(plist, texture);
}

// Detaches a part from its parent with clean-up and forgets it.
template <class T>
void detachAndForget(T*& part) {
    if (!part) return;
    // The member is cleared through the reference before the node goes, so code reached during the
    // clean-up finds null and not a dying node.
    T* node = part;
    part = nullptr;
    node->removeFromParentAndCleanup(true);
}

// The squash that ends each arrow bounce.
platform::Action* arrowSquash() {
    // The factors are absolute: a bounce flattens the arrow to 1.3 by 0.7 and then leaves it at
    // 1.1 by 0.9, after 0.3 seconds in total.
    return act::sequence({act::scaleTo(kArrowSquash1Seconds, 1.3f, 0.7f), act::scaleTo(kArrowSquash2Seconds, 1.1f, 0.9f)});
}

}  // namespace

const std::vector<TutorialAction::SwipeRule>& TutorialAction::swipeRules() {
    // A rule names the clear count, the cell the finger starts on, the cell it must reach and the
    // arguments of the swap. Every swap is listed in both directions, so the player may drag
    // either block. The first rule reads: at clear count 0, a drag from (2, 6) to (3, 6) moves (2,
    // 6, 3, 6).
    static const std::vector<SwipeRule> kRules = {
        {0, 2, 6, 3, 6, {2, 6, 3, 6}},     {0, 3, 6, 2, 6, {3, 6, 2, 6}},
        {0, 5, 5, 5, 4, {5, 5, 5, 4}},     {0, 5, 4, 5, 5, {5, 4, 5, 5}},
        {1, 3, 6, 4, 6, {3, 6, 4, 6}},     {1, 4, 6, 3, 6, {4, 6, 3, 6}},
        {2, 4, 6, 4, 5, {4, 6, 4, 5}},     {2, 4, 5, 4, 6, {4, 5, 4, 6}},
        {3, 4, 6, 3, 6, {4, 6, 3, 6}},     {3, 3, 6, 4, 6, {3, 6, 4, 6}},
        // At clear count 4 the first cell given to the swap is the one where the finger ended.
        {4, 4, 4, 4, 3, {4, 3, 4, 4}},     {4, 4, 3, 4, 4, {4, 4, 4, 3}},
        {24, 4, 5, 4, 6, {4, 5, 4, 6}},    {24, 4, 6, 4, 5, {4, 6, 4, 5}},
        {99998, 5, 5, 5, 4, {5, 5, 5, 4}}, {99998, 5, 4, 5, 5, {5, 4, 5, 5}},
    };
    return kRules;
}

// The arrow may hang on a node outside this step or be held by an extra reference, so freeing the
// step's own children would not reach it.
TutorialAction::~TutorialAction() { dropArrow(); }

bool TutorialAction::init() {
    // The sheets come before the parts because the parts are looked up by frame name, beginning
    // with the dummy button a few lines on.
    loadSheetOnce(kSheetPopupPlist, kSheetPopupTexture);
    loadSheetOnce(kSheetTutorialPlist, kSheetTutorialTexture);
    if (!platform::Node::init()) return false;
    initDummyBtn();
    return true;
}

void TutorialAction::initDummyBtn() {
    platform::ui::PushButton* button = platform::ui::PushButton::create(kFrameDummy, kFrameDummy, kFrameDummy,
                                                                        platform::ui::TextureSource::Frame);
    if (!button) {
        platform::log("[TutorialAction] the dummy button could not be made");
        return;
    }
    const platform::Size vs = visibleSize();
    // The button lies a whole visible size to the left of and below the origin, for example at
    // (-1560, -720) for a 1560 by 720 view starting at (0, 0), and is transparent as well. It
    // works as a signal and not as a visible control: touchEvent highlights it once the guided
    // swipe is done.
    button->setPosition(visibleOrigin() - platform::Vec2(vs.width, vs.height));
    button->setOpacity(0);
    button->setPressedZoom(true);
    addChild(button);
    m_pDummyButton = button;
}

void TutorialAction::addClipperSprite(const platform::Vec2& centre, const platform::Size& size) {
    const platform::Size vs = visibleSize();
    const platform::Vec2 half(vs.width * 0.5f, vs.height * 0.5f);

    platform::NineSliceNode* stencil = platform::NineSliceNode::createWithFrameName(kFrameStencil);
    if (stencil) {
        stencil->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        stencil->setTag(m_nStencilTag);
        stencil->setScale(0.f);
    }

    platform::ClipNode* clipper = platform::ClipNode::create();
    if (!clipper) {
        platform::log("[TutorialAction] the clipping node could not be made");
        return;
    }
    // A mask built again replaces the old one, which the teardown would no longer reach.
    detachAndForget(m_pClipper);
    m_pHoleStencil = nullptr;
    m_pDimButton = nullptr;

    // The engine's clipping cuts only the drawing: touches reach the dim button everywhere.
    clipper->setClipping(false);
    clipper->setAlphaThreshold(kClipperAlphaThreshold);
    // Inverting the clip turns the stencil into the hole: the dim picture is drawn everywhere
    // except under it.
    clipper->setInverted(true);
    clipper->setTag(m_nClipperTag);
    clipper->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    clipper->setPosition(half);
    // The pointer is kept only when the clipper has taken the stencil; otherwise it stays null and
    // the code that sizes and opens the hole is skipped.
    if (stencil && clipper->setStencil(stencil)) m_pHoleStencil = stencil;
    addChild(clipper, 0);
    m_pClipper = clipper;

    if (m_pHoleStencil) {
        const platform::Node* parentNode = parent();
        const platform::Vec2 local = parentNode ? parentNode->toLocal(centre) : centre;
        // Children of the clipper count from the middle of the view. In a 1560 by 720 view a
        // centre at (500, 400) becomes (-280, 40).
        m_pHoleStencil->setPosition(local - half);
        m_pHoleStencil->setContentSize(size);
        m_pHoleStencil->setScale(0.f);
    }

    platform::ui::PushButton* dim = platform::ui::PushButton::create(kFrameDim, "", "", platform::ui::TextureSource::Frame);
    if (dim) {
        dim->setPressedZoom(false);
        dim->setScale(kDimScale);
        dim->setColor(platform::Color3B(0, 0, 0));
        dim->setOpacity(kDimOpacity);
        dim->setPosition(platform::Vec2(0.f, 0.f));
        dim->setSwallowTouches(false);
        dim->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) { touchEvent(sender, type); });
        dim->setVisible(false);
        // The button starts hidden and fully transparent, overriding the opacity set above, so
        // that showTutorialClipping can fade it in.
        dim->setOpacity(0);
        clipper->addChild(dim);
        m_pDimButton = dim;
    }

    // The frame and the skip button are made only while absent. A second call without
    // removeFromParent in between renews the mask but keeps the old frame with its place and size.
    if (!m_pClippingSprite) {
        platform::NineSliceNode* frame = platform::NineSliceNode::createWithFrameName(kFrameHoleFrame);
        if (frame) {
            frame->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
            addChild(frame, kFrameLocalZ);
            frame->setVisible(false);
            frame->setContentSize(size);
            frame->setScale(0.f, 0.f);
            frame->setPosition(toLocal(centre));
            m_pClippingSprite = frame;
        }
    }

    if (!m_pSkipButton) {
        platform::ui::PushButton* skip = platform::ui::PushButton::create(kFrameSkip, kFrameSkip, kFrameSkip,
                                                                          platform::ui::TextureSource::Frame);
        if (skip) {
            skip->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
            const platform::Vec2 place = visibleOrigin() + platform::Vec2(vs.width * kSkipPlace, vs.height * kSkipPlace);
            skip->setPosition(toLocal(place));
            skip->setVisible(false);
            skip->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) { touchEvent(sender, type); });
            addChild(skip, kSkipLocalZ);
            skip->setGlobalZOrder(kSkipGlobalZ);
            m_pSkipButton = skip;
        }
    }
}

void TutorialAction::showTutorialClipping(bool showSkip, bool showFrame) {
    // Each part gets a newly built action, because an action instance can drive only one node at a
    // time. After the wait of 0.2 seconds the opening takes 0.5, so the hole has its full size
    // after 0.7.
    auto openScale = [] {
        return act::sequence({act::wait(kOpenDelay), act::ease(platform::act::EaseKind::BackOut, act::scaleTo(kOpenScaleSeconds, 1.f))});
    };
    if (showFrame && m_pClippingSprite) {
        // The frame shows with the hole, so the manager reports the step while it holds.
        m_pClippingSprite->setVisible(true);
        m_pClippingSprite->run(openScale());
    }
    if (m_pHoleStencil) m_pHoleStencil->run(openScale());
    if (showSkip && m_pSkipButton) m_pSkipButton->run(act::sequence({act::wait(kOpenDelay), act::show()}));
    if (m_pDimButton) {
        m_pDimButton->setVisible(true);
        // The fade takes 0.1 seconds and so ends before the hole starts to open at 0.2.
        m_pDimButton->run(act::sequence({act::fadeTo(kDimFadeSeconds, kDimOpacity),
                                               act::ease(platform::act::EaseKind::BackOut, act::scaleTo(kOpenScaleSeconds, kDimScale))}));
    }
}

void TutorialAction::addTutorialPopup(const platform::Vec2& position, const std::vector<float>& widths) {
    // The old group owns the old bubbles and labels, so both lists are emptied together with it;
    // their pointers would dangle otherwise.
    detachAndForget(m_pPopupNode);
    m_vecPopupSprites.clear();
    m_vecPopupLabels.clear();

    platform::Node* group = platform::Node::create();
    if (!group) return;
    // The group and its bubbles both start invisible, so a text appears only after the group and
    // one of the bubbles have been shown.
    group->setVisible(false);
    group->setPosition(position);
    MathManager* math = MathManager::getShareGameMath();
    group->setScale(math ? math->fnScreenViewSizeScale() : 1.f);
    addChild(group);
    m_pPopupNode = group;

    if (platform::SpriteNode* character = platform::SpriteNode::createWithFrameName(kFrameCharacter)) {
        character->setPosition(kCharacterPos);
        // Global order is not handed down to children, so the character, the bubbles and the
        // labels each set it for themselves.
        character->setGlobalZOrder(kPartGlobalZ);
        group->addChild(character);
    }

    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        platform::SpriteNode* bubble = platform::SpriteNode::createWithFrameName(kFrameBubble);
        if (!bubble) continue;
        bubble->setPosition(kBubblePos);
        bubble->setVisible(false);
        bubble->setGlobalZOrder(kPartGlobalZ);
        group->addChild(bubble);
        CustomLabel* label = CustomLabel::create("", font, kLabelFontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                                 platform::TextVAlign::Center, kLabelMaxWidth, true, false);
        if (!label) {
            platform::log("[TutorialAction] a bubble label could not be made");
            // A bubble without a label stays in the group, invisible, but enters neither list.
            // Both lists thus keep equal lengths, and the same index names a bubble and its own
            // label. With three widths and a failed second label they hold two entries, and the
            // third bubble is at index 1.
            continue;
        }
        const platform::Size& bs = bubble->contentSize();
        label->setColor(platform::Color3B(0, 0, 0));
        label->setPosition(platform::Vec2(bs.width * 0.5f + kLabelOffsetX, bs.height * 0.5f));
        bubble->addChild(label);
        label->setGlobalZOrder(kPartGlobalZ);
        m_vecPopupSprites.push_back(bubble);
        m_vecPopupLabels.push_back(label);
    }
}

void TutorialAction::addTutorialArrow(platform::Node* target, float scale, int direction) {
    addTutorialArrow(target, scale, direction, platform::Size(), false);
}

void TutorialAction::addTutorialArrow(platform::Node* target, float scale, int direction, const platform::Size&) {
    addTutorialArrow(target, scale, direction, platform::Size(), true);
}

void TutorialAction::addTutorialArrow(platform::Node* target, float scale, int direction, const platform::Size&,
                                      bool toTargetParent) {
    // The old arrow has to go first, since overwriting m_pArrow would lose the pointer through
    // which its extra reference is released.
    dropArrow();
    platform::SpriteNode* arrow = platform::SpriteNode::createWithFrameName(kFrameArrow);
    if (!arrow) return;
    arrow->setScale(scale);
    arrow->setVisible(false);
    m_pArrow = arrow;
    if (!target || !target->parent()) {
        // Kept alive by the step until the teardown forgets it.
        arrow->retain();
        // The flag tells dropArrow that a release is owed. An arrow without a usable target gets
        // neither a place nor an animation.
        m_bArrowRetained = true;
        return;
    }
    const platform::Size& ts = target->contentSize();
    if (direction == DIRECTION_TOP) {
        arrow->setAnchorPoint(platform::Vec2(0.5f, 0.f));
        // For a target 120 wide and 80 high the arrow's foot is set to (60, 80). The jump has no
        // displacement, so the arrow bounces in place.
        arrow->setPosition(platform::Vec2(ts.width * 0.5f, ts.height));
        arrow->run(act::forever(act::sequence({act::jumpBy(kArrowMoveSeconds, platform::Vec2(0.f, 0.f), kArrowJumpHeight, 1), arrowSquash()})));
    } else if (direction == DIRECTION_RIGHT) {
        arrow->setAnchorPoint(platform::Vec2(0.5f, 0.f));
        arrow->setRotation(kArrowRightRotation);
        arrow->setPosition(platform::Vec2(ts.width, ts.height * 0.5f));
        platform::Action* out = act::ease(platform::act::EaseKind::SineOut, act::moveBy(kArrowMoveSeconds, platform::Vec2(kArrowPulse, 0.f)));
        platform::Action* back = out ? out->reverse() : nullptr;
        // Out and back run together and cancel out over a round, so the endless loop does not
        // carry the arrow further and further away.
        arrow->run(act::forever(act::sequence({act::together({out, back}), arrowSquash()})));
    }
    platform::Node* holder = toTargetParent ? target->parent() : target;
    holder->addChild(arrow);
    arrow->setGlobalZOrder(kPartGlobalZ);
}

void TutorialAction::addTutorialHand(const platform::Vec2& from, const platform::Vec2& to) {
    // Nothing happens unless all four coordinates are 0 and no hand exists yet; the hand's place
    // comes from the hole frame, not from the arguments.
    if (from.x != 0.f || from.y != 0.f || to.x != 0.f || to.y != 0.f || m_pHand) return;
    platform::SkeletonNode* hand = platform::SkeletonNode::createFromFiles(kHandSkeleton, kHandAtlas, 1.f);
    if (!hand) {
        platform::log("[TutorialAction] the hand could not be made");
        return;
    }
    const float height = hand->contentSize().height;
    hand->setAnchorPoint(platform::Vec2(1.f, 0.f));
    hand->setScale(kHandScale);
    hand->setGlobalZOrder(kHandGlobalZ);
    platform::Vec2 place;
    if (m_pClippingSprite && m_pClippingSprite->parent()) {
        // The frame's position goes through world space from its parent's space to this step's
        // own. Without a frame the place stays (0, 0).
        place = toLocal(m_pClippingSprite->parent()->toWorld(m_pClippingSprite->position()));
    }
    hand->setPosition(place - platform::Vec2(0.f, height));
    hand->setAnimation(0, kHandAnimation, true);
    addChild(hand, kHandLocalZ);
    m_pHand = hand;
}

void TutorialAction::tutorialMoveHand(const platform::Vec2& from, const platform::Vec2& to) {
    if (!m_pMoveHand) {
        platform::SpriteNode* hand = platform::SpriteNode::createWithFrameName(kFrameMoveHand);
        if (!hand) return;
        hand->setGlobalZOrder(kMoveHandGlobalZ);
        hand->setOpacity(0);
        addChild(hand, kMoveHandLocalZ);
        m_pMoveHand = hand;
    }
    // With the anchor at the upper right corner, adding the width puts the picture's left edge on
    // the point. A hand 60 wide for the local point (100, 200) is anchored at (160, 205) and
    // covers x from 100 to 160.
    const platform::Vec2 offset(m_pMoveHand->contentSize().width, kMoveHandOffsetY);
    const platform::Vec2 start = toLocal(from) + offset;
    const platform::Vec2 end = toLocal(to) + offset;
    // The hand is reused between calls, and the endless loop of the call before would keep pulling
    // it towards the old points.
    m_pMoveHand->stopActions();
    m_pMoveHand->setAnchorPoint(platform::Vec2(1.f, 1.f));
    m_pMoveHand->setVisible(true);
    m_pMoveHand->setPosition(start);
    m_pMoveHand->run(act::fadeIn(kMoveHandFirstFade));
    // One round takes 1.1 seconds: 0.1 to fade in, 0.8 to move, 0.1 to fade out and 0.1 to return
    // to the start while hidden.
    m_pMoveHand->run(act::forever(act::sequence({act::show(), act::fadeIn(kMoveHandFade), act::moveTo(kMoveHandSeconds, end),
                                                       act::fadeOut(kMoveHandFade), act::hide(),
                                                       act::moveTo(kMoveHandBackSeconds, start)})));
}

void TutorialAction::showBackBG(bool show) {
    UIManager* ui = UIManager::PeekInstance();
    MainHud* hud = ui ? ui->getMainHud() : nullptr;
    if (hud) hud->ShowBackBG(show);
}

bool TutorialAction::addHoldEvent(const HoldEvent& event) {
    EventManager* queue = EventManager::GetInstance();
    if (!queue) {
        platform::log("[TutorialAction] no event queue for the hold");
        return false;
    }
    EventManager::tEvent record;
    record.nPriority = event.nPriority;
    record.bWaitPopup = event.bWaitPopup;
    record.bHold = true;
    record.strName = event.strName;
    record.pHighlightWidget = event.pReleaseWidget;
    record.vecButtons = event.vecButtons;
    // The function is copied because the action can run after the caller's event is gone.
    std::function<void()> onStart = event.onStart;
    record.pCallbackAction = act::call([onStart] {
        if (onStart) onStart();
    });
    if (record.pCallbackAction && event.nActionTag != 0) record.pCallbackAction->setTag(event.nActionTag);
    // The step lives for the whole run, so the release may reach it by a plain pointer.
    record.pReleaseCallback = act::call([this] { RunNextTutorialAction(); });
    // These copies are in place before the queue gets the record, and removeFromParent clears
    // them. When there is no queue, nothing is remembered.
    m_pHoldReleaseWidget = event.pReleaseWidget;
    m_vecHoldButtons = event.vecButtons;
    queue->AddEvent(record);
    return true;
}

bool TutorialAction::canSkipNow() {
    EventManager* queue = EventManager::GetInstance();
    // A missing queue counts as idle, so it does not block the skip.
    return !queue || !queue->IsEventRunning();
}

void TutorialAction::touchEvent(platform::ui::WidgetNode*, int type) {
    // The swipe is judged while the finger moves, so the swap starts as soon as the finger comes
    // near the goal, without waiting for the lift.
    if (type != platform::ui::kTouchMoved) return;
    // m_bSwipeDone lets one swap through until removeFromParent resets it. The dim button is
    // required because both finger positions are read from it, whichever widget sent the event.
    if (!isVisible() || m_bSwipeDone || m_bActionEnd || !m_pDimButton) return;
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    UserSaveData* save = UserSaveData::PeekInstance();
    if (!board || !save) return;
    const platform::Vec2 began = m_pDimButton->touchBeganPosition();
    const platform::Vec2 latest = m_pDimButton->touchMovePosition();
    const int clearCount = save->getGameClearCount();
    for (const SwipeRule& rule : swipeRules()) {
        if (rule.clearCount != clearCount) continue;
        // Both ends must lie strictly within the radius. At clear count 1, a press near (3, 6)
        // dragged near (4, 6) calls Tutorial_MoveBlock(3, 6, 4, 6); while the finger is still
        // elsewhere no rule matches, and the next move event tries again.
        if (began.distance(board->getWorldPos_at_MapXY(rule.fromColumn, rule.fromRow)) >= m_fTouchRadius) continue;
        if (latest.distance(board->getWorldPos_at_MapXY(rule.toColumn, rule.toRow)) >= m_fTouchRadius) continue;
        // The flag is set before the board is called, so a touch handled during that call cannot
        // start a second swap.
        m_bSwipeDone = true;
        board->Tutorial_MoveBlock(rule.moveArgs[0], rule.moveArgs[1], rule.moveArgs[2], rule.moveArgs[3]);
        if (m_pDummyButton) m_pDummyButton->setHighlighted(true);
        return;
    }
}

void TutorialAction::dropArrow() {
    if (!m_pArrow) return;
    platform::SpriteNode* arrow = m_pArrow;
    m_pArrow = nullptr;
    // The removal comes before the release, because the extra reference keeps the object alive
    // until then.
    if (arrow->parent()) arrow->removeFromParentAndCleanup(true);
    if (m_bArrowRetained) {
        m_bArrowRetained = false;
        arrow->release();
    }
}

void TutorialAction::removeFromParent() {
    // This method frees the parts and leaves the step itself and its dummy button where they are,
    // so the parts can be built up again later.
    detachAndForget(m_pPopupNode);
    dropArrow();
    detachAndForget(m_pClippingSprite);
    // The stencil and the dim button go with the clipper.
    m_pHoleStencil = nullptr;
    m_pDimButton = nullptr;
    detachAndForget(m_pClipper);
    detachAndForget(m_pMoveHand);
    detachAndForget(m_pHand);
    detachAndForget(m_pSkipButton);
    m_bSwipeDone = false;
    m_vecPopupSprites.clear();
    m_vecPopupLabels.clear();
    m_pHoldReleaseWidget = nullptr;
    m_vecHoldButtons.clear();
}
