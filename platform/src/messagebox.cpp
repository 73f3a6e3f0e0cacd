/*
 * Turns each message box into a record stamped with the frame index and the clock, appends it to a
 * journal that grows until it is cleared, and then hands it to the listener if one is set.
 */
#include "platform/messagebox.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

struct MessageBoxState {
    std::vector<MessageBoxRecord> journal;
    messagebox::Listener listener;
};

MessageBoxState& boxes() {
    static MessageBoxState s;
    return s;
}

}  // namespace

void messageBox(const std::string& text, const std::string& title) {
    MessageBoxRecord r;
    r.frame = Runtime::exists() ? Runtime::instance().frameIndex() : 0;
    r.millis = clock::monotonicMillis();
    r.text = text;
    r.title = title;
    boxes().journal.push_back(r);
    // The listener gets the local record, not the journal's element, so it may clear the journal
    // or raise another box without losing its argument.
    if (boxes().listener) boxes().listener(r);
}

void messageBox(const char* text, const char* title) {
    if (!text || !title) {
        log("messagebox: a null %s; shown as empty",
            !text && !title ? "text and title" : (!text ? "text" : "title"));
    }
    messageBox(std::string(text ? text : ""), std::string(title ? title : ""));
}

namespace messagebox {

const std::vector<MessageBoxRecord>& journal() { return boxes().journal; }
void clearJournal() { boxes().journal.clear(); }
void setListener(Listener fn) { boxes().listener = std::move(fn); }

std::string describe(const MessageBoxRecord& r) {
    return "messagebox \"" + r.title + "\": " + r.text;
}

}  // namespace messagebox
}  // namespace platform
