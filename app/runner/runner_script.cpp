// The runner's script reader and the number forms it shares with the command line (see
// runner_script.h). Numbers are read with the C library on a copy of the word and must use the
// whole word; a conversion to an integer or a float happens only after a range check, so no
// value of the text can overflow one.
#include "app/runner/runner_script.h"

#include <vector>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace velmora::runner {

namespace {

// Whitespace between the words of a line.
constexpr std::string_view kBlanks = " \t\r\v\f";
// A hair under a whole frame still counts as that frame, so that 0.05 s is 3 frames although
// 0.05 x 60 is a little above 3 in binary.
constexpr double kFrameRoundingSlack = 1e-6;
// 2^63: the first frame count the signed 64-bit frame counter cannot hold (exact in a double).
constexpr double kFrameCounterEnd = 9223372036854775808.0;
// An unknown word is quoted in an error line up to this many characters.
constexpr std::size_t kQuotedWordMax = 40;

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(kBlanks, pos);
        if (start == std::string_view::npos) break;
        std::size_t end = line.find_first_of(kBlanks, start);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

// A word as it may appear in a one-line message: printable ASCII, others shown as '?', cut short.
std::string quoted(std::string_view word) {
    std::string text;
    for (char c : word.substr(0, kQuotedWordMax)) text += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (word.size() > kQuotedWordMax) text += "...";
    return text;
}

bool parseInt(std::string_view text, int& out) {
    std::int64_t v = 0;
    if (!parseWholeNumber(text, v) || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseCoordinate(std::string_view text, float& out) {
    double v = 0;
    if (!parseDecimalNumber(text, v) || std::fabs(v) > double(FLT_MAX)) return false;
    out = static_cast<float>(v);
    return true;
}

bool kindNamed(std::string_view name, ScriptEventKind& kind) {
    struct Name {
        std::string_view text;
        ScriptEventKind kind;
    };
    static constexpr Name kNames[] = {
        {"down", ScriptEventKind::Down}, {"move", ScriptEventKind::Move}, {"up", ScriptEventKind::Up},
        {"cancel", ScriptEventKind::Cancel}, {"tap", ScriptEventKind::Tap}, {"key", ScriptEventKind::Key},
        {"reward", ScriptEventKind::Reward},
    };
    for (const Name& n : kNames) {
        if (n.text == name) {
            kind = n.kind;
            return true;
        }
    }
    return false;
}

// One line's event; false with `error` (without the line prefix) when it does not read.
bool parseEvent(const std::vector<std::string_view>& words, ScriptEvent& e, std::string& error) {
    double seconds = 0;
    if (!parseDecimalNumber(words[0], seconds) || seconds < 0) {
        error = "the first word must be a time in seconds (a number from 0)";
        return false;
    }
    if (!framesForSeconds(seconds, e.frame)) {
        error = "the time " + quoted(words[0]) + " s is too far off (its frame count does not fit the frame counter)";
        return false;
    }
    if (words.size() < 2) {
        error = "missing event kind";
        return false;
    }
    if (!kindNamed(words[1], e.kind)) {
        error = "unknown event kind " + quoted(words[1]);
        return false;
    }
    if (e.kind == ScriptEventKind::Reward) {
        if (words.size() != 2) {
            error = "reward takes nothing after it";
            return false;
        }
        return true;
    }
    if (e.kind == ScriptEventKind::Key) {
        if (words.size() != 3 || !parseInt(words[2], e.key)) {
            error = "key takes one key code (a whole number)";
            return false;
        }
        return true;
    }
    if (words.size() < 4 || words.size() > 5 || !parseCoordinate(words[2], e.x) || !parseCoordinate(words[3], e.y) ||
        (words.size() == 5 && !parseInt(words[4], e.id))) {
        error = std::string(words[1]) + " takes x y [id]";
        return false;
    }
    return true;
}

}  // namespace

bool parseWholeNumber(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
}

bool parseDecimalNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseFrameSize(std::string_view text, FrameSize& out) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    int sides[2] = {0, 0};
    const std::string_view parts[2] = {text.substr(0, cross), text.substr(cross + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string_view part = parts[i];
        // Digits only: strtoll would also take blanks and a sign in front.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return false;
        std::int64_t v = 0;
        if (!parseWholeNumber(part, v) || v < 1 || v > kMaxFrameSide) return false;
        sides[i] = static_cast<int>(v);
    }
    out.width = sides[0];
    out.height = sides[1];
    return true;
}

namespace {

// `count` runs of decimal digits joined by single commas, each from 0 to `max`, into `out`; false
// (out untouched) otherwise.
bool parseCountList(std::string_view text, int* out, int count, int max) {
    std::vector<int> counts(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        const std::size_t comma = text.find(',');
        if (last != (comma == std::string_view::npos)) return false;
        const std::string_view part = text.substr(0, comma);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return false;
        std::int64_t v = 0;
        if (!parseWholeNumber(part, v) || v > max) return false;
        counts[static_cast<std::size_t>(i)] = static_cast<int>(v);
        text = last ? std::string_view() : text.substr(comma + 1);
    }
    for (int i = 0; i < count; ++i) out[i] = counts[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace

bool parseBoosterUses(std::string_view text, int (&out)[3]) { return parseCountList(text, out, 3, kMaxBoosterUse); }

bool parseItemCounts(std::string_view text, int (&out)[4]) { return parseCountList(text, out, 4, kMaxItemCount); }

bool framesForSeconds(double seconds, std::int64_t& frames) {
    if (!std::isfinite(seconds) || seconds < 0) return false;
    const double count = std::ceil(seconds * kFramesPerSecond - kFrameRoundingSlack);
    // Negated so that a NaN is refused as well.
    if (!(count < kFrameCounterEnd)) return false;
    frames = count > 0 ? static_cast<std::int64_t>(count) : 0;
    return true;
}

bool parseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    error.clear();
    std::vector<ScriptEvent> read;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty()) continue;
        ScriptEvent e;
        e.line = lineNo;
        std::string why;
        if (!parseEvent(words, e, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        read.push_back(e);
    }
    // Events keep their file order within a frame; frames ascend.
    std::stable_sort(read.begin(), read.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    events = std::move(read);
    return true;
}

}  // namespace velmora::runner
