#include "common/SoundManager.h"

#include <cstdint>
#include <new>
#include <utility>

#include "platform/audio.h"
#include "platform/log.h"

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

std::string SoundManager::changeSoundFileName(std::string name) {
    return "sound/" + name + ".ogg";
}

void SoundManager::PlaySoundEffect(std::string name, long long minIntervalMs, bool track) {
    (void)minIntervalMs;
    (void)track;
    platform::audio().play(changeSoundFileName(std::move(name)), false, 1.0f);
}

void SoundManager::PlayBGM(std::string name, bool loop) {
    // One piece of music at a time: callers stop the music before changing it.
    if (m_nBGMId != -1) return;
    m_nBGMId = platform::audio().play(changeSoundFileName(std::move(name)), loop, 1.0f);
}

void SoundManager::StopBGM() {
    if (m_nBGMId == -1) return;
    platform::audio().stop(m_nBGMId);
    m_nBGMId = -1;
}
