#pragma once
// A booted board in play with the effect layer at hand: the ground of the tests of the board's
// effects. It collects the nodes an effect adds to a parent and keeps them alive until the test
// ends, so that their last state can be read after they left the tree.
#include <functional>
#include <set>
#include <vector>

#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/assets.h"
#include "platform/node.h"

namespace velmora::test {

class EffectLayerTest : public StillBoardTest {
protected:
    void TearDown() override {
        for (platform::Node* n : m_kept) n->release();
        m_kept.clear();
        platform::assets::setDenyList({});
        StillBoardTest::TearDown();
    }

    static FxManager* fx() { return FxManager::PeekInstance(); }

    // The nodes of type T that `effect` adds to `parent`, in child order.
    template <class T = platform::Node>
    std::vector<T*> madeOn(platform::Node* parent, const std::function<void()>& effect) {
        const std::set<platform::Node*> before(parent->children().begin(), parent->children().end());
        effect();
        std::vector<T*> made;
        for (platform::Node* n : parent->children()) {
            if (before.count(n)) continue;
            if (auto* t = dynamic_cast<T*>(n)) {
                keep(t);
                made.push_back(t);
            }
        }
        return made;
    }
    // Keeps a node alive until the test ends.
    void keep(platform::Node* n) {
        n->retain();
        m_kept.push_back(n);
    }

private:
    std::vector<platform::Node*> m_kept;
};

}  // namespace velmora::test
