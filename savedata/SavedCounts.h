#pragma once
// The per-kind stock counts of a data topic, saved as one "#"-ended text ("n#n#…#") under the
// topic's key, with per-kind count texts that stay frozen while a reward flies to the HUD.
// Every operation refuses a kind outside the topic's range with a log line
// "<topic>::<operation>: no <noun> kind <kind>".
#include <string>
#include <vector>

class SavedCounts {
public:
    // `topic` and `noun` name the topic and its kinds in the refusal line; the texts are kept,
    // not copied.
    SavedCounts(const char* saveKey, const char* topic, const char* noun, int kindCount);

    // True for a kind of the topic; otherwise logs the refusal for `operation`.
    bool validKind(int kind, const char* operation) const;

    // Sets the counts from a "#" text, in memory only. Pieces beyond the kinds are ignored, and
    // kinds without a piece keep their count. A count below 0 reads as 0 (logged under
    // "<key>[<kind>]").
    void applyText(const std::string& text);
    // Applies the text saved under the key (none reads as empty).
    void load();

    // count + amount, never below 0; then saves.
    void add(int kind, int amount, const char* operation);
    // Sets the count; then saves.
    void set(int kind, int count, const char* operation);
    // The count as text; while a reward flies to the HUD, the text last made (empty before the
    // first). "" for a refused kind.
    std::string text(int kind, const char* operation);
    // The count; 0 for a refused kind.
    int get(int kind, const char* operation) const;

private:
    // Writes "n#n#…#" under the key and flushes the store.
    void save() const;

    const char* m_saveKey;
    const char* m_topic;
    const char* m_noun;
    std::vector<int> m_counts;
    std::vector<std::string> m_texts;
};
