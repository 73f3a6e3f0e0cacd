#pragma once
// Plays the game's sound effects and music by name ("sound/" + name + ".ogg") through the
// engine's audio. A layer singleton that the root game layer creates fourth.
#include <string>

#include "platform/node.h"

class SoundManager : public platform::LayerNode {
public:
    // The singleton, made on the first call; null when the layer cannot initialise.
    static SoundManager* GetInstance();
    // Removes the instance from its parent with cleanup and forgets it; false when none exists.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "SoundManager"; }

    // Plays an effect once. `minIntervalMs` and `track` are accepted; the replay interval and
    // the tracking come with the options.
    void PlaySoundEffect(std::string name, long long minIntervalMs = 150, bool track = false);
    // Starts music unless music already plays.
    void PlayBGM(std::string name, bool loop = true);
    // Stops the music, if any.
    void StopBGM();
    // The full path of a sound name.
    std::string changeSoundFileName(std::string name);

    // The audio id of the playing music, -1 while none plays.
    int getBGMId() const { return m_nBGMId; }

protected:
    SoundManager() = default;
    ~SoundManager() override;

private:
    static SoundManager* m_pInstance;

    int m_nBGMId = -1;
};
