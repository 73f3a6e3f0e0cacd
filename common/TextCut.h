#pragma once
// Cutting a UTF-8 text to a byte limit: the cut never splits a character, so a cut text is still
// well-formed UTF-8 wherever the original was (and can still become a Java string).
#include <cstddef>
#include <string>

// The text itself when it has at most `max` bytes, else its longest prefix of whole characters
// with at most `max` bytes.
std::string cutUtf8(std::string text, std::size_t max);
