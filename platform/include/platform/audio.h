#pragma once
// Audio stand-in: nothing is heard; every request is journaled and each sound keeps a state.
//
// Ids are 0, 1, 2 ... in play order (a refused play takes no id). A play resolves its file through
// the asset look-up (assets::sound): in strict mode, or for a denied or `missing` name, it gives -1.
// A non-looping sound finishes once its length (manifest, default 1 s) has passed on the
// monotonic clock, not counting paused time. The finish is noticed by every call on the engine
// and by update(), which the runtime calls once per frame so the finish is journaled in the frame
// it happens.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class SoundState {
    None,      // no sound has this id
    Playing,
    Paused,
    Stopped,   // stopped by stop / stopAll / end
    Finished,  // a non-looping sound that reached its length
};

struct SoundRecord {
    std::uint64_t frame = 0;
    std::int64_t millis = 0;     // monotonic ms of the request (of the end, for "finished")
    std::string op;              // play stop pause resume pauseAll resumeAll stopAll end finished
    int id = -1;                 // -1 for whole-engine requests and refused plays
    std::string path;            // the sound's file ("" when the id is unknown)
    bool loop = false;
    float volume = 1.f;
    bool filePresent = false;    // the file exists under the asset root
};

// One journal line, e.g. "sound play sound/BGM_Title.ogg loop".
std::string describe(const SoundRecord& r);

class AudioEngine {
public:
    using Listener = std::function<void(const SoundRecord&)>;

    // The sound's id, or -1 when its file does not resolve.
    int play(const std::string& path, bool loop = false, float volume = 1.f);
    // Requests for an unknown or already ended id are journaled and change nothing.
    void stop(int id);
    void pause(int id);
    void resume(int id);
    // Pauses every playing sound; resumeAll resumes only the sounds pauseAll paused.
    void pauseAll();
    void resumeAll();
    void stopAll();
    // Stops everything (shutdown). Later plays still work; ids keep counting.
    void end();
    SoundState state(int id);

    // Ends the sounds whose length has passed (called by the runtime once per frame).
    void update();

    const std::vector<SoundRecord>& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }
    // Called with every journal record as it is added (the runner's --journal lines).
    void setListener(Listener fn) { m_listener = std::move(fn); }
    // Forgets every sound and the journal; the next play gets id 0 (harness boot).
    void reset();

private:
    struct Voice {
        std::string path;
        bool loop = false;
        float volume = 1.f;
        bool filePresent = false;
        SoundState state = SoundState::Playing;
        bool pausedByAll = false;
        std::int64_t endMicros = 0;        // while playing, non-looping
        std::int64_t remainingMicros = 0;  // while paused, non-looping
    };
    Voice* find(int id);
    void settle();
    void record(const std::string& op, int id, const Voice* v, std::int64_t millis = -1);
    void pauseVoice(Voice& v, std::int64_t now);
    void resumeVoice(Voice& v, std::int64_t now);
    void stopActive();
    std::vector<Voice> m_voices;  // index = id
    std::vector<int> m_active;    // ids playing or paused, ascending
    std::vector<int> m_finishedBuffer;  // settle's reused list of the sounds that just ended
    std::vector<SoundRecord> m_journal;
    Listener m_listener;
};

// The process's audio engine (engine thread only).
AudioEngine& audio();

}  // namespace platform
