// The audio stand-in: the voices by id, the ids still playing or paused, and the request journal.
// Every call first settles the sounds whose length has passed; settling reuses its buffers, so a
// frame in which no sound starts or ends allocates nothing here.
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {

AudioEngine& audio() {
    static AudioEngine instance;
    return instance;
}

std::string describe(const SoundRecord& r) {
    std::string line = "sound " + r.op;
    if (!r.path.empty()) line += " " + r.path;
    if (r.op == "play") {
        if (r.loop) line += " loop";
        if (r.volume != 1.f) line += format(" volume %g", static_cast<double>(r.volume));
        if (r.id < 0) line += " refused";
    } else if (r.id >= 0 && r.path.empty()) {
        line += format(" id %d (unknown)", r.id);
    }
    return line;
}

AudioEngine::Voice* AudioEngine::find(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= m_voices.size()) return nullptr;
    return &m_voices[static_cast<std::size_t>(id)];
}

void AudioEngine::record(const std::string& op, int id, const Voice* v, std::int64_t millis) {
    SoundRecord r;
    r.frame = Runtime::exists() ? Runtime::instance().frameIndex() : 0;
    r.millis = millis >= 0 ? millis : clock::monotonicMillis();
    r.op = op;
    r.id = id;
    if (v) {
        r.path = v->path;
        r.loop = v->loop;
        r.volume = v->volume;
        r.filePresent = v->filePresent;
    }
    m_journal.push_back(r);
    // The listener gets its own copy: it may call back into the engine.
    if (m_listener) m_listener(r);
}

void AudioEngine::settle() {
    if (m_active.empty()) return;
    const std::int64_t now = clock::monotonicMicros();
    // The finished list reuses its buffer. Journaling below calls the listener, which may call
    // back into the engine and settle again: the nested call finds the buffer taken (empty) and
    // makes its own, so the two never share one.
    std::vector<int> finished;
    finished.swap(m_finishedBuffer);
    finished.clear();
    // The ids still playing or paused are kept in place, in ascending order.
    std::size_t kept = 0;
    for (const int id : m_active) {
        Voice& v = m_voices[static_cast<std::size_t>(id)];
        if (v.state == SoundState::Playing && !v.loop && now >= v.endMicros) {
            v.state = SoundState::Finished;
            finished.push_back(id);
        } else if (v.state == SoundState::Playing || v.state == SoundState::Paused) {
            m_active[kept++] = id;
        }
    }
    m_active.resize(kept);
    // Several sounds ending in one check are journaled in the order they ended (ties by id): an
    // insertion sort, stable and without a scratch buffer, for the few that end together.
    const auto endOf = [this](int id) { return m_voices[static_cast<std::size_t>(id)].endMicros; };
    for (std::size_t i = 1; i < finished.size(); ++i) {
        for (std::size_t j = i; j > 0 && endOf(finished[j - 1]) > endOf(finished[j]); --j) {
            std::swap(finished[j - 1], finished[j]);
        }
    }
    for (const int id : finished) {
        const Voice& v = m_voices[static_cast<std::size_t>(id)];
        record("finished", id, &v, v.endMicros / 1000);
    }
    finished.clear();
    if (finished.capacity() > m_finishedBuffer.capacity()) finished.swap(m_finishedBuffer);
}

void AudioEngine::update() { settle(); }

int AudioEngine::play(const std::string& path, bool loop, float volume) {
    settle();
    const std::optional<assets::SoundInfo> info = assets::sound(path);
    Voice v;
    v.path = path;
    v.loop = loop;
    v.volume = volume;
    v.filePresent = !path.empty() && files().exists(path);
    if (!info) {
        log("audio: \"%s\" does not resolve; not played", path.c_str());
        record("play", -1, &v);
        return -1;
    }
    const double lengthUs = std::floor(static_cast<double>(info->length) * 1e6 + 0.5);
    v.endMicros = clock::monotonicMicros() + static_cast<std::int64_t>(lengthUs);
    m_voices.push_back(v);
    const int id = static_cast<int>(m_voices.size() - 1);
    m_active.push_back(id);
    record("play", id, &m_voices.back());
    return id;
}

void AudioEngine::pauseVoice(Voice& v, std::int64_t now) {
    v.state = SoundState::Paused;
    v.remainingMicros = v.endMicros - now;
}

void AudioEngine::resumeVoice(Voice& v, std::int64_t now) {
    v.state = SoundState::Playing;
    v.pausedByAll = false;
    v.endMicros = now + v.remainingMicros;
}

void AudioEngine::stop(int id) {
    settle();
    Voice* v = find(id);
    if (v && (v->state == SoundState::Playing || v->state == SoundState::Paused)) {
        v->state = SoundState::Stopped;
    }
    record("stop", id, v);
}

void AudioEngine::pause(int id) {
    settle();
    Voice* v = find(id);
    if (v && v->state == SoundState::Playing) pauseVoice(*v, clock::monotonicMicros());
    // An explicit pause belongs to the caller, so resumeAll leaves it paused.
    if (v && v->state == SoundState::Paused) v->pausedByAll = false;
    record("pause", id, v);
}

void AudioEngine::resume(int id) {
    settle();
    Voice* v = find(id);
    if (v && v->state == SoundState::Paused) resumeVoice(*v, clock::monotonicMicros());
    record("resume", id, v);
}

void AudioEngine::pauseAll() {
    settle();
    const std::int64_t now = clock::monotonicMicros();
    for (int id : m_active) {
        Voice& v = m_voices[static_cast<std::size_t>(id)];
        if (v.state == SoundState::Playing) {
            pauseVoice(v, now);
            v.pausedByAll = true;
        }
    }
    record("pauseAll", -1, nullptr);
}

void AudioEngine::resumeAll() {
    settle();
    const std::int64_t now = clock::monotonicMicros();
    for (int id : m_active) {
        Voice& v = m_voices[static_cast<std::size_t>(id)];
        if (v.state == SoundState::Paused && v.pausedByAll) resumeVoice(v, now);
    }
    record("resumeAll", -1, nullptr);
}

void AudioEngine::stopActive() {
    for (int id : m_active) m_voices[static_cast<std::size_t>(id)].state = SoundState::Stopped;
    m_active.clear();
}

void AudioEngine::stopAll() {
    settle();
    stopActive();
    record("stopAll", -1, nullptr);
}

void AudioEngine::end() {
    settle();
    stopActive();
    record("end", -1, nullptr);
}

SoundState AudioEngine::state(int id) {
    settle();
    const Voice* v = find(id);
    return v ? v->state : SoundState::None;
}

void AudioEngine::reset() {
    m_voices.clear();
    m_finishedBuffer.clear();
    m_active.clear();
    m_journal.clear();
}

}  // namespace platform
