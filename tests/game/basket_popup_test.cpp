// The win-streak basket page (popup 21) at home on a later launch: its full-screen layout and the
// order its elements are made in on two screen widths, the light over the basket of the current
// stack at every show (hidden at 0), the OK and close buttons that only close it (each with the
// button sound, HUD mode 8 and the dark back off), the button guards, and an outside tap that never
// closes it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "events/UIBasketPopup.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kSettle = 30;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
DataInfo* basketTopic() { return topic(UserSaveData::BASKET_INFO); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
std::string text(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }

// Sets the basket stack through the topic's own operations.
void setStack(int stack) {
    basketTopic()->UpdateBasketStack(true);
    for (int i = 0; i < stack; ++i) basketTopic()->UpdateBasketStack(false);
}

class BasketPopupTest : public GameFixture {
protected:
    // A later launch at home with every popup of the title closed.
    void bootHome(platform::Size frame = platform::Size(1560.f, 720.f)) {
        GameBootOptions options;
        options.frameSize = frame;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("GameClearCount", 12)};
        ASSERT_TRUE(bootGame(options));
        // No daily calendar at the title's end: closing it would claim and leave its reward
        // overlay waiting for a tap.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        step(60 * 3);
        ui()->CloseAllPopup();
        step(60 * 2);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }

    UIBasketPopup* openShown() {
        auto* popup = dynamic_cast<UIBasketPopup*>(ui()->OpenPopup(POPUP_BASKET));
        EXPECT_NE(popup, nullptr);
        step(kSettle);
        return popup;
    }
    void closeAndSettle() {
        ui()->ClosePopup(false);
        step(kSettle);
    }
    void tapNode(platform::Node* node) {
        const auto tap = harness().tapNode(node);
        ASSERT_TRUE(tap) << tap.error;
    }

    bool backShown() const { return hud()->getBackBG()->isVisible(); }
    int lastMode() const { return hud()->getLastSetHudMode(); }
    std::size_t okPlays() const { return soundPlays("sound/OK_Btn.ogg").size(); }
};

// ---- layout -------------------------------------------------------------------------------------

