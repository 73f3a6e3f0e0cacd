#pragma once
// A room of the home: the room skeleton with the objects built by the room's done tasks, the
// single effect skeleton of a task's build show and the effect skeletons of the view replay, and
// the layout values the cat takes its screen geometry from.
//
// BackGroundState holds everything the seven rooms share; each room (home/Rooms.h) differs only by
// its RoomLook row (files, measuring pose, track and timing rules) and keeps its own singleton.
//
// Invariants:
// - the skeleton nodes are children of the room node (local z 0); the room keeps plain pointers
//   and never frees them itself;
// - the layout values are 0 until initSceneSpine has measured the room skeleton;
// - call-backs that must outlive the room (sounds) run on the sound player's node and capture
//   values (room, row), never a room pointer: rooms are remade at every change.
#include <string>
#include <vector>

#include "platform/node.h"
#include "savedata/DataInfo.h"

namespace platform {
class SkeletonNode;
}
class BackGround;

class BackGroundState : public platform::Node {
public:
    // The fixed values of one room.
    struct RoomLook {
        int room;                     // 1 to 7
        const char* className;        // "Room1" ... "Room7"
        const char* sceneSkeleton;    // e.g. "spine/task/Room1/island.skel" (atlas: same name, ".atlas")
        const char* measureAnimation; // the pose the room is measured in
        float measureTime;            // how far that animation is advanced before measuring
        const char* effectSkeleton;   // e.g. "spine/task/Room1/effect.skel"
        int effectTrackBase;          // first track of the view replay's effect skeletons
        int objectOffset;             // object number of row position p: p + objectOffset
        bool soundAtObjectStart;      // the view replay plays an object's sound as it starts
        bool longContinueWait;        // the continue label waits a further 2.0 s
        // Objects 0 and 1 are built by no task (room 1): object 1 shows whenever a task is done,
        // the view replay plays objects 0 to m + 1, and every replay effect skeleton plays.
        bool baseObjects;
        // The room writes its entry, exit and loading log lines (room 1).
        bool logsLifecycle;
    };

    explicit BackGroundState(const RoomLook& look);
    ~BackGroundState() override;

    bool init() override;
    const char* typeName() const override { return m_look.className; }
    void onEnter() override;
    void onExit() override;
    const RoomLook& look() const { return m_look; }

    // Every room does nothing here.
    virtual void Change(BackGround* home);
    // The build show of one task and of a room's cat, and the room-complete show; filled in with
    // the shows themselves.
    virtual void BuildAction(BackGround* home, DataInfo::tTaskOpenTable task);
    virtual void BuildCatAction(BackGround* home, int room);
    virtual void BuildAllAction(BackGround* home);
    // The view replay: every object of room `room` built again one after another, then overlay
    // 2's continue label.
    virtual void ViewAction(BackGround* home, int room);
    // true: the done objects at their end pose (the way home); false: the room skeleton and the
    // single effect skeleton rebuilt bare (the way to the board).
    virtual void VisibleObjectAction(BackGround* home, bool shown);
    // Sets the objects of the current task level's done tasks; true.
    virtual bool LoadSceneSpine();
    // Loads and measures the room skeleton; false when it cannot be loaded.
    virtual bool initSceneSpine();
    // Loads the single effect skeleton; false when it cannot be loaded.
    virtual bool initEffectSpine();
    // Removes the view replay's effect skeletons and empties the list.
    virtual void removeEffectSpines();

    virtual float getSceneScale() { return m_fSceneScale; }
    virtual float getSceneScaleOriginOffsetX() { return m_fSceneScaleOriginOffsetX; }
    virtual float getSceneScaleCurrentOffsetX() { return m_fSceneScaleCurrentOffsetX; }
    virtual float getSceneScaleOriginOffsetY() { return m_fSceneScaleOriginOffsetY; }
    virtual float getSceneScaleCurrentOffsetY() { return m_fSceneScaleCurrentOffsetY; }
    virtual float getHeight() { return m_fHeight; }
    virtual float getWidth() { return m_fWidth; }
    // Loads the view replay's effect skeletons (m + 2 in room 1, m + 1 elsewhere); true.
    virtual bool initEffectSpines();

    // For the room shows and tests.
    platform::SkeletonNode* getSceneSpine() const { return m_pSceneSpine; }
    platform::SkeletonNode* getEffectSpine() const { return m_pEffectSpine; }
    const std::vector<platform::SkeletonNode*>& getEffectSpines() const { return m_vecEffectSpines; }

    int m_iEffectTrackBase;
    float m_fViewEndDelay = 1.0f;
    float m_fBuildDelay = 1.0f;
    float m_fSideSlotOffsets[5] = {90.f, 200.f, 310.f, 420.f, 530.f};

protected:
    // The task topic, or null (logged) when the save holder or the topic is missing.
    static DataInfo* taskTopic();
    // A skeleton of this room's files at scale 1 (atlas: the same name with ".atlas"), placed at
    // the middle of the visible area; null (logged) when its files do not load.
    platform::SkeletonNode* loadSkeleton(const char* skeletonFile) const;
    // The view replay's objects of a room with m tasks, first and last (last < first: none).
    int firstViewObject() const;
    int lastViewObject(int taskCount) const;
    // The task row whose sound object k plays in the view replay; -1 for none.
    int viewSoundRow(int object, int taskCount) const;
    // The view replay's effect skeletons for m tasks, and how many of them play.
    int viewEffectSpineCount(int taskCount) const;
    int playedViewEffectSpines(int taskCount) const;

    // ---- the task build show's own helpers (BackGroundStateBuild.cpp) ------------------------
    // Where the task streak of a built row starts: the position of the cat point of room `level`
    // at the row's list position (Index in room 1, Unlock in the other rooms); the visible centre
    // (logged) when the list has no such entry.
    platform::Vec2 buildStreakStart(int level, const DataInfo::tTaskOpenTable& task) const;
    // The visible origin plus half the visible size.
    static platform::Vec2 visibleCentre();
    // Queues the home event that ends a build show: after `delay` seconds the home HUD comes
    // back, the streak flies from `start` to the task button, and 2.5 s later the task popup opens.
    static void queueBuildClosingEvent(const platform::Vec2& start, float delay);

    // ---- the room-complete show's own helpers (BackGroundStateComplete.cpp) -------------------
    // Makes the sorka and the trumpet (hidden) and starts sequences A (HUD, banner, fanfare,
    // characters) and B (the trumpet's sound) on the room node.
    void startCompleteCharacters(BackGround* home);
    // Queues every object of the room and its task sound; returns when the last object stands.
    float queueCompleteObjects(int room, int taskCount);
    // Queues every effect skeleton of the list and "Object_Set_2" at `at`.
    void queueCompleteEffects(float at);
    // Sequence D: the cat back, the effect skeletons gone, the continue label and the bounce.
    void queueCompleteEnd(class Cat* cat, float effectsAt);

    const RoomLook& m_look;
    platform::SkeletonNode* m_pSceneSpine = nullptr;
    platform::SkeletonNode* m_pEffectSpine = nullptr;
    std::vector<platform::SkeletonNode*> m_vecEffectSpines;
    float m_fSceneScale = 0.f;
    float m_fSceneScaleOriginOffsetX = 0.f;
    float m_fSceneScaleCurrentOffsetX = 0.f;
    float m_fSceneScaleOriginOffsetY = 0.f;
    float m_fSceneScaleCurrentOffsetY = 0.f;
    float m_fHeight = 0.f;
    float m_fWidth = 0.f;
};
