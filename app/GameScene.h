#pragma once
// The only scene of the game: a plain scene whose single child is the root game layer. It is
// never replaced; every screen of the game lives under that layer.
#include "platform/node.h"

class GameScene : public platform::SceneRoot {
public:
    // Allocates the scene, initialises it and hands it to the reference counting; null when the
    // engine scene cannot initialise.
    static GameScene* create();
    // The engine scene's own initialisation, then the root game layer as the only child (none
    // when the layer cannot be made).
    bool init() override;
    const char* typeName() const override { return "GameScene"; }

    // Ends the engine's main loop.
    void menuCloseCallback();
};
