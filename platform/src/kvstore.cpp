// The key-value store: typed values in memory, the text file they are saved to, the tolerant
// loader and the frame-batched atomic writes (see kvstore.h for the file format and the rules).
//
// Invariants: a value in memory is valid text of its type; the file on disk is only ever replaced
// by rename, so it holds the old or the new set of entries; at most one write is pending, and it
// is done when the write batch it was asked in closes (or at once outside one).
#include "platform/kvstore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

using Type = KeyValueStore::Type;

// An editor may put this at the start of a text file; the store never writes it.
const std::string kByteOrderMark = "\xEF\xBB\xBF";
// The most ".corrupt.N" names tried when keeping a damaged file aside.
constexpr int kMaxAsideNames = 1000;

// Frame number for journal entries; 0 when no runtime exists.
std::uint64_t currentFrame() { return Runtime::exists() ? Runtime::instance().frameIndex() : 0; }
// Open write batches (engine thread only).
int g_openBatches = 0;

// Every store alive, so the frame end reaches them all (engine thread only).
std::vector<KeyValueStore*>& liveStores() {
    // A store's constructor calls this, so the vector is complete before a static store is and is
    // destroyed after it. The store's destructor can then still remove itself.
    static std::vector<KeyValueStore*> stores;
    return stores;
}

// ---- text forms ------------------------------------------------------------------------------

std::string boolText(bool v) { return v ? "true" : "false"; }

// Writes enough significant digits for the value to survive saving and loading: 9 for float and 17
// for double. 0.1f is stored as 0.100000001.
template <class T>
std::string numberText(T v) {
    char buf[64];
    std::to_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general,
                          std::numeric_limits<T>::max_digits10);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, v);
    }
    return std::string(buf, r.ptr);
}

// Parses the whole text as T (no leading blanks or '+', nothing left over).
template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    T v{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(first, last, v, std::chars_format::general);
    } else {
        r = std::from_chars(first, last, v);
    }
    // Refuses a number that is out of range or followed by other text, so 12x fails as an int. The
    // output is left alone on failure, which the getters and readInt rely on.
    if (r.ec != std::errc() || r.ptr != last || text.empty()) return false;
    out = v;
    return true;
}

// Reads a stored value of any type as a bool: the two words first, then any number, where zero is
// false. The string 2 gives true and 0.0 gives false.
bool readBool(const std::string& text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    double d = 0;
    if (!parseWhole(text, d)) return false;
    out = d != 0.0;
    return true;
}

