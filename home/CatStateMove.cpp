// The home cat's three walks (states 1, 2 and 3): a random target inside the current room's walk
// polygon and between the HUD's area button (left) and start button (right), reached on foot at
// the state's speed, then the next draw.
//
// Invariants: a target is either the cat's own position (no polygon, or no fitting candidate
// within kMaxTargetDraws draws) or a point strictly inside the polygon and strictly inside the
// band between the two buttons (Cat::walkBand). The search never loops without
// bound. Every walk's chain ends with Cat::ChangeStateRandom of its own number.
#include <cmath>

#include "home/CatState.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

constexpr float kWalkMinRadius = 10.f;
constexpr float kFastWalkMinRadius = 100.f;
constexpr float kWalkMaxRadius = 300.f;
constexpr float kWalkSpeed = 100.f;
constexpr float kFullTurnDegrees = 360.f;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;
// Draws of the target search before the cat keeps its own position.
constexpr int kMaxTargetDraws = 64;
constexpr int kMoveTrack = 0;
const char* const kMoveAnimation = "move";

std::vector<platform::Vec2> walkPolygon(int room) {
    DataInfo* cats = UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO);
    return cats ? cats->GetCatMovePolygon(room) : std::vector<platform::Vec2>{};
}

}  // namespace

CatStateWalk::CatStateWalk(float minRadius, float maxRadius, float speed)
    : m_fMinRadius(minRadius), m_fMaxRadius(maxRadius), m_fSpeed(speed) {}

CatStateMove::CatStateMove() : CatStateWalk(kWalkMinRadius, kWalkMaxRadius, kWalkSpeed) {}
CatStateSlowMove::CatStateSlowMove() : CatStateWalk(kWalkMinRadius, kWalkMaxRadius, kWalkSpeed) {}
CatStateFastMove::CatStateFastMove() : CatStateWalk(kFastWalkMinRadius, kWalkMaxRadius, kWalkSpeed) {}

CatStateMove* CatStateMove::createState() { return platform::create<CatStateMove>(); }
CatStateSlowMove* CatStateSlowMove::createState() { return platform::create<CatStateSlowMove>(); }
CatStateFastMove* CatStateFastMove::createState() { return platform::create<CatStateFastMove>(); }

bool CatStateMove::init() {
    if (!CatState::init()) return false;
    setState(Cat::CAT_STATE_MOVE);
    return true;
}

bool CatStateSlowMove::init() {
    if (!CatState::init()) return false;
    setState(Cat::CAT_STATE_SLOW_MOVE);
    return true;
}

bool CatStateFastMove::init() {
    if (!CatState::init()) return false;
    setState(Cat::CAT_STATE_FAST_MOVE);
    return true;
}

void CatStateMove::RunAction(Cat* cat) { CatStateWalk::RunAction(cat); }
void CatStateSlowMove::RunAction(Cat* cat) { CatStateWalk::RunAction(cat); }
void CatStateFastMove::RunAction(Cat* cat) { CatStateWalk::RunAction(cat); }

void CatStateWalk::RunAction(Cat* cat) {
    if (!cat || !cat->GetSpine()) return;
    const platform::Vec2 target = calcuRandomPosiiton(cat);
    cat->GetSpine()->setAnimation(kMoveTrack, kMoveAnimation, true);
    const float seconds = target.distance(cat->position()) / m_fSpeed;
    const auto finished = static_cast<Cat::eCatState>(getState());
    cat->run(platform::act::sequence({
        platform::act::moveTo(seconds, target),
        platform::act::call([cat, finished] { cat->ChangeStateRandom(finished); }),
    }));
}

platform::Vec2 CatStateWalk::calcuRandomPosiiton(Cat* cat) {
    const platform::Vec2 here = cat->position();
    const std::vector<platform::Vec2> polygon = walkPolygon(Cat::currentRoom());
    if (polygon.empty()) return here;

    // A missing button leaves its side of the band open.
    const Cat::WalkBand band = Cat::walkBand();

    for (int draw = 0; draw < kMaxTargetDraws; ++draw) {
        const float angle = platform::random::randReal(0.f, kFullTurnDegrees) * kDegreesToRadians;
        const float radiusX = platform::random::randReal(m_fMinRadius, m_fMaxRadius);
        const float radiusY = platform::random::randReal(m_fMinRadius, m_fMaxRadius);
        const platform::Vec2 candidate(here.x + std::cos(angle) * radiusX, here.y + std::sin(angle) * radiusY);
        if (band.hasRight && !(candidate.x < band.right)) continue;
        if (band.hasLeft && !(candidate.x > band.left)) continue;
        if (!checkInsidePolygon(candidate, polygon)) continue;
        cat->setScaleX(here.x <= candidate.x ? -1.f : 1.f);
        return candidate;
    }
    platform::log("[Cat] no walk target within %d draws from (%.1f, %.1f); the cat stays", kMaxTargetDraws,
                  static_cast<double>(here.x), static_cast<double>(here.y));
    return here;
}

bool CatStateWalk::checkInsidePolygon(const platform::Vec2& point, const std::vector<platform::Vec2>& polygon) const {
    const std::size_t n = polygon.size();
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const platform::Vec2& a = polygon[i];
        const platform::Vec2& b = polygon[(i + 1) % n];
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}
