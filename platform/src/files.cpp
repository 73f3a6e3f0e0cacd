// File access under the asset root, the writable path and the tool output dir: the root-escape
// refusals, the kept answers of asset look-ups, exact reads and writes, and the property-list
// reader. Every host path handed out lay inside its root, links resolved, when it was looked up.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

// Splits on '/', dropping empty and "." components.
std::vector<std::string> components(const std::string& path) {
    // "/a//./b/" gives "a" and "b"; an empty path gives nothing. A ".." is kept as a component, so
    // that resolve can see it and refuse.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") out.push_back(std::move(part));
        start = end + 1;
    }
    return out;
}

// With components this gives a path's lexical normal form: "/a//./b/" becomes "/a/b". No parts
// give "/" when absolute and "" when relative.
std::string join(const std::vector<std::string>& parts, bool absolute) {
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

// The canonical form of an existing path (all symlinks resolved), or "".
std::string canonical(const std::string& path) {
    char buf[PATH_MAX];
    // realpath fails for a missing component, a dangling link or a directory that may not be
    // searched, so "" means "cannot be resolved", not just "absent".
    if (!::realpath(path.c_str(), buf)) return std::string();
    return std::string(buf);
}

// True when `path` is `root` itself or lies below it (both canonical or both lexical).
bool inside(const std::string& path, const std::string& root) {
    // The root "/" already ends in the separator, so the test below, which looks for a '/' right
    // after the root, would fail for "/a".
    if (root == "/") return !path.empty() && path[0] == '/';
    // The character after the prefix has to be '/', or "/data/app2" would count as lying inside
    // "/data/app".
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// The part of `path` below `root` ("" for the root itself); false when it is not below.
bool relativeTo(const std::string& path, const std::string& root, std::string& rel) {
    // The empty root has to be turned away first: inside would find it to be a prefix of any
    // absolute path. canonicalRoot returns "" for a root that cannot be resolved, so this case
    // does occur.
    if (root.empty() || !inside(path, root)) return false;
    // "/a/b/c" below "/a" gives "b/c"; below "/" only the leading slash is dropped.
    rel = path.size() > root.size() ? path.substr(root == "/" ? 1 : root.size() + 1) : "";
    return true;
}

// A lone "/" is kept, since stripping it would turn the root directory into "", which means "not
// set" here.
std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Declared early because readValueMap needs it, while the definition has to follow PlistReader.
ValueMap parsePropertyListNamed(const std::string& xml, const std::string& name);

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a file counts as a file. Directories, pipes and devices do
    // not, which keeps readBytes from opening a pipe and waiting on it.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

AssetFiles& files() {
    static AssetFiles instance;
    return instance;
}

// Kept answers are keyed by name alone, so after a change of root they would still point into the
// old one. The resolved roots are dropped too, so that each is resolved afresh.
void AssetFiles::setAssetRoot(const std::string& dir) {
    m_assetRoot = withoutTrailingSlash(dir);
    m_canonicalRoots.clear();
    forgetLookups();
}

// Asset look-ups depend on this directory as well: it decides which answers may be kept and which
// absolute paths may be read. Hence the same clearing as for the asset root.
void AssetFiles::setWritablePath(const std::string& dir) {
    m_writable = withoutTrailingSlash(dir);
    m_canonicalRoots.clear();
    forgetLookups();
}

std::string AssetFiles::writablePath() const {
    if (m_writable.empty()) return std::string();
    // Ends in exactly one slash, so that a file name can be appended directly: "/data" comes back
    // as "/data/" and "/" stays "/".
    return m_writable == "/" ? m_writable : m_writable + "/";
}

void AssetFiles::setToolOutputDir(const std::string& dir) {
    m_toolOutputDir = withoutTrailingSlash(dir);
    m_canonicalRoots.clear();
    forgetLookups();
}

void AssetFiles::forgetLookups() {
    m_lookups.clear();
    // Goes up on every call, even when the table was already empty.
    ++m_lookupGeneration;
}

// The result refers to an entry of m_canonicalRoots or to the static empty string. The setters
// clear that table, so do not hold the reference across one of them; resolve takes a copy.
const std::string& AssetFiles::canonicalRoot(const std::string& root) {
    static const std::string none;
    auto it = m_canonicalRoots.find(root);
    if (it != m_canonicalRoots.end()) return it->second;
    std::string resolved = canonical(root);
    if (resolved.empty()) return none;  // not there yet: asked again next time
    return m_canonicalRoots.emplace(root, std::move(resolved)).first->second;
}

// Records and logs names that are malformed or lead out of the roots. Plain failures, such as an
// unset root or a missing directory, are only logged by the callers and do not enter m_refused.
// Without a Runtime the frame is recorded as 0.
void AssetFiles::refuse(const char* operation, const std::string& name, const std::string& reason) {
    RefusedPath r;
    r.frame = Runtime::exists() ? Runtime::instance().frameIndex() : 0;
    r.millis = clock::monotonicMillis();
    r.operation = operation;
    r.name = name;
    r.reason = reason;
    m_refused.push_back(r);
    log("files: %s refused \"%s\": %s", operation, name.c_str(), reason.c_str());
}

// Tells whether a host path lies where writeFile can change things, in which case a look-up must
// not be kept. The path is tested as spelled, which also covers a file that does not exist yet and
// so has an empty target, and then as resolved, which covers an asset link that leads into a
// writable directory.
bool AssetFiles::underWritablePaths(const std::string& lexicalHost, const std::string& target) {
    for (const std::string* r : {&m_writable, &m_toolOutputDir}) {
        if (r->empty()) continue;
        if (inside(lexicalHost, join(components(*r), (*r)[0] == '/'))) return true;
        const std::string& resolved = canonicalRoot(*r);
        if (!target.empty() && !resolved.empty() && inside(target, resolved)) return true;
    }
    return false;
}

// Turns a look-up, fresh or kept, into the result for the caller. A kept refusal goes through
// refuse again, so each repeated attempt is recorded like the first. An absent file has both
// fields empty and gives "" without a log line.
std::string AssetFiles::answer(const Lookup& found, const char* operation, const std::string& name) {
    if (!found.refusal.empty()) {
        refuse(operation, name, found.refusal);
        return std::string();
    }
    return found.host;
}

// Maps a name to a host path, or to "" when it may not or cannot be used. The steps build on each
// other: the name is checked as text, then a root and the path below it are chosen, and last the
// disk is asked where links really lead. A relative name belongs to the asset root for reading and
// to the writable path for writing; an absolute one has to lie below one of the permitted roots.
std::string AssetFiles::resolve(const std::string& name, Access access, const char* operation) {
    // Only reads use the kept answers; a write looks at the disk each time.
    if (access == Access::Read) {
        const auto kept = m_lookups.find(name);
        if (kept != m_lookups.end()) return answer(kept->second, operation, name);
    }
    if (name.empty()) {
        log("files: %s with an empty name", operation);
        return std::string();
    }
    // c_str() ends at the first NUL, so the system calls would see a shorter name than the one
    // checked here.
    if (name.find('\0') != std::string::npos) {
        refuse(operation, name, "the name holds a NUL byte");
        return std::string();
    }
    const bool absolute = name[0] == '/';
    std::vector<std::string> parts = components(name);
    for (const std::string& p : parts) {
        // Refused even where it would stay inside, as in "a/../b": the prefix tests below compare
        // text and are only meaningful without "..".
        if (p == "..") {
            refuse(operation, name, "a \"..\" component");
            return std::string();
        }
    }

    // Pick the root and the path below it.
    std::string root;
    std::string rel;
    if (!absolute) {
        root = access == Access::Read ? m_assetRoot : m_writable;
        if (root.empty()) {
            log("files: %s \"%s\": no %s set", operation, name.c_str(),
                access == Access::Read ? "asset root" : "writable path");
            return std::string();
        }
        // Rebuilt from the components, so "./img//a.png" becomes "img/a.png".
        rel = join(parts, false);
    } else {
        const std::string lexical = join(parts, true);
        std::vector<std::string> roots;
        // The first match below wins, so for reading the asset root comes before the writable
        // directories. For writing it is not offered at all.
        if (access == Access::Read) roots.push_back(m_assetRoot);
        roots.push_back(m_writable);
        roots.push_back(m_toolOutputDir);
        bool found = false;
        for (const std::string& r : roots) {
            if (r.empty()) continue;
            const std::string lexicalRoot = join(components(r), r[0] == '/');
            // The caller may use the root as it was set or as it resolves. If "/tmp/out" is a link
            // to "/data/out", both "/tmp/out/a.txt" and "/data/out/a.txt" give "a.txt".
            if (relativeTo(lexical, lexicalRoot, rel) || relativeTo(lexical, canonicalRoot(r), rel)) {
                // Keeps the spelling that was set, so both forms of a path lead to the same host
                // path.
                root = r;
                found = true;
                break;
            }
        }
        if (!found) {
            refuse(operation, name,
                   access == Access::Read ? "outside the asset root and the writable paths"
                                          : "outside the writable paths");
            return std::string();
        }
    }

    // The link checks below compare against the resolved root, so nothing can be looked up before
    // the directory exists. A missing root is not remembered; once created it is found by the next
    // call.
    const std::string rootPath = canonicalRoot(root);
    if (rootPath.empty()) {
        log("files: %s \"%s\": the root \"%s\" does not exist", operation, name.c_str(),
            root.c_str());
        return std::string();
    }
    if (rel.empty()) return std::string();  // the root directory itself is not a file
    // For the root "/" the prefix is left empty, giving "/a" rather than "//a".
    const std::string host = (root == "/" ? std::string() : root) + "/" + rel;

    if (access == Access::Read) {
        Lookup found;  // absent (or a dangling link) unless the target is there
        // Most asset names are absent headless: one lstat settles those, where resolving the
        // real path costs a readlink per component.
        struct stat st {};
        const std::string target = ::lstat(host.c_str(), &st) == 0 ? canonical(host) : std::string();
        // Stored rather than reported here, so that answer reports it once now and again whenever
        // the kept entry is used.
        if (!target.empty() && !inside(target, rootPath)) {
            found.refusal = "a symlink leads outside the root";
        } else if (!target.empty() && isRegularFile(target)) {
            // Gives the path below the root as set, not the link's target; the write branch below
            // returns resolved paths instead.
            found.host = host;
        }
        // Normalised like the roots in underWritablePaths, or a root set as "/app//res" would not
        // match as text.
        const std::string lexicalHost = join(components(host), host[0] == '/');
        // Absences and refusals are kept as well as hits, but only where writeFile does not reach.
        // With assets in "/app/res" and the writable path "/app/res/save", the answer for
        // "img/a.png" is kept, while "save/a.txt" is looked up each time.
        if (root == m_assetRoot && !underWritablePaths(lexicalHost, target)) {
            m_lookups.emplace(name, found);
        }
        return answer(found, operation, name);
    }

    // Writing: the parent directory must exist inside the root, and an existing link must stay
    // inside it too.
    const std::size_t slash = host.rfind('/');
    // The parent is resolved instead of the file, which may not exist yet. The host path holds at
    // least one slash, as it is built with one; slash is 0 only for a file directly under "/".
    const std::string parent = canonical(slash == 0 ? "/" : host.substr(0, slash));
    if (parent.empty()) {
        log("files: %s \"%s\": the directory does not exist", operation, name.c_str());
        return std::string();
    }
    // Catches a directory link on the way, such as "save/link/a.txt" where link points out of the
    // root.
    if (!inside(parent, rootPath)) {
        refuse(operation, name, "a symlink leads outside the root");
        return std::string();
    }
    const std::string leaf = host.substr(slash + 1);
    // Built on the resolved parent, so the last component is the only place left where a link can
    // be.
    const std::string inParent = (parent == "/" ? std::string() : parent) + "/" + leaf;
    struct stat st {};
    // lstat looks at the entry itself; stat would follow a link and hide it from the next test.
    if (::lstat(inParent.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            const std::string target = canonical(inParent);
            // A dangling link is refused too: its target cannot be resolved, so there is no
            // telling where a new file would be created.
            if (target.empty() || !inside(target, rootPath)) {
                refuse(operation, name, "a symlink leads outside the root");
                return std::string();
            }
            // The target, not the link, because writeRaw opens with O_NOFOLLOW and would fail on
            // the link itself.
            return target;
        }
        if (S_ISDIR(st.st_mode)) {
            log("files: %s \"%s\": a directory is in the way", operation, name.c_str());
            return std::string();
        }
    }
    return inParent;
}

std::string AssetFiles::fullPath(const std::string& name) {
    return resolve(name, Access::Read, "fullPath");
}

// An empty result stands for an absent file, a failed read and a file of zero bytes alike; callers
// that need to tell them apart can ask fullPath first, as readValueMap does.
std::vector<std::uint8_t> AssetFiles::readBytes(const std::string& name) {
    std::vector<std::uint8_t> out;
    const std::string path = resolve(name, Access::Read, "readBytes");
    if (path.empty()) return out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        log("files: readBytes \"%s\": cannot open (%s)", name.c_str(), std::strerror(errno));
        return out;
    }
    std::uint8_t buf[16384];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error. After an error the bytes read so far are
    // dropped, so a caller does not take part of a file for the whole.
    if (std::ferror(f)) {
        log("files: readBytes \"%s\": read error", name.c_str());
        out.clear();
    }
    std::fclose(f);
    return out;
}

std::string AssetFiles::readText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = readBytes(name);
    // The bytes are taken as they are: no line-end or encoding conversion, and NUL bytes stay in
    // the string.
    return std::string(bytes.begin(), bytes.end());
}

