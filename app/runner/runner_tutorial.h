#pragma once
// The runner's --tutorial option: the text read into a feature number, and the one call of
// TutorialManager::StartTutorial it asks for, made 1 s after the start show of the level of
// --level has ended (the board's play has begun), or, without --level, 1 s after the title has
// ended.
//
// Invariants: a parse either gives a feature number from kFirstTutorialFeature to
// kLastTutorialFeature or one error line and leaves the number untouched; it never exits, throws
// or reads outside the text. A TutorialCall makes its call at most once, never before its moment,
// and only through the manager, so the step itself decides whether it acts.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::runner {

// The feature numbers of the tutorial steps.
constexpr int kFirstTutorialFeature = 0;
constexpr int kLastTutorialFeature = 38;
// The frame in which the title ends: its two-second wait starts in frame 2.
constexpr std::uint64_t kTitleEndFrame = 2 * 60 + 2;
// The call comes this many frames (1 s) after its moment.
constexpr std::uint64_t kTutorialDelayFrames = 60;

// Reads a run of decimal digits naming a feature number from 0 to 38. False with `error` (one
// line, naming the option) for any other text.
bool parseTutorialFeature(std::string_view text, int& feature, std::string& error);

// The call of one --tutorial option.
class TutorialCall {
public:
    // afterLevel: the moment is the end of the start show of --level's level; else the title's end.
    TutorialCall(int feature, bool afterLevel) : m_nFeature(feature), m_bAfterLevel(afterLevel) {}

    // Between two frames, `frame` the frame that has just run; levelStarted: the runner has
    // started the level of --level. Makes the call once it is due and returns its line
    // ("tutorial: ..."); "" while it is not due and after it was made.
    std::string poll(std::uint64_t frame, bool levelStarted);

    bool made() const { return m_bMade; }
    int feature() const { return m_nFeature; }
    // The frame after which the call is due; 0 while the moment has not come.
    std::uint64_t dueFrame() const { return m_nDueFrame; }

private:
    int m_nFeature;
    bool m_bAfterLevel;
    bool m_bMade = false;
    std::uint64_t m_nDueFrame = 0;
};

}  // namespace velmora::runner
