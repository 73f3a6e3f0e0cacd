/*
 * Boots the runtime around each test and enters an empty scene, so a test adds widgets to it,
 * sends touches and reads back what the widgets reported. Touches go straight to the input router
 * without stepping a frame; time passes only through the frame helper. The runtime, manifest,
 * caches and journal outlive a fixture object, so set-up and tear-down reset them between tests.
 */
#pragma once
// A running scene for widget tests, with picture sizes from a small manifest and helpers that
// drive touches through the input router the way the harness does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/frames.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace uitest {

using platform::Vec2;

// Records the callback types a widget reports, with its highlight at each one.
struct Calls {
    // Filled in step with the highlights: one index is one callback in both.
    std::vector<int> types;
    std::vector<bool> highlighted;
    void attach(platform::ui::WidgetNode* w) {
        // The listener keeps a pointer to this recorder, so the recorder must stay in place for as
        // long as the widget can report.
        w->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
            types.push_back(type);
            highlighted.push_back(sender->isHighlighted());
        });
    }
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Runtime::boot();
        platform::assets::clearManifest();
        // A failure here ends the set-up with the scene still null; the test body is then skipped,
        // but tear-down runs.
        ASSERT_TRUE(platform::assets::loadManifestText(
            "picture btn/*.png 120 60\n"
            "picture big/*.png 200 80\n"
            "frame   fr_*.png  80 40\n"));
        scene = platform::SceneRoot::create();
        platform::Runtime::instance().runScene(scene);
        // One frame lets the scene enter before the test starts.
        platform::Runtime::instance().stepFrames(1);
        // Drops the start-up lines, so a log check sees only what the test caused.
        platform::logging::clearJournal();
    }

    void TearDown() override {
        scene = nullptr;
        platform::Runtime::shutdown();
        platform::assets::clearManifest();
        // A test may have set a deny list, which would otherwise refuse pictures in the next one.
        platform::assets::setDenyList({});
        platform::frameCache().clear();
        platform::textureStore().removeAll();
    }

    platform::InputRouter& input() { return platform::Runtime::instance().input(); }
    void frames(int n) { platform::Runtime::instance().stepFrames(n); }
    void down(const Vec2& p, int id = 1) { input().touchBegan(id, p); }
    void move(const Vec2& p, int id = 1) { input().touchMoved(id, p); }
    void up(const Vec2& p, int id = 1) { input().touchEnded(id, p); }
    void cancel(const Vec2& p, int id = 1) { input().touchCancelled(id, p); }
    void tap(const Vec2& p, int id = 1) {
        down(p, id);
        up(p, id);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : platform::logging::journal()) {
            if (l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    platform::SceneRoot* scene = nullptr;
};

}  // namespace uitest
