// The board's break effects on the effect layer: the fragment throws (MakeBreakEffect,
// MakeBreakEffectBig and the tunable MakeBreakEffectBigNew), the spinning double flash, the free
// particle, the glow over a HUD button, the arrival of a collected picture at its mission cell
// and the node remover.
//
// Invariants:
// - every node made here belongs to its parent from the moment it is added and removes itself at
//   the end of its chain; the caller keeps no handle;
// - every random number comes from the engine's shared generator, drawn in the order the pieces
//   are built, so a seeded generator replays a throw exactly;
// - a frame-name format from a caller never reaches printf: only a text with exactly one integer
//   field is accepted, and the name is built as prefix + number + suffix; anything else throws
//   nothing (logged once per call);
// - the call-back of a throw runs on this layer once, after the delay, also when every piece was
//   skipped.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using EaseKind = act::EaseKind;

namespace {

// A formatted frame name holds at most this many characters.
constexpr std::size_t kMaxFrameNameLength = 127;

// The fragment throws: the fade starts 0.4 s after the piece shows and lasts 0.1 s; the rise
// lasts 0.05 s and the fall 0.5 s, so a piece is removed 0.55 s after it shows.
constexpr float kPieceFadeWait = 0.4f;
constexpr float kPieceFadeSeconds = 0.1f;
constexpr float kPieceFirstSpinSeconds = 0.6f;
constexpr float kPieceDriftSeconds = 1.8f;
constexpr float kPieceRiseSeconds = 0.05f;
constexpr float kPieceFallSeconds = 0.5f;
constexpr float kPieceSecondSpinSeconds = 1.8f;
constexpr float kDriftEaseRate = 0.9f;
constexpr float kRiseEaseRate = 0.5f;
constexpr float kFallEaseRate = 0.4f;

// One row of the throw's table, chosen by piece number mod 4.
struct PieceRow {
    float offsetX, offsetY;
    int riseMin, riseMax;
    float fall, bigFall;  // MakeBreakEffect, MakeBreakEffectBig
    int driftMax;
    float driftSign;
};
constexpr PieceRow kPieceRows[4] = {
    {10.f, 10.f, 5, 20, 750.f, 550.f, 150, 1.f},
    {-10.f, 10.f, 10, 30, 700.f, 500.f, 300, 1.f},
    {10.f, -10.f, 5, 20, 750.f, 550.f, 150, -1.f},
    {-10.f, -10.f, 10, 30, 700.f, 500.f, 300, -1.f},
};

// The spinning flash: two copies at this opacity, turning once in 0.11 s, gone after 0.15 s.
constexpr std::uint8_t kFlashOpacity = 200;
constexpr float kFlashSpinSeconds = 0.11f;
constexpr float kFlashWait = 0.1f;
constexpr float kFlashFadeSeconds = 0.05f;

// The glow over a HUD button, in units of the caller's duration unit.
constexpr float kGlowStartScale = 0.5f;
constexpr float kGlowScale = 1.1f;
constexpr std::uint8_t kGlowOpacity = 155;
constexpr float kGlowStagger = 0.2f;
constexpr float kGlowFadeIn = 0.4f;
constexpr float kGlowSwell = 0.5f;
constexpr float kGlowHold = 0.3f;
constexpr float kGlowFadeOut = 0.2f;

// The arrival sound of a collected picture and its minimum replay interval.
constexpr const char* kArrivalSound = "EFF_Mission_get";
constexpr long long kArrivalSoundIntervalMs = 150;

float nonNegative(float seconds) { return seconds < 0.f ? 0.f : seconds; }

// A frame-name format split around its one integer field: prefix (with "%%" read as "%"), the
// field's flags and width, and the suffix.
struct FrameFormat {
    std::string prefix;
    std::string field;  // the flags and width, e.g. "02"
    std::string suffix;
};

// True when `format` holds exactly one conversion and it is an integer one ("%02d", "%d", "%i");
// "%%" is a plain percent sign. Fills `out` with the pieces around the field.
bool hasOneIntegerField(const std::string& format, FrameFormat* out = nullptr) {
    FrameFormat parts;
    std::string* text = &parts.prefix;
    int fields = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            *text += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            *text += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && format[j] != '\0' && std::strchr("-+ #0123456789", format[j])) ++j;
        if (j >= format.size() || (format[j] != 'd' && format[j] != 'i')) return false;
        if (++fields > 1) return false;
        parts.field = format.substr(i + 1, j - i - 1);
        text = &parts.suffix;
        i = j;
    }
    if (fields != 1) return false;
    if (out) *out = std::move(parts);
    return true;
}

