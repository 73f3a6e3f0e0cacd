// Fuzz target of the runner's script reader: any bytes are read as a script text. A text that
// reads gives events in frame order, each from a line of the text; one that does not gives no
// event and a one-line reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/runner_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<velmora::runner::ScriptEvent> events;
    std::string error;
    const bool ok = velmora::runner::parseScript(text, events, error);
    if (ok != error.empty() || (!ok && !events.empty()) || error.find('\n') != std::string::npos) std::abort();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].frame < 0 || events[i].line < 1 || (i > 0 && events[i].frame < events[i - 1].frame)) std::abort();
    }
    return 0;
}
