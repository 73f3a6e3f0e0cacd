// The home cat's teleports and build states: teleport up onto an open raised point of the room
// (state 7), teleport down to the floor (state 8), and the two build states that make the cat
// appear at the bottom centre of the screen for a while (states 9 and 11).
//
// Invariants: a point is a teleport target only when a built task opens it (its Unlock is a built
// task's index + 1), the cat does not already stand on it and it allows interaction. Teleport up
// sets the point index before its walk and the teleport-down cooldown at its end; teleport down
// sets the point index to 0 and the teleport-up cooldown at its end; the build states set the
// point index to 0 after their wait. Every chain ends with Cat::ChangeStateRandom of its own number.
#include <vector>

#include "app/GameManager.h"
#include "home/BackGround.h"
#include "home/CatState.h"
#include "platform/action.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

constexpr int kTrack = 0;
const char* const kIdleAnimation = "idle";
const char* const kMoveAnimation = "move";
// The floor height the teleports land on, and the spread of the walk under a raised point.
constexpr float kFloorY = 20.f;
constexpr float kUnderPointSpread = 5.f;
constexpr float kNoTargetWait = 3.f;
constexpr float kTeleportPause = 1.f;
constexpr float kShrinkSeconds = 0.1f;
constexpr float kTeleportCooldown = 30.f;
// Where the build states make the cat appear: the middle of the visible width, this high.
constexpr float kBuildStandY = 80.f;
constexpr float kAllBuildStandSeconds = 15.f;
constexpr float kBuildStandSeconds = 5.f;

std::vector<DataInfo::tCatPointTable> roomPoints(int room) {
    DataInfo* cats = UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO);
    return cats ? cats->GetCatPoint(room) : std::vector<DataInfo::tCatPointTable>{};
}

// The room's points that its built tasks open, that allow interaction and that the cat does not
// stand on, in table order (a point listed once per built task that opens it).
std::vector<DataInfo::tCatPointTable> openTargets(const std::vector<DataInfo::tCatPointTable>& points, int room,
                                                  int catPoint) {
    DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    const std::vector<int> built = tasks ? tasks->GetOpenedSceneindices(room) : std::vector<int>{};
    std::vector<DataInfo::tCatPointTable> targets;
    for (const DataInfo::tCatPointTable& point : points) {
        for (int task : built) {
            if (point.Unlock == task + 1 && point.Index != catPoint && point.EnableInteract) targets.push_back(point);
        }
    }
    return targets;
}

// No target: the cat stands for a while, then the next state is drawn.
void standThenDraw(Cat* cat, Cat::eCatState finished) {
    if (!cat->GetSpine()) return;
    cat->GetSpine()->setAnimation(kTrack, kIdleAnimation, true);
    cat->run(platform::act::sequence({
        platform::act::wait(kNoTargetWait),
        platform::act::call([cat, finished] { cat->ChangeStateRandom(finished); }),
    }));
}

}  // namespace

CatStateTeleportUp* CatStateTeleportUp::createState() { return platform::create<CatStateTeleportUp>(); }
CatStateTeleportDown* CatStateTeleportDown::createState() { return platform::create<CatStateTeleportDown>(); }
CatStateTeleportAllBuildAction* CatStateTeleportAllBuildAction::createState() {
    return platform::create<CatStateTeleportAllBuildAction>();
}
CatStateTeleportBuildAction* CatStateTeleportBuildAction::createState() {
    return platform::create<CatStateTeleportBuildAction>();
}

bool CatStateTeleportUp::init() {
    if (!CatState::init()) return false;
    setState(Cat::CAT_STATE_TELEPORT_UP);
    return true;
}

bool CatStateTeleportDown::init() {
    if (!CatState::init()) return false;
    setState(Cat::CAT_STATE_TELEPORT_DOWN);
    return true;
}

bool CatStateTeleportAllBuildAction::init() {
    if (!CatState::init()) return false;
    setState(Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION);
    return true;
}

bool CatStateTeleportBuildAction::init() {
    if (!CatState::init()) return false;
    setState(Cat::CAT_STATE_TELEPORT_BUILD_ACTION);
    return true;
}

