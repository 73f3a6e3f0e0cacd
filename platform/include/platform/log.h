#pragma once
// The engine's printf-style log. Lines go to stderr by default; tests and the runner install a
// sink. Every line is journaled with the frame and the monotonic time.
#include <cstdarg>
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
using Sink = std::function<void(const LogLine&)>;
// Replaces the output sink (nullptr = stderr). The journal is kept either way.
void setSink(Sink sink);
// Silences stderr output when no sink is set (the runner without --log).
void setQuiet(bool quiet);
const std::vector<LogLine>& journal();
void clearJournal();
// Emits an already formatted line (used by the platform's own messages too).
void emit(const std::string& text);
}  // namespace logging

}  // namespace platform
