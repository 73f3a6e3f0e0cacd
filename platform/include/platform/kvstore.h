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
// Loading keeps every line that reads cleanly. A line is refused (and logged with its number)
// when it is not `type<TAB>key<TAB>value`, has an unknown type, a bad escape or a value that is
// not of its type, or is the last line and has no newline (the file was cut short). When a key
// repeats, the later line wins and the earlier one counts as refused. Two things an editor may add
// are read as well-formed and stripped: a UTF-8 byte-order mark at the start of the file and a
// carriage return before a line's newline (the store itself writes a carriage return only as
// "\r"). When at least one line was refused, or the file cannot be read at all, the original file
// is moved aside (renamed "<path>.corrupt", or ".corrupt.1", ".corrupt.2" … when that exists) so
// nothing of it is lost, and the next write holds the entries that loaded.
//
// Writes are atomic: a temporary file in the same directory is written and synced, renamed over
// the old one, and the directory is synced, so a kill leaves the old file or the new one. While a
// write batch is open flush() only asks for a write, and the file is written once for all the
// requests when the batch closes (the values of one batch land together). The runtime opens one
// batch for each frame's step and one for the application's launch, so a value flushed during
// frame F is on disk when frame F's step returns, and a first launch writes the file once. Outside
// them (start-up before the launch, shutdown, test code between frames) flush() writes at once. A
// pending write is also done at once when the application goes to the background. A write that
// fails leaves the old file, stays pending and is retried at the next frame's end; the first
// failure of a run of failures and the recovery are logged, not every retry. Writes never
// flushed are lost when the store is opened again.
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

    // Each journal keeps at most this many of its newest entries unless a test asks for more.
    static constexpr std::size_t kDefaultJournalLimit = 10000;

    struct Write {
        std::string key;
        Type type = Type::String;
        std::string value;  // the text form
        std::uint64_t frame = 0;
        std::int64_t millis = 0;
    };
    // One write of the file (or a flush refused at once because no file is bound).
    struct Flush {
        std::uint64_t frame = 0;
        std::int64_t millis = 0;
        bool ok = false;
        std::size_t entries = 0;  // keys in the store at the write
    };
    struct Mismatch {
        std::string key;
        Type written = Type::String;
        Type read = Type::String;
        std::uint64_t frame = 0;
        std::int64_t millis = 0;
    };
    // What the last open() found.
    struct OpenReport {
        bool found = false;        // a file was there
        bool unreadable = false;   // it could not be read at all (no entry loaded)
        std::size_t entries = 0;   // entries loaded
        std::size_t refused = 0;   // lines refused (including the losers of a repeated key)
        std::string keptAs;        // where the original was moved aside; "" when it was not
        // The file was there but gave nothing: the store starts as on a first launch.
        bool startedFresh() const { return found && entries == 0 && (unreadable || refused > 0); }
    };

    // While one lives, the flush() requests of every store wait; the outermost one writes them
    // when it closes (engine thread only).
    class WriteBatch {
    public:
        WriteBatch();
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
    };

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Drops the values in memory (unflushed writes and a pending write are lost) and loads the
    // file at `path`. True when the file is missing (an empty store) or every line of it loaded.
    // False when a line was refused or the file could not be read: every well-formed entry is
    // still loaded, the refusals are logged, the original is moved aside (see above) and
    // openReport() tells how much was kept. The store stays bound to `path` either way, so a
    // later flush writes it. An empty path gives false and an in-memory store.
    bool open(const std::string& path);
    const OpenReport& openReport() const { return m_report; }
    // Drops the values in memory and a pending write, and unbinds the file (the file is
    // untouched).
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
    // Every key with its value in the store's text form, in key order (journals nothing).
    std::map<std::string, std::string> entries() const;
    // The type `key` was written (or loaded) with; false when the key is absent (journals nothing).
    bool typeOf(const std::string& key, Type& type) const;

    // Saves every key. False (with a log line) when the store is not bound to a file. Outside a
    // write batch the file is written at once, and false also means the write failed (injected
    // fault or I/O failure; the old file is left as it was and the write stays pending). Inside
    // one (a frame, the launch) this is a request written when the batch closes: true unless no
    // file is bound or the last write failed and has not been redone yet (the request stands
    // either way).
    bool flush();
    // A flush was asked for (or a write failed) and the file does not hold the values yet.
    bool writePending() const { return m_pending; }
    // Writes the pending flush of every store now: when a batch closes and when the application
    // goes to the background. A write that failed is retried here.
    static void writeAllPending();

    // ---- test hooks ---------------------------------------------------------------------------
    // The next n writes of the file fail (journaled, file untouched, the write stays pending).
    void failNextFlushes(int n);
    // flush() calls since the store was made, failed ones included; a frame's requests count
    // one each although they make one write.
    std::size_t flushCount() const { return m_flushCount; }
    const std::vector<Write>& writes() const { return m_writes; }
    const std::vector<Flush>& flushes() const { return m_flushes; }
    const std::vector<Mismatch>& mismatches() const { return m_mismatches; }
    void clearJournals();
    // Bounds each journal (at least 1): when one is full its older half is dropped.
    void setJournalLimit(std::size_t entries);
    std::size_t journalLimit() const { return m_journalLimit; }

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
    // Loads every well-formed line of `content` into m_values; counts and logs the others.
    void parse(const std::string& content);
    void setAside(const std::string& reason);
    // Writes the file now; keeps the write pending when it fails.
    bool writeFile();
    // Logs the first failure of a run of failed writes only.
    void writeFailed(const std::string& why);
    template <class T>
    void record(std::vector<T>& journal, T entry);

    std::string m_path;
    std::map<std::string, Entry> m_values;
    OpenReport m_report;
    bool m_pending = false;
    bool m_failing = false;         // the last write failed
    std::size_t m_failedWrites = 0; // in the current run of failures
    int m_failFlushes = 0;
    std::size_t m_flushCount = 0;
    std::size_t m_journalLimit = kDefaultJournalLimit;
    std::vector<Write> m_writes;
    std::vector<Flush> m_flushes;
    std::vector<Mismatch> m_mismatches;
};

// The process's store (opened on the save file by the harness or the runner).
KeyValueStore& store();

}  // namespace platform
