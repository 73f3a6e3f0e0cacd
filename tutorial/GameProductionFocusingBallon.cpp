// The focus production: the skip button, the shaped and the plain focus (a dark layer clipped by
// an inverted stencil), the five balloon kinds with their show and leaving animations, and the
// screen factor of the shaped hole. See GameProductionFocusingBallon.h for the invariants (one
// focus at a time; balloon parts made once and reused; every part tested for null).
#include "tutorial/GameProductionFocusingBallon.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/CustomLabel.h"
#include "common/MathManager.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/clip.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/nineslice.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/PuzzleTutorialManager.h"

namespace act = platform::act;

namespace {

// The sheet of the balloon, character and skip pictures, loaded unless loaded.
constexpr const char* kPopupTutoPlist = "Img/popup/popup_tuto.plist";
constexpr const char* kPopupTutoTexture = "Img/popup/popup_tuto.png";

// The skip button's local and global z; the balloons' local z.
constexpr int kSkipLocalZ = 2;
// This value orders the button by global z; the local z above it ranks it among the production's
// own children, where the balloons, at 100, come later.
constexpr float kSkipGlobalZ = 3.f;
constexpr int kBalloonLocalZ = 100;

// The design size the screen factor and the clipper's place are measured against.
const platform::Size kDesignSize(1560.f, 720.f);
// Half of the design size on each axis (1560 / 2 and 720 / 2), so the two constants must change
// together.
const platform::Vec2 kDesignCentre(780.f, 360.f);

// The screen factor of the shaped hole.
constexpr float kFactorFull = 0.97f;
// This equals 0.97 x 0.8, the full factor narrowed by the share that is logged.
constexpr float kFactorNarrow = 0.776f;
// Used for the log line only; the hole itself is scaled by 0.776.
constexpr float kFactorNarrowLogged = 0.8f;
// The narrow factor applies when the visible width is under this share of the design width: 1000
// of 1560 is 0.64 and counts as narrow, 1200 of 1560 is 0.77 and does not.
constexpr float kNarrowShare = 0.7f;
// Compared after the difference is cut to a whole number, so an excess of 30.9 counts as 30 and is
// not enough; it takes 31.
constexpr int kWidthExcessMin = 30;
constexpr int kHeightExcessMin = 50;

// The balloons: the anchor height of kinds 1, 3 and 4 (units above the picture's bottom), the
// label's offset right of the balloon's middle, its share of the balloon width, the character's.
constexpr float kBalloonAnchorHeight = 85.f;
// Applies only when kind 3 is the one that makes the shared parts; kinds 4 and 5 make them with
// the smaller offset below.
constexpr float kLabelOffset3 = 15.f;
constexpr float kLabelOffset = 10.f;
constexpr float kLabelWidthShare = 0.8f;
constexpr float kCharacterXShare = 0.1f;

// The plain focus's stencil centre rectangle.
const platform::Rect kFocusInsets(60.f, 60.f, 60.f, 60.f);

// Tints the dark layer and colours the balloon text.
const platform::Color3B kBlack(0, 0, 0);

// May be null; the two text helpers below turn that into an empty string, so their callers need no
// test.
DataInfo* languageInfo() { return UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO); }

std::string languageText(int index) {
    DataInfo* language = languageInfo();
    return language ? language->FindLanguageByIndex(index) : std::string();
}

// Asked for only while a label is being made, so a reused label keeps the font it was made with.
std::string languageFont() {
    DataInfo* language = languageInfo();
    return language ? language->GetFontName() : std::string();
}

// Detaches a part from its parent with clean-up and forgets it.
template <class T>
void detachAndForget(T*& part) {
    // The parameter is a reference to the caller's own pointer, so calling this again for the same
    // member does nothing.
    if (!part) return;
    T* node = part;
    // The member is cleared before the node is detached, so code that runs during the clean-up
    // already sees null and not a node on its way out.
    part = nullptr;
    node->removeFromParentAndCleanup(true);
}

