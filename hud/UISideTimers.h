#pragma once
// The timers and the coin bar on the side feature plates, made by their image factories.
//
// The four widgets are one design with different constants: a small picture (a clock, or a coin
// for the bank) on the left and the title label, which starts with a placeholder text, is fitted
// once to the width limit and stands a little right of the widget's centre. Every frame, while
// the widget is in the scene, its own visible flag is set and it has its label, the label shows
// the text its event's topic gives; the text is set as given, without comparing, and whether the
// plate itself shows does not matter (the plate decides what the player sees).
//
// The pass, propeller and bank widgets take taps on themselves and on their picture; a tap only
// runs the common touch guard (which sounds it) and opens nothing. The beginner-pack timer never
// gets a touch callback, neither on itself nor on its picture, so a tap on it reaches no handler.
#include <string>

#include "platform/ui_button.h"
#include "ui/UIBaseBtn.h"

class UISideTimer : public UIBaseBtn {
public:
    // The label fits this width once, when it is made.
    static constexpr float kTextMaxWidth = 50.f;
    // The widget's scale once it is made.
    static constexpr float kWidgetScale = 1.05f;
    // The picture's x in the widget (its y is half the widget's height).
    static constexpr float kPictureX = 10.f;

    using UIBaseBtn::init;
    // The base initialisation (false ends it), pressed zoom off, the picture, the label, then the
    // widget's scale. A label that cannot be made is logged; the widget works without it.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);
    // Makes the picture at (10, half the height) as a child; true.
    bool initClockImg();

    // The per-frame refresh starts when the widget enters the scene and stops when it leaves;
    // entering also installs the widget's tap where the widget takes taps.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Ended touches: the common guard's verdict; every other phase true. Nothing opens.
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Does nothing; nothing calls it.
    void actionFeedbackBtns(platform::Node* sender);

    // The picture on the left; null until the initialisation made it.
    platform::ui::PushButton* getClockImg() const { return m_pClockImg; }

    // What tells the four widgets apart.
    struct Look {
        const char* clockImage;  // the picture on the left
        const char* startText;   // the label's placeholder until the first frame
        float fontSize;
        float textShift;         // how far right of the centre the label stands
        bool takesTouches;       // whether the widget and its picture get the widget's tap
    };
    virtual const Look& look() const = 0;
    const char* clockImage() const { return look().clockImage; }
    const char* startText() const { return look().startText; }
    float textFontSize() const { return look().fontSize; }
    float textShift() const { return look().textShift; }
    bool takesTouches() const { return look().takesTouches; }

protected:
    // The topic's text for the label; false when the topic is not there.
    virtual bool topicText(std::string* text) const = 0;

private:
    // Makes the widget's tap the touch callback of `widget` (the widget or its own picture).
    void takeOwnTouches(platform::ui::WidgetNode* widget);

    platform::ui::PushButton* m_pClockImg = nullptr;  // a child of the widget
};

// The beginner's pack's time left (HUD id 22).
class UIBeginnerPackTimer : public UISideTimer {
    UIBASEBTN_WIDGET(UIBeginnerPackTimer)

    static constexpr Look kLook{"home_sub_timer.png", "00:00", 25.f, 7.5f, false};
    const Look& look() const override { return kLook; }

    // Written like the plates' tap (ended: the guard, no open popup, no popup action, then the
    // beginner pack offer), but no touch callback ever calls it.
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

protected:
    bool topicText(std::string* text) const override;
};

// The propeller event's time left (HUD id 25).
class UIPropellerTimer : public UISideTimer {
    UIBASEBTN_WIDGET(UIPropellerTimer)

    static constexpr Look kLook{"home_sub_timer.png", "00:00", 25.f, 7.5f, true};
    const Look& look() const override { return kLook; }

protected:
    bool topicText(std::string* text) const override;
};

// The magic pass's time left (HUD id 29).
class UIMagicPassTimer : public UISideTimer {
    UIBASEBTN_WIDGET(UIMagicPassTimer)

    static constexpr Look kLook{"home_sub_timer.png", "00:00", 25.f, 7.5f, true};
    const Look& look() const override { return kLook; }

protected:
    bool topicText(std::string* text) const override;
};

// The piggy bank's coin bar (HUD id 39): the coins in the bank.
class UIPiggyBankCoinBar : public UISideTimer {
    UIBASEBTN_WIDGET(UIPiggyBankCoinBar)

    static constexpr Look kLook{"home_sub_coin.png", "000", 20.f, 5.5f, true};
    const Look& look() const override { return kLook; }

protected:
    bool topicText(std::string* text) const override;
};
