#pragma once
// The valid ranges of the whole numbers the game reads back from the store, shared by every
// reader: the topics and the save holder clamp what they read into these as they read it, and
// the cloud-record check refuses a remote record whose value lies outside them. A clamp changes
// the value in memory only and says so in one log line; the store keeps what it holds until the
// topic writes the key again, so nothing of the save is lost by reading it.
#include <limits>
#include <string>

struct SavedRange {
    int minValue;
    int maxValue;
};

// Counts of coins, stars, boosters, items and cleared levels: never below 0.
inline constexpr SavedRange kSavedCountRange{0, std::numeric_limits<int>::max()};
// Moments of the wall clock in seconds, 0 (or less, read as 0) meaning none.
inline constexpr SavedRange kSavedMomentRange{0, std::numeric_limits<int>::max()};
// A flag saved as 0 or 1.
inline constexpr SavedRange kSavedFlagRange{0, 1};

// `value` held in `range`. A value outside is logged as
// "SavedRange: <name> saved <value>, read as <clamped>".
int clampSavedInt(const std::string& name, int value, SavedRange range);

// The int the store holds under `key` (`defaultValue` when absent), held in `range`.
int readSavedInt(const char* key, int defaultValue, SavedRange range);