// Fits a label into its balloon's width share (never above scale 1).
void fitLabel(CustomLabel* label, const platform::Size& balloon) {
    // For a balloon 500 wide the text may take 400: a label 800 wide gets scale 0.5, while one 300
    // wide would get 1.33 and is held at 1. An empty label has no width and takes scale 1, which
    // avoids a division by zero.
    const float width = label->contentSize().width;
    label->setScale(width > 0.f ? std::min(balloon.width * kLabelWidthShare / width, 1.f) : 1.f);
}

// Hides a part and keeps it still (a null part is skipped).
void hidePart(platform::Node* part) {
    if (!part) return;
    // Actions are stopped first, so a show sequence still waiting or fading does not go on working
    // on a hidden part.
    part->stopActions();
    part->setVisible(false);
}

// The fade-in of a balloon's label or character after the show delay.
void fadeInPart(platform::Node* part) {
    if (!part) return;
    part->stopActions();
    // Opacity drops to 0 before the part becomes visible; otherwise it would stand at its old
    // opacity through the 0.3 s wait. The fade then ends 0.8 s after the call, together with the
    // balloon's own.
    part->setOpacity(0);
    part->setVisible(true);
    part->run(act::sequence({act::wait(GameProductionFocusingBallon::kShowDelay),
                             act::fadeIn(GameProductionFocusingBallon::kShowTime)}));
}

}  // namespace

GameProductionFocusingBallon::GameProductionFocusingBallon() = default;

GameProductionFocusingBallon::~GameProductionFocusingBallon() = default;

// Two-step making: a failed init gives back the one reference held here and yields null. On
// success the object is autoreleased, so the caller has to add it to a parent to keep it, as
// ProductionManager::ensureProduction does.
GameProductionFocusingBallon* GameProductionFocusingBallon::create() {
    auto* production = new (std::nothrow) GameProductionFocusingBallon();
    if (!production) return nullptr;
    if (!production->init()) {
        production->release();
        return nullptr;
    }
    production->autorelease();
    return production;
}

bool GameProductionFocusingBallon::init() {
    if (!GameProductionBase::init()) return false;
    platform::FrameCache& cache = platform::frameCache();
    // The sheet has to be in the frame cache before initSkipBtn runs, because the skip picture is
    // looked up there by frame name.
    if (!cache.isSheetLoaded(kPopupTutoPlist)) cache.addSheet(kPopupTutoPlist, kPopupTutoTexture);
    // A skip button that cannot be made does not fail init; the production then works without one.
    initSkipBtn();
    return true;
}

void GameProductionFocusingBallon::initSkipBtn() {
    // The member is set only at the very end, so after a failed attempt a later call tries again,
    // and after a successful one it does nothing.
    if (m_pSkipButton) return;
    platform::ui::PushButton* skip =
        platform::ui::PushButton::create(kSkipImage, kSkipImage, kSkipImage, platform::ui::TextureSource::Frame);
    if (!skip) {
        platform::log("[GameProductionFocusingBallon] the skip button could not be made");
        return;
    }
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    skip->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    // The place is worked out in world units from the visible origin and then turned into the
    // production's own space. With a visible size of 1560 x 720 it lies about 1357 right of and
    // 626 above that origin.
    skip->setPosition(toLocal(m_posVisibleOrigin + platform::Vec2(vs.width * kSkipShare, vs.height * kSkipShare)));
    // Starts fully transparent; fnBallonSetting fades it in when a balloon with text is shown.
    skip->setOpacity(0);
    // The listener holds a bare pointer to this production, so the button must not outlive it;
    // being its child ties the two together.
    skip->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) { CBBtnEvent(sender, type); });
    addChild(skip, kSkipLocalZ);
    skip->setGlobalZOrder(kSkipGlobalZ);
    m_pSkipButton = skip;
}

void GameProductionFocusingBallon::CBBtnEvent(platform::Node*, int type) {
    // Other touch phases are ignored, so the tutorial is left on the lifted finger and not on the
    // press.
    if (type != platform::ui::kTouchEnded) return;
    if (PuzzleTutorialManager* manager = PuzzleTutorialManager::GetInstance()) manager->fnTutorialGetOutByForced();
}

