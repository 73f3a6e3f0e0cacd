/*
 * Turns saved texts and table numbers into ints that stay within the int range, reading malformed
 * or overlong input as a number instead of failing.
 */
#include "savedata/SavedText.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "common/SaturatingMath.h"

int atoiPiece(const std::string& piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
        // Digits stop counting once the value reaches 10^10: it is then past the int range, so the
        // clamp gives the bound, and long long cannot overflow.
        if (value < 10000000000LL) value = value * 10 + (piece[i] - '0');
    }
    return clampToInt(negative ? -value : value);
}

int addWithFloor(int count, int amount) {
    const int total = saturatingAdd(count, amount);
    return total < 0 ? 0 : total;
}

int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // The bounds are tested before the cast, as casting a double outside the int range is
    // undefined.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::vector<int> readHashList(const std::string& text, std::size_t maxPieces) {
    std::vector<int> values;
    std::size_t start = 0;
    while (start < text.size() && values.size() < maxPieces) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string::npos) hash = text.size();
        values.push_back(atoiPiece(text.substr(start, hash - start)));
        // Steps past the "#". An empty piece between two marks still counts: "1##2" gives 1, 0, 2.
        start = hash + 1;
    }
    return values;
}

std::vector<int> readPaddedHashList(const char* cell, std::size_t size) {
    std::vector<int> values = readHashList(cell ? cell : "", size);
    values.resize(size, 0);
    return values;
}
