#pragma once
// The home scene node: the room of the current task level (a room state of home/Rooms.h with the
// objects built by the room's done tasks), the one home cat, and the puzzle backdrop that covers
// the room while the board is shown.
//
// Invariants: at most one room state is held, as a child at local z 0; it changes only through
// ChangeBackGround and ViewAction, which destroy the previous room singleton first; the cat is a
// child at local z 1 and the five backdrop sprites children at z 2 and 3, hidden after start-up;
// every pointer is a plain pointer to a child owned by the node tree.
#include "platform/node.h"
#include "savedata/DataInfo.h"

class BackGroundState;
class Cat;
namespace platform {
class SkeletonNode;
class SpriteNode;
}  // namespace platform

class BackGround : public platform::Node {
public:
    BackGround();
    ~BackGround() override;

    // An allocation that does not throw, init, reference counting; null when init fails.
    static BackGround* create();
    // The node's own initialisation, then initState, initCat and initPlayBG.
    bool init() override;
    const char* typeName() const override { return "BackGround"; }

    // Makes the room of the current task level and copies its layout into the cat rule topic.
    bool initState();
    // Makes and places the cat (none when it cannot be made).
    bool initCat();
    // Makes the five hidden backdrop sprites.
    bool initPlayBG();

    // Shows or hides each backdrop sprite.
    void SetVisiblePlayBG(bool shown);
    // Makes room n (1 to 7) the home with its arrival effects; any other number removes the
    // current room and makes none.
    void ChangeBackGround(int room);
    // Makes room n the home and plays its view replay.
    void ViewAction(int room);
    // Forwarders to the current room state (nothing while there is none).
    void VisibleObjectAction(bool shown);
    void BuildAction(DataInfo::tTaskOpenTable task);
    void BuildCatAction(int room);
    void BuildAllAction();
    // The characters of the room-complete show.
    bool CreateSorka();
    bool CreateTrumpet();
    bool RemoveTrumpet();
    bool CreateRibbon();
    bool RemoveRibbon();

    virtual BackGroundState* getBackGroundState() const { return m_pBackGroundState; }
    virtual void setBackGroundState(BackGroundState* state) { m_pBackGroundState = state; }
    virtual platform::SkeletonNode* getSorka() const { return m_pSorka; }
    virtual void setSorka(platform::SkeletonNode* sorka) { m_pSorka = sorka; }
    virtual platform::SkeletonNode* getTrumpet() const { return m_pTrumpet; }
    virtual void setTrumpet(platform::SkeletonNode* trumpet) { m_pTrumpet = trumpet; }
    virtual Cat* getCat() const { return m_pCat; }
    platform::SpriteNode* getRibbon() const { return m_pRibbon; }

private:
    BackGroundState* m_pBackGroundState = nullptr;
    platform::SkeletonNode* m_pSorka = nullptr;
    platform::SkeletonNode* m_pTrumpet = nullptr;
    Cat* m_pCat = nullptr;
    platform::SpriteNode* m_pPlayBGBack = nullptr;
    platform::SpriteNode* m_pPlayBGOb1 = nullptr;
    platform::SpriteNode* m_pPlayBGOb2 = nullptr;
    platform::SpriteNode* m_pPlayBGOb3 = nullptr;
    platform::SpriteNode* m_pPlayBGOb4 = nullptr;
    platform::SpriteNode* m_pRibbon = nullptr;

    // Destroys the held room singleton (if any) and forgets it; true when it was room 1.
    bool removeCurrentRoom();
    // Copies the held room's seven layout values into the cat rule topic.
    void copyLayoutToCatInfo();
    // Greets a joining cat: its skin's meow, the follow-up effect, the teleport state and a balloon.
    void greetCat();
};
