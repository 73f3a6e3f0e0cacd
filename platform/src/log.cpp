#include "platform/log.h"

#include <cstdio>
#include <vector>

#include "platform/clock.h"
#include "platform/runtime.h"

namespace platform {
namespace {

struct LogState {
    logging::Sink sink;
    bool quiet = false;
    std::vector<LogLine> journal;
};

LogState& logState() {
    static LogState s;
    return s;
}

}  // namespace

std::string formatv(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatv(fmt, args);
    va_end(args);
    return s;
}

void logv(const char* fmt, va_list args) { logging::emit(formatv(fmt, args)); }

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logv(fmt, args);
    va_end(args);
}

namespace logging {

void setSink(Sink sink) { logState().sink = std::move(sink); }
void setQuiet(bool quiet) { logState().quiet = quiet; }
const std::vector<LogLine>& journal() { return logState().journal; }
void clearJournal() { logState().journal.clear(); }

void emit(const std::string& text) {
    auto& s = logState();
    LogLine line{Runtime::exists() ? Runtime::instance().frameIndex() : 0, clock::monotonicMillis(),
                 text};
    s.journal.push_back(line);
    if (s.sink) {
        s.sink(line);
    } else if (!s.quiet) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace logging
}  // namespace platform
