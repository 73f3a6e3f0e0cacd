// The magic pass's gold ticket lock (overlay 9) and its rising reward icons (overlay 8): the
// lock's frame-by-frame timeline over the front dark back and its end at 1.45 s, its start 0.1 s
// after the gold ticket's grant, the same end without the lock's skeleton (the label alone
// carries it), the icons' place, draw order and stagger of 0.2 s per icon in flight, and the icon
// of every reward kind.
#include <string>
#include <vector>

#include "common/CustomLabel.h"
#include "events/MagicPassGoldTicketUnlockFx.h"
#include "events/MagicPassRewardFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "overlay_probe.h"
#include "hud/MainHud.h"
#include "platform/assets.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/MyIapListenerAndroid.h"
#include "ui/UIManager.h"

namespace {

constexpr float kCx = 780.f;
constexpr float kCy = 360.f;
// The label sits at 0.3 of the visible height.
constexpr float kLabelY = 216.f;

int frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

class PassOverlaysTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(60);
        ASSERT_NE(ticketFx(), nullptr);
        ASSERT_NE(rewardFx(), nullptr);
        ASSERT_NE(frontBack(), nullptr);
        ASSERT_FALSE(frontBack()->isVisible());
    }
    void TearDown() override {
        platform::assets::setDenyList({});
        GameFixture::TearDown();
    }
    static MagicPassGoldTicketUnlockFx* ticketFx() {
        return dynamic_cast<MagicPassGoldTicketUnlockFx*>(
            FxManager::PeekInstance()->GetFx(FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK));
    }
    static MagicPassRewardFx* rewardFx() {
        return dynamic_cast<MagicPassRewardFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_MAGIC_PASS_REWARD));
    }
    static platform::SpriteNode* frontBack() { return velmora::test::hudFrontBack(); }
    static std::string track0(const platform::SkeletonNode* lock) { return velmora::test::track0Name(lock); }
    static std::vector<platform::ParticleNode*> particlesOn(platform::Node* parent) {
        return velmora::test::particlesUnder(parent);
    }
    static std::vector<platform::SpriteNode*> iconsOn(platform::Node* parent) {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* n : parent->children())
            if (auto* s = dynamic_cast<platform::SpriteNode*>(n)) out.push_back(s);
        return out;
    }
    std::size_t plays(const char* sound) const { return soundPlays(std::string("sound/") + sound + ".ogg").size(); }
};

TEST_F(PassOverlaysTest, GoldTicketLockPopsInOpensAndIsGoneAt145Seconds) {
    MagicPassGoldTicketUnlockFx* fx = ticketFx();
    const std::size_t bigGets = plays("Big_Get");
    fx->RunMagicPassTicketUnlockFx();

    // At once: the front dark back, the lock at the centre with its light, the label below it.
    EXPECT_TRUE(frontBack()->isVisible());
    platform::SkeletonNode* lock = fx->getLockSpine();
    CustomLabel* label = fx->getLockLabel();
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(label, nullptr);
    lock->retain();
    label->retain();
    EXPECT_EQ(lock->parent(), fx);
    EXPECT_EQ(label->parent(), fx);
    EXPECT_FLOAT_EQ(lock->position().x, kCx);
    EXPECT_FLOAT_EQ(lock->position().y, kCy);
    EXPECT_FLOAT_EQ(lock->globalZOrder(), 5.f);
    EXPECT_FLOAT_EQ(lock->scale(), 0.f);
    EXPECT_EQ(track0(lock), "1");
    EXPECT_TRUE(lock->current(0)->loop());
    ASSERT_EQ(lock->children().size(), 1u);
    auto* light = dynamic_cast<platform::SpriteNode*>(lock->children().front());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->frameName(), "unlock_light_l.png");
    EXPECT_EQ(light->localZOrder(), -1);
    EXPECT_FLOAT_EQ(light->globalZOrder(), 4.f);
    EXPECT_EQ(label->string(), "Unlock unlock");
    // Made at size 50 and fitted into its 300-unit box.
    EXPECT_FLOAT_EQ(label->getMaxWidth(), 300.f);
    EXPECT_LE(label->fontSize(), 50.f);
    EXPECT_LE(label->contentSize().width, 300.f);
    EXPECT_FLOAT_EQ(label->position().x, kCx);
    EXPECT_FLOAT_EQ(label->position().y, kLabelY);
    EXPECT_FLOAT_EQ(label->globalZOrder(), 4.f);
    EXPECT_FLOAT_EQ(label->scale(), 0.f);
    const float turnBefore = light->rotation();

    // Halfway through the pop-in: both growing, no opening yet.
    step(frames(0.1f));
    EXPECT_GT(lock->scale(), 0.f);
    EXPECT_GT(label->scale(), 0.f);
    EXPECT_EQ(track0(lock), "1");
    EXPECT_EQ(plays("Big_Get"), bigGets);

    // 0.2 s: full size, and the open step: the sound, "2" once with "3" queued looping, the twinkle.
    step(frames(0.1f) + 1);
    EXPECT_FLOAT_EQ(lock->scale(), 1.f);
    EXPECT_FLOAT_EQ(label->scale(), 1.f);
    EXPECT_EQ(plays("Big_Get"), bigGets + 1);
    velmora::test::expectLockOpening(lock, fx, kCx, kCy);

    // Held through the 1 s wait, then shrinking: still there at 1.4 s.
    step(frames(1.2f) - 1);
    EXPECT_EQ(lock->parent(), fx);
    EXPECT_LT(lock->scale(), 1.f);
    // The light turns 36 degrees a second.
    EXPECT_NEAR(light->rotation() - turnBefore, 36.f * 1.4f, 1.f);
    EXPECT_TRUE(frontBack()->isVisible());

    // 1.45 s: finishAction has emptied the overlay and the front dark back fades away.
    step(frames(0.05f) + 1);
    EXPECT_TRUE(fx->children().empty());
    EXPECT_EQ(lock->parent(), nullptr);
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(fx->getLockSpine(), nullptr);
    EXPECT_EQ(fx->getLockLabel(), nullptr);
    step(frames(0.3f));
    EXPECT_FALSE(frontBack()->isVisible());
    EXPECT_EQ(plays("Big_Get"), bigGets + 1);
    lock->release();
    label->release();

    // A second show builds a new lock and ends the same way.
    fx->RunMagicPassTicketUnlockFx();
    EXPECT_EQ(fx->children().size(), 2u);
    step(frames(1.45f) + 2);
    EXPECT_TRUE(fx->children().empty());
}

