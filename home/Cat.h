#pragma once
// The one cat of the home scene. Until the cat's own behaviour is built this holds the least the
// home scene node and the screen change call: visibility, skin, state and balloons, each call
// recorded with a "[Cat] ..." log line and kept for the callers' tests.
//
// Invariants: GetShow answers the last SetShow (false before the first); the skin is "01" until
// SetSkin names another; hiding also hides the node, showing leaves the node's visibility to the
// room rules that come with the cat.
#include <string>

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
    // Whether the cat was last asked to show.
    bool GetShow() const;
    // true pauses the cat (no touch, no new states); false lets it be touched again and puts it
    // back into its idle state.
    void SetActionAnimation(bool pause);
    // The skin the cat wears ("01" ... "06").
    void SetSkin(const std::string& skin);
    std::string getstrSkin() const { return m_strSkin; }
    // Puts the cat into a state of its state machine (recorded until the machine lands).
    void ChangeState(int state);

    // Shows an emotion balloon above the cat. The balloons come with the cat's own behaviour;
    // until then the call is only counted.
    void ShowBalloon(eCatEmotion emotion, float time);

    // Whether the cat is paused by SetActionAnimation(true).
    bool getIsActionAnimation() const { return m_bActionAnimation; }
    // How often ShowBalloon was called and with which emotion last (-1 before the first), for the
    // callers' tests.
    int getShowBalloonCount() const { return m_nShowBalloonCount; }
    int getLastBalloonEmotion() const { return m_nLastBalloonEmotion; }
    // The state last given to ChangeState (-1 before the first).
    int getLastState() const { return m_nLastState; }

private:
    static constexpr const char* kDefaultSkin = "01";

    bool m_bActionAnimation = false;
    bool m_bShow = false;
    std::string m_strSkin = kDefaultSkin;
    int m_nShowBalloonCount = 0;
    int m_nLastBalloonEmotion = -1;
    int m_nLastState = -1;
};
