// The engine's log: printf-style lines to a sink or stderr, and a journal of the latest lines.
// A line is formatted only when someone takes it (a sink, stderr that is not quiet, or a journal
// that records), and then once, into a buffer that is reused. The journal is a ring of at most
// its limit of lines, so a process that logs for hours keeps flat memory; it is put in order
// (oldest first) only when it is read.
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/clock.h"
#include "platform/runtime.h"

namespace platform {
namespace {

struct LogState {
    logging::Sink sink;
    bool quiet = false;
    std::size_t limit = logging::kDefaultJournalLines;
    std::vector<LogLine> journal;
    std::size_t oldest = 0;  // index of the oldest line once the ring is full
    LogLine scratch;         // the line being emitted, its text buffer reused
    int depth = 0;           // > 0 while a sink runs (a sink that logs gets its own line)
};

LogState& logState() {
    static LogState s;
    return s;
}

bool wanted(const LogState& s) { return s.sink || !s.quiet || s.limit > 0; }

// Puts the ring in order, oldest line first.
void unwrap(LogState& s) {
    if (s.oldest == 0) return;
    std::rotate(s.journal.begin(), s.journal.begin() + static_cast<std::ptrdiff_t>(s.oldest),
                s.journal.end());
    s.oldest = 0;
}

// Formats into `out`, reusing the buffer it holds: one pass when the text fits, a second one
// into a grown buffer when it does not.
void formatInto(std::string& out, const char* fmt, va_list args) {
    out.resize(out.capacity());
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(out.data(), out.size() + 1, fmt, copy);
    va_end(copy);
    if (n <= 0) {
        out.clear();
        return;
    }
    const std::size_t length = static_cast<std::size_t>(n);
    if (length > out.size()) {
        out.resize(length);
        std::vsnprintf(out.data(), length + 1, fmt, args);
    } else {
        out.resize(length);
    }
}

// Journals the line and hands it to the sink or stderr.
void deliver(LogState& s, LogLine& line) {
    line.frame = Runtime::exists() ? Runtime::instance().frameIndex() : 0;
    line.millis = clock::monotonicMillis();
    if (s.limit > 0) {
        if (s.journal.size() < s.limit) {
            s.journal.push_back(line);
        } else {
            s.journal[s.oldest] = line;  // copies into the buffer the slot already holds
            s.oldest = (s.oldest + 1) % s.journal.size();
        }
    }
    if (s.sink) {
        ++s.depth;
        s.sink(line);
        --s.depth;
    } else if (!s.quiet) {
        std::fprintf(stderr, "%s\n", line.text.c_str());
    }
}

}  // namespace

std::string formatv(const char* fmt, va_list args) {
    std::string out;
    formatInto(out, fmt, args);
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatv(fmt, args);
    va_end(args);
    return s;
}

void logv(const char* fmt, va_list args) {
    LogState& s = logState();
    if (!wanted(s)) return;
    if (s.depth > 0) {
        LogLine own;
        formatInto(own.text, fmt, args);
        deliver(s, own);
        return;
    }
    formatInto(s.scratch.text, fmt, args);
    deliver(s, s.scratch);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logv(fmt, args);
    va_end(args);
}

namespace logging {

void setSink(Sink sink) { logState().sink = std::move(sink); }
void setQuiet(bool quiet) { logState().quiet = quiet; }

void setJournalLimit(std::size_t lines) {
    LogState& s = logState();
    unwrap(s);
    if (s.journal.size() > lines) {
        s.journal.erase(s.journal.begin(),
                        s.journal.begin() + static_cast<std::ptrdiff_t>(s.journal.size() - lines));
    }
    s.limit = lines;
}

std::size_t journalLimit() { return logState().limit; }

const std::vector<LogLine>& journal() {
    LogState& s = logState();
    unwrap(s);
    return s.journal;
}

void clearJournal() {
    LogState& s = logState();
    s.journal.clear();
    s.oldest = 0;
}

void emit(const std::string& text) {
    LogState& s = logState();
    if (!wanted(s)) return;
    LogLine line;
    line.text = text;
    deliver(s, line);
}

}  // namespace logging
}  // namespace platform