// Works on the excess of the design size over the visible size and lets the larger excess decide.
// Equal excesses, such as 100 and 100, match neither branch and give 0.97.
float GameProductionFocusingBallon::shapeScale(const platform::Size& design, const platform::Size& visible,
                                               bool onBoard) {
    if (!onBoard) return kFactorFull;
    // The width excess is cut to a whole number here, while the height excess stays a float until
    // its own threshold test.
    const int dw = static_cast<int>(design.width - visible.width);
    const float dh = design.height - visible.height;
    if (dw > kWidthExcessMin && static_cast<float>(dw) > dh) {
        if (visible.width / design.width < kNarrowShare) {
            platform::log(" ChageView  Scale = %f, width VisibleSize x = %f, OrderSize x = %f",
                          static_cast<double>(kFactorNarrowLogged), static_cast<double>(visible.width),
                          static_cast<double>(design.width));
            return kFactorNarrow;
        }
        return kFactorFull;
    }
    if (static_cast<float>(dw) < dh && static_cast<int>(dh) > kHeightExcessMin) {
        // The hole shrinks with the height: 600 visible of 720 gives 0.97 x 600 / 720, about
        // 0.808.
        const float factor = kFactorFull * visible.height / design.height;
        platform::log(" ChageView  Scale = %f, height VisibleSize y = %f, OrderSize y = %f",
                      static_cast<double>(factor), static_cast<double>(visible.height),
                      static_cast<double>(design.height));
        return factor;
    }
    return kFactorFull;
}

// Both focus kinds are cleared together, which is what keeps at most one standing. The dark layer
// is a child of its clipper and the stencil was handed to it, so those pointers are only set to
// null, as they must not be used once the clipper is gone. The balloons and the skip button stay.
void GameProductionFocusingBallon::removeFocusParts() {
    detachAndForget(m_pFocusClipper);
    detachAndForget(m_pFocusTouchButton);
    m_pFocusStencil = nullptr;
    m_pFocusDim = nullptr;
    detachAndForget(m_pShapeClipper);
    m_pShapeStencil = nullptr;
    m_pShapeDim = nullptr;
}

// The clipper is returned without a parent, and the caller must add it. The stencil may be null,
// as fnFocusSetting passes on what it got. When the clipper itself fails, dim is left untouched,
// so callers start it at null.
platform::ClipNode* GameProductionFocusingBallon::makeClipper(platform::Node* stencil, platform::SpriteNode** dim) {
    platform::ClipNode* clipper = platform::ClipNode::create();
    if (!clipper) {
        platform::log("[GameProductionFocusingBallon] the clipping node could not be made");
        return nullptr;
    }
    const platform::Size size = contentSize();
    MathManager* math = MathManager::getShareGameMath();
    // Stencil pixels at or below this alpha do not count, so the hole follows the drawn shape and
    // not the picture's rectangle.
    clipper->setAlphaThreshold(kAlphaThreshold);
    // Inverted, the clipper draws its dark layer where the stencil is not, which makes the stencil
    // the hole.
    clipper->setInverted(true);
    clipper->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    // Without the math helper the clipper goes to the middle of the production's own area.
    clipper->setPosition(math ? math->fnDisPlaySizeToPos(size, kDesignCentre, kDesignSize)
                              : platform::Vec2(size.width * 0.5f, size.height * 0.5f));
    clipper->setContentSize(size);
    clipper->setStencil(stencil);

    *dim = nullptr;
    if (platform::SpriteNode* layer = platform::SpriteNode::createWithFile(kDimImage)) {
        const platform::Size picture = layer->contentSize();
        layer->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        layer->setPosition(platform::Vec2(size.width * 0.5f, size.height * 0.5f));
        // Each axis is stretched on its own to cover the whole area: a picture 2 units wide over a
        // width of 1560 gets an x scale of 780. A picture without a size keeps scale 1 and avoids
        // the division by zero.
        layer->setScale(picture.width > 0.f ? size.width / picture.width : 1.f,
                        picture.height > 0.f ? size.height / picture.height : 1.f);
        layer->setOpacity(static_cast<std::uint8_t>(kDimOpacity));
        layer->setColor(kBlack);
        clipper->addChild(layer);
        *dim = layer;
    } else {
        platform::log("[GameProductionFocusingBallon] the dark layer could not be made");
    }
    return clipper;
}

