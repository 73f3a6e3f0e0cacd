/*
 * Tracks how long a particle system runs and keeps its settings; no particle is moved or drawn in
 * this code. The static creators go through makeSystem, which runs the matching init function and
 * returns null on failure. After onEnter schedules it, update counts fixed steps and takes the
 * node from active, through a tail of m_life seconds measured from m_endStep, to finished.
 * resetSystem starts that cycle again. Time follows the number of update calls, not their
 * argument.
 */
#include "platform/particle.h"

#include <new>

#include "platform/assets.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

// Slack for comparing step time with a float setting. A duration of 0.1f widens to about
// 0.1000000015, so without it steps adding up to 0.1 would fall short and cost one more frame.
constexpr double kEpsilon = 1e-6;

// Seconds covered by `steps` frame steps (integer count times the fixed step).
double stepsToSeconds(std::uint64_t steps) { return static_cast<double>(steps) * kFrameDtD; }

// Constructs a system, runs one of its init functions and hands it to the release pool.
template <class Init, class... Args>
ParticleNode* makeSystem(Init init, Args&&... args) {
    auto* node = new (std::nothrow) ParticleNode();
    if (!node) return nullptr;
    if (!(node->*init)(std::forward<Args>(args)...)) {
        node->release();
        return nullptr;
    }
    // The pool's next drain drops this reference, so a caller that wants the node for longer must
    // retain it or give it to something that does.
    node->autorelease();
    return node;
}

const char* modeName(ParticleNode::EmitterMode m) {
    return m == ParticleNode::EmitterMode::Gravity ? "gravity" : "radius";
}

const char* positionTypeName(ParticleNode::PositionType t) {
    switch (t) {
        case ParticleNode::PositionType::Free: return "free";
        case ParticleNode::PositionType::Relative: return "relative";
        case ParticleNode::PositionType::Grouped: return "grouped";
    }
    return "?";
}

}  // namespace

ParticleNode* ParticleNode::createFromFile(const std::string& plist) {
    return makeSystem(&ParticleNode::initFromFile, plist);
}

ParticleNode* ParticleNode::createFromMap(const ValueMap& map) {
    return makeSystem(&ParticleNode::initFromMap, map);
}

ParticleNode* ParticleNode::createEmpty(int count) {
    return makeSystem(&ParticleNode::initEmpty, count);
}

bool ParticleNode::init() { return Node::init(); }

bool ParticleNode::initFromFile(const std::string& plist) {
    if (!init()) return false;
    if (plist.empty()) {
        log("ParticleNode: empty particle file name");
        return false;
    }
    const auto info = assets::particle(plist);
    if (!info) {
        log("ParticleNode: particle file \"%s\" does not resolve", plist.c_str());
        return false;
    }
    m_file = plist;
    m_duration = info->duration;
    m_life = info->life;
    // A shipped file is the truth for its own timing; a synthesized one keeps the manifest's.
    if (files().exists(plist)) {
        const ValueMap map = files().readValueMap(plist);
        // An existing file that yields no entries fails the init instead of falling back to the
        // manifest's timing.
        if (map.empty()) {
            log("ParticleNode: particle file \"%s\" could not be read as a property list",
                plist.c_str());
            return false;
        }
        applyTiming(map);
    }
    return true;
}

bool ParticleNode::initFromMap(const ValueMap& map) {
    if (!init()) return false;
    if (map.empty()) {
        log("ParticleNode: empty particle dictionary");
        return false;
    }
    applyTiming(map);
    return true;
}

bool ParticleNode::initEmpty(int count) {
    if (!init()) return false;
    if (count < 0) {
        log("ParticleNode: negative particle count %d", count);
        return false;
    }
    m_totalParticles = count;
    return true;
}

// Overrides just the keys that are present, so in initFromFile a file without "duration" keeps the
// value stored before this call.
void ParticleNode::applyTiming(const ValueMap& map) {
    auto it = map.find("duration");
    if (it != map.end()) m_duration = it->second.asFloat(m_duration);
    it = map.find("particleLifespan");
    if (it != map.end()) m_life = it->second.asFloat(m_life);
}

// ---- timing -----------------------------------------------------------------------------------

void ParticleNode::stopSystem() {
    // A second stop must not move m_endStep: stopped at step 10 and again at 15, the tail still
    // counts from 10.
    if (!m_active) return;
    m_active = false;
    m_endStep = m_steps;
}

// Schedules nothing itself. A finished node still in the scene keeps getting updates, and clearing
// m_finished lets them count again from zero.
void ParticleNode::resetSystem() {
    m_active = true;
    m_finished = false;
    m_steps = 0;
    m_endStep = 0;
}

void ParticleNode::onEnter() {
    Node::onEnter();
    if (!isUpdateScheduled()) scheduleUpdate(0);
}

void ParticleNode::update(float) {
    if (!m_finished) {
        ++m_steps;
        // A negative duration never ends by itself and waits for stopSystem; zero ends at the
        // first update, when m_steps is already 1.
        if (m_active && m_duration >= 0.f &&
            stepsToSeconds(m_steps) + kEpsilon >= static_cast<double>(m_duration)) {
            m_active = false;
            m_endStep = m_steps;
        }
        // Tested in the same call that ends emission, so a zero m_life finishes at once. With a
        // duration of 3 steps and a life of 2, m_endStep is 3 and the system finishes at step 5.
        if (!m_active && stepsToSeconds(m_steps - m_endStep) + kEpsilon >= static_cast<double>(m_life)) {
            m_finished = true;
        }
    }
    // Removing ourselves may drop the last reference held by the parent; the scheduler holds one
    // more while it calls update, and nothing below touches the node afterwards.
    if (m_finished && m_autoRemove && parent()) removeFromParentAndCleanup(true);
}

// ---- settings -----------------------------------------------------------------------------------

void ParticleNode::setTexture(Texture* texture) { m_texture = Ref<Texture>(texture); }

bool ParticleNode::setTexture(const std::string& file) {
    Texture* t = textureStore().addImage(file);
    // A failed lookup returns before m_texture changes, so the earlier texture stays.
    if (!t) {
        log("ParticleNode: texture \"%s\" does not resolve", file.c_str());
        return false;
    }
    setTexture(t);
    return true;
}

std::string ParticleNode::textureKey() const { return m_texture ? m_texture->key() : std::string(); }

std::string ParticleNode::describe() const {
    std::string out = format("particles total=%d active=%d finished=%d steps=%llu duration=%.3f "
                             "life=%.3f autoRemove=%d mode=%s positionType=%s",
                             m_totalParticles, m_active ? 1 : 0, m_finished ? 1 : 0,
                             static_cast<unsigned long long>(m_steps), m_duration, m_life,
                             m_autoRemove ? 1 : 0, modeName(m_emitterMode),
                             positionTypeName(m_positionType));
    if (!m_file.empty()) out += format(" file=\"%s\"", m_file.c_str());
    if (m_texture) out += format(" texture=\"%s\"", m_texture->key().c_str());
    return out;
}

}  // namespace platform
