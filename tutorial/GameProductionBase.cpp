// The base of the focus productions: the screen geometry taken at construction, the timed
// release through the manager and the optional title box. See GameProductionBase.h for the
// invariants (one title box per production; every release goes through the manager).
#include "tutorial/GameProductionBase.h"

#include <algorithm>

#include "common/CustomLabel.h"
#include "common/MathManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/ProductionManager.h"

namespace act = platform::act;

namespace {

// The title box: the skeleton's skin and poses, the label's place as a share of the box height.
constexpr const char* kTitleSkin = "normal";
constexpr const char* kTitleOpen = "open";
// The same text as kTitleSkin but a different use: this one names an animation, that one is passed
// to setSkin.
constexpr const char* kTitleLoop = "normal";
// With the box height of 187 this puts the label's centre at about y = 98.2, a little below the
// skeleton's 104.
constexpr float kTitleLabelYShare = 0.525f;
const platform::Color3B kTitleColour(193, 31, 97);

}  // namespace

GameProductionBase::GameProductionBase() {
    const platform::Runtime& runtime = platform::Runtime::instance();
    m_posVisibleOrigin = runtime.visibleOrigin();
    MathManager* math = MathManager::getShareGameMath();
    // Without a MathManager the width scale stays neutral at 1.
    m_fWidthScale = math ? math->fnScreenViewWidthSizeScale() : 1.f;
}

GameProductionBase::~GameProductionBase() = default;

// Nothing is placed or sized when the base layer's init fails; the caller gets false.
bool GameProductionBase::init() {
    if (!platform::LayerNode::init()) return false;
    // The layer covers the visible area from its bottom-left corner at the parent's origin.
    setAnchorPoint(platform::Vec2(0.f, 0.f));
    setPosition(platform::Vec2(0.f, 0.f));
    setContentSize(platform::Runtime::instance().visibleSize());
    return true;
}

// The manager is looked up when the wait ends, not when this is called, so if there is none at
// that moment the callback does nothing. The production goes to the manager as the node the action
// ran on.
void GameProductionBase::fnReleaseAction(float delay) {
    run(act::sequence({act::wait(delay), act::callWithNode([](platform::Node* self) {
                           if (ProductionManager* manager = ProductionManager::PeekInstance())
                               manager->fnProductionRelease(self);
                       })}));
}

void GameProductionBase::fnPopupTitleSpine(platform::Node* parent, const platform::Vec2& position, int textIndex,
                                           float scale) {
    // A second call changes nothing, even with another parent, text or position.
    if (m_pProductionTitle) return;
    if (!parent) {
        platform::log("[GameProductionBase] fnPopupTitleSpine: no parent");
        return;
    }
    platform::Node* box = platform::Node::create();
    if (!box) {
        platform::log("[GameProductionBase] fnPopupTitleSpine: the box could not be made");
        return;
    }
    // Kept in a local until the box is complete and attached; the early returns above leave
    // m_pProductionTitle null, so a later call can still build the title.
    auto title = std::make_unique<tagPOPUPTITLE>();
    box->setContentSize(platform::Size(kTitleWidth, kTitleHeight));
    box->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    box->setPosition(position);
    box->setScale(scale);
    title->pBox = box;

    // A skeleton that cannot be made is not fatal: the box still appears with its label, pSpine
    // stays null and CBPopupTitleAction then does nothing.
    if (platform::SkeletonNode* spine = platform::SkeletonNode::createFromJson(kTitleSkeleton, kTitleAtlas)) {
        spine->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        spine->setPosition(platform::Vec2(kTitleWidth * 0.5f, kTitleSpineY));
        spine->setSkin(kTitleSkin);
        box->addChild(spine);
        title->pSpine = spine;
    } else {
        platform::log("[GameProductionBase] fnPopupTitleSpine: the title skeleton could not be made");
    }

    // Without language data both text and font are empty, and the label is still requested.
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string text = language ? language->FindLanguageByIndex(textIndex) : std::string();
    const std::string font = language ? language->GetFontName() : std::string();
    if (CustomLabel* label = CustomLabel::createLabel(text, font, kTitleFontSize, platform::Size(0.f, 0.f),
                                                      platform::TextHAlign::Center, platform::TextVAlign::Center)) {
        label->setColor(kTitleColour);
        label->setPosition(platform::Vec2(kTitleWidth * 0.5f, kTitleHeight * kTitleLabelYShare));
        const float width = label->contentSize().width;
        // Shrinks a long text to 300 wide but never enlarges a short one: a width of 400 gives
        // 0.75, a width of 200 gives 1. The test for zero width keeps an empty label from dividing
        // by zero.
        label->setScale(width > 0.f ? std::min(kTitleLabelMaxWidth / width, 1.f) : 1.f);
        box->addChild(label);
        title->pLabel = label;
    }

    parent->addChild(box);
    m_pProductionTitle = std::move(title);
}

// Does nothing until fnPopupTitleSpine has built a title with a skeleton.
void GameProductionBase::CBPopupTitleAction() {
    platform::SkeletonNode* spine = m_pProductionTitle ? m_pProductionTitle->pSpine : nullptr;
    if (!spine) return;
    spine->setMix(kTitleOpen, kTitleLoop, kTitleMix);
    spine->setAnimation(0, kTitleOpen, false);
    // Queued on the same track 0, so it follows the opening pose instead of replacing it.
    spine->addAnimation(0, kTitleLoop, true);
}