void GameProductionFocusingBallon::fnShapeFocusSetting(const std::string& shape, const platform::Vec2& centre,
                                                       const platform::Vec2& size, float rotation, bool onBoard) {
    // Runs before any check, so a refused or unknown shape still takes the previous focus away and
    // leaves no hole standing.
    removeFocusParts();
    const platform::Runtime& runtime = platform::Runtime::instance();
    // The factor is computed as if on the board in every case, log lines included; the next line
    // decides whether it is used.
    const float factor = shapeScale(runtime.winSize(), runtime.visibleSize(), true);
    const float used = onBoard ? factor : kFactorFull;

    // The name comes from a data table: it is only ever looked up as a name, never formatted.
    if (shape.size() > PuzzleTutorialManager::kMaxShapeName) {
        platform::log("[GameProductionFocusingBallon] a shape name of %zu bytes is refused", shape.size());
        // Every way out of this method sets the release flag, so
        // ProductionManager::fnProductionRelease removes the production rather than hiding it, and
        // the next request makes a new one.
        setProductionRelease(true);
        return;
    }
    platform::SpriteNode* stencil = platform::SpriteNode::createWithFrameName(shape);
    if (!stencil) {
        platform::log("[GameProductionFocusingBallon] no shape frame \"%s\": no hole", shape.c_str());
        setProductionRelease(true);
        return;
    }
    platform::SpriteNode* dim = nullptr;
    platform::ClipNode* clipper = makeClipper(stencil, &dim);
    if (!clipper) {
        setProductionRelease(true);
        return;
    }
    // The clipper joins the tree before the stencil is placed, since turning the world centre into
    // clipper space depends on where the clipper stands.
    addChild(clipper);
    m_pShapeClipper = clipper;
    m_pShapeStencil = stencil;
    m_pShapeDim = dim;

    stencil->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    stencil->setPosition(clipper->toLocal(centre));
    // Here size is a pair of scale factors, not lengths: (2, 1.5) at 0.97 gives 1.94 and 1.455.
    stencil->setScale(size.x * used, size.y * used);
    stencil->setRotation(rotation);
    setProductionRelease(true);
}

void GameProductionFocusingBallon::fnFocusSetting(const platform::Vec2& centre, const platform::Size& size, int kind,
                                                  bool touch) {
    removeFocusParts();
    const platform::Size area = contentSize();

    // An invisible button stretched over the whole production; it is added before the clipper and
    // kept apart from it, so removeFocusParts has to detach it separately.
    platform::ui::PushButton* button = platform::ui::PushButton::create(kDimImage, "", "", platform::ui::TextureSource::File);
    if (button) {
        const platform::Size picture = button->contentSize();
        button->setAnchorPoint(platform::Vec2(0.f, 0.f));
        button->setPosition(platform::Vec2(0.f, 0.f));
        button->setScale(picture.width > 0.f ? area.width / picture.width : 1.f,
                         picture.height > 0.f ? area.height / picture.height : 1.f);
        button->setOpacity(0);
        button->setTouchEnabled(touch);
        // For kinds other than 4 and 5 an ended tap on this button leaves the tutorial, just as
        // the skip button does. For 4 and 5 the button is still there but has no listener.
        if (kind != 4 && kind != 5) {
            button->addTouchEventListener(
                [this](platform::ui::WidgetNode* sender, int type) { CBBtnEvent(sender, type); });
        }
        addChild(button);
        m_pFocusTouchButton = button;
    } else {
        platform::log("[GameProductionFocusingBallon] the focus touch button could not be made");
    }

    platform::NineSliceNode* stencil = platform::NineSliceNode::createWithFrameName(kFocusStencilImage, kFocusInsets);
    // No early exit here: the clipper and its dark layer are still made, and only the stencil's
    // own set-up is skipped.
    if (!stencil) platform::log("[GameProductionFocusingBallon] the focus stencil could not be made");
    platform::SpriteNode* dim = nullptr;
    platform::ClipNode* clipper = makeClipper(stencil, &dim);
    if (clipper) {
        addChild(clipper);
        m_pFocusClipper = clipper;
        m_pFocusDim = dim;
        if (stencil) {
            m_pFocusStencil = stencil;
            stencil->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
            stencil->setPosition(clipper->toLocal(centre));
            // Unlike in the shaped focus, size is a real length here. The nine-slice takes it as
            // content size, and the hole then opens by scale from 0 to 1 over 0.5 s, with BackOut
            // carrying it slightly past full size before it settles.
            stencil->setContentSize(size);
            stencil->setScale(0.f);
            stencil->run(act::ease(platform::act::EaseKind::BackOut, act::scaleTo(kShowTime, 1.f)));
        }
    }
    setProductionRelease(true);
}

