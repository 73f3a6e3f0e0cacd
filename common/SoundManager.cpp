#include "common/SoundManager.h"

#include <new>
#include <utility>

#include "common/LayerSingleton.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {
const char* const kCoinLoopSound = "Coin_Loop";
}  // namespace

SoundManager* SoundManager::m_pInstance = nullptr;

SoundManager* SoundManager::GetInstance() {
    return createLayerSingleton(m_pInstance, [] { return new (std::nothrow) SoundManager(); });
}

bool SoundManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

bool SoundManager::init() {
    return platform::LayerNode::init();
}

SoundManager::~SoundManager() {
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
}

bool SoundManager::isOptionOn(int option) {
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* options = save ? save->GetDataInfo(UserSaveData::OPTION_INFO) : nullptr;
    if (!options) {
        platform::log("SoundManager: no options topic, option %d taken as off", option);
        return false;
    }
    return options->GetOptionInfo(static_cast<DataInfo::eOptionInfo>(option));
}

std::string SoundManager::changeSoundFileName(std::string name) {
    return "sound/" + name + ".ogg";
}

void SoundManager::PlaySoundEffect(std::string name, long long minIntervalMs, bool track) {
    // Nothing plays and no start is recorded, so the first call after the option comes back on
    // plays at once.
    if (!isOptionOn(DataInfo::OPTION_SOUND_EFFECT)) return;
    const std::string path = changeSoundFileName(std::move(name));
    // The monotonic clock follows the frames and never goes back, so setting the wall clock
    // back cannot silence effects.
    const long long now = static_cast<long long>(platform::clock::monotonicMillis());

    auto it = m_mapLastPlayMillis.find(path);
    if (it == m_mapLastPlayMillis.end()) {
        m_mapLastPlayMillis.emplace(path, now);
    } else {
        // Held back within the interval, inclusive; a held-back call keeps the recorded start.
        if (now - it->second <= minIntervalMs) return;
        it->second = now;
    }

    const int id = platform::audio().play(path, false, 1.0f);
    // A refused play has no id to stop later.
    if (track && id != -1) m_setTrackedEffectIds.insert(id);
}

bool SoundManager::isPlayableTableSoundName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') return false;
    }
    return true;
}

void SoundManager::PlayTableSoundEffect(const std::string& name, long long minIntervalMs, bool track) {
    if (!isPlayableTableSoundName(name)) {
        if (m_setRefusedTableNames.insert(name).second) {
            platform::log("[SoundManager] table sound name \"%s\" is not played", name.c_str());
        }
        return;
    }
    PlaySoundEffect(name, minIntervalMs, track);
}

void SoundManager::StopAllSoundEffect() {
    for (int id : m_setTrackedEffectIds) platform::audio().stop(id);
    m_setTrackedEffectIds.clear();
}

void SoundManager::PlaySoundEffectForLoopCoin() {
    if (!isOptionOn(DataInfo::OPTION_SOUND_EFFECT)) return;
    m_nCoinSoundId = platform::audio().play(changeSoundFileName(kCoinLoopSound), false, 1.0f);
}

void SoundManager::StopSoundEffectForLoopCoin() {
    // Only a coin sound this manager started is stopped: ids count from 0, so stopping an id that
    // was never a coin sound could end the music or another effect.
    if (m_nCoinSoundId == -1) return;
    platform::audio().stop(m_nCoinSoundId);
    m_nCoinSoundId = -1;
}

void SoundManager::PlayBGM(std::string name, bool loop) {
    if (!isOptionOn(DataInfo::OPTION_MUSIC)) return;
    // One piece of music at a time: callers stop the music before changing it.
    if (m_nBGMId != -1) return;
    m_nBGMId = platform::audio().play(changeSoundFileName(std::move(name)), loop, 1.0f);
}

void SoundManager::StopBGM() {
    if (m_nBGMId == -1) return;
    platform::audio().stop(m_nBGMId);
    m_nBGMId = -1;
}
