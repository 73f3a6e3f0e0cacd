// Cutting a UTF-8 text to a byte limit on a character boundary.
#include "common/TextCut.h"

namespace {

// A continuation byte of a multi-byte character: 10xxxxxx.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationBits = 0x80;

}  // namespace

std::string cutUtf8(std::string text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & kContinuationMask) == kContinuationBits) --end;
    text.resize(end);
    return text;
}