bool readInt(const std::string& text, int& out) {
    if (text == "true" || text == "false") {
        out = text == "true" ? 1 : 0;
        return true;
    }
    // Integers are tried directly first; the detour through double is for texts such as 2.9 or
    // 1e3.
    if (parseWhole(text, out)) return true;
    double d = 0;
    if (!parseWhole(text, d) || !std::isfinite(d)) return false;
    // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2.
    d = std::trunc(d);
    // Converting a double outside the int range is undefined behaviour, so the range is tested
    // before the cast. 3000000000 fails here and the getter returns its default.
    if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max())) {
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

// Parses straight into T, so a stored double of 1e300 does not read as a float and the getter
// falls back to its default.
template <class T>
bool readReal(const std::string& text, T& out) {
    if (text == "true" || text == "false") {
        out = text == "true" ? T(1) : T(0);
        return true;
    }
    return parseWhole(text, out);
}

// Whether `text` is a valid stored value of `type` (as flush writes it).
bool validText(Type type, const std::string& text) {
    // Stricter than the readers above, which convert between types: a bool line must hold true or
    // false, and 1 is refused there although readBool would accept it.
    switch (type) {
        case Type::Bool: return text == "true" || text == "false";
        case Type::Int: {
            int v;
            return parseWhole(text, v);
        }
        case Type::Float: {
            float v;
            return parseWhole(text, v);
        }
        case Type::Double: {
            double v;
            return parseWhole(text, v);
        }
        case Type::String: return true;
    }
    return false;
}

// Matches the names exactly, including case. The table must agree with KeyValueStore::typeName,
// which writes them to the file.
bool typeFromName(const std::string& name, Type& out) {
    static const std::pair<const char*, Type> kNames[] = {
        {"bool", Type::Bool},     {"int", Type::Int},       {"float", Type::Float},
        {"double", Type::Double}, {"string", Type::String},
    };
    for (const auto& n : kNames) {
        if (name == n.first) {
            out = n.second;
            return true;
        }
    }
    return false;
}

// Hides the characters that give the file its structure: tabs separate fields and line ends
// separate entries. The backslash is doubled so that unescape can tell a real one from an escape.
// Other bytes pass unchanged.
std::string escape(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (const char c : raw) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out;
}

bool unescape(const std::string& escaped, std::string& raw) {
    raw.clear();
    raw.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\') {
            raw += c;
            continue;
        }
        // A lone backslash at the end has nothing to escape, so the text is refused. On failure
        // the output holds the part decoded so far and must not be used.
        if (++i == escaped.size()) return false;
        switch (escaped[i]) {
            case '\\': raw += '\\'; break;
            case 't': raw += '\t'; break;
            case 'n': raw += '\n'; break;
            case 'r': raw += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// Printable key for log lines.
std::string shown(const std::string& key) { return escape(key); }

// ---- files -----------------------------------------------------------------------------------

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Gives the directory whose entry a rename changes: save.txt gives ".", /save.txt gives "/" and
// /data/save.txt gives /data.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool pathExists(const std::string& path) {
    // lstat does not follow links, so a dangling link still counts as a name in use and setAside
    // will not rename over it.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Missing is kept apart from Failed because a store with no file yet is a normal start, while an
// unreadable file is reported and moved aside.
enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat st;
    // Checks the opened descriptor and not the path, so the answer concerns the very file that is
    // about to be read. A directory is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

}  // namespace

// These names are also the first field of each line in the file, so changing one makes existing
// files fail to load.
const char* KeyValueStore::typeName(Type type) {
    switch (type) {
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "string";
    }
    return "?";
}

// ---- opening ---------------------------------------------------------------------------------

KeyValueStore::KeyValueStore() { liveStores().push_back(this); }

// Leaves the list so that writeAllPending does not reach a dead store. Nothing is written here: a
// request still pending is dropped.
KeyValueStore::~KeyValueStore() {
    auto& stores = liveStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

// Returns true for a file that loaded in full and for one that does not exist yet. False can still
// mean a usable store: after a damaged file the good entries are in memory, and m_report tells how
// many lines were refused.
bool KeyValueStore::open(const std::string& path) {
    // Closing first drops the previous file's values and any write still pending for it, so none
    // of them can end up under the new path.
    close();
    m_path = path;
    if (path.empty()) {
        log("KeyValueStore::open: empty path; the store is in memory only");
        return false;
    }
    std::string content;
    std::string error;
    switch (readFile(path, content, error)) {
        case ReadResult::Missing: return true;
        case ReadResult::Failed:
            m_report.found = true;
            m_report.unreadable = true;
            setAside(format("cannot be read (%s); starting empty", error.c_str()));
            return false;
        case ReadResult::Ok: break;
    }
    m_report.found = true;
    parse(content);
    m_report.entries = m_values.size();
    // An empty file has no lines to refuse and counts as a good one.
    if (m_report.refused == 0) return true;
    if (m_values.empty()) {
        setAside("is malformed (no line reads as an entry); starting empty");
    } else {
        setAside(format("is malformed (%zu line(s) refused); %zu entries kept", m_report.refused,
                        m_values.size()));
    }
    return false;
}

// Forgets the binding without writing. The journals, the flush count and the injected failures are
// kept.
void KeyValueStore::close() {
    m_values.clear();
    m_path.clear();
    m_report = OpenReport();
    m_pending = false;
    m_failing = false;
    m_failedWrites = 0;
}

void KeyValueStore::setAside(const std::string& outcome) {
    // Keep the old file under a free name next to it, so a later flush cannot overwrite it.
    std::string aside = m_path + ".corrupt";
    // Tries save.corrupt, then save.corrupt.1, save.corrupt.2 and so on, for a store at save,
    // until a name is free.
    for (int i = 1; pathExists(aside) && i <= kMaxAsideNames; ++i) {
        aside = format("%s.corrupt.%d", m_path.c_str(), i);
    }
    // Tested again because the loop can also end by running out of names. rename would silently
    // replace an existing file, which would lose an earlier copy.
    if (pathExists(aside)) {
        log("KeyValueStore: %s %s, and no free name to keep it aside", m_path.c_str(),
            outcome.c_str());
        return;
    }
    if (::rename(m_path.c_str(), aside.c_str()) != 0) {
        log("KeyValueStore: %s %s, and it could not be moved to %s (%s)", m_path.c_str(),
            outcome.c_str(), aside.c_str(), std::strerror(errno));
        return;
    }
    m_report.keptAs = aside;
    log("KeyValueStore: %s %s; the old file is kept as %s", m_path.c_str(), outcome.c_str(),
        aside.c_str());
}

void KeyValueStore::parse(const std::string& content) {
    std::map<std::string, int> lineOfKey;  // for a repeated key: where the earlier line was
    const auto refuse = [&](int lineNo, const std::string& why) {
        ++m_report.refused;
        log("KeyValueStore: %s line %d refused: %s", m_path.c_str(), lineNo, why.c_str());
    };
    // Skips a byte order mark, which would otherwise become part of the first type name and get
    // that line refused.
    std::size_t pos = content.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                          ? kByteOrderMark.size()
                          : 0;
    int lineNo = 0;
    while (pos < content.size()) {
        ++lineNo;
        const std::size_t nl = content.find('\n', pos);
        if (nl == std::string::npos) {
            // The store ends every line, so this one was cut: its value may be cut too.
            refuse(lineNo, "no line end (the file was cut short)");
            break;
        }
        std::size_t end = nl;
        // A carriage return inside a value is stored escaped, so a raw one before the line end can
        // be dropped without losing data.
        if (end > pos && content[end - 1] == '\r') --end;  // a CR LF line end
        const std::string line = content.substr(pos, end - pos);
        pos = nl + 1;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // Exactly two tabs are needed, as tabs in keys and values are escaped. Blank lines are
        // refused too.
        if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) {
            refuse(lineNo, "not type<TAB>key<TAB>value");
            continue;
        }
        Entry e;
        std::string key;
        if (!typeFromName(line.substr(0, tab1), e.type)) {
            refuse(lineNo, "unknown type");
            continue;
        }
        if (!unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key) ||
            !unescape(line.substr(tab2 + 1), e.text)) {
            refuse(lineNo, "bad escape");
            continue;
        }
        // The check runs on the unescaped text and keeps the rule that a value in memory is valid
        // for its type.
        if (!validText(e.type, e.text)) {
            refuse(lineNo, format("\"%s\" is not a %s value", escape(e.text).c_str(),
                                  typeName(e.type)));
            continue;
        }
        const auto seen = lineOfKey.find(key);
        if (seen != lineOfKey.end()) {
            refuse(seen->second, format("the key \"%s\" comes again on line %d (the last one wins)",
                                        shown(key).c_str(), lineNo));
            seen->second = lineNo;
        } else {
            lineOfKey.emplace(key, lineNo);
        }
        // The key is moved from here, so this has to come after its last use in the map of lines.
        m_values[std::move(key)] = std::move(e);
    }
}