void CatStateTeleportUp::RunAction(Cat* cat) {
    if (!cat) return;
    const int room = Cat::currentRoom();
    std::vector<DataInfo::tCatPointTable> targets = openTargets(roomPoints(room), room, cat->getCatPointIndex());
    if (targets.empty()) {
        standThenDraw(cat, Cat::CAT_STATE_TELEPORT_UP);
        return;
    }
    platform::random::shuffle(targets, platform::random::shuffleEngine());
    const DataInfo::tCatPointTable target = targets.front();
    cat->setCatPointIndex(target.Index);
    if (!cat->GetSpine()) return;

    cat->GetSpine()->setAnimation(kTrack, kMoveAnimation, true);
    cat->setScaleX(cat->position().x > target.Point.x ? 1.f : -1.f);
    const platform::Vec2 under(target.Point.x, kFloorY + platform::random::randReal(-kUnderPointSpread, kUnderPointSpread));
    const float walkSeconds = under.distance(cat->position()) / m_fSpeed;
    cat->run(platform::act::sequence({
        platform::act::moveTo(walkSeconds, under),
        platform::act::call([cat] { cat->GetSpine()->setAnimation(kTrack, kIdleAnimation, true); }),
        platform::act::wait(kTeleportPause),
        platform::act::scaleTo(kShrinkSeconds, 0.f),
        platform::act::call([this, cat] { showCatSmoke(cat); }),
        platform::act::place(target.Point),
        platform::act::call([this, cat] { showCatSmoke(cat); }),
        platform::act::scaleTo(kShrinkSeconds, 1.f),
        platform::act::wait(kTeleportPause),
        platform::act::call([cat] { cat->setTimeDeltaTeleportDown(kTeleportCooldown); }),
        platform::act::call([cat] { cat->ChangeStateRandom(Cat::CAT_STATE_TELEPORT_UP); }),
    }));
}

void CatStateTeleportUp::playCatSound() {
    GameManager* game = GameManager::PeekInstance();
    BackGround* home = game ? game->getBackGround() : nullptr;
    Cat* cat = home ? home->getCat() : nullptr;
    if (cat && cat->isVisible()) cat->playCatSound();
}

void CatStateTeleportDown::RunAction(Cat* cat) {
    if (!cat) return;
    const int room = Cat::currentRoom();
    const std::vector<DataInfo::tCatPointTable> points = roomPoints(room);
    const int catPoint = cat->getCatPointIndex();
    // From a raised point the floor is always a way down; from the floor another open point is needed.
    const bool canLand = (catPoint != 0 && !points.empty()) || !openTargets(points, room, catPoint).empty();
    if (!canLand) {
        standThenDraw(cat, Cat::CAT_STATE_TELEPORT_DOWN);
        return;
    }
    if (!cat->GetSpine()) return;

    cat->GetSpine()->setAnimation(kTrack, kIdleAnimation, true);
    const platform::Vec2 landing(cat->position().x, kFloorY);
    cat->run(platform::act::sequence({
        platform::act::wait(kTeleportPause),
        platform::act::scaleTo(kShrinkSeconds, 0.f),
        platform::act::call([this, cat] { showCatSmoke(cat); }),
        platform::act::place(landing),
        platform::act::call([this, cat] { showCatSmoke(cat); }),
        platform::act::scaleTo(kShrinkSeconds, 1.f),
        platform::act::wait(kTeleportPause),
        platform::act::call([cat] { cat->setCatPointIndex(0); }),
        platform::act::call([cat] { cat->setTimeDeltaTeleportUp(kTeleportCooldown); }),
        platform::act::call([cat] { cat->ChangeStateRandom(Cat::CAT_STATE_TELEPORT_DOWN); }),
    }));
}

namespace {

// The build states: the cat appears at the bottom centre with smoke, stands, and goes back to the floor.
void appearAndStand(CatState* state, Cat* cat, float seconds, Cat::eCatState finished) {
    if (!cat || !cat->GetSpine()) return;
    cat->GetSpine()->setAnimation(kTrack, kIdleAnimation, true);
    const platform::Vec2 spot(platform::Runtime::instance().visibleSize().width * 0.5f, kBuildStandY);
    cat->run(platform::act::sequence({
        platform::act::place(spot),
        platform::act::call([state, cat] { state->showCatSmoke(cat); }),
        platform::act::wait(seconds),
        platform::act::call([cat] { cat->setCatPointIndex(0); }),
        platform::act::call([cat, finished] { cat->ChangeStateRandom(finished); }),
    }));
}

}  // namespace

void CatStateTeleportAllBuildAction::RunAction(Cat* cat) {
    appearAndStand(this, cat, kAllBuildStandSeconds, Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION);
}

void CatStateTeleportBuildAction::RunAction(Cat* cat) {
    appearAndStand(this, cat, kBuildStandSeconds, Cat::CAT_STATE_TELEPORT_BUILD_ACTION);
}