// The gold ticket's grant plays the lock 0.1 s after it.
TEST_F(PassOverlaysTest, TheGoldTicketsGrantPlaysTheLockATenthOfASecondLater) {
    MagicPassGoldTicketUnlockFx* fx = ticketFx();
    MyIapListenerAndroid::GetInstance()->Buy_Inapp_Item_Success("MagicPassGoldTicket");
    EXPECT_TRUE(fx->children().empty());
    step(frames(0.1f) + 1);
    EXPECT_NE(fx->getLockSpine(), nullptr);
    EXPECT_NE(fx->getLockLabel(), nullptr);
    EXPECT_TRUE(frontBack()->isVisible());
    step(frames(1.45f) + 1);
    EXPECT_TRUE(fx->children().empty());
}

// Without the skeleton the label still pops in and out and the show still ends at 1.45 s, so the
// front dark back and the label do not stay on screen.
TEST_F(PassOverlaysTest, WithoutTheLockSkeletonTheLabelRunsAndTheShowStillEnds) {
    platform::assets::setDenyList({"spine/lock/*"});
    MagicPassGoldTicketUnlockFx* fx = ticketFx();
    const std::size_t mark = logMark();
    const std::size_t bigGets = plays("Big_Get");
    fx->RunMagicPassTicketUnlockFx();
    EXPECT_TRUE(
        hasLog("[MagicPassGoldTicketUnlockFx] lock skeleton spine/lock/lock.skel cannot be made; no lock is shown", mark));
    EXPECT_EQ(fx->getLockSpine(), nullptr);
    CustomLabel* label = fx->getLockLabel();
    ASSERT_NE(label, nullptr);
    label->retain();
    EXPECT_EQ(fx->children().size(), 1u);
    EXPECT_TRUE(frontBack()->isVisible());
    EXPECT_FLOAT_EQ(label->scale(), 0.f);

    step(frames(0.2f) + 1);
    EXPECT_FLOAT_EQ(label->scale(), 1.f);
    step(frames(1.1f));
    EXPECT_EQ(label->parent(), fx);
    EXPECT_TRUE(frontBack()->isVisible());

    step(frames(0.15f) + 1);
    EXPECT_TRUE(fx->children().empty());
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(fx->getLockLabel(), nullptr);
    step(frames(0.3f));
    EXPECT_FALSE(frontBack()->isVisible());
    // Nothing opened: no sound, no twinkle.
    EXPECT_EQ(plays("Big_Get"), bigGets);
    label->release();
}