// The frame name for number n; false when it would be longer than a frame name may be.
bool frameNameFor(const FrameFormat& format, int n, std::string& name) {
    // The field holds only flags and digits, so this conversion takes exactly the one int.
    const std::string conversion = "%" + format.field + "d";
    char number[kMaxFrameNameLength + 1];
    const int written = std::snprintf(number, sizeof(number), conversion.c_str(), n);
    if (written < 0 || std::size_t(written) >= sizeof(number)) return false;
    name = format.prefix + number + format.suffix;
    return name.size() <= kMaxFrameNameLength;
}

// The one log line of a call whose format is refused.
void logBadFormat(const char* what, const std::string& format) {
    platform::log("[FxManager] %s: \"%s\" is not a frame-name format with one integer field; nothing is thrown", what,
                  format.c_str());
}

// Runs `done` on the effect layer `seconds` after now, so that it runs even when no piece was made.
void runCallBackAfter(FxManager& fx, float seconds, FxManager::Callback done) {
    fx.run(act::sequence({act::wait(seconds), act::call(std::move(done))}));
}

// The throw shared by MakeBreakEffect and MakeBreakEffectBig; `big` picks the heavier pieces.
void throwBreakPieces(FxManager& fx, const platform::Vec2& point, const std::string& format, int pieces, int waves,
                      float delay, float scale, FxManager::Callback done, float riseScale, bool big,
                      const char* what) {
    using platform::random::randInt;
    const float start = nonNegative(delay);
    if (!fx.isRunning()) {
        // Pieces outside the running scene would never move nor leave.
        platform::log("[FxManager] %s: the layer is not in the running scene; nothing is thrown", what);
        if (done) done();
        return;
    }
    FrameFormat parts;
    if (!hasOneIntegerField(format, &parts)) {
        logBadFormat(what, format);
        waves = 0;
    }
    bool tooLong = false;
    for (int wave = 1; wave <= waves; ++wave) {
        for (int k = 0; k < pieces; ++k) {
            std::string name;
            if (!frameNameFor(parts, k + 1, name)) {
                tooLong = true;
                continue;
            }
            platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(name);
            if (!piece) continue;
            fx.addChild(piece, FxManager::kBreakPieceZ);
            piece->setScale(scale);
            piece->setVisible(false);

            const int firstSpin = big ? randInt(560, 720) : randInt(360, 720);
            const PieceRow& row = kPieceRows[k % 4];
            const float rise = float(int(float(randInt(row.riseMin, row.riseMax)) * float(wave) * riseScale));
            const float drawn = float(randInt(0, row.driftMax));
            const float drift = row.driftSign * (big ? 2.f * drawn * riseScale : drawn);
            const float fall = big ? row.bigFall : row.fall;
            const int secondSpin = randInt(-400, 400);

            piece->setPosition(point + platform::Vec2(row.offsetX, row.offsetY));
            piece->run(act::sequence(
                {act::wait(start), act::show(),
                 act::together(
                     {act::ease(EaseKind::PowerIn, act::moveBy(kPieceDriftSeconds, platform::Vec2(drift, 0.f)),
                                kDriftEaseRate),
                      act::sequence(
                          {act::ease(EaseKind::PowerIn, act::moveBy(kPieceRiseSeconds, platform::Vec2(0.f, rise)),
                                     kRiseEaseRate),
                           act::ease(EaseKind::PowerOut,
                                     act::moveBy(kPieceFallSeconds, platform::Vec2(0.f, rise - fall)), kFallEaseRate),
                           act::removeSelf()}),
                      act::sequence({act::wait(kPieceFadeWait), act::fadeOut(kPieceFadeSeconds)}),
                      act::rotateBy(kPieceFirstSpinSeconds, float(firstSpin)),
                      act::rotateBy(kPieceSecondSpinSeconds, float(secondSpin))})}));
        }
    }
    if (tooLong) platform::log("[FxManager] %s: \"%s\" makes frame names that are too long", what, format.c_str());
    if (done) runCallBackAfter(fx, start, std::move(done));
}

}  // namespace

// ---- the fragment throws ----------------------------------------------------------------------

