#pragma once
// Language texts used as number formats ("Level %d", "%02d:%02d", "%dd %dh"): the one filler
// every timer, title and caption of the game goes through.
//
// A translated text is outside input: it is never handed to printf as it stands. Only integer
// conversions ("%d" or "%i", with the flags "-+ 0#" and a width such as "%02d") take numbers, in
// order; a conversion past the last number gives nothing, numbers past the last conversion are
// ignored, "%%" gives "%", and any other conversion ("%s", "%n", "%x", a lone "%") is copied as it
// stands, so a text can never read or write memory through its arguments. The filled text is at
// most kMaxFilledLength characters (what a 512-byte buffer holds): the rest is cut off.
#include <cstddef>
#include <initializer_list>
#include <string>

namespace textformat {

// The longest filled text.
constexpr std::size_t kMaxFilledLength = 511;

// How many integer conversions `format` holds; -1 when it holds any other conversion.
int IntegerPlaceholders(const std::string& format);

// `format` with its integer conversions filled, in order, from the `count` numbers at `values`.
std::string FillNumbers(const std::string& format, const int* values, std::size_t count);

inline std::string FillNumbers(const std::string& format, std::initializer_list<int> values) {
    return FillNumbers(format, values.begin(), values.size());
}

}  // namespace textformat
