#pragma once
// Language texts used as number formats ("Level %d", "%02d:%02d").
//
// A translated text is outside input: it is never handed to printf as it stands. Only integer
// conversions ("%d" or "%i", with flags and a width such as "%02d") take numbers, "%%" gives "%",
// and any other conversion is copied as it stands, so a text can never read arguments that are not
// there.
#include <initializer_list>
#include <string>

namespace textformat {

// How many integer conversions `format` holds; -1 when it holds any other conversion.
int IntegerPlaceholders(const std::string& format);

// `format` with its integer conversions filled, in order, from `values` (a conversion past the
// last value is copied as it stands).
std::string FillNumbers(const std::string& format, std::initializer_list<int> values);

}  // namespace textformat
