#include "platform/kvstore.h"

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

std::uint64_t currentFrame() { return Runtime::exists() ? Runtime::instance().frameIndex() : 0; }

// ---- text forms ------------------------------------------------------------------------------

std::string boolText(bool v) { return v ? "true" : "false"; }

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
    if (r.ec != std::errc() || r.ptr != last || text.empty()) return false;
    out = v;
    return true;
}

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
    if (parseWhole(text, out)) return true;
    double d = 0;
    if (!parseWhole(text, d) || !std::isfinite(d)) return false;
    d = std::trunc(d);
    if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max())) {
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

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

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat st;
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

bool KeyValueStore::open(const std::string& path) {
    m_values.clear();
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
            setAside(format("cannot be read (%s)", error.c_str()));
            return false;
        case ReadResult::Ok: break;
    }
    std::map<std::string, Entry> loaded;
    if (!parse(content, loaded, error)) {
        setAside(format("is malformed (%s)", error.c_str()));
        return false;
    }
    m_values = std::move(loaded);
    return true;
}

void KeyValueStore::close() {
    m_values.clear();
    m_path.clear();
}

void KeyValueStore::setAside(const std::string& reason) {
    // Keep the old file under a free name next to it, so a later flush cannot overwrite it.
    std::string aside = m_path + ".corrupt";
    for (int i = 1; pathExists(aside) && i <= 1000; ++i) {
        aside = format("%s.corrupt.%d", m_path.c_str(), i);
    }
    if (pathExists(aside)) {
        log("KeyValueStore: %s %s; starting empty, and no free name to keep it aside",
            m_path.c_str(), reason.c_str());
        return;
    }
    if (::rename(m_path.c_str(), aside.c_str()) != 0) {
        log("KeyValueStore: %s %s; starting empty, and it could not be moved to %s (%s)",
            m_path.c_str(), reason.c_str(), aside.c_str(), std::strerror(errno));
        return;
    }
    log("KeyValueStore: %s %s; starting empty, the old file is kept as %s", m_path.c_str(),
        reason.c_str(), aside.c_str());
}

bool KeyValueStore::parse(const std::string& content, std::map<std::string, Entry>& out,
                          std::string& error) const {
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < content.size()) {
        ++lineNo;
        const std::size_t nl = content.find('\n', pos);
        if (nl == std::string::npos) {
            error = format("line %d has no line end", lineNo);
            return false;
        }
        const std::string line = content.substr(pos, nl - pos);
        pos = nl + 1;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) {
            error = format("line %d is not type<TAB>key<TAB>value", lineNo);
            return false;
        }
        Entry e;
        std::string key;
        if (!typeFromName(line.substr(0, tab1), e.type)) {
            error = format("line %d has an unknown type", lineNo);
            return false;
        }
        if (!unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key) ||
            !unescape(line.substr(tab2 + 1), e.text)) {
            error = format("line %d has a bad escape", lineNo);
            return false;
        }
        if (!validText(e.type, e.text)) {
            error = format("line %d: \"%s\" is not a %s value", lineNo, escape(e.text).c_str(),
                           typeName(e.type));
            return false;
        }
        if (!out.emplace(std::move(key), std::move(e)).second) {
            error = format("line %d repeats a key", lineNo);
            return false;
        }
    }
    return true;
}

// ---- values ----------------------------------------------------------------------------------

void KeyValueStore::set(const std::string& key, Type type, std::string text) {
    Write w;
    w.key = key;
    w.type = type;
    w.value = text;
    w.frame = currentFrame();
    w.millis = clock::monotonicMillis();
    m_writes.push_back(std::move(w));
    Entry& e = m_values[key];
    e.type = type;
    e.text = std::move(text);
}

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
        m_mismatches.push_back(std::move(m));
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

bool KeyValueStore::remove(const std::string& key) { return m_values.erase(key) != 0; }

// ---- flushing --------------------------------------------------------------------------------

std::string KeyValueStore::serialize() const {
    std::string out;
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
    ++m_flushCount;
    Flush record;
    record.frame = currentFrame();
    record.millis = clock::monotonicMillis();
    record.entries = m_values.size();
    const auto finish = [&](bool ok) {
        record.ok = ok;
        m_flushes.push_back(record);
        return ok;
    };

    if (m_failFlushes > 0) {
        --m_failFlushes;
        log("KeyValueStore::flush: injected failure; %s left as it was",
            m_path.empty() ? "(no file)" : m_path.c_str());
        return finish(false);
    }
    if (m_path.empty()) {
        log("KeyValueStore::flush: the store is not bound to a file; nothing written");
        return finish(false);
    }

    const std::string content = serialize();
    const std::string temp = m_path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("KeyValueStore::flush: cannot create %s (%s)", temp.c_str(), std::strerror(errno));
        return finish(false);
    }
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        log("KeyValueStore::flush: cannot write %s (%s)", temp.c_str(),
            std::strerror(written ? errno : writeErrno));
        ::unlink(temp.c_str());
        return finish(false);
    }
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        log("KeyValueStore::flush: cannot replace %s (%s)", m_path.c_str(), std::strerror(errno));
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

void KeyValueStore::failNextFlushes(int n) {
    if (n < 0) {
        log("KeyValueStore::failNextFlushes: negative count %d ignored", n);
        return;
    }
    m_failFlushes = n;
}

void KeyValueStore::clearJournals() {
    m_writes.clear();
    m_flushes.clear();
    m_mismatches.clear();
}

KeyValueStore& store() {
    static KeyValueStore s;
    return s;
}

}  // namespace platform
