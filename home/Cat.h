#pragma once
// The one cat of the home scene.
#include "platform/node.h"

class Cat : public platform::Node {
public:
    // The picture of an emotion balloon (named after its sprite frame).
    enum eCatEmotion : int {
        CAT_EMOTION_01 = 0,
        CAT_EMOTION_04 = 1,
        CAT_EMOTION_05 = 2,
        CAT_EMOTION_02 = 3,
        CAT_EMOTION_03 = 4,
    };

    Cat();
    ~Cat() override;

    static Cat* create();
    bool init() override;
    const char* typeName() const override { return "Cat"; }

    // true shows the cat when the current room's cat is open; false hides it.
    void SetShow(bool show);
    // true pauses the cat (no touch, no new states); false lets it be touched again and puts it
    // back into its idle state.
    void SetActionAnimation(bool pause);

    // Shows an emotion balloon above the cat. The balloons come with the cat's own behaviour;
    // until then the call is only counted.
    void ShowBalloon(eCatEmotion emotion, float time);

    // Whether the cat is paused by SetActionAnimation(true).
    bool getIsActionAnimation() const { return m_bActionAnimation; }
    // How often ShowBalloon was called and with which emotion last (-1 before the first), for the
    // callers' tests.
    int getShowBalloonCount() const { return m_nShowBalloonCount; }
    int getLastBalloonEmotion() const { return m_nLastBalloonEmotion; }

private:
    bool m_bActionAnimation = false;
    int m_nShowBalloonCount = 0;
    int m_nLastBalloonEmotion = -1;
};