TEST_F(PassOverlaysTest, TwoIconsRiseFromThePointTwoTenthsOfASecondApart) {
    MagicPassRewardFx* fx = rewardFx();
    // The claimed point is in the space of a node placed away from the origin.
    platform::Ref<platform::Node> row(platform::Node::create());
    row->setPosition(platform::Vec2(300.f, 100.f));
    const platform::Vec2 point(40.f, 25.f);
    const std::size_t itemGets = plays("Item_Get");

    fx->RunMagicPassRewardFx(row.get(), 100, point, DataInfo::REWARD_COIN);
    fx->RunMagicPassRewardFx(row.get(), 1, point, DataInfo::REWARD_BOOSTER_1);
    EXPECT_EQ(fx->getFlyingCount(), 2);
    const std::vector<platform::SpriteNode*> icons = iconsOn(fx);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->frameName(), "a_icon_item_10.png");
    EXPECT_EQ(icons[1]->frameName(), "a_icon_item_05.png");
    for (platform::SpriteNode* icon : icons) {
        icon->retain();
        EXPECT_FLOAT_EQ(icon->position().x, 340.f);
        EXPECT_FLOAT_EQ(icon->position().y, 145.f);
        EXPECT_FLOAT_EQ(icon->globalZOrder(), 100.f);
        EXPECT_TRUE(icon->isCascadeOpacityEnabled());
        EXPECT_FALSE(icon->isVisible());
        EXPECT_FLOAT_EQ(icon->scale(), 0.f);
    }

    // The first waits 0.2 s, the second 0.4 s.
    step(frames(0.2f) + 1);
    EXPECT_TRUE(icons[0]->isVisible());
    EXPECT_FALSE(icons[1]->isVisible());
    step(frames(0.2f));
    EXPECT_TRUE(icons[1]->isVisible());
    EXPECT_FLOAT_EQ(icons[0]->scale(), 0.6f);

    // The first ends at 0.8 s: risen by 50, faded, "Item_Get", removed; the second 0.2 s later.
    step(frames(0.4f));
    EXPECT_EQ(icons[0]->parent(), nullptr);
    EXPECT_FLOAT_EQ(icons[0]->position().y, 195.f);
    EXPECT_EQ(icons[0]->opacity(), 0);
    EXPECT_EQ(icons[1]->parent(), fx);
    EXPECT_EQ(fx->getFlyingCount(), 1);
    EXPECT_EQ(plays("Item_Get"), itemGets + 1);
    step(frames(0.2f));
    EXPECT_EQ(icons[1]->parent(), nullptr);
    EXPECT_EQ(fx->getFlyingCount(), 0);
    EXPECT_EQ(plays("Item_Get"), itemGets + 2);
    EXPECT_TRUE(fx->children().empty());
    for (platform::SpriteNode* icon : icons) icon->release();

    // Once none is in flight the next icon waits 0.2 s again.
    fx->RunMagicPassRewardFx(row.get(), 1, point, DataInfo::REWARD_COIN);
    step(frames(0.2f) + 1);
    ASSERT_EQ(iconsOn(fx).size(), 1u);
    EXPECT_TRUE(iconsOn(fx).front()->isVisible());
}

TEST_F(PassOverlaysTest, EveryKindHasItsIconAndAnyOtherKindTheNoAdsPicture) {
    struct Row {
        int kind;
        const char* icon;
    };
    const Row rows[] = {
        {0, "a_icon_item_10.png"}, {1, "a_icon_item_09.png"}, {2, "a_icon_item_11.png"}, {3, "a_icon_item_05.png"},
        {4, "a_icon_item_03.png"}, {5, "a_icon_item_07.png"}, {6, "a_icon_item_01.png"}, {7, "a_icon_item_02.png"},
        {8, "a_icon_item_12.png"}, {9, "a_icon_item_04.png"}, {10, "a_icon_item_11.png"}, {11, "a_icon_item_11.png"},
        {-1, "a_icon_item_11.png"},
    };
    MagicPassRewardFx* fx = rewardFx();
    platform::Ref<platform::Node> row(platform::Node::create());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        EXPECT_STREQ(MagicPassRewardFx::IconOf(r.kind), r.icon);
        fx->RunMagicPassRewardFx(row.get(), 1, platform::Vec2(), static_cast<DataInfo::eRewardItemKind>(r.kind));
        const std::vector<platform::SpriteNode*> icons = iconsOn(fx);
        ASSERT_FALSE(icons.empty());
        EXPECT_EQ(icons.back()->frameName(), r.icon);
    }
    // Every one of them rises and leaves, and the count of icons in flight returns to 0.
    step(frames(0.2f * 13 + 0.6f) + 2);
    EXPECT_TRUE(fx->children().empty());
    EXPECT_EQ(fx->getFlyingCount(), 0);
}

TEST_F(PassOverlaysTest, AnIconWithoutANodeIsNotShown) {
    MagicPassRewardFx* fx = rewardFx();
    const std::size_t mark = logMark();
    fx->RunMagicPassRewardFx(nullptr, 1, platform::Vec2(10.f, 10.f), DataInfo::REWARD_COIN);
    EXPECT_TRUE(hasLog("[MagicPassRewardFx] no node to place the icon of kind 0 by; nothing shown", mark));
    EXPECT_TRUE(fx->children().empty());
    EXPECT_EQ(fx->getFlyingCount(), 0);
}

}  // namespace
