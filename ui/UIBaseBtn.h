#pragma once
// The common base of every HUD button, panel, counter, timer and gauge (and of the task rows).
//
// A button has a source position (where it stands hidden), a destination position (where it
// stands shown), a rest scale, and a show strategy (a child node of the ButtonShowStrategy family)
// that knows how the button comes into view and leaves it. MainHud shows and hides whole groups
// of buttons through RunShowAction / RunHideAction. The base also gives every button the same
// touch guard and the first-open flight of a newly opened feature's button.
//
// Every HUD widget class has the same image factory; UIBASEBTN_WIDGET declares it with the
// widget's type name and UIBASEBTN_WIDGET_FACTORY defines it, both forwarding to createWidget.
#include <string>

#include "platform/geometry.h"
#include "platform/object.h"
#include "platform/ui_button.h"

class ButtonShowStrategy;

class UIBaseBtn : public platform::ui::PushButton {
public:
    // The tag of the button's show and hide actions; the touch guard refuses taps while one runs.
    static constexpr int kButtonActionTag = 0;
    // The sound of every tap.
    static constexpr const char* kTapSound = "OK_Btn";
    static constexpr long long kTapSoundIntervalMs = 150;
    // Seconds of MovetoDest.
    static constexpr float kMoveToDestTime = 0.25f;
    // The frame of the sparkles of the first-open flight.
    static constexpr const char* kSparkleFrame = "eff_daily.png";

    UIBaseBtn();
    ~UIBaseBtn() override;

    // A button without pictures and without a show strategy (touch on).
    static UIBaseBtn* create();
    // The usual factory: the three pictures, the show strategy (may be null) and where the
    // pictures come from.
    static UIBaseBtn* create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                             ButtonShowStrategy* strategy,
                             platform::ui::TextureSource source = platform::ui::TextureSource::Frame);
    bool init() override;
    // Initialises the engine button with the pictures (false when that fails), turns the pressed
    // zoom on and adds the strategy as a child of the button.
    // (Not virtual: subclasses override the plain init and must not hide this one.)
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source = platform::ui::TextureSource::Frame);
    const char* typeName() const override { return "UIBaseBtn"; }

    // The widget's own entering, then the strategy's initial state.
    void onEnter() override;

    // ---- own operations ---------------------------------------------------------------------
    // Refreshes the button's label, counter or gauge from game data (nothing in the base).
    virtual void Update();
    // Whether the button has something to show; a strategy shows it only on true.
    virtual bool SetInfo();
    // Called by the strategies' hide actions once the button is hidden (nothing in the base).
    virtual void AfterSetInfo();
    // The flight of a newly opened feature's button from the screen centre to its destination.
    virtual void RunActionBtnFirstOpen();
    // The common touch guard: plays "OK_Btn" and answers false while the home event queue, a
    // reward flight, the board's end or the button's own show or hide runs. Subclasses call it
    // first when their touch ends and act only on true.
    virtual bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type);

    virtual platform::Vec2 getSrcPosition() const { return m_srcPosition; }
    virtual void setSrcPosition(const platform::Vec2& p) { m_srcPosition = p; }
    virtual platform::Vec2 getDestPosition() const { return m_destPosition; }
    virtual void setDestPosition(const platform::Vec2& p) { m_destPosition = p; }
    virtual float getOriginalScale() const { return m_fOriginalScale; }
    virtual void setOriginalScale(float s) { m_fOriginalScale = s; }

    // The press-state looks, forwarded to the engine button so that subclasses can extend them.
    void onStateNormal() override;
    void onStatePressed() override;
    void onStateDisabled() override;

    // ---- placement --------------------------------------------------------------------------
    // Puts the button there; the point is both source and destination.
    void InitPosition(const platform::Vec2& position);
    // Puts the button at the position, which becomes the source, and records the destination.
    void InitPosition(const platform::Vec2& position, const platform::Vec2& destination);
    // Puts the button at the position and records source and destination separately.
    void InitPosition(const platform::Vec2& position, const platform::Vec2& source,
                      const platform::Vec2& destination);
    // Sets the scale and records it as the rest scale.
    void InitScale(float scale);
    // One sprite frame as the normal, pressed and disabled picture.
    void ChangeButtonImage(const std::string& frameName);

    // ---- show and hide ----------------------------------------------------------------------
    // The strategy's durations for this button (0 without a strategy).
    float GetTimeShowAction();
    float GetTimeHideAction();
    // Stop every action of the button, then the strategy's show / hide with this button.
    virtual void RunShowAction();
    virtual void RunHideAction();
    // Moves the button to its destination in 0.25 s, eased back-out.
    virtual void MovetoDest();

    ButtonShowStrategy* getShowStrategy() const { return m_pShowStrategy; }

    // How often each operation ran, for the callers' tests.
    int getShowActionCount() const { return m_nShowActionCount; }
    int getHideActionCount() const { return m_nHideActionCount; }
    int getMovetoDestCount() const { return m_nMovetoDestCount; }

protected:
    // Two sparkles of kSparkleFrame at `at` in `parent` (local z `z`), from scale 0.1: each waits
    // 0.2 s, then grows to 1.5, turns by 180 degrees and, later, fades out while shrinking back to
    // 0.1, and removes itself. `pace` scales every time after the wait (1 for the first-open
    // flight). False (logged with `who`) when the frame does not resolve.
    static bool RunSparkles(platform::Node* parent, const platform::Vec2& at, int z, float pace, const char* who);

    // The one image factory of every widget class: makes a T through init(normal, pressed,
    // disabled, strategy, source); null when that fails (e.g. the strategy already belongs to
    // another button). A T that declares its own init() brings this one back with
    // `using UIBaseBtn::init;`.
    template <class T>
    static T* createWidget(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
        return platform::create<T>(normal, pressed, disabled, strategy, source);
    }

private:
    platform::Vec2 m_srcPosition;
    platform::Vec2 m_destPosition;
    float m_fOriginalScale = 1.0f;
    ButtonShowStrategy* m_pShowStrategy = nullptr;  // child of the button

    int m_nShowActionCount = 0;
    int m_nHideActionCount = 0;
    int m_nMovetoDestCount = 0;
};

// In a UIBaseBtn subclass's body: the image factory and the type name of the widget class.
#define UIBASEBTN_WIDGET(Class)                                                                          \
public:                                                                                                  \
    static Class* create(const std::string& normal, const std::string& pressed, const std::string& disabled, \
                         ButtonShowStrategy* strategy, platform::ui::TextureSource source);              \
    const char* typeName() const override { return #Class; }

// In the widget's source: the image factory's body.
#define UIBASEBTN_WIDGET_FACTORY(Class)                                                                   \
    Class* Class::create(const std::string& normal, const std::string& pressed, const std::string& disabled, \
                         ButtonShowStrategy* strategy, platform::ui::TextureSource source) {              \
        return createWidget<Class>(normal, pressed, disabled, strategy, source);                        \
    }