TEST_F(BasketPopupTest, TheLayoutCoversTheScreenInItsCreationOrderOnEveryWidth) {
    for (const platform::Size frame : {platform::Size(1560.f, 720.f), platform::Size(1280.f, 720.f)}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame.width << " x " << frame.height);
        bootHome(frame);
        setStack(0);
        UIBasketPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        const platform::Runtime& rt = platform::Runtime::instance();
        const platform::Size vs = rt.visibleSize();
        const float w = vs.width;
        const float h = vs.height;

        // The board: the whole visible screen, invisible, not shrunk with the popup scale; its box
        // is the collision rectangle, and a tap outside never closes the popup.
        platform::SpriteNode* board = popup->getBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->frameName(), "back_bg.png");
        EXPECT_EQ(board->contentSize(), vs);
        EXPECT_EQ(board->opacity(), 0);
        EXPECT_FLOAT_EQ(board->scale(), 1.f);
        const platform::Vec2 centre(rt.visibleOrigin().x + w / 2.f, rt.visibleOrigin().y + h / 2.f);
        EXPECT_EQ(popup->position(), centre);
        EXPECT_FALSE(popup->getenableRectCollision());
        const platform::Rect rect = popup->GetCollisionRect();
        EXPECT_EQ(rect.size, vs);
        EXPECT_FLOAT_EQ(rect.origin.x + rect.size.width / 2.f, centre.x);
        EXPECT_FLOAT_EQ(rect.origin.y + rect.size.height / 2.f, centre.y);

        // Every element on the board, in the order it was made, with its picture, place and anchor.
        const platform::Vec2 middle(0.5f, 0.5f);
        const struct {
            const char* name;
            const platform::Node* node;  // null: the curtains, which only the board holds
            const char* frame;           // null: not a picture
            platform::Vec2 at;
            platform::Vec2 anchor;
        } elements[] = {
            {"left curtain", nullptr, "shop_deco_01.png", {163.5f, h - 285.f}, middle},
            {"top curtain", nullptr, "shop_deco_02.png", {w / 2.f, h - 59.5f}, middle},
            {"right curtain", nullptr, "shop_deco_01.png", {w - 163.5f, h - 285.f}, middle},
            {"character", popup->getCharacter(), "a_character_01.png", {200.f, 0.f}, {0.5f, 0.f}},
            {"OK button", popup->getOkButton(), nullptr, {w / 2.f, 100.f}, middle},
            {"basket 1", popup->getBasket(0), "basket_popup_basket01.png", {w / 2.f - 220.f, 450.f}, middle},
            {"basket 2", popup->getBasket(1), "basket_popup_basket02.png", {w / 2.f, 450.f}, middle},
            {"basket 3", popup->getBasket(2), "basket_popup_basket03.png", {w / 2.f + 220.f, 450.f}, middle},
            {"body", popup->getBodyLabel(), nullptr, {w / 2.f, 255.f}, middle},
            // Made over the first basket; stack 0 only hides it.
            {"light", popup->getLight(), "basket_popup_eff.png", {w / 2.f - 220.f, h}, {0.5f, 1.f}},
            {"close button", popup->getCloseButton(), nullptr, {w - 60.f, h - 50.f}, middle},
            {"title", popup->getTitleLabel(), nullptr, {w / 2.f, h - 40.f}, {0.5f, 0.f}},
        };
        const std::vector<platform::Node*> children = board->children();
        ASSERT_EQ(children.size(), std::size(elements));
        for (std::size_t i = 0; i < children.size(); ++i) {
            const auto& p = elements[i];
            SCOPED_TRACE(p.name);
            const platform::Node* node = children[i];
            if (p.node) {
                EXPECT_EQ(node, p.node);
            }
            if (p.frame) {
                const auto* sprite = dynamic_cast<const platform::SpriteNode*>(node);
                ASSERT_NE(sprite, nullptr);
                EXPECT_EQ(sprite->frameName(), p.frame);
            }
            EXPECT_FLOAT_EQ(node->position().x, p.at.x);
            EXPECT_FLOAT_EQ(node->position().y, p.at.y);
            if (p.node != popup->getTitleLabel()) {
                EXPECT_EQ(node->anchorPoint(), p.anchor);
            }
            EXPECT_EQ(node->isVisible(), p.node != popup->getLight()) << "only the light is hidden at stack 0";
        }
        EXPECT_FLOAT_EQ(children[2]->scaleX(), -1.f) << "the right curtain is mirrored";

        const auto* caption = dynamic_cast<const CustomLabel*>(popup->getOkButton()->titleLabel());
        ASSERT_NE(caption, nullptr);
        const struct {
            const char* name;
            const CustomLabel* label;
            int index;
            float size, maxWidth;
            platform::Color4B colour;
            int outline;
        } labels[] = {
            {"title", popup->getTitleLabel(), 37, 50.f, 440.f, platform::Color4B(255, 255, 255, 255), 5},
            {"body", popup->getBodyLabel(), 210, 33.f, 700.f, platform::Color4B(255, 255, 255, 255), 0},
            {"OK caption", caption, 13, 45.f, 200.f, platform::Color4B(255, 255, 255, 255), 0},
        };
        for (const auto& l : labels) {
            SCOPED_TRACE(l.name);
            ASSERT_NE(l.label, nullptr);
            EXPECT_EQ(l.label->string(), text(l.index));
            EXPECT_FLOAT_EQ(l.label->getMaxWidth(), l.maxWidth);
            // The size asked for, as fitted to the width: a long text shrinks.
            CustomLabel* reference = CustomLabel::create(
                text(l.index), topic(UserSaveData::LANGUAGE_INFO)->GetFontName(), l.size, platform::Size(0.f, 0.f),
                platform::TextHAlign::Center, platform::TextVAlign::Center, l.maxWidth, false, false);
            ASSERT_NE(reference, nullptr);
            EXPECT_FLOAT_EQ(l.label->fontSize(), reference->fontSize());
            EXPECT_LE(l.label->fontSize(), l.size);
            EXPECT_EQ(l.label->textColor(), l.colour);
            EXPECT_EQ(l.label->outlineWidth(), l.outline);
        }
        EXPECT_EQ(popup->getTitleLabel()->outlineColor(), platform::Color4B(64, 14, 54, 255));
        EXPECT_TRUE(caption->hasShadow());
        EXPECT_EQ(caption->shadowColor(), platform::Color4B(0, 0, 0, 255));
        EXPECT_EQ(caption->shadowOffset(), platform::Size(2.f, -2.f));
        for (const platform::ui::PushButton* button : {popup->getOkButton(), popup->getCloseButton()}) {
            EXPECT_TRUE(button->isPressedZoom());
        }
        EXPECT_EQ(popup->getOkButton()->normalImageName(), "a_bt_01.png");
        EXPECT_EQ(popup->getCloseButton()->normalImageName(), "a_bt_x.png");

        // The show: the dark back on, every HUD group hidden.
        EXPECT_TRUE(backShown());
        EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL);
    }
}

// ---- the light ----------------------------------------------------------------------------------

