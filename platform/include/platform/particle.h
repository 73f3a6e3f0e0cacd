#pragma once
// Particle systems. Nothing is simulated headless: a system records its settings and keeps the
// timing the game observes, namely when emission ends and when the last particle would have died.
//
// Timing is counted in the node's own per-frame updates (one update = one step of kFrameDt):
//   - emission runs from the (re)start and ends in the step where steps * dt + 1e-6 >= duration
//     (duration -1 = endless), or at stopSystem();
//   - the system is finished once one particle life has passed after emission ended
//     (steps since the end * dt + 1e-6 >= life). With auto-remove on, the node then removes
//     itself from its parent with cleanup, inside its own update.
// Only the base life counts here; its variance is recorded but does not lengthen the timing.
#include <cstdint>
#include <string>

#include "platform/frames.h"
#include "platform/geometry.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/value.h"

namespace platform {

class ParticleNode : public Node {
public:
    enum class EmitterMode { Gravity, Radius };
    enum class PositionType { Free, Relative, Grouped };

    static constexpr float kDurationInfinity = -1.f;
    static constexpr float kDefaultDuration = 1.0f;
    static constexpr float kDefaultLife = 0.5f;

    // From a particle property list. The file's "duration" and "particleLifespan" keys are used
    // when it exists; a file that is not shipped is synthesized (manifest timing, else the
    // defaults). Null when the name does not resolve (strict mode, deny list) or when a shipped
    // file cannot be parsed.
    static ParticleNode* createFromFile(const std::string& plist);
    // From an already parsed dictionary; null for an empty map (what a failed read gives).
    static ParticleNode* createFromMap(const ValueMap& map);
    // A system built in code, with room for `count` particles; null for a negative count.
    static ParticleNode* createEmpty(int count);

    bool init() override;
    bool initFromFile(const std::string& plist);
    bool initFromMap(const ValueMap& map);
    bool initEmpty(int count);
    const char* typeName() const override { return "Particle"; }

    // The file it was made from ("" for maps and empty systems).
    const std::string& file() const { return m_file; }

    // ---- timing ---------------------------------------------------------------------------
    // Any negative duration is endless (kDurationInfinity is the usual value).
    void setDuration(float seconds) { m_duration = seconds; }
    float duration() const { return m_duration; }
    void setLife(float seconds) { m_life = seconds; }
    float life() const { return m_life; }
    void setLifeVar(float v) { m_lifeVar = v; }
    float lifeVar() const { return m_lifeVar; }

    // Ends emission now; the system finishes one life later. No effect when already stopped.
    void stopSystem();
    // Restarts emission from the beginning (also after it finished).
    void resetSystem();
    // True while emitting.
    bool isActive() const { return m_active; }
    // True once emission has ended and one life has passed.
    bool isFinished() const { return m_finished; }
    // Updates counted since the last (re)start.
    std::uint64_t elapsedSteps() const { return m_steps; }

