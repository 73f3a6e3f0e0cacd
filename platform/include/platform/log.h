#pragma once
// The engine's printf-style log. Lines go to stderr by default; tests and the runner install a
// sink. The latest lines are journaled with the frame and the monotonic time (at most the journal
// limit; older lines are dropped). A line nobody takes (no sink, stderr quiet, a journal limit of
// 0) is not even formatted.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

#if defined(__GNUC__)
#define PLATFORM_PRINTF(fmt_index, args_index) __attribute__((format(printf, fmt_index, args_index)))
#else
#define PLATFORM_PRINTF(fmt_index, args_index)
#endif

// Formats without truncation and emits one log line.
void log(const char* fmt, ...) PLATFORM_PRINTF(1, 2);
void logv(const char* fmt, va_list args);
// printf into a std::string, without truncation.
std::string format(const char* fmt, ...) PLATFORM_PRINTF(1, 2);
std::string formatv(const char* fmt, va_list args);

struct LogLine {
    std::uint64_t frame;
    std::int64_t millis;
    std::string text;
};

namespace logging {
// Lines the journal keeps unless asked for another limit.
constexpr std::size_t kDefaultJournalLines = 4096;

using Sink = std::function<void(const LogLine&)>;
// Replaces the output sink (nullptr = stderr). The journal is kept either way.
void setSink(Sink sink);
// Silences stderr output when no sink is set (the runner without --log).
void setQuiet(bool quiet);
// The most lines the journal keeps; a lower limit drops the oldest lines at once, 0 stops the
// journal.
void setJournalLimit(std::size_t lines);
std::size_t journalLimit();
// The journaled lines, oldest first.
const std::vector<LogLine>& journal();
void clearJournal();
// Emits an already formatted line (used by the platform's own messages too).
void emit(const std::string& text);
}  // namespace logging

}  // namespace platform
