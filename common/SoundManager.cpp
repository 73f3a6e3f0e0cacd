#include "common/SoundManager.h"

#include <cstdint>
#include <new>
#include <utility>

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
    if (m_pInstance) return m_pInstance;
    SoundManager* layer = new (std::nothrow) SoundManager();
    if (!layer) return nullptr;
    // Stored before the initialisation, so that anything it creates reaches this instance.
    m_pInstance = layer;
    platform::log("m_pInstance: %d",
                  static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(layer))));
    if (!layer->init()) {
        platform::log("m_pInstance not init");
        m_pInstance = nullptr;
        layer->release();
        return nullptr;
    }
    platform::log("m_pInstance init");
    layer->autorelease();
    return layer;
}

bool SoundManager::DestroyInstance() {
    if (!m_pInstance) return false;
    SoundManager* layer = m_pInstance;
    m_pInstance = nullptr;
    layer->removeFromParentAndCleanup(true);
    return true;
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
    const long long now = static_cast<long long>(platform::clock::nowMillis());

    auto it = m_mapLastPlayMillis.find(path);
    if (it == m_mapLastPlayMillis.end()) {
        m_mapLastPlayMillis.emplace(path, now);
    } else {
        // Held back within the interval, inclusive; a held-back call keeps the recorded start,
        // and a clock set back holds the sound until it passes that start plus the interval.
        if (now - it->second <= minIntervalMs) return;
        it->second = now;
    }

    const int id = platform::audio().play(path, false, 1.0f);
    // A refused play has no id to stop later.
    if (track && id != -1) m_setTrackedEffectIds.insert(id);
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