void FxManager::MakeBreakEffect(const platform::Vec2& point, const std::string& format, int pieces, int waves,
                                float delay, float scale, Callback done, float riseScale) {
    throwBreakPieces(*this, point, format, pieces, waves, delay, scale, std::move(done), riseScale, false,
                     "MakeBreakEffect");
}

void FxManager::MakeBreakEffectBig(const platform::Vec2& point, const std::string& format, int pieces, int waves,
                                   float delay, float scale, Callback done, float riseScale) {
    throwBreakPieces(*this, point, format, pieces, waves, delay, scale, std::move(done), riseScale, true,
                     "MakeBreakEffectBig");
}

void FxManager::MakeBreakEffectBigNew(const platform::Vec2& point, const std::string& format, int pieces, int waves,
                                      float delay, float scale, Callback done, float fDriftScale, float fRiseScale,
                                      float fFadeDelayScale, float fDriftTimeScale, float fJumpTimeScale,
                                      float fSpinTimeScale, float fFadeDelayMin, float fFadeDelayMax,
                                      float fRiseTimeMin, float fRiseTimeMax, float fFallTimeMin, float fFallTimeMax,
                                      float fDriftTimeMin, float fDriftTimeMax, float fSpinTimeMin, float fSpinTimeMax,
                                      float fDriftMin, float fDriftMax, float fOffsetMin, float fOffsetMax) {
    using platform::random::randInt;
    using platform::random::randReal;
    const char* const what = "MakeBreakEffectBigNew";
    const float start = nonNegative(delay);
    if (!isRunning()) {
        // Pieces outside the running scene would never move nor leave.
        platform::log("[FxManager] MakeBreakEffectBigNew: the layer is not in the running scene; nothing is thrown");
        if (done) done();
        return;
    }
    FrameFormat parts;
    if (!hasOneIntegerField(format, &parts)) {
        logBadFormat(what, format);
        waves = 0;
    }
    bool tooLong = false;
    for (int wave = 0; wave < waves; ++wave) {
        for (int k = 0; k < pieces; ++k) {
            const float side = randInt(0, 1) == 1 ? 1.f : -1.f;
            std::string name;
            if (!frameNameFor(parts, k + 1, name)) {
                tooLong = true;
                continue;
            }
            platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(name);
            if (!piece) continue;
            addChild(piece, kBreakPieceZ);
            piece->setScale(scale);
            piece->setVisible(false);

            const float fadeWait = nonNegative(randReal(fFadeDelayMin, fFadeDelayMax) * fFadeDelayScale);
            const int firstSpin = randInt(560, 720);
            const float a = randReal(fOffsetMin, fOffsetMax);
            const float b = randReal(fOffsetMin, fOffsetMax);
            const int kind = k % 4;
            platform::Vec2 from;
            switch (kind) {
                case 0: from = platform::Vec2(point.x - a, point.y + b); break;
                case 1: from = platform::Vec2(point.x + a, point.y + b); break;
                case 2: from = platform::Vec2(point.x - float(int(a)), point.y - float(int(b))); break;
                default: from = platform::Vec2(point.x + float(int(a)), point.y - float(int(b))); break;
            }
            // Odd pieces rise higher and drift up to twice as far; the fourth of each four falls
            // shorter and faster and always drifts toward +x.
            const bool high = kind % 2 == 1;
            const float rise = float(int(float(high ? randInt(10, 15) : randInt(5, 10)) * fRiseScale));
            const float drop = kind == 3 ? 500.f : (high ? 800.f : 850.f);
            const float fallTime = kind == 3 ? nonNegative(fJumpTimeScale * 0.5f)
                                             : nonNegative(randReal(fFallTimeMin, fFallTimeMax) * fJumpTimeScale);
            const float distance = randReal(fDriftMin, high ? 2.f * fDriftMax : fDriftMax);
            const float drift = 2.f * distance * fDriftScale * (kind == 3 ? 1.f : side);
            const float driftTime = nonNegative(randReal(fDriftTimeMin, fDriftTimeMax) * fDriftTimeScale);
            const float riseTime = nonNegative(randReal(fRiseTimeMin, fRiseTimeMax) * fJumpTimeScale);
            const int secondSpin = randInt(-400, 400);
            const float u = randReal(fSpinTimeMin, fSpinTimeMax);

            piece->setPosition(from);
            piece->run(act::sequence(
                {act::wait(start), act::show(),
                 act::together(
                     {act::ease(EaseKind::PowerIn, act::moveBy(driftTime, platform::Vec2(drift, 0.f)), kDriftEaseRate),
                      act::sequence(
                          {act::ease(EaseKind::PowerIn, act::moveBy(riseTime, platform::Vec2(0.f, rise)),
                                     kRiseEaseRate),
                           act::ease(EaseKind::PowerOut, act::moveBy(fallTime, platform::Vec2(0.f, rise - drop)),
                                     kFallEaseRate),
                           act::removeSelf()}),
                      act::sequence({act::wait(fadeWait), act::fadeOut(kPieceFadeSeconds)}),
                      act::rotateBy(nonNegative(fSpinTimeScale * kPieceFirstSpinSeconds), float(firstSpin)),
                      act::rotateBy(u * u, float(secondSpin))})}));
        }
    }
    if (tooLong) platform::log("[FxManager] %s: \"%s\" makes frame names that are too long", what, format.c_str());
    if (done) runCallBackAfter(*this, start, std::move(done));
}

