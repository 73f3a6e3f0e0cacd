#pragma once
// The one cat of the home scene: a 100 x 100 button widget anchored at the middle of its bottom
// edge that shows the cat skeleton with its shadow, wears the skin of the current room, answers
// taps with a state, an emotion balloon and a meow, and carries the state machine that moves it.
//
// Files: Cat.cpp (the node: skeleton, shadow, mixes, skins, visibility, balloons, taps, sounds,
// smoke), CatStateMachine.cpp (the states' map, running and drawing states, the pause, the
// per-frame step), CatForcedTeleport.cpp (the teleports forced from outside and the facing rule).
//
// Invariants: the skeleton, the shadow, the balloons and the states are children in the node
// tree; the cat keeps plain pointers to them. The state map is filled once by initState and
// never replaces an entry. Cooldowns and the tap window never go below 0.
#include <map>
#include <string>

#include "platform/geometry.h"
#include "platform/ui_button.h"

class CatState;
namespace platform {
class SkeletonNode;
class SpriteNode;
}  // namespace platform

class Cat : public platform::ui::PushButton {
public:
    // The number of a state of the cat (the key of the state map).
    enum eCatState : int {
        CAT_STATE_IDLE = 0,
        CAT_STATE_MOVE = 1,
        CAT_STATE_SLOW_MOVE = 2,
        CAT_STATE_FAST_MOVE = 3,
        CAT_STATE_SLEEP = 4,
        CAT_STATE_SPECIAL_01 = 5,
        CAT_STATE_SPECIAL_02 = 6,
        CAT_STATE_TELEPORT_UP = 7,
        CAT_STATE_TELEPORT_DOWN = 8,
        CAT_STATE_TELEPORT_ALL_BUILD_ACTION = 9,
        CAT_STATE_INF_IDLE = 10,
        CAT_STATE_TELEPORT_BUILD_ACTION = 11,
    };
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

    // Construct, initialise, reference counting; null when the initialisation fails.
    static Cat* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The state machine's per-frame step (CatStateMachine.cpp).
    void update(float dt) override;
    const char* typeName() const override { return "Cat"; }

    // ---- the node (Cat.cpp) ------------------------------------------------------------------
    bool initSpine();
    bool initCatShadow();
    bool initSpineMix();
    platform::SkeletonNode* GetSpine() const { return m_pSpine; }
    // Sets the skeleton's skin and records it; nothing without a skeleton.
    void SetSkin(const std::string& name);
    // Shows or hides the skeleton by the current room's cat state (0 or 2: hidden whatever
    // `show` says; 1: as asked; any other: unchanged).
    void SetShow(bool show);
    bool GetShow() const;
    // An emotion balloon above the skeleton for 2.2 s ("Name_Balloon"); none in a room whose cat
    // state is 0 or 2, or for an emotion outside 0 to 4.
    void ShowBalloon(eCatEmotion emotion, float time);
    // The meow of the skin, when the home scene exists and the cat node is visible.
    void playCatSound();
    // The meow of a skin ("01" to "06"), with its 2000 ms replay interval; nothing for another skin.
    // The home scene's greeting of a joining cat plays the same table.
    static void playMeowOfSkin(const std::string& skin);
    // The skin room n's cat wears: n - 1 written with two digits ("01" in room 2 ... "06" in room 7).
    static std::string skinOfRoom(int room);
    // Smoke at the cat's position on its parent, with "Cat_Smoke"; nothing in room 1.
    void showCatSmoke();
    // The tap reaction (a release inside the 100 x 100 box).
    virtual void touchEvent(platform::Node* sender, platform::ui::TouchEventType type);

    virtual int getCatPointIndex() const { return m_nCatPointIndex; }
    virtual void setCatPointIndex(int index) { m_nCatPointIndex = index; }
    virtual float getTimeDeltaTeleportDown() const { return m_fTimeDeltaTeleportDown; }
    virtual void setTimeDeltaTeleportDown(float seconds) { m_fTimeDeltaTeleportDown = seconds; }
    virtual float getTimeDeltaTeleportUp() const { return m_fTimeDeltaTeleportUp; }
    virtual void setTimeDeltaTeleportUp(float seconds) { m_fTimeDeltaTeleportUp = seconds; }
    virtual std::string getstrSkin() const { return m_strSkin; }
    // Records a skin name only (the skeleton keeps its look).
    virtual void setstrSkin(const std::string& name) { m_strSkin = name; }

    // ---- the state machine (CatStateMachine.cpp) ----------------------------------------------
    // Makes the twelve states in the order 0, 1, 4, 5, 6, 2, 3, 7, 8, 9, 10, 11; true.
    bool initState();
    // Stops the cat's actions and runs state n now; records n even when the map lacks it.
    void ChangeState(eCatState n);
    // Draws and runs the state that follows `finished`; nothing while paused.
    void ChangeStateRandom(eCatState finished);
    // true pauses the chain and disables touch; false enables touch and enters state 0.
    void SetActionAnimation(bool pause);
    // Does nothing; 0.
    float CjangeStateOpenCat();
    // The room the home shows: the task topic's current room (0 without the topic).
    static int currentRoom();
    // The floor band the cat keeps to: strictly between the area button (HUD 9) and the start
    // button (HUD 0), 10 clear of each. An edge whose button is missing is not set.
    struct WalkBand {
        bool hasLeft = false;
        float left = 0.f;
        bool hasRight = false;
        float right = 0.f;
    };
    static WalkBand walkBand();
    int getCurrentStateNumber() const { return m_nCurrentState; }
    CatState* getCurrentState() const { return m_pCurrentState; }
    bool getPause() const { return m_bPause; }
    float getTouchTime() const { return m_fTouchTime; }
    int getTouchCount() const { return m_nTouchCount; }

    // ---- forced teleports (CatForcedTeleport.cpp) ---------------------------------------------
    // Teleports the cat onto the point that task object `unlock` opens after `delay` seconds;
    // the seconds the caller adds to its later steps, or 0 when nothing runs.
    float ChangeStateTeleportUpByForce(int unlock, float delay);
    // Teleports the cat down to the floor; 2.2, or 0 on the floor or without a skeleton.
    float ChangeStateTeleportDownByForce();
    // x scale +1 when from.x > to.x, otherwise -1.
    void computeCatDir(const platform::Vec2& from, const platform::Vec2& to);

private:
    platform::Size m_sizeCat{100.f, 100.f};
    float m_fTeleportByForceTime = 2.5f;
    int m_nCatPointIndex = 0;
    float m_fTimeDeltaTeleportDown = 0.f;
    float m_fTimeDeltaTeleportUp = 0.f;
    std::string m_strSkin = "01";
    float m_fTouchTime = 0.f;
    int m_nTouchCount = 0;
    platform::SkeletonNode* m_pSpine = nullptr;
    CatState* m_pCurrentState = nullptr;
    std::map<eCatState, CatState*> m_mapCatState;
    bool m_bPause = false;
    int m_nCurrentState = 0;
    platform::SpriteNode* m_pShadow = nullptr;

    // Runs state n without stopping the cat's actions (steps 3 to 5 of ChangeState).
    void runState(eCatState n);
};