// The caller has already limited kind to 1 to 5. The pointers below are references to members, so
// filling them stores the parts for reuse.
void GameProductionFocusingBallon::makeBalloonParts(int kind, const platform::Vec2& place, const std::string& text) {
    // Kinds 3 to 5 share one set of parts; the kind that makes them sets their label's place.
    const int parts = kind >= 3 ? 3 : kind;
    const bool middle = parts == 2;
    platform::SpriteNode*& balloon = parts == 1 ? m_pBallon1 : parts == 2 ? m_pBallon2 : m_pBallon;
    CustomLabel*& label = parts == 1 ? m_pBallonLabel1 : parts == 2 ? m_pBallonLabel2 : m_pBallonLabel;
    // A standing balloon ends the call, so place and text matter only the first time;
    // fnBallonSetting sets position and text again on each show.
    if (balloon) return;

    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kBalloonImage);
    if (!sprite) {
        platform::log("[GameProductionFocusingBallon] the balloon of kind %d could not be made", kind);
        return;
    }
    const platform::Size bs = sprite->contentSize();
    // Kind 2 is centred on its place. The others put the point 85 units above the bottom at their
    // left edge on it: a picture 170 high gets an anchor y of 0.5.
    sprite->setAnchorPoint(middle ? platform::Vec2(0.5f, 0.5f)
                                  : platform::Vec2(0.f, bs.height > 0.f ? kBalloonAnchorHeight / bs.height : 0.f));
    sprite->setPosition(place);
    sprite->setScale(m_fWidthScale);
    addChild(sprite, kBalloonLocalZ);
    balloon = sprite;

    const std::string font = middle ? std::string() : languageFont();
    if (CustomLabel* made = CustomLabel::create(text, font, kLabelFontSize, platform::Size(0.f, 0.f),
                                                platform::TextHAlign::Center, platform::TextVAlign::Center, false)) {
        // This tests kind and not parts, so whichever of kinds 3 to 5 comes first fixes the offset
        // for all three. On a balloon 400 wide the label sits at x 215 for kind 3 and at 210
        // otherwise.
        const float offset = kind == 3 ? kLabelOffset3 : kLabelOffset;
        made->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        made->setPosition(platform::Vec2(bs.width * 0.5f + offset, bs.height * 0.5f));
        made->setColor(kBlack);
        fitLabel(made, bs);
        sprite->addChild(made);
        label = made;
    } else {
        platform::log("[GameProductionFocusingBallon] the balloon label of kind %d could not be made", kind);
    }

    if (parts != 3 || m_pBallonCharacter) return;
    if (platform::SpriteNode* character = platform::SpriteNode::createWithFrameName(kCharacterImage)) {
        // Anchored by its right edge at a tenth of the balloon's width, so it reaches out to the
        // left: on a balloon 400 wide it ends at x 40.
        character->setAnchorPoint(platform::Vec2(1.f, 0.5f));
        character->setPosition(platform::Vec2(bs.width * kCharacterXShare, bs.height * 0.5f));
        sprite->addChild(character);
        m_pBallonCharacter = character;
    }
}