// ---- the spinning flash and the free particle ---------------------------------------------------

void FxManager::MakeEffect(const platform::Vec2& point, const std::string& frame, float scale, platform::Node* parent,
                           int z) {
    platform::Node* holder = parent ? parent : this;
    const int at = parent ? z : m_nZOrderLow;
    for (const float turn : {360.f, -360.f}) {
        platform::SpriteNode* copy = platform::SpriteNode::createWithFrameName(frame);
        if (!copy) continue;
        copy->setScale(scale);
        copy->setOpacity(kFlashOpacity);
        copy->setPosition(point);
        copy->run(act::together({act::rotateBy(kFlashSpinSeconds, turn),
                                 act::sequence({act::wait(kFlashWait), act::fadeOut(kFlashFadeSeconds),
                                                act::removeSelf()})}));
        holder->addChild(copy, at);
    }
}

void FxManager::MakeEffectParticle(const platform::Vec2& point, const std::string& file, float scale, float,
                                   platform::Node* parent, int z) {
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(file);
    if (!particle) {
        platform::log("[FxManager] MakeEffectParticle: no particle system from %s", file.c_str());
        return;
    }
    particle->setPosition(point);
    particle->setScale(scale);
    particle->setAutoRemoveOnFinish(true);
    if (parent) {
        parent->addChild(particle, z);
    } else {
        addChild(particle, m_nZOrderLow);
    }
}

// ---- the glow over a HUD button -----------------------------------------------------------------

void FxManager::Make_effect_Overlay(platform::Node* parent, const std::string& frame, const platform::Vec2& point,
                                    float unit, float delay, int copies) {
    if (!parent) {
        platform::log("[FxManager] Make_effect_Overlay: no parent for %s", frame.c_str());
        return;
    }
    for (int i = 0; i < copies; ++i) {
        platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName(frame);
        if (!glow) continue;
        glow->setPosition(point);
        glow->setOpacity(0);
        glow->setScale(kGlowStartScale);
        glow->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
        parent->addChild(glow);
        glow->run(act::sequence({act::wait(nonNegative(kGlowStagger * unit * float(i) + delay)),
                                 act::together({act::fadeTo(kGlowFadeIn * unit, kGlowOpacity),
                                                act::scaleTo(kGlowSwell * unit, kGlowScale)}),
                                 act::wait(kGlowHold * unit), act::fadeOut(kGlowFadeOut * unit), act::removeSelf()}));
    }
}

// ---- the arrival of a collected picture and the node remover ------------------------------------

void FxManager::makeEffectForNormalBlock(platform::Node* node, int kind) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(kArrivalSound, kArrivalSoundIntervalMs, false);
    }
    if (node) {
        node->setVisible(false);
        node->run(act::removeSelf());
    } else {
        platform::log("[FxManager] makeEffectForNormalBlock: no picture for mission kind %d", kind);
    }
    // The pulse does not depend on the sound: a held-back sound still counts the arrival.
    UIManager* ui = UIManager::PeekInstance();
    if (MainHud* hud = ui ? ui->getMainHud() : nullptr) hud->MakeMissionIconToPulsated(kind);
}

void FxManager::delete_ActionImage(platform::Node* node) {
    if (!node || !node->parent()) return;
    node->removeFromParentAndCleanup(true);
}
