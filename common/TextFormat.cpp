// Number formats from language texts: one scan serves both the count of integer conversions and
// the filling, so both agree on what a conversion is.
#include "common/TextFormat.h"

#include <vector>

#include "platform/log.h"

namespace textformat {
namespace {

// The longest flags-and-width run an integer conversion may carry.
constexpr std::size_t kMaxConversionLength = 8;

enum class Piece { Text, Percent, Integer, Other };

// What starts at format[i] (a '%'); `end` is set to the index of the conversion's last character.
Piece conversionAt(const std::string& format, std::size_t i, std::size_t& end) {
    end = i;
    if (i + 1 >= format.size()) return Piece::Other;
    if (format[i + 1] == '%') {
        end = i + 1;
        return Piece::Percent;
    }
    std::size_t j = i + 1;
    while (j < format.size() && (format[j] == '-' || format[j] == '+' || format[j] == ' ' || format[j] == '0' ||
                                 format[j] == '#')) {
        ++j;
    }
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < kMaxConversionLength) ++j;
    if (j < format.size() && (format[j] == 'd' || format[j] == 'i')) {
        end = j;
        return Piece::Integer;
    }
    return Piece::Other;
}

}  // namespace

int IntegerPlaceholders(const std::string& format) {
    int count = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t end = i;
        switch (conversionAt(format, i, end)) {
            case Piece::Integer: ++count; break;
            case Piece::Percent: break;
            case Piece::Other: return -1;
            case Piece::Text: break;
        }
        i = end;
    }
    return count;
}

std::string FillNumbers(const std::string& format, std::initializer_list<int> values) {
    const std::vector<int> numbers(values);
    std::size_t used = 0;
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        std::size_t end = i;
        const Piece piece = conversionAt(format, i, end);
        if (piece == Piece::Percent) {
            out += '%';
            i = end;
        } else if (piece == Piece::Integer && used < numbers.size()) {
            const std::string conversion = format.substr(i, end - i) + "d";
            out += platform::format(conversion.c_str(), numbers[used++]);
            i = end;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace textformat
