#pragma once
// The one cat of the home scene.
#include "platform/node.h"

class Cat : public platform::Node {
public:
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

    // Whether the cat is paused by SetActionAnimation(true).
    bool getIsActionAnimation() const { return m_bActionAnimation; }

private:
    bool m_bActionAnimation = false;
};