    void setAutoRemoveOnFinish(bool v) { m_autoRemove = v; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    // ---- recorded settings ----------------------------------------------------------------
    void setTotalParticles(int n) { m_totalParticles = n; }
    int totalParticles() const { return m_totalParticles; }
    void setEmissionRate(float r) { m_emissionRate = r; }
    float emissionRate() const { return m_emissionRate; }

    void setEmitterMode(EmitterMode m) { m_emitterMode = m; }
    EmitterMode emitterMode() const { return m_emitterMode; }
    void setPositionType(PositionType t) { m_positionType = t; }
    PositionType positionType() const { return m_positionType; }
    void setPosVar(const Vec2& v) { m_posVar = v; }
    const Vec2& posVar() const { return m_posVar; }

    // Gravity mode.
    void setGravity(const Vec2& g) { m_gravity = g; }
    const Vec2& gravity() const { return m_gravity; }
    void setSpeed(float v) { m_speed = v; }
    float speed() const { return m_speed; }
    void setSpeedVar(float v) { m_speedVar = v; }
    float speedVar() const { return m_speedVar; }
    void setTangentialAccel(float v) { m_tangentialAccel = v; }
    float tangentialAccel() const { return m_tangentialAccel; }
    void setTangentialAccelVar(float v) { m_tangentialAccelVar = v; }
    float tangentialAccelVar() const { return m_tangentialAccelVar; }
    void setRadialAccel(float v) { m_radialAccel = v; }
    float radialAccel() const { return m_radialAccel; }
    void setRadialAccelVar(float v) { m_radialAccelVar = v; }
    float radialAccelVar() const { return m_radialAccelVar; }

    // Radius mode.
    void setStartRadius(float v) { m_startRadius = v; }
    float startRadius() const { return m_startRadius; }
    void setStartRadiusVar(float v) { m_startRadiusVar = v; }
    float startRadiusVar() const { return m_startRadiusVar; }
    void setEndRadius(float v) { m_endRadius = v; }
    float endRadius() const { return m_endRadius; }
    void setEndRadiusVar(float v) { m_endRadiusVar = v; }
    float endRadiusVar() const { return m_endRadiusVar; }
    void setRotatePerSecond(float v) { m_rotatePerSecond = v; }
    float rotatePerSecond() const { return m_rotatePerSecond; }
    void setRotatePerSecondVar(float v) { m_rotatePerSecondVar = v; }
    float rotatePerSecondVar() const { return m_rotatePerSecondVar; }

    // Both modes.
    void setAngle(float deg) { m_angle = deg; }
    float angle() const { return m_angle; }
    void setAngleVar(float deg) { m_angleVar = deg; }
    float angleVar() const { return m_angleVar; }
    void setStartSize(float v) { m_startSize = v; }
    float startSize() const { return m_startSize; }
    void setStartSizeVar(float v) { m_startSizeVar = v; }
    float startSizeVar() const { return m_startSizeVar; }
    void setEndSize(float v) { m_endSize = v; }
    float endSize() const { return m_endSize; }
    void setEndSizeVar(float v) { m_endSizeVar = v; }
    float endSizeVar() const { return m_endSizeVar; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& startColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    const Color4F& startColorVar() const { return m_startColorVar; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& endColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }
    const Color4F& endColorVar() const { return m_endColorVar; }
    void setStartSpin(float deg) { m_startSpin = deg; }
    float startSpin() const { return m_startSpin; }
    void setStartSpinVar(float deg) { m_startSpinVar = deg; }
    float startSpinVar() const { return m_startSpinVar; }
    void setEndSpin(float deg) { m_endSpin = deg; }
    float endSpin() const { return m_endSpin; }
    void setEndSpinVar(float deg) { m_endSpinVar = deg; }
    float endSpinVar() const { return m_endSpinVar; }

    // The texture the particles draw with (retained). The file form goes through the texture
    // store and returns false (nothing changes) when the picture does not resolve.
    void setTexture(Texture* texture);
    bool setTexture(const std::string& file);
    Texture* texture() const { return m_texture.get(); }
    // The texture's key, "" without one.
    std::string textureKey() const;

    // Default ONE / ONE_MINUS_SRC_ALPHA.
    void setBlend(int src, int dst) { m_blend = BlendFunc{src, dst}; }
    void setBlend(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& blend() const { return m_blend; }

    // ---- node hooks -----------------------------------------------------------------------
    // Registers the per-frame update (priority 0) if it is not registered yet.
    void onEnter() override;
    // One step of the system's clock.
    void update(float dt) override;
    std::string describe() const override;

private:
    void applyTiming(const ValueMap& map);

    std::string m_file;

    float m_duration = kDefaultDuration;
    float m_life = kDefaultLife;
    float m_lifeVar = 0.f;
    bool m_active = true;
    bool m_finished = false;
    bool m_autoRemove = false;
    std::uint64_t m_steps = 0;     // updates since the last (re)start
    std::uint64_t m_endStep = 0;   // the step count at which emission ended

    int m_totalParticles = 0;
    float m_emissionRate = 0.f;
    EmitterMode m_emitterMode = EmitterMode::Gravity;
    PositionType m_positionType = PositionType::Free;
    Vec2 m_posVar;

    Vec2 m_gravity;
    float m_speed = 0.f, m_speedVar = 0.f;
    float m_tangentialAccel = 0.f, m_tangentialAccelVar = 0.f;
    float m_radialAccel = 0.f, m_radialAccelVar = 0.f;

    float m_startRadius = 0.f, m_startRadiusVar = 0.f;
    float m_endRadius = 0.f, m_endRadiusVar = 0.f;
    float m_rotatePerSecond = 0.f, m_rotatePerSecondVar = 0.f;

    float m_angle = 0.f, m_angleVar = 0.f;
    float m_startSize = 0.f, m_startSizeVar = 0.f;
    float m_endSize = 0.f, m_endSizeVar = 0.f;
    Color4F m_startColor, m_startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F m_endColor, m_endColorVar{0.f, 0.f, 0.f, 0.f};
    float m_startSpin = 0.f, m_startSpinVar = 0.f;
    float m_endSpin = 0.f, m_endSpinVar = 0.f;

    Ref<Texture> m_texture;
    BlendFunc m_blend;
};

}  // namespace platform
