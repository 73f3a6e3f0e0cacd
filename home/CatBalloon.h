#pragma once
// The home cat's emotion balloon: the back picture "ballon_02.png" with the emotion picture inside
// it, popping in, holding, fading out and removing itself 2.2 s after it was made, while the whole
// balloon bobs up and down.
//
// Invariants: the back and the emotion are children of the balloon's node tree (the balloon keeps
// plain pointers to them); the balloon's life does not depend on the time it is given; on a
// mirrored cat (scale below 0) the emotion is mirrored back so that it reads the right way.
#include <string>

#include "platform/geometry.h"
#include "platform/node.h"

namespace platform {
class SpriteNode;
}  // namespace platform

class CatBalloon : public platform::Node {
public:
    CatBalloon();
    ~CatBalloon() override;

    // Construct, initialise, reference counting; null when the initialisation fails.
    static CatBalloon* create(const std::string& picture, const platform::Vec2& position, float scale, float time);
    // Loads the tutorial sheet, then builds the balloon; `time` is not used.
    virtual bool init(const std::string& picture, const platform::Vec2& position, float scale, float time);
    const char* typeName() const override { return "CatBalloon"; }

    platform::SpriteNode* getBalloon() const { return m_pBalloon; }
    platform::SpriteNode* getEmotion() const { return m_pEmotion; }

private:
    bool initBalloon(const std::string& picture, const platform::Vec2& position, float scale);

    platform::SpriteNode* m_pBalloon = nullptr;
    platform::SpriteNode* m_pEmotion = nullptr;
};
