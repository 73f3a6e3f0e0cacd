#pragma once
// Plays the game's sound effects and music by name ("sound/" + name + ".ogg") through the
// engine's audio. A layer singleton that the root game layer creates fourth.
//
// Effects play only while the sound-effects option is on, and a name that started less than (or
// exactly) its minimum interval ago is held back, so that a burst of equal effects starts the
// sound once. Sound names taken from data tables are played only when made of letters, digits and
// "_" (PlayTableSoundEffect). Music plays only while the music option is on, one piece at a time.
#include <set>
#include <string>
#include <unordered_map>

#include "platform/node.h"

class SoundManager : public platform::LayerNode {
public:
    // The singleton, made on the first call; null when the layer cannot initialise.
    static SoundManager* GetInstance();
    // Removes the instance from its parent with cleanup and forgets it; false when none exists.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "SoundManager"; }

    // Plays an effect once at volume 1, unless the sound-effects option is off or the same name
    // started no more than `minIntervalMs` milliseconds ago. With `track` the id is kept for
    // StopAllSoundEffect.
    void PlaySoundEffect(std::string name, long long minIntervalMs = 150, bool track = false);
    // PlaySoundEffect for a name read from a data table: only a non-empty name of letters, digits
    // and "_" is played, so table text never reaches a file path; any other name plays nothing
    // and is logged once per name.
    void PlayTableSoundEffect(const std::string& name, long long minIntervalMs = 150, bool track = false);
    // Whether a table's sound name is one PlayTableSoundEffect plays.
    static bool isPlayableTableSoundName(const std::string& name);
    // Stops every tracked effect, in increasing id order, and forgets them.
    void StopAllSoundEffect();
    // Plays "Coin_Loop" once (no replay interval) and keeps its id, while sound effects are on.
    void PlaySoundEffectForLoopCoin();
    // Stops the kept coin sound.
    void StopSoundEffectForLoopCoin();
    // Starts music while the music option is on and no music plays; otherwise does nothing, even
    // for another name: callers stop the music before changing it.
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
    // An option of the options topic; false (logged) when the topic cannot be reached.
    static bool isOptionOn(int option);

    static SoundManager* m_pInstance;

    // The id of the last coin sound; -1 while none is kept.
    int m_nCoinSoundId = -1;
    int m_nBGMId = -1;
    std::multiset<int> m_setTrackedEffectIds;
    // Full path -> wall-clock millisecond at which that sound last started.
    std::unordered_map<std::string, long long> m_mapLastPlayMillis;
    // Table sound names refused so far (each is logged once).
    std::set<std::string> m_setRefusedTableNames;
};