TEST_F(BasketPopupTest, EveryShowPutsTheLightOverTheBasketOfTheStackAndNoneAtZero) {
    bootHome();
    const float w = platform::Runtime::instance().visibleSize().width;
    const float h = platform::Runtime::instance().visibleSize().height;
    // One popup shown again and again, the stack changed between the shows: each show reads the
    // stack anew; at 0 the light only hides and keeps the place of the show before.
    const struct {
        int stack;
        bool lit;
        float x;
    } shows[] = {
        {0, false, w / 2.f - 220.f}, {1, true, w / 2.f - 220.f}, {2, true, w / 2.f},
        {3, true, w / 2.f + 220.f},  {0, false, w / 2.f + 220.f}, {2, true, w / 2.f},
    };
    UIBasketPopup* first = nullptr;
    for (const auto& s : shows) {
        SCOPED_TRACE(testing::Message() << "stack " << s.stack);
        setStack(s.stack);
        ASSERT_EQ(basketTopic()->GetBasketStack(), s.stack);
        UIBasketPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        if (!first) first = popup;
        EXPECT_EQ(popup, first) << "the popup is made once";
        platform::SpriteNode* light = popup->getLight();
        EXPECT_EQ(light->isVisible(), s.lit);
        EXPECT_FLOAT_EQ(light->position().x, s.x);
        EXPECT_FLOAT_EQ(light->position().y, h);
        // The three baskets show whatever the stack.
        for (int i = 0; i < UIBasketPopup::kBasketCount; ++i) EXPECT_TRUE(popup->getBasket(i)->isVisible());
        closeAndSettle();
        ASSERT_FALSE(ui()->IsOpenPopup(POPUP_BASKET));
    }
}

// ---- buttons and close --------------------------------------------------------------------------

TEST_F(BasketPopupTest, BothButtonsPlayTheButtonSoundAndOnlyCloseWithTheHomeHudAndNoDarkBack) {
    bootHome();
    setStack(2);
    UIBasketPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    const struct {
        const char* name;
        platform::ui::PushButton* button;
    } buttons[] = {{"OK", popup->getOkButton()}, {"close", popup->getCloseButton()}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(openShown(), popup);
        ASSERT_TRUE(backShown());
        ASSERT_EQ(lastMode(), HUD_MODE_HIDE_ALL);
        const std::size_t sounds = okPlays();
        const std::size_t requests = ui()->getOpenRequests().size();
        tapNode(b.button);
        EXPECT_EQ(okPlays(), sounds + 1);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_BASKET));
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_FALSE(backShown());
        // Nothing else opens, and the stack is only read.
        EXPECT_EQ(ui()->getOpenRequests().size(), requests);
        EXPECT_EQ(basketTopic()->GetBasketStack(), 2);
    }
}

TEST_F(BasketPopupTest, TheOutsideRectCloseAlsoBringsTheHomeHudBackAndTurnsTheDarkBackOff) {
    bootHome();
    UIBasketPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    ui()->ClosePopupOutSideRect(false);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_BASKET));
    EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
}

TEST_F(BasketPopupTest, ATapOutsideTheButtonsNeverClosesIt) {
    bootHome();
    UIBasketPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Vec2 o = rt.visibleOrigin();
    const platform::Size vs = rt.visibleSize();
    const std::size_t sounds = okPlays();
    // The corners and the middle, on and beside the pictures.
    const platform::Vec2 points[] = {{o.x + 5.f, o.y + 5.f},
                                     {o.x + vs.width - 5.f, o.y + 5.f},
                                     {o.x + 5.f, o.y + vs.height - 5.f},
                                     {o.x + vs.width / 2.f, o.y + vs.height / 2.f}};
    for (const platform::Vec2& p : points) {
        SCOPED_TRACE(testing::Message() << "tap at " << p.x << ", " << p.y);
        harness().tap(p.x, p.y);
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_BASKET));
        EXPECT_TRUE(popup->isVisible());
    }
    EXPECT_EQ(okPlays(), sounds);
    EXPECT_TRUE(backShown());
}

TEST_F(BasketPopupTest, ButtonsActOnlyOnAnEndedTouchOfAVisibleIdlePopup) {
    bootHome();
    UIBasketPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    const std::size_t sounds = okPlays();
    for (platform::ui::PushButton* button : {popup->getOkButton(), popup->getCloseButton()}) {
        for (platform::ui::TouchEventType type :
             {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            popup->touchEvent(button, type);
        }
    }
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_BASKET));
    EXPECT_EQ(okPlays(), sounds);

    // While a popup opens (its show carries the popup-action tag) neither button acts.
    ASSERT_NE(ui()->OpenPopup(POPUP_EXIT_GAME), nullptr);
    step(1);
    ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    popup->touchEvent(popup->getOkButton(), platform::ui::kTouchEnded);
    popup->touchEvent(popup->getCloseButton(), platform::ui::kTouchEnded);
    EXPECT_EQ(okPlays(), sounds);
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_BASKET));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    ui()->CloseAllPopup();
    step(kSettle);

    // A closed (hidden) popup takes no tap.
    ASSERT_FALSE(popup->isVisible());
    popup->touchEvent(popup->getOkButton(), platform::ui::kTouchEnded);
    EXPECT_EQ(okPlays(), sounds);
    EXPECT_FALSE(ui()->IsOpenPopup());
}

}  // namespace
}  // namespace velmora::test
