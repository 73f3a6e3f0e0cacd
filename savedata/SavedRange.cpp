// The clamp of a saved whole number into its range, with the one log line that names the key and
// both values, and the store read that applies it.
#include "savedata/SavedRange.h"

#include "platform/kvstore.h"
#include "platform/log.h"

int clampSavedInt(const std::string& name, int value, SavedRange range) {
    const int clamped = value < range.minValue ? range.minValue : value > range.maxValue ? range.maxValue : value;
    if (clamped != value) platform::log("SavedRange: %s saved %d, read as %d", name.c_str(), value, clamped);
    return clamped;
}

int readSavedInt(const char* key, int defaultValue, SavedRange range) {
    return clampSavedInt(key, platform::store().getInt(key, defaultValue), range);
}
