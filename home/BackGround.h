#pragma once
// The home scene node: the current room, its built objects, the cat and the board backdrop.
#include "platform/node.h"

class Cat;

class BackGround : public platform::Node {
public:
    BackGround();
    ~BackGround() override;

    // An allocation that does not throw, init, reference counting; null when init fails.
    static BackGround* create();
    bool init() override;
    const char* typeName() const override { return "BackGround"; }

    // Makes that room (1 to 7) the home scene.
    void ChangeBackGround(int room);
    // Shows or hides the built objects of the current room.
    void VisibleObjectAction(bool visible);
    // Shows or hides the board backdrop pictures.
    void SetVisiblePlayBG(bool visible);
    // The one home cat (a child of the home scene).
    Cat* getCat() const { return m_pCat; }

    // What the calls left, for the callers' tests: the room last asked for (0 before the first),
    // the last object and backdrop visibility asked for.
    int getCurrentRoom() const { return m_nCurrentRoom; }
    bool getObjectVisible() const { return m_bObjectVisible; }
    bool getPlayBGVisible() const { return m_bPlayBGVisible; }

private:
    Cat* m_pCat = nullptr;  // child
    int m_nCurrentRoom = 0;
    bool m_bObjectVisible = true;
    bool m_bPlayBGVisible = false;
};
