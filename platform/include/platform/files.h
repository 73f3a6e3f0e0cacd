#pragma once
// File access for the game: reads under the read-only asset root, writes under the writable path
// (or an explicitly set tool output dir).
//
// Names are byte-exact and case-sensitive, and bytes are never translated (CR LF and byte-order
// marks are kept). A relative name resolves under the asset root; an absolute path must lie inside
// one of the roots. A name with a ".." component, an absolute path outside the roots, or a path
// whose symlinks lead outside its root is refused: the call gives "", empty or false, logs a line
// and is journaled as a refused path. Only regular files count as present.
//
// Shipped files do not change while the asset root stays set, so a name read under the asset root
// is resolved once and the answer kept: present (its host path), absent, or refused (the refusal
// is journaled and logged again on every call). Names under the writable path or the tool output
// dir are resolved on every call, since the game writes there. The kept answers are dropped when a
// root is set (also at shutdown), when writeFile writes, and by forgetLookups().
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/value.h"

namespace platform {

struct RefusedPath {
    std::uint64_t frame = 0;
    std::int64_t millis = 0;
    std::string operation;  // "fullPath", "readBytes", "writeFile" ...
    std::string name;       // as requested
    std::string reason;
};

class AssetFiles {
public:
    // An empty dir unsets the root (look-ups under it then fail with a log line).
    void setAssetRoot(const std::string& dir);
    const std::string& assetRoot() const { return m_assetRoot; }
    void setWritablePath(const std::string& dir);
    // The writable dir with a trailing "/" ("" when unset).
    std::string writablePath() const;
    // A second place writeFile accepts (the map tool's output); "" unsets it.
    void setToolOutputDir(const std::string& dir);
    const std::string& toolOutputDir() const { return m_toolOutputDir; }

    // The full path of an existing regular file, or "" (the existence test).
    std::string fullPath(const std::string& name);
    bool exists(const std::string& name) { return !fullPath(name).empty(); }
    // The exact bytes; empty when the file is missing, unreadable or refused.
    std::vector<std::uint8_t> readBytes(const std::string& name);
    // The exact bytes as a string (no line-ending or encoding change).
    std::string readText(const std::string& name);
    // The top-level dictionary of an XML property list; empty when missing or malformed.
    ValueMap readValueMap(const std::string& name);

    // Replaces the file with exactly these bytes. A relative path is taken under the writable
    // path; an absolute one must lie under the writable path or the tool output dir. Parent
    // directories are not created. False (and a log line) on any failure.
    bool writeFile(const std::string& path, const std::string& bytes);
    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    const std::vector<RefusedPath>& refusedPaths() const { return m_refused; }
    void clearRefusedPaths() { m_refused.clear(); }

    // Drops the kept look-up answers (for code that changed files under the asset root by other
    // means, such as a test fixture writing assets).
    void forgetLookups();
    // Counts the times the kept answers were dropped; a cache built on top of these look-ups is
    // stale once the count moves.
    std::uint64_t lookupGeneration() const { return m_lookupGeneration; }

private:
    enum class Access { Read, Write };
    // A kept answer for a name read under the asset root: a refusal reason, or the host path
    // ("" = absent).
    struct Lookup {
        std::string host;
        std::string refusal;
    };
    // The host path to open for `name`, or "" (refusals are journaled here).
    std::string resolve(const std::string& name, Access access, const char* operation);
    void refuse(const char* operation, const std::string& name, const std::string& reason);
    // Resolves `path` for writing, drops the kept answers and writes the bytes.
    bool writeAt(const std::string& path, const char* data, std::size_t size);
    bool writeRaw(const std::string& path, const char* data, std::size_t size);
    // The canonical form of a root directory, remembered once it exists (roots are resolved on
    // every look-up; their links do not change while they are set).
    const std::string& canonicalRoot(const std::string& root);
    // The host path of a kept or new answer; a refusal is journaled on every call.
    std::string answer(const Lookup& found, const char* operation, const std::string& name);
    // True when `lexicalHost` (or its resolved `target`) lies under the writable path or the tool
    // output dir.
    bool underWritablePaths(const std::string& lexicalHost, const std::string& target);

    std::string m_assetRoot;
    std::string m_writable;
    std::string m_toolOutputDir;
    std::vector<RefusedPath> m_refused;
    std::map<std::string, std::string> m_canonicalRoots;  // cleared whenever a root is set
    std::unordered_map<std::string, Lookup> m_lookups;     // by requested name; see forgetLookups
    std::uint64_t m_lookupGeneration = 0;
};

// The process's file accessor (engine thread only).
AssetFiles& files();

// Parses the text of an XML property list whose top level is a dictionary (dict, array, key,
// string, integer, real, true, false; comments, the XML prolog and a doctype are skipped). An
// empty map, with a log line naming the fault, when the text is not such a list.
ValueMap parsePropertyList(const std::string& xml);

}  // namespace platform