// ---- values ----------------------------------------------------------------------------------

void KeyValueStore::set(const std::string& key, Type type, std::string text) {
    Write w;
    w.key = key;
    w.type = type;
    w.value = text;
    w.frame = currentFrame();
    w.millis = clock::monotonicMillis();
    // The text is copied into the record above and moved into the entry below, so the journal
    // keeps its own copy.
    record(m_writes, std::move(w));
    Entry& e = m_values[key];
    e.type = type;
    e.text = std::move(text);
}

// Returns null for an unknown key. An entry of another type is noted as a mismatch on each such
// read but still returned, leaving the conversion to the getter.
const KeyValueStore::Entry* KeyValueStore::lookup(const std::string& key, Type wanted) {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return nullptr;
    if (it->second.type != wanted) {
        Mismatch m;
        m.key = key;
        m.written = it->second.type;
        m.read = wanted;
        m.frame = currentFrame();
        m.millis = clock::monotonicMillis();
        record(m_mismatches, std::move(m));
    }
    return &it->second;
}

namespace {
void logUnconvertible(const std::string& key, const char* written, const std::string& text,
                      const char* wanted) {
    log("KeyValueStore: \"%s\" holds %s \"%s\", which does not read as %s; default used",
        shown(key).c_str(), written, escape(text).c_str(), wanted);
}
}  // namespace

