// The contentless mission popup: what its creation sets up, on screens of different sizes and
// origins, and that its operations leave it as made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "popups/level/UIMissionInfoPopup.h"

namespace {

// Each frame size gets its own harness, boot and popup, and the harness is torn down before the
// next size, so one pass never reads the screen of another. The popup is made and initialised
// directly, without the popup manager, so its state comes from its own creation alone. The same
// values are then read again after its operations are called.
TEST(MissionInfoPopupTest, CreationCentresAZeroSizeRectangleThatNeverClosesOnATapOutside) {
    const std::vector<platform::Size> frames = {platform::Size(1560.f, 720.f), platform::Size(1280.f, 720.f),
                                                platform::Size(1560.f, 640.f)};
    for (const platform::Size& frame : frames) {
        SCOPED_TRACE(std::to_string(frame.width) + " x " + std::to_string(frame.height));
        platform::BootOptions options;
        options.frameSize = frame;
        platform::test::Harness h(options);
        ASSERT_TRUE(h.boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); }));

        auto* popup = new UIMissionInfoPopup();
        ASSERT_TRUE(popup->init());
        const platform::Runtime& rt = platform::Runtime::instance();
        // The centre comes from the booted runtime, not from the frame size, because the visible
        // area need not start at zero. With origin (0, 0) and size 1560 x 720 it is (780, 360).
        const platform::Vec2 centre(rt.visibleOrigin().x + rt.visibleSize().width / 2.f,
                                    rt.visibleOrigin().y + rt.visibleSize().height / 2.f);
        EXPECT_EQ(popup->position(), centre);
        const platform::Rect rect = popup->GetCollisionRect();
        EXPECT_EQ(rect.origin, centre);
        EXPECT_EQ(rect.size, platform::Size());
        EXPECT_FALSE(popup->getenableRectCollision());
        EXPECT_EQ(popup->getBoard(), nullptr);
        EXPECT_TRUE(popup->children().empty());

        // Its operations are empty: no show or hide is built or run, and the defaults stay.
        popup->RunShowAction();
        popup->RunCloseAction();
        popup->RunCloseActionOutSideRect();
        EXPECT_EQ(popup->actionShow(), nullptr);
        EXPECT_EQ(popup->actionHide(), nullptr);
        EXPECT_EQ(popup->GetTimeShowAction(), 0.f);
        EXPECT_EQ(popup->runningActionCount(), 0);
        EXPECT_TRUE(popup->setDefaultInfo());
        EXPECT_FALSE(popup->getenableRectCollision());
        EXPECT_EQ(popup->position(), centre);
        EXPECT_TRUE(popup->children().empty());

        // The popup was made with new and given no parent, so the test drops its own reference,
        // and does it while the runtime is still up.
        popup->release();
        h.teardown();
    }
}

}  // namespace
