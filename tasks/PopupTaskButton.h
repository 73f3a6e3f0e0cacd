#pragma once
// One row of the task popup's list: a board with the task's icon and label and a price button
// (the price in stars with a star beside it). Tapping any part of the row buys the task when the
// held stars pay for it: the stars are spent and the task (or the room's cat) recorded at once,
// and four home events fly the stars to the row, close the popup, hide the price button and let
// the room build the task. Too few stars open the star shortage popup instead.
//
// Invariants:
// - the row owns a copy of its task row; the price, star and icon buttons are children of the
//   row (the star of the price button) and send their touches to the row's touchEvent;
// - m_bRunningBtnHideAction, shared by every row, blocks every purchase while set: it is set at
//   start-up and by each tick production, and cleared by the task popup when its productions end;
// - a purchase spends nothing unless it also records something (the room's cat state is 0, 1 or
//   2), and the purchase that completes the room grants the room's reward in the same step.
#include <string>

#include "savedata/DataInfo.h"
#include "ui/UIBaseBtn.h"

class CustomLabel;
namespace platform {
class SpriteNode;
}  // namespace platform

class PopupTaskButton : public UIBaseBtn {
public:
    // While true no row sells anything (true at start-up).
    static bool m_bRunningBtnHideAction;

    // The row's pictures and layout.
    static constexpr const char* kPriceButtonFrame = "mission_littlebt.png";
    static constexpr const char* kStarFrame = "mission_littlestar.png";
    static constexpr const char* kTickFrame = "mark_check_08.png";
    static constexpr const char* kArriveParticle = "Particles/result.plist";
    // The name of the pre-registration reward event the task-popup lesson queues.
    static constexpr const char* kAdvanceBookingEvent = "Name_Advancebooking";
    // The length of the tick production.
    static constexpr float kHideBtnsLength = 0.95f;

    PopupTaskButton();
    ~PopupTaskButton() override;

    // Makes a row for `task`; null when its initialisation fails.
    static PopupTaskButton* create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                   ButtonShowStrategy* strategy, const DataInfo::tTaskOpenTable& task,
                                   platform::ui::TextureSource source = platform::ui::TextureSource::Frame);
    // The button's initialisation with the pictures and strategy (false ends here), the price and
    // star buttons, the stored row, cascading opacity, the label and the icon.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, const DataInfo::tTaskOpenTable& task,
              platform::ui::TextureSource source);
    using UIBaseBtn::init;
    const char* typeName() const override { return "PopupTaskButton"; }

    // Entering schedules the (empty) per-frame update and makes touchEvent the row's own touch
    // listener; leaving unschedules it.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // Pressed highlights the price, star and icon buttons; normal takes the highlight off.
    void onStateNormal() override;
    void onStatePressed() override;
    void onStateDisabled() override;

    void Update() override;
    bool SetInfo() override;
    // The purchase (only touch-ended buys; every type first keeps the highlights together).
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    platform::ui::PushButton* getTaskBtn() const { return m_pTaskBtn; }
    platform::ui::PushButton* getStarBtn() const { return m_pStarBtn; }
    platform::ui::PushButton* getIconBtn() const { return m_pIconBtn; }
    CustomLabel* getTitleLabel() const { return m_pTitleLabel; }
    const DataInfo::tTaskOpenTable& getTask() const { return m_task; }
    bool getFirstOpen() const { return m_bFirstOpen; }
    void setFirstOpen(bool firstOpen) { m_bFirstOpen = firstOpen; }

    // Keeps one row's highlights together: the star's to the price button and the row, the price
    // button's to the star and the row; any other sender changes nothing.
    void actionFeedbackBtns(platform::Node* sender);
    // The tick production of a bought row; answers its length (kHideBtnsLength).
    float ActionHideBtns();
    // Adds the arrival burst at scale 0.25 at the centre of `sprite`, as its child.
    void createArriveParticle(platform::SpriteNode* sprite);

    // Grants room `room`'s completion reward (coins, infinite hearts, boosters, in-game items) on
    // the save topics; the purchase that completes the room calls it.
    static void grantRoomReward(int room);

private:
    friend struct PopupTaskButtonTestAccess;

    bool initTaskBtn(const DataInfo::tTaskOpenTable& task);
    bool initLabel();
    bool initIcon(const DataInfo::tTaskOpenTable& task);
    // Sends the widget's touches to the row's touchEvent.
    void listenTo(platform::ui::WidgetNode* widget);
    // The purchase proper, once every check has passed; false (nothing spent) for a cat state the
    // row cannot record.
    bool purchase(DataInfo* tasks, DataInfo* stars);
    // The room's cat state as the purchase reads it (the test override when one is set).
    static int catStateOf(DataInfo* tasks, int room);

    // Tests only: the cat state every purchase reads instead of the topic's when not kNoOverride.
    static constexpr int kNoOverride = -1000;
    static int s_nCatStateOverride;

    DataInfo::tTaskOpenTable m_task;
    platform::ui::PushButton* m_pTaskBtn = nullptr;   // the price button, child of the row
    platform::ui::PushButton* m_pStarBtn = nullptr;   // child of the price button
    platform::ui::PushButton* m_pIconBtn = nullptr;   // child of the row
    CustomLabel* m_pTitleLabel = nullptr;             // child of the row
    bool m_bFirstOpen = true;
};
