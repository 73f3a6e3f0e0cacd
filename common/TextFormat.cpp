// Number formats from language texts: one scan serves both the count of integer conversions and
// the filling, so both agree on what a conversion is. The numbers are written here, digit by
// digit, into a fixed buffer, so no format call ever sees the text and nothing grows past the
// bound.
#include "common/TextFormat.h"

#include <cstdint>

namespace textformat {
namespace {

// A width is read up to this: wider than any filled text, so padding past the bound fills it just
// as printf's would, and never so wide that reading it overflows.
constexpr std::size_t kWidthLimit = 2 * kMaxFilledLength;

enum class Piece { Percent, Integer, Other };

// One conversion starting at a '%': what it is, its last character and, for an integer one, its
// flags and width.
struct Conversion {
    Piece piece = Piece::Other;
    std::size_t end = 0;
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    std::size_t width = 0;
};

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

Conversion conversionAt(const std::string& format, std::size_t i) {
    Conversion c;
    c.end = i;
    if (i + 1 >= format.size()) return c;
    if (format[i + 1] == '%') {
        c.piece = Piece::Percent;
        c.end = i + 1;
        return c;
    }
    std::size_t j = i + 1;
    for (; j < format.size() && isFlag(format[j]); ++j) {
        switch (format[j]) {
            case '-': c.leftAlign = true; break;
            case '+': c.plusSign = true; break;
            case ' ': c.spaceSign = true; break;
            case '0': c.zeroPad = true; break;
            default: break;  // '#' changes nothing for a decimal
        }
    }
    for (; j < format.size() && isDigit(format[j]); ++j) {
        if (c.width <= kWidthLimit) c.width = c.width * 10 + static_cast<std::size_t>(format[j] - '0');
    }
    if (c.width > kWidthLimit) c.width = kWidthLimit;
    if (j < format.size() && (format[j] == 'd' || format[j] == 'i')) {
        c.piece = Piece::Integer;
        c.end = j;
    }
    return c;
}

// The filled text, cut off at the bound.
class BoundedText {
public:
    bool full() const { return m_nLength == kMaxFilledLength; }
    void put(char c) {
        if (m_nLength < kMaxFilledLength) m_aBuffer[m_nLength++] = c;
    }
    void repeat(char c, std::size_t count) {
        for (; count > 0 && !full(); --count) m_aBuffer[m_nLength++] = c;
    }
    std::string str() const { return std::string(m_aBuffer, m_nLength); }

private:
    char m_aBuffer[kMaxFilledLength];
    std::size_t m_nLength = 0;
};

// `value` as printf writes it for the conversion's flags and width.
void putInteger(BoundedText& out, const Conversion& c, int value) {
    char digits[16];
    std::size_t count = 0;
    // The magnitude in unsigned arithmetic, so the lowest int has one too.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const char sign = value < 0 ? '-' : c.plusSign ? '+' : c.spaceSign ? ' ' : '\0';
    const std::size_t length = count + (sign ? 1 : 0);
    const std::size_t padding = c.width > length ? c.width - length : 0;
    const bool zeros = c.zeroPad && !c.leftAlign;
    if (!c.leftAlign && !zeros) out.repeat(' ', padding);
    if (sign) out.put(sign);
    if (zeros) out.repeat('0', padding);
    while (count > 0) out.put(digits[--count]);
    if (c.leftAlign) out.repeat(' ', padding);
}

}  // namespace

int IntegerPlaceholders(const std::string& format) {
    int count = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        const Conversion c = conversionAt(format, i);
        if (c.piece == Piece::Other) return -1;
        if (c.piece == Piece::Integer) ++count;
        i = c.end;
    }
    return count;
}

std::string FillNumbers(const std::string& format, const int* values, std::size_t count) {
    BoundedText out;
    std::size_t used = 0;
    for (std::size_t i = 0; i < format.size() && !out.full(); ++i) {
        if (format[i] != '%') {
            out.put(format[i]);
            continue;
        }
        const Conversion c = conversionAt(format, i);
        switch (c.piece) {
            case Piece::Percent:
                out.put('%');
                i = c.end;
                break;
            case Piece::Integer:
                if (used < count) putInteger(out, c, values[used++]);
                i = c.end;
                break;
            case Piece::Other:
                out.put('%');
                break;
        }
    }
    return out.str();
}

}  // namespace textformat
