// The home cat's emotion balloon (see CatBalloon.h): the back pops in over 0.2 s, holds 1.5 s and
// fades over 0.5 s, then the balloon node removes itself; meanwhile it bobs 5 units each second.
#include "home/CatBalloon.h"

#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

constexpr const char* kSheet = "Img/tutorial/tutorial.plist";
constexpr const char* kSheetTexture = "Img/tutorial/tutorial.png";
constexpr const char* kBackFrame = "ballon_02.png";
// The emotion sits at these shares of the back's content size.
constexpr float kEmotionXShare = 0.5f;
constexpr float kEmotionYShare = 0.55f;
constexpr float kPopTime = 0.2f;
constexpr float kHoldTime = 1.5f;
constexpr float kFadeTime = 0.5f;
constexpr float kBobTime = 1.f;
constexpr float kBobHeight = 5.f;

}  // namespace

CatBalloon::CatBalloon() = default;
CatBalloon::~CatBalloon() = default;

CatBalloon* CatBalloon::create(const std::string& picture, const platform::Vec2& position, float scale, float time) {
    return platform::create<CatBalloon>(picture, position, scale, time);
}

// The sheet must be in the cache before initBalloon asks for the back's frame; the check spares
// loading it again for every balloon.
bool CatBalloon::init(const std::string& picture, const platform::Vec2& position, float scale, float) {
    platform::FrameCache& frames = platform::frameCache();
    if (!frames.isSheetLoaded(kSheet)) frames.addSheet(kSheet, kSheetTexture);
    if (!platform::Node::init()) return false;
    return initBalloon(picture, position, scale);
}

bool CatBalloon::initBalloon(const std::string& picture, const platform::Vec2& position, float scale) {
    m_pBalloon = platform::SpriteNode::createWithFrameName(kBackFrame);
    // Without the back there is nothing to show: false makes create return null, and
    // Cat::ShowBalloon then adds no child. A missing emotion frame is only logged, and the empty
    // back still plays.
    if (!m_pBalloon) {
        platform::log("[CatBalloon] no frame %s", kBackFrame);
        return false;
    }
    // Anchored at its bottom middle, the back grows upward out of `position` as it pops in.
    m_pBalloon->setAnchorPoint(platform::Vec2(0.5f, 0.f));
    m_pBalloon->setPosition(position);
    // The fade acts on the back alone; this passes its opacity on to the emotion.
    m_pBalloon->setCascadeOpacityEnabled(true);
    addChild(m_pBalloon);

    m_pEmotion = platform::SpriteNode::createWithFrameName(picture);
    if (m_pEmotion) {
        const platform::Size back = m_pBalloon->contentSize();
        // A back of 100 x 80 would put the emotion at (50, 44).
        m_pEmotion->setPosition(back.width * kEmotionXShare, back.height * kEmotionYShare);
        // The cat's -1 times this -1 gives +1 on screen.
        if (scale < 0.f) m_pEmotion->setScaleX(-1.f);
        m_pBalloon->addChild(m_pEmotion);
    } else {
        platform::log("[CatBalloon] no emotion frame %s", picture.c_str());
    }

    // Run by the balloon node but aimed at the back, so the last step removes the whole balloon.
    // The zero-length scale hides the back before it grows.
    run(act::sequence({act::onTarget(m_pBalloon, act::scaleTo(0.f, 0.f)),
                       act::onTarget(m_pBalloon, act::scaleTo(kPopTime, 1.f)), act::wait(kHoldTime),
                       act::onTarget(m_pBalloon, act::fadeOut(kFadeTime)), act::removeSelf()}));
    // Moves the node, not the back, and never ends by itself; it stops when the sequence above
    // removes the node. One round takes 2 s: 5 down, 5 up.
    run(act::forever(act::sequence({act::moveBy(kBobTime, platform::Vec2(0.f, -kBobHeight)),
                                    act::moveBy(kBobTime, platform::Vec2(0.f, kBobHeight))})));
    return true;
}