ValueMap AssetFiles::readValueMap(const std::string& name) {
    // Asked first so that a missing file is logged as such; otherwise the empty text would reach
    // the parser and be logged as a syntax error.
    if (fullPath(name).empty()) {
        log("files: no property list \"%s\"", name.c_str());
        return ValueMap();
    }
    return parsePropertyListNamed(readText(name), name);
}

bool AssetFiles::writeRaw(const std::string& path, const char* data, std::size_t size) {
    // O_TRUNC empties an existing file at once, so a failure further on leaves it short or empty.
    // O_NOFOLLOW makes the open fail if the last component has become a link since resolve looked.
    // The mode applies only to a newly created file and is narrowed by the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("files: writeFile \"%s\": cannot open (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // other 6. With size 0 the loop is skipped and an empty file remains.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            // A signal arrived before anything was written; the same range is tried again.
            if (errno == EINTR) continue;
            log("files: writeFile \"%s\": write failed (%s)", path.c_str(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a delayed write error only at close, so success is not claimed
    // before it.
    if (::close(fd) != 0) {
        log("files: writeFile \"%s\": close failed (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool AssetFiles::writeFile(const std::string& path, const std::string& bytes) {
    return writeAt(path, bytes.data(), bytes.size());
}

bool AssetFiles::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // data() may be null for an empty vector; that is harmless, since size 0 keeps writeRaw from
    // reading it.
    return writeAt(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool AssetFiles::writeAt(const std::string& path, const char* data, std::size_t size) {
    const std::string host = resolve(path, Access::Write, "writeFile");
    if (host.empty()) return false;
    // A link may make the written file visible under the asset root too: no kept answer may
    // outlive the write.
    forgetLookups();
    // The answers were dropped before this call and not only on success: opening may already have
    // created or emptied the file when a later step fails.
    return writeRaw(host, data, size);
}

// ---- property lists -------------------------------------------------------------------------

namespace {

// A recursive-descent reader with one cursor, m_pos, that only moves forward. Each step returns
// false after fail has stored a message, and its callers return at once, so the cursor stays near
// the place of the error. Make one reader per text: neither the cursor nor the error is reset.
class PlistReader {
public:
    explicit PlistReader(const std::string& text) : m_s(text) {}

    bool parse(ValueMap& out) {
        // Steps over a UTF-8 byte order mark, which would otherwise stand where the first '<' is
        // expected.
        if (m_s.compare(0, 3, "\xEF\xBB\xBF") == 0) m_pos = 3;
        if (!skipMisc(true)) return false;
        Tag tag;
        if (!readTag(tag)) return false;
        Value root;
        if (tag.closing) return fail("unexpected </" + tag.name + ">");
        // The wrapper is optional: a bare <dict> as the outermost element is read the same way.
        if (tag.name == "plist") {
            if (tag.selfClosing) return fail("an empty <plist>");
            if (!skipMisc(false)) return false;
            Tag inner;
            if (!readTag(inner)) return false;
            if (inner.closing) return fail("an empty <plist>");
            if (!readValue(inner, root, 0)) return false;
            if (!skipMisc(false)) return false;
            Tag end;
            if (!readTag(end)) return false;
            // After the single value only </plist> may follow; a second value shows up here as an
            // opening tag.
            if (!end.closing || end.name != "plist") return fail("more than one value in <plist>");
        } else if (!readValue(tag, root, 0)) {
            return false;
        }
        if (!skipMisc(true)) return false;
        if (m_pos != m_s.size()) return fail("text after the document");
        // A document whose top value is an <array> or a <string> is well formed to readValue, but
        // ValueMap can only hold a dict. The output is assigned after this last check, so a failed
        // parse leaves it untouched.
        if (root.type() != Value::Type::Map) return fail("the top level is not a <dict>");
        out = root.asMap();
        return true;
    }

    const std::string& error() const { return m_error; }
    std::size_t position() const { return m_pos; }

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    // Bounds the recursion of readValue, and with it the stack used by hostile or broken nesting.
    // The outermost value has depth 0, so 257 nested levels pass and the next one fails.
    static constexpr int kMaxDepth = 256;

    bool fail(const std::string& what) {
        // The first message wins. The result is false in every case, so a caller can write return
        // fail(...).
        if (m_error.empty()) m_error = what;
        return false;
    }

    bool atEnd() const { return m_pos >= m_s.size(); }
    // compare throws when its start lies past the end. The cursor never goes beyond m_s.size(),
    // and at exactly that position the comparison is simply unequal.
    bool startsWith(const char* lit) const { return m_s.compare(m_pos, std::strlen(lit), lit) == 0; }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipSpace() {
        while (!atEnd() && isSpace(m_s[m_pos])) ++m_pos;
    }

    bool skipComment() {
        // Starts after the four characters of "<!--", so the dashes of the opening cannot serve as
        // part of the closing, as they would in "<!-->".
        const std::size_t end = m_s.find("-->", m_pos + 4);
        if (end == std::string::npos) return fail("an unterminated comment");
        m_pos = end + 3;
        return true;
    }

    // Skips white space and comments; at the document level also the prolog and a doctype.
    bool skipMisc(bool documentLevel) {
        // White space, comments and prolog parts may alternate, so the loop goes on until none of
        // them is next.
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!skipComment()) return false;
            } else if (documentLevel && startsWith("<?")) {
                const std::size_t end = m_s.find("?>", m_pos + 2);
                if (end == std::string::npos) return fail("an unterminated <?...?>");
                m_pos = end + 2;
            } else if (documentLevel && startsWith("<!DOCTYPE")) {
                // Declarations inside [...] have their own '>', so only one outside the brackets
                // ends the doctype. They are skipped unread: an entity declared there remains
                // unknown to readEntity.
                int brackets = 0;
                std::size_t i = m_pos + 9;
                for (; i < m_s.size(); ++i) {
                    if (m_s[i] == '[') ++brackets;
                    else if (m_s[i] == ']') --brackets;
                    else if (m_s[i] == '>' && brackets <= 0) break;
                }
                if (i >= m_s.size()) return fail("an unterminated <!DOCTYPE");
                m_pos = i + 1;
            } else {
                return true;
            }
        }
    }

    // Reads "<name attr=...>", "<name/>" or "</name>" at the current position.
    bool readTag(Tag& tag) {
        if (atEnd() || m_s[m_pos] != '<') return fail("an element was expected");
        ++m_pos;
        tag = Tag();
        if (!atEnd() && m_s[m_pos] == '/') {
            tag.closing = true;
            ++m_pos;
        }
        const std::size_t start = m_pos;
        while (!atEnd() && !isSpace(m_s[m_pos]) && m_s[m_pos] != '>' && m_s[m_pos] != '/') ++m_pos;
        tag.name = m_s.substr(start, m_pos - start);
        if (tag.name.empty()) return fail("an element without a name");
        // Attributes are skipped (quoted values may hold '>' or '/').
        while (!atEnd() && m_s[m_pos] != '>') {
            const char c = m_s[m_pos];
            if (c == '"' || c == '\'') {
                // Jumps to the matching quote of the same kind, so url="a>b/c" does not end the
                // tag early.
                const std::size_t close = m_s.find(c, m_pos + 1);
                if (close == std::string::npos) return fail("an unterminated attribute");
                m_pos = close + 1;
            } else if (c == '/') {
                // Outside quotes a '/' is accepted only as the end of the tag, with nothing but
                // white space before the '>': "<true/>" and "<true / >" pass, "<a/b>" fails.
                ++m_pos;
                skipSpace();
                if (atEnd() || m_s[m_pos] != '>') return fail("a stray '/' in <" + tag.name + ">");
                tag.selfClosing = true;
            } else {
                ++m_pos;
            }
        }
        if (atEnd()) return fail("an unterminated <" + tag.name + ">");
        ++m_pos;  // '>'
        if (tag.closing && tag.selfClosing) return fail("a malformed </" + tag.name + ">");
        return true;
    }

    // Writes one code point as one to four bytes: 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
    // The caller has already excluded surrogates and values above 0x10FFFF, for which there is no
    // valid encoding.
    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool readEntity(std::string& out) {
        const std::size_t semi = m_s.find(';', m_pos);
        // The limit keeps a bare '&' from pairing with a ';' far away in the text. The longest
        // usual reference, "&#x10FFFF;", has its semicolon at offset 9.
        if (semi == std::string::npos || semi - m_pos > 12) return fail("a malformed '&' entity");
        const std::string ent = m_s.substr(m_pos + 1, semi - m_pos - 1);
        m_pos = semi + 1;
        if (ent == "lt") out += '<';
        else if (ent == "gt") out += '>';
        else if (ent == "amp") out += '&';
        else if (ent == "quot") out += '"';
        else if (ent == "apos") out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            // Skips "#x" or "#", so "#x41" and "#65" both give 'A'.
            const char* begin = ent.data() + (hex ? 2 : 1);
            const char* end = ent.data() + ent.size();
            std::uint32_t cp = 0;
            const auto r = std::from_chars(begin, end, cp, hex ? 16 : 10);
            // from_chars stops at the first character that does not fit, so r.ptr has to be the
            // end, or "65z" would pass as 65. begin == end catches "&#x;".
            if (begin == end || r.ec != std::errc() || r.ptr != end || cp == 0 || cp > 0x10FFFF ||
                (cp >= 0xD800 && cp <= 0xDFFF)) {
                return fail("a bad character reference &" + ent + ";");
            }
            appendUtf8(out, cp);
        } else {
            return fail("an unknown entity &" + ent + ";");
        }
        return true;
    }

    // The text content of <name>...</name> up to and including the closing tag.
    bool readTextUntilClose(const std::string& name, std::string& out) {
        // Appends to out piece by piece, so text on both sides of a comment joins up: "a<!-- x
        // -->b" gives "ab". White space is kept; callers that do not want it use trimmed.
        for (;;) {
            if (atEnd()) return fail("an unterminated <" + name + ">");
            const char c = m_s[m_pos];
            if (c == '&') {
                if (!readEntity(out)) return false;
            } else if (c == '<') {
                if (startsWith("<![CDATA[")) {
                    const std::size_t end = m_s.find("]]>", m_pos + 9);
                    if (end == std::string::npos) return fail("an unterminated CDATA section");
                    // CDATA is copied as it stands: "&lt;" inside it stays four characters and is
                    // not decoded.
                    out.append(m_s, m_pos + 9, end - m_pos - 9);
                    m_pos = end + 3;
                } else if (startsWith("<!--")) {
                    if (!skipComment()) return false;
                } else {
                    Tag tag;
                    if (!readTag(tag)) return false;
                    // These elements hold text only, so any tag other than the matching closing
                    // one is an error.
                    if (!tag.closing || tag.name != name) {
                        return fail("<" + tag.name + "> inside <" + name + ">");
                    }
                    return true;
                }
            } else {
                out += c;
                ++m_pos;
            }
        }
    }

    static std::string trimmed(const std::string& s) {
        std::size_t b = 0;
        std::size_t e = s.size();
        while (b < e && isSpace(s[b])) ++b;
        while (e > b && isSpace(s[e - 1])) --e;
        return s.substr(b, e - b);
    }

    // Reads the next element inside a container: false with `end` set at the container's
    // closing tag.
    bool nextChild(const std::string& container, Tag& tag, bool& end) {
        // Text between children is an error, apart from white space and comments. When the
        // container closes, tag holds the closing tag and end is true; a closing tag with another
        // name fails here, so callers need not compare names.
        if (!skipMisc(false)) return false;
        if (atEnd()) return fail("an unterminated <" + container + ">");
        if (m_s[m_pos] != '<') return fail("text inside <" + container + ">");
        if (!readTag(tag)) return false;
        end = tag.closing;
        if (end && tag.name != container) {
            return fail("</" + tag.name + "> closes <" + container + ">");
        }
        return true;
    }

    // Expects the opening tag already read and leaves the cursor just after the element's closing
    // tag, or right where it was for a self-closing one. Containers call this for each child with
    // depth + 1.
    bool readValue(const Tag& tag, Value& out, int depth) {
        if (tag.closing) return fail("unexpected </" + tag.name + ">");
        if (depth > kMaxDepth) return fail("nesting too deep");
        const std::string& n = tag.name;
        if (n == "dict") {
            ValueMap map;
            if (!tag.selfClosing) {
                for (;;) {
                    Tag keyTag;
                    bool end = false;
                    if (!nextChild("dict", keyTag, end)) return false;
                    if (end) break;
                    if (keyTag.name != "key") return fail("<" + keyTag.name + "> where a <key> was expected");
                    std::string key;
                    // A self-closing <key/> is accepted and stands for the empty key.
                    if (!keyTag.selfClosing && !readTextUntilClose("key", key)) return false;
                    Tag valueTag;
                    if (!nextChild("dict", valueTag, end)) return false;
                    // Keys and values are read in pairs, so a </dict> at this point means that the
                    // last key was left alone.
                    if (end) return fail("the key \"" + key + "\" has no value");
                    Value v;
                    if (!readValue(valueTag, v, depth + 1)) return false;
                    if (map.count(key)) log("files: property list key \"%s\" repeats; the last one is kept", key.c_str());
                    map[key] = std::move(v);
                }
            }
            out = Value(std::move(map));
            return true;
        }
        if (n == "array") {
            ValueVector vec;
            if (!tag.selfClosing) {
                for (;;) {
                    Tag child;
                    bool end = false;
                    if (!nextChild("array", child, end)) return false;
                    if (end) break;
                    Value v;
                    if (!readValue(child, v, depth + 1)) return false;
                    vec.push_back(std::move(v));
                }
            }
            out = Value(std::move(vec));
            return true;
        }
        if (n == "true" || n == "false") {
            // "<true></true>" is taken like "<true/>", as long as there is only white space
            // between the tags.
            if (!tag.selfClosing) {
                std::string text;
                if (!readTextUntilClose(n, text)) return false;
                if (!trimmed(text).empty()) return fail("text inside <" + n + ">");
            }
            out = Value(n == "true");
            return true;
        }
        if (n == "string" || n == "integer" || n == "real") {
            std::string text;
            if (!tag.selfClosing && !readTextUntilClose(n, text)) return false;
            if (n == "string") {
                // Not trimmed, since white space may be part of the value; <string/> gives the
                // empty string.
                out = Value(std::move(text));
                return true;
            }
            const std::string t = trimmed(text);
            if (t.empty()) return fail("an empty <" + n + ">");
            if (n == "integer") {
                // from_chars does not take a leading '+', so it is stepped over: "+5" is read as
                // 5.
                const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
                const char* end = t.data() + t.size();
                std::int64_t i = 0;
                const auto r = std::from_chars(begin, end, i);
                // A number outside the 64-bit range sets r.ec, and trailing characters leave r.ptr
                // short of the end. Only base 10 is read, so "0x10" stops at the 'x' and fails.
                if (r.ec != std::errc() || r.ptr != end) return fail("a bad <integer> \"" + t + "\"");
                out = Value(i);
                return true;
            }
            char* endp = nullptr;
            const double d = std::strtod(t.c_str(), &endp);
            // strtod reads as much as it can, so it has to have used the whole text: "1.5pt" stops
            // after 1.5 and is refused.
            if (endp != t.c_str() + t.size()) return fail("a bad <real> \"" + t + "\"");
            out = Value(d);
            return true;
        }
        if (n == "key") return fail("a <key> outside a <dict>");
        return fail("an unsupported element <" + n + ">");
    }

    // A reference, not a copy: the text has to outlive the reader.
    const std::string& m_s;
    std::size_t m_pos = 0;
    std::string m_error;
};

// The name serves only the log line. A failed parse gives an empty map, never a partly filled one;
// for the caller this looks the same as an empty <dict>, and the log tells the difference.
ValueMap parsePropertyListNamed(const std::string& xml, const std::string& name) {
    PlistReader reader(xml);
    ValueMap out;
    if (!reader.parse(out)) {
        log("files: property list \"%s\" not read: %s (at byte %zu)", name.c_str(),
            reader.error().c_str(), reader.position());
        return ValueMap();
    }
    return out;
}

}  // namespace

ValueMap parsePropertyList(const std::string& xml) { return parsePropertyListNamed(xml, "(text)"); }

}  // namespace platform
