#pragma once
// Message box stand-in: nothing is shown; each box is journaled and the call returns at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct MessageBoxRecord {
    std::uint64_t frame = 0;
    std::int64_t millis = 0;
    std::string text;
    std::string title;
};

void messageBox(const std::string& text, const std::string& title);
// A null text or title is journaled as "" with a log line.
void messageBox(const char* text, const char* title);

namespace messagebox {
using Listener = std::function<void(const MessageBoxRecord&)>;
const std::vector<MessageBoxRecord>& journal();
void clearJournal();
// Called with every box as it is journaled (the runner's --journal lines).
void setListener(Listener fn);
// One journal line: `messagebox "title": text`.
std::string describe(const MessageBoxRecord& r);
}  // namespace messagebox

}  // namespace platform