// The numeric getters follow the same path: a missing key gives the default silently, while a
// value that does not convert gives the default with a log line.
bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    const Entry* e = lookup(key, Type::Bool);
    if (!e) return defaultValue;
    bool v = defaultValue;
    if (!readBool(e->text, v)) {
        logUnconvertible(key, typeName(e->type), e->text, "bool");
        return defaultValue;
    }
    return v;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    const Entry* e = lookup(key, Type::Int);
    if (!e) return defaultValue;
    int v = defaultValue;
    if (!readInt(e->text, v)) {
        logUnconvertible(key, typeName(e->type), e->text, "int");
        return defaultValue;
    }
    return v;
}

float KeyValueStore::getFloat(const std::string& key, float defaultValue) {
    const Entry* e = lookup(key, Type::Float);
    if (!e) return defaultValue;
    float v = defaultValue;
    if (!readReal(e->text, v)) {
        logUnconvertible(key, typeName(e->type), e->text, "float");
        return defaultValue;
    }
    return v;
}

double KeyValueStore::getDouble(const std::string& key, double defaultValue) {
    const Entry* e = lookup(key, Type::Double);
    if (!e) return defaultValue;
    double v = defaultValue;
    if (!readReal(e->text, v)) {
        logUnconvertible(key, typeName(e->type), e->text, "double");
        return defaultValue;
    }
    return v;
}

std::map<std::string, std::string> KeyValueStore::entries() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : m_values) out.emplace(entry.first, entry.second.text);
    return out;
}

// Asks for the type without going through lookup, so it leaves no mismatch record. The output is
// unchanged for an unknown key.
bool KeyValueStore::typeOf(const std::string& key, Type& type) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    type = it->second.type;
    return true;
}

// Each value is held as text, so no conversion can fail: an int 5 reads as the string 5, with a
// mismatch recorded.
std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    const Entry* e = lookup(key, Type::String);
    return e ? e->text : defaultValue;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    set(key, Type::Bool, boolText(value));
}
void KeyValueStore::setInt(const std::string& key, int value) {
    set(key, Type::Int, numberText(value));
}
void KeyValueStore::setFloat(const std::string& key, float value) {
    set(key, Type::Float, numberText(value));
}
void KeyValueStore::setDouble(const std::string& key, double value) {
    set(key, Type::Double, numberText(value));
}
void KeyValueStore::setString(const std::string& key, const std::string& value) {
    set(key, Type::String, value);
}

// Removes from memory without a journal entry; the key leaves the file at the next successful
// write.
bool KeyValueStore::remove(const std::string& key) { return m_values.erase(key) != 0; }

// ---- flushing --------------------------------------------------------------------------------

std::string KeyValueStore::serialize() const {
    std::string out;
    // An int 5 under coins becomes int<TAB>coins<TAB>5. Each line ends with a line feed, which
    // parse needs to tell a whole last line from a cut one.
    for (const auto& kv : m_values) {
        out += typeName(kv.second.type);
        out += '\t';
        out += escape(kv.first);
        out += '\t';
        out += escape(kv.second.text);
        out += '\n';
    }
    return out;
}

bool KeyValueStore::flush() {
    // Counts requests, not writes: three flushes inside one batch add 3 here but lead to a single
    // write.
    ++m_flushCount;
    if (m_path.empty()) {
        log("KeyValueStore::flush: the store is not bound to a file; nothing written");
        Flush refused;
        refused.frame = currentFrame();
        refused.millis = clock::monotonicMillis();
        refused.entries = m_values.size();
        record(m_flushes, refused);
        return false;
    }
    if (g_openBatches > 0) {
        // One write when the batch closes serves every request made in it.
        m_pending = true;
        // The write has not happened yet, so this answers from the last attempt: false while the
        // store is failing, true otherwise.
        return !m_failing;
    }
    return writeFile();
}

KeyValueStore::WriteBatch::WriteBatch() { ++g_openBatches; }

KeyValueStore::WriteBatch::~WriteBatch() {
    // Batches may nest; the count reaches zero when the outermost one closes, and the pending
    // stores are written then.
    if (--g_openBatches == 0) writeAllPending();
}

void KeyValueStore::writeAllPending() {
    for (KeyValueStore* s : liveStores()) {
        // A failed write leaves its store pending, so it is picked up again here at the close of
        // the next batch, without a new flush.
        if (s->m_pending && !s->m_path.empty()) s->writeFile();
    }
}

// Keeps the request pending and logs the first failure of a run, so a full disk does not fill the
// log. The flag is therefore tested before it is set.
void KeyValueStore::writeFailed(const std::string& why) {
    m_pending = true;
    ++m_failedWrites;
    if (!m_failing) {
        log("KeyValueStore::flush: %s; the write is retried at each frame's end", why.c_str());
    }
    m_failing = true;
}

