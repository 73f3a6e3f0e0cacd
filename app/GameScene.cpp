#include "app/GameScene.h"

#include "app/GameManager.h"
#include "platform/log.h"
#include "platform/runtime.h"

GameScene* GameScene::create() { return platform::create<GameScene>(); }

bool GameScene::init() {
    if (!SceneRoot::init()) return false;
    if (GameManager* root = GameManager::GetInstance()) {
        // The layer belongs to one scene; a second scene gets no child rather than a fault.
        if (root->parent()) {
            platform::log("[GameScene] the root game layer is in another scene already");
        } else {
            addChild(root);
        }
    } else {
        platform::log("[GameScene] no root game layer; the scene runs empty");
    }
    return true;
}

void GameScene::menuCloseCallback() { platform::Runtime::instance().requestEnd(); }
