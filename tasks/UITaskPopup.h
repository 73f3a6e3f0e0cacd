#pragma once
// Popup 12, the task window of the current room: the room's title, a gauge of its progress, a
// reward button with a balloon listing the room's completion reward, and the list of task rows
// (tasks/PopupTaskButton.h). Each show rebuilds the list: the tasks bought since the last show
// come first and give way to a tick before they fade out, the tasks on offer follow, and tasks
// offered for the first time in this room fade in last; every such row moves the gauge. When the
// gauge reaches 100 % for a complete room the popup closes and queues the room-complete box
// (overlay 12); the reward itself was granted by the purchase that completed the room.
//
// Popup POPUP_TASK of the popup manager, which makes it once and keeps it.
//
// Invariants:
// - the close type is 0 at every show and 1 only after a purchase (set by the row before it closes
//   the popup); the close reads it: 1 leaves the HUD hidden for the room's build;
// - the outside flag is the popup's touch gate: false while a row production runs, so neither its
//   buttons nor an outside tap act then (unless the pre-registration lesson's event is on top);
// - every node carries tag 0 but the reward balloon (-1) and the "Area Completed" label (1), which
//   the show leaves hidden;
// - the popup's own tagged wait (the busy tag, 1.0 s) covers each gauge step, so the queue, the
//   close button and an outside tap wait for the room-complete step.
#include <vector>

#include "savedata/DataInfo.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class ProgressNode;
class SpriteNode;
namespace ui {
class ListBox;
class PushButton;
class WidgetNode;
}  // namespace ui
}  // namespace platform

class UITaskPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_TASK;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The row kinds, by the name of the row button in its list item.
    static constexpr const char* kOfferedRowName = "Name_TaskBtn";
    static constexpr const char* kFirstTimeRowName = "Name_AddActionBtn";
    static constexpr const char* kBoughtRowName = "Name_OpenBtn";
    // The name of the task-popup lesson's event (the close button only sounds while it is on top).
    static constexpr const char* kTaskPopupLessonEvent = "Name_TaskPopup";
    // The fixed text of a complete room.
    static constexpr const char* kAreaCompletedText = "Area Completed";

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,
        CLOSE_TYPE_BUY = 1,
    };

    UITaskPopup();
    ~UITaskPopup() override;
    const char* typeName() const override { return "UITaskPopup"; }

    // The build: both mission sheets (on every build), the base, the board and the layout, then the
    // decoration, title, gauge, reward button and balloon, list back and cover, list, close button
    // and the "Area Completed" label. False when a step fails.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // While visible with a title: the title text of the current room. Nothing schedules it.
    void update(float dt) override;

    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // The close and reward buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The common layout moved 20 points down (the collision rectangle stays centred).
    bool setDefaultInfo() override;
    // Rebuilds the list, ends the first show, puts the title at its place and shows the nodes of
    // tag 0; true.
    bool setInfoBeforeShowAction() override;

    // Rebuilds the task list of the current room.
    void AddTaskBtn();
    // The offer of the current room.
    std::vector<DataInfo::tTaskOpenTable> findNextTask();
    // One list item of each row kind.
    platform::ui::WidgetNode* createBtn(const DataInfo::tTaskOpenTable& task);
    platform::ui::WidgetNode* createAddActionBtn(const DataInfo::tTaskOpenTable& task);
    platform::ui::WidgetNode* createOpenBtn(const DataInfo::tTaskOpenTable& task);
    // Moves the gauge to the room's progress, then the room-complete step.
    void gaugeAction();
    // At exactly 100 %: the gauge back to 0 and, for a complete room, the popup closed and the
    // room-complete box queued.
    void rewardAction();
    // Clears the rows' shared purchase block at the first item that holds a row.
    void setPopupTaskButtonStaticValuetoFalse();
    // Shows the reward balloon when the current room is complete; no flow calls it.
    void openBalloon();
    // Builds a task list as the build does; no flow calls it.
    bool initTaskScroll();

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }
    platform::SpriteNode* getTaskCover() const { return m_pTaskCover; }
    void setTaskCover(platform::SpriteNode* cover) { m_pTaskCover = cover; }
    platform::ui::ListBox* getScrollTask() const { return m_pScrollTask; }

    // For tests and the lessons.
    platform::ProgressNode* getGaugeBar() const { return m_pGaugeBar; }
    CustomLabel* getCountLabel() const { return m_pCountLabel; }
    CustomLabel* getAreaCompletedLabel() const { return m_pAreaCompletedLabel; }
    platform::SpriteNode* getRewardBalloon() const { return m_pRewardBalloon; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }
    platform::ui::PushButton* getRewardButton() const { return m_pRewardButton; }

protected:
    eHUD_MOD showHudMode() const override;
    void resetCloseMarker() override;
    bool closesPlainly() const override;

private:
    // The builders, in build order; each false (logged) when its pictures or labels cannot be made.
    bool initDecoration();
    bool initTitle();
    bool initGauge();
    bool initRewardButton();
    bool initBalloon();
    bool initListBack();
    bool initCloseButton();
    bool initAreaCompleted();
    // A picture of the board at `at`, local z `z`; null (logged) when the frame is missing.
    platform::SpriteNode* addPicture(const char* frame, const platform::Vec2& at, int z);
    // The balloon's icons and counts for room `room`'s reward (the old ones removed first).
    void fillBalloon(int room);
    // One list item holding a row button named `kind`; null (logged) when it cannot be made.
    platform::ui::WidgetNode* makeRow(const DataInfo::tTaskOpenTable& task, const char* kind);
    void addRow(platform::ui::WidgetNode* item);
    // The bought rows' tick and fade-out, the first-time rows' fade-in and the end of the
    // purchase block.
    void runRowProductions();

    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
    platform::SpriteNode* m_pTaskCover = nullptr;
    platform::ui::ListBox* m_pScrollTask = nullptr;
    CustomLabel* m_pAreaCompletedLabel = nullptr;
    platform::SpriteNode* m_pGaugeBack = nullptr;
    platform::ProgressNode* m_pGaugeBar = nullptr;
    CustomLabel* m_pGaugeCaption = nullptr;
    CustomLabel* m_pCountLabel = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
    platform::ui::PushButton* m_pRewardButton = nullptr;
    platform::SpriteNode* m_pListBack = nullptr;
    platform::SpriteNode* m_pRewardBalloon = nullptr;
};