bool KeyValueStore::writeFile() {
    Flush done;
    done.frame = currentFrame();
    done.millis = clock::monotonicMillis();
    done.entries = m_values.size();
    // Every way out goes through here, so each attempt leaves one journal entry. Success clears
    // the failure state; on failure that state was already set by writeFailed, which must be
    // called first.
    const auto finish = [&](bool ok) {
        done.ok = ok;
        record(m_flushes, done);
        if (ok) {
            if (m_failing) {
                log("KeyValueStore::flush: %s written again after %zu failed attempt(s)",
                    m_path.c_str(), m_failedWrites);
            }
            m_pending = false;
            m_failing = false;
            m_failedWrites = 0;
        }
        return ok;
    };

    // Each attempt uses up one injected failure and returns before any file is opened.
    if (m_failFlushes > 0) {
        --m_failFlushes;
        writeFailed(format("injected failure; %s left as it was", m_path.c_str()));
        return finish(false);
    }

    const std::string content = serialize();
    // The temporary file sits beside the target because rename cannot cross file systems. One left
    // over from an interrupted write is truncated by the open below.
    const std::string temp = m_path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        writeFailed(format("cannot create %s (%s)", temp.c_str(), std::strerror(errno)));
        return finish(false);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the final name
    // pointing at an incomplete file.
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno before the message is built.
    const int writeErrno = errno;
    // close stands first in the condition so that it runs even after a failed write and the
    // descriptor is not leaked. Its own failure also counts, as it can report a late write error.
    if (::close(fd) != 0 || !written) {
        writeFailed(format("cannot write %s (%s)", temp.c_str(),
                           std::strerror(written ? errno : writeErrno)));
        ::unlink(temp.c_str());
        return finish(false);
    }
    // Readers of the path see either the old file or the complete new one. If the rename fails,
    // the old file remains and the temporary one is deleted.
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        writeFailed(format("cannot replace %s (%s)", m_path.c_str(), std::strerror(errno)));
        ::unlink(temp.c_str());
        return finish(false);
    }
    // Make the rename itself durable. The new file is in place whatever happens here, so a
    // failure is only reported.
    const std::string dir = directoryOf(m_path);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) {
        log("KeyValueStore::flush: cannot sync directory %s (%s)", dir.c_str(),
            std::strerror(errno));
    }
    if (dfd >= 0) ::close(dfd);
    return finish(true);
}

// Sets the number of failing attempts and does not add to it; 0 cancels. Retries count as well:
// with 2, two attempts fail and the third writes the file.
void KeyValueStore::failNextFlushes(int n) {
    if (n < 0) {
        log("KeyValueStore::failNextFlushes: negative count %d ignored", n);
        return;
    }
    m_failFlushes = n;
}

// Clears the records alone; the stored values, the flush count and any pending write remain.
void KeyValueStore::clearJournals() {
    m_writes.clear();
    m_flushes.clear();
    m_mismatches.clear();
}

namespace {
// Keeps the newest `limit` entries at most.
template <class T>
void trim(std::vector<T>& journal, std::size_t limit) {
    if (journal.size() > limit) {
        journal.erase(journal.begin(),
                      journal.begin() + static_cast<std::ptrdiff_t>(journal.size() - limit));
    }
}
}  // namespace

// The journal does not grow past its limit. With a limit of 100, the entry after the hundredth
// first cuts the list to the newest 50 and then makes 51. With a limit of 1 the list is emptied
// before the push.
template <class T>
void KeyValueStore::record(std::vector<T>& journal, T entry) {
    // Dropping the older half at once keeps the cost of a push constant on average.
    if (journal.size() >= m_journalLimit) trim(journal, m_journalLimit / 2);
    journal.push_back(std::move(entry));
}

void KeyValueStore::setJournalLimit(std::size_t entries) {
    // At least one entry is kept, so 0 acts as 1. The journals are trimmed at once instead of at
    // their next entry.
    m_journalLimit = entries < 1 ? 1 : entries;
    trim(m_writes, m_journalLimit);
    trim(m_flushes, m_journalLimit);
    trim(m_mismatches, m_journalLimit);
}

// The shared store, built on first use. Until open binds it to a file it works in memory, and
// flush returns false.
KeyValueStore& store() {
    static KeyValueStore s;
    return s;
}

}  // namespace platform