void GameProductionFocusingBallon::fnBallonSetting(int kind, int textIndex, const platform::Vec2& position, int step) {
    if (kind < 1 || kind > 5) {
        platform::log("[GameProductionFocusingBallon] no balloon of kind %d", kind);
        return;
    }
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    // The caller's position already holds the visible origin's y: it is counted once.
    const float x = m_posVisibleOrigin.x + kBalloonXShare * vs.width;
    const float y0 = position.y;
    const platform::Vec2 rest(x, y0);
    const std::string text = languageText(textIndex);

    // Runs before the early exits below, so even kind 5 makes the shared parts, which are then
    // hidden at once.
    makeBalloonParts(kind, rest, text);
    const int parts = kind >= 3 ? 3 : kind;
    platform::SpriteNode* balloon = parts == 1 ? m_pBallon1 : parts == 2 ? m_pBallon2 : m_pBallon;
    CustomLabel* label = parts == 1 ? m_pBallonLabel1 : parts == 2 ? m_pBallonLabel2 : m_pBallonLabel;
    platform::SpriteNode* character = parts == 3 ? m_pBallonCharacter : nullptr;

    if (kind == 5) {
        hidePart(balloon);
        hidePart(label);
        hidePart(character);
        // This overrides the touch setting given to fnFocusSetting, so the focus has to be set
        // before the balloon, the order ProductionManager keeps.
        if (m_pFocusTouchButton) m_pFocusTouchButton->setTouchEnabled(false);
        return;
    }
    // An index below 1 means no text, hence no balloon. The character needs no call of its own,
    // being a child of the balloon, and the skip button's fade is not started.
    if (textIndex < 1) {
        hidePart(label);
        hidePart(balloon);
        return;
    }

    if (m_pSkipButton) {
        // Stopping the earlier sequence first keeps repeated steps from stacking fades on the
        // button.
        m_pSkipButton->stopActions();
        m_pSkipButton->run(act::sequence({act::wait(kShowDelay), act::fadeIn(kShowTime)}));
    }
    if (balloon) {
        balloon->stopActions();
        balloon->setVisible(true);
        balloon->setOpacity(0);
        // Starts 50 units under the resting place and rises to it: for y 300 it begins at 250.
        // Setting the position outright also undoes the drop left by fnBallonGetOutAction.
        balloon->setPosition(platform::Vec2(x, y0 - kBalloonRise));
        platform::Action* rise = act::ease(platform::act::EaseKind::BackOut, act::moveTo(kShowTime, rest));
        // The sound is part of the group that follows the wait, so it plays as the balloon starts
        // to rise and not at the call. The plain focus passes step 0 and stays silent.
        platform::Action* appear =
            step == 1 ? act::together({act::fadeIn(kShowTime), rise, act::call([] {
                                           if (SoundManager* sound = SoundManager::GetInstance())
                                               sound->PlaySoundEffect(kBowwowSound, kBowwowIntervalMs);
                                       })})
                      : act::together({act::fadeIn(kShowTime), rise});
        balloon->run(act::sequence({act::wait(kShowDelay), appear}));
    }
    if (label) {
        fadeInPart(label);
        label->setString(text);
        // The fit comes after the new text is set, because the label's width changes with it.
        if (balloon) fitLabel(label, balloon->contentSize());
    }
    // Null for kinds 1 and 2, which fadeInPart skips.
    fadeInPart(character);
}

float GameProductionFocusingBallon::fnBallonGetOutAction(int kind) {
    // Other kinds have no leaving animation; 0 tells the caller there is nothing to wait for.
    if (kind != 3 && kind != 4) return 0.f;
    if (m_pBallon) {
        // Cuts off a show animation still under way, and the full opacity below gives the fade a
        // fixed start. The move is relative, so the balloon sinks 50 units from wherever it
        // stands.
        m_pBallon->stopActions();
        m_pBallon->setVisible(true);
        m_pBallon->setOpacity(255);
        m_pBallon->run(act::together({act::ease(platform::act::EaseKind::SineIn,
                                                 act::moveBy(kGetOutTime, platform::Vec2(0.f, -kBalloonRise))),
                                      act::fadeOut(kGetOutTime)}));
    }
    // The label and the character get fades of their own but no move, because as children they are
    // carried along by the balloon.
    for (platform::Node* part : {static_cast<platform::Node*>(m_pBallonLabel), static_cast<platform::Node*>(m_pBallonCharacter)}) {
        if (!part) continue;
        part->stopActions();
        part->run(act::ease(platform::act::EaseKind::SineIn, act::fadeOut(kGetOutTime)));
    }
    // The duration is returned for kinds 3 and 4 even when no parts exist. Nothing is hidden or
    // removed at the end; the parts stay, transparent, for the next show.
    return kGetOutTime;
}
