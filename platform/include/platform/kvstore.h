#pragma once
// The game's key-value store: typed values under string keys, kept in memory and saved to one
// text file only when flush() is called.
//
// Reads see writes at once. Reading a key with another type than it was written with converts
// through the text form ("true"/"false", decimal numbers) and is journaled as a mismatch.
//
// File format: one `type<TAB>key<TAB>value` line per key, sorted by key (byte order), each line
// ending in a newline; type is bool, int, float, double or string; in keys and values a
// backslash, tab, newline and carriage return are written as \\, \t, \n and \r. Float and double
// values are written with max_digits10 significant digits, so they read back exactly.
//
// flush() replaces the file atomically: a temporary file in the same directory is written and
// synced, renamed over the old one, and the directory is synced. Writes not flushed are lost when
// the store is opened again. A file that cannot be read or parsed gives an empty store and a log
// line; the file is moved aside (renamed with a ".corrupt" suffix) so its content is kept.
//
// Engine thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class KeyValueStore {
public:
    enum class Type { Bool, Int, Float, Double, String };

    struct Write {
        std::string key;
        Type type = Type::String;
        std::string value;  // the text form
        std::uint64_t frame = 0;
        std::int64_t millis = 0;
    };
    struct Flush {
        std::uint64_t frame = 0;
        std::int64_t millis = 0;
        bool ok = false;
        std::size_t entries = 0;  // keys in the store at the flush
    };
    struct Mismatch {
        std::string key;
        Type written = Type::String;
        Type read = Type::String;
        std::uint64_t frame = 0;
        std::int64_t millis = 0;
    };

    // Drops the values in memory (unflushed writes are lost) and loads the file at `path`. A
    // missing file gives an empty store. An unreadable or malformed one gives an empty store, a
    // log line, is moved aside to "<path>.corrupt" (or ".corrupt.1", ".corrupt.2" … when that
    // exists) and false. The store stays bound to `path` either way, so a later flush writes it.
    bool open(const std::string& path);
    // Drops the values in memory and unbinds the file (the file is untouched).
    void close();
    bool isOpen() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }

    // Absent keys give the default.
    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    float getFloat(const std::string& key, float defaultValue = 0.f);
    double getDouble(const std::string& key, double defaultValue = 0.0);
    std::string getString(const std::string& key, const std::string& defaultValue = std::string());

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const { return m_values.count(key) != 0; }
    // True when the key was present.
    bool remove(const std::string& key);
    std::size_t size() const { return m_values.size(); }

    // Writes every key to the file atomically. False (with a log line) when the store is not
    // bound to a file, when a fault was injected, or on any I/O failure; the old file is then
    // left as it was.
    bool flush();

    // ---- test hooks ---------------------------------------------------------------------------
    // The next n flushes fail (return false, journaled, file untouched).
    void failNextFlushes(int n);
    // flush() calls since the store was made, failed ones included.
    std::size_t flushCount() const { return m_flushCount; }
    const std::vector<Write>& writes() const { return m_writes; }
    const std::vector<Flush>& flushes() const { return m_flushes; }
    const std::vector<Mismatch>& mismatches() const { return m_mismatches; }
    void clearJournals();

    // "bool", "int", "float", "double", "string" (the names used in the file).
    static const char* typeName(Type type);

private:
    struct Entry {
        Type type = Type::String;
        std::string text;
    };

    void set(const std::string& key, Type type, std::string text);
    // The entry of `key` when present; journals a mismatch when it was written with another type.
    const Entry* lookup(const std::string& key, Type wanted);
    std::string serialize() const;
    bool parse(const std::string& content, std::map<std::string, Entry>& out,
               std::string& error) const;
    void setAside(const std::string& reason);

    std::string m_path;
    std::map<std::string, Entry> m_values;
    int m_failFlushes = 0;
    std::size_t m_flushCount = 0;
    std::vector<Write> m_writes;
    std::vector<Flush> m_flushes;
    std::vector<Mismatch> m_mismatches;
};

// The process's store (opened on the save file by the harness or the runner).
KeyValueStore& store();

}  // namespace platform
