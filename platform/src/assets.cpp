// Asset look-ups by name: the manifest, the deny list, shipped files and the synthesized fallback.
// Each answer is worked out once per name and kind and kept until the manifest, the deny list, the
// mode, the synthetic journal or the file look-ups (a new asset root) change, so a missing asset
// is synthesized, journaled and logged once per name, not once per use.
#include "platform/assets.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/files.h"
#include "platform/log.h"

namespace platform {
namespace assets {
namespace {

// Side of the square used when an image has no size to offer: a synthesized one, or a shipped file
// without a readable PNG header. The log text in existingFileSize spells the size out as 100x100,
// so the two change together.
constexpr float kDefaultSide = 100.f;

// One parsed manifest line. `type` tells which of size, skeleton, particle and sound holds data;
// the rest keep their defaults. A Missing entry uses none of them and applies to every kind of
// look-up.
struct Entry {
    enum class Type { Frame, Picture, Missing, Skeleton, Particle, Sound };
    Type type = Type::Missing;
    // A glob for globMatch. Skeleton entries hold it without the file extension; the other types
    // hold it as written.
    std::string pattern;
    Size size;
    SkeletonInfo skeleton;
    ParticleInfo particle;
    SoundInfo sound;
};

// The answers of one kind of look-up by requested name (nullopt = does not resolve).
template <class T>
using Answers = std::unordered_map<std::string, std::optional<T>>;

// The maps are keyed by the name exactly as requested, so "hero.skel" and "hero.json" are two
// answers even though both look for the same manifest entry.
struct KeptAnswers {
    std::uint64_t filesGeneration = 0;  // files().lookupGeneration() they were worked out under
    Answers<Size> frames;
    Answers<Size> pictures;
    Answers<SkeletonInfo> skeletons;
    Answers<ParticleInfo> particles;
    Answers<SoundInfo> sounds;
};

struct State {
    Mode mode = Mode::Synthesize;
    // Kept in manifest order, which decides between overlapping patterns: findEntry takes the
    // first match, so a narrow line has to stand above a wide one.
    std::vector<Entry> entries;
    std::vector<std::string> denied;
    std::vector<SyntheticRecord> journal;
    std::set<std::pair<int, std::string>> logged;  // (kind, name) already logged
    KeptAnswers kept;
};

// The function-local static is built on first use, so a look-up made during the start-up of
// another translation unit still finds a constructed state.
State& state() {
    static State s;
    return s;
}

// Drops every kept answer (whatever they were worked out from changed).
void forgetAnswers() {
    state().kept = KeptAnswers();
    // Recorded together with the reset: with an old generation left here, answer() would drop
    // everything again on its next call.
    state().kept.filesGeneration = files().lookupGeneration();
}

// The kept answer for `name`, else the one `work` gives, kept for the next look-up.
template <class T, class Work>
std::optional<T> answer(Answers<T> KeptAnswers::*kind, const std::string& name, Work work) {
    // Comes before the search, so that an answer from an earlier file generation is never
    // returned.
    if (state().kept.filesGeneration != files().lookupGeneration()) forgetAnswers();
    const Answers<T>& answers = state().kept.*kind;
    const auto it = answers.find(name);
    // The stored value is itself an optional, so a name that did not resolve is also answered from
    // here, without asking the files again.
    if (it != answers.end()) return it->second;
    std::optional<T> found = work();
    (state().kept.*kind).emplace(name, found);
    return found;
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Frame: return "frame";
        case Kind::Picture: return "picture";
        case Kind::Skeleton: return "skeleton";
        case Kind::Particle: return "particle";
        case Kind::Sound: return "sound";
    }
    return "asset";
}

// Logs a fact about a name once (shares the once-per-name set, under a separate key space).
void logOnce(int key, const std::string& name, const std::string& text) {
    // insert() reports true only for a new pair, which makes the test and the marking one step.
    // The text goes through "%s" so that a percent sign in a file name is not read as a format.
    if (state().logged.insert({key, name}).second) log("%s", text.c_str());
}

// The first manifest entry of `type` (or a `missing` entry) that matches one of the names.
const Entry* findEntry(Entry::Type type, const std::string& name,
                       const std::string& altName = std::string()) {
    // The pointer returned leads into `entries` and holds only until the manifest is next loaded
    // or cleared.
    for (const Entry& e : state().entries) {
        if (e.type != type && e.type != Entry::Type::Missing) continue;
        if (globMatch(e.pattern, name)) return &e;
        // The second name counts for `missing` lines alone. Skeleton patterns lose their extension
        // when parsed, but `missing` patterns keep it: "missing hero.skel" does not match the base
        // name "hero", yet matches the requested path given as altName.
        if (!altName.empty() && e.type == Entry::Type::Missing && globMatch(e.pattern, altName)) {
            return &e;
        }
    }
    return nullptr;
}

bool hasSuffix(const std::string& s, const char* suffix) {
    const std::string suf(suffix);
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return s.size() >= suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0;
}

std::string withoutSkeletonExtension(const std::string& path) {
    // Removes one extension at most, and case matters: "hero.skel" gives "hero", "hero.json.skel"
    // gives "hero.json", and "hero.SKEL" stays whole.
    for (const char* ext : {".skel", ".json", ".atlas"}) {
        if (hasSuffix(path, ext)) return path.substr(0, path.size() - std::string(ext).size());
    }
    return path;
}

// Accepts the text only if strtod consumes all of it, so "12px" fails, as do "inf" and "nan".
// `out` is left untouched on failure.
bool parseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// Keeps empty pieces, so n separators give n + 1 pieces: "a,,b" yields "a", "" and "b", and an
// empty text yields one empty piece. Callers rely on this to notice a stray comma.
std::vector<std::string> splitOn(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(sep, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Splits a manifest line at blanks. The carriage return counts as one, so files with CRLF line
// ends parse alike. A '#' inside a word stays: "frame a#1 10 20 # note" gives four tokens, the
// second being "a#1".
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;  // a token starting with '#' is a comment
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Parses the words after the pattern of a skeleton line.
bool parseSkeleton(const std::vector<std::string>& t, SkeletonInfo& info, std::string& why) {
    // Words 0 and 1 are the kind and the pattern. Each branch first checks that its values are
    // present, so a key cut short at the end of the line falls through to the "unexpected" error
    // instead of reading past the words.
    std::size_t i = 2;
    while (i < t.size()) {
        const std::string& key = t[i];
        if (key == "anims" && i + 1 < t.size()) {
            info.animations.clear();
            for (const std::string& item : splitOn(t[i + 1], ',')) {
                const std::size_t eq = item.find('=');
                float len = 0.f;
                // Rejects an item without a name ("=1"), without '=' or with a bad length.
                // "walk=1.2,run=0.8" gives two animations, while a trailing comma leaves an empty
                // piece and fails the line.
                if (eq == 0 || eq == std::string::npos || !parseFloat(item.substr(eq + 1), len) ||
                    len < 0.f) {
                    why = "bad animation \"" + item + "\"";
                    return false;
                }
                info.animations.emplace_back(item.substr(0, eq), len);
            }
            i += 2;
        } else if (key == "skins" && i + 1 < t.size()) {
            info.skins = splitOn(t[i + 1], ',');
            for (const std::string& skin : info.skins) {
                if (skin.empty()) {
                    why = "an empty skin name";
                    return false;
                }
            }
            i += 2;
        } else if (key == "bounds" && i + 4 < t.size()) {
            float v[4];
            for (int k = 0; k < 4; ++k) {
                if (!parseFloat(t[i + 1 + k], v[k])) {
                    why = "bad bounds";
                    return false;
                }
            }
            info.bounds = Rect(v[0], v[1], v[2], v[3]);
            i += 5;
        } else if (key == "content" && i + 2 < t.size()) {
            float w = 0.f;
            float h = 0.f;
            if (!parseFloat(t[i + 1], w) || !parseFloat(t[i + 2], h)) {
                why = "bad content size";
                return false;
            }
            info.content = Size(w, h);
            i += 3;
        } else {
            why = "unexpected \"" + key + "\"";
            return false;
        }
    }
    // Reached only when every word was understood. On an earlier return `info` may be partly
    // filled, which does no harm because loadManifestText discards the entry.
    info.fromManifest = true;
    return true;
}

// Parses "key value" pairs after the pattern; `keys` names the accepted keys and their targets.
bool parsePairs(const std::vector<std::string>& t,
                const std::vector<std::pair<const char*, float*>>& keys, std::string& why) {
    // A line without pairs is valid and leaves the defaults. If a key is repeated, the later value
    // wins.
    for (std::size_t i = 2; i < t.size(); i += 2) {
        float* target = nullptr;
        for (const auto& k : keys) {
            if (t[i] == k.first) target = k.second;
        }
        // An unknown key, a key without a value and a value that is not a number all end here. The
        // order matters: the bounds test guards the read of t[i + 1].
        if (!target || i + 1 >= t.size() || !parseFloat(t[i + 1], *target)) {
            why = "unexpected \"" + t[i] + "\"";
            return false;
        }
    }
    return true;
}

bool parseLine(const std::vector<std::string>& t, Entry& e, std::string& why) {
    if (t.size() < 2) {
        why = "no name";
        return false;
    }
    const std::string& kind = t[0];
    e.pattern = t[1];
    if (kind == "frame" || kind == "picture") {
        e.type = kind == "frame" ? Entry::Type::Frame : Entry::Type::Picture;
        float w = 0.f;
        float h = 0.f;
        // The word count is tested first, since t[2] and t[3] exist only if it holds. Zero is an
        // accepted side; a negative one is not.
        if (t.size() != 4 || !parseFloat(t[2], w) || !parseFloat(t[3], h) || w < 0.f || h < 0.f) {
            why = "a width and a height are expected";
            return false;
        }
        e.size = Size(w, h);
        return true;
    }
    if (kind == "missing") {
        e.type = Entry::Type::Missing;
        if (t.size() != 2) {
            why = "only a name is expected";
            return false;
        }
        return true;
    }
    if (kind == "skeleton") {
        e.type = Entry::Type::Skeleton;
        // Stripped here as skeleton() strips the requested path, so that one line serves the
        // .skel, .json and .atlas names alike.
        e.pattern = withoutSkeletonExtension(e.pattern);
        return parseSkeleton(t, e.skeleton, why);
    }
    if (kind == "particle") {
        e.type = Entry::Type::Particle;
        return parsePairs(t, {{"duration", &e.particle.duration}, {"life", &e.particle.life}}, why);
    }
    if (kind == "sound") {
        e.type = Entry::Type::Sound;
        if (!parsePairs(t, {{"length", &e.sound.length}}, why)) return false;
        if (e.sound.length < 0.f) {
            why = "a negative length";
            return false;
        }
        return true;
    }
    why = "unknown kind \"" + kind + "\"";
    return false;
}

// Width and height from the IHDR chunk of an existing PNG file.
std::optional<Size> pngHeaderSize(const std::string& file) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<std::uint8_t> b = files().readBytes(file);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4
    // of width and 4 of height. The fixed offsets below depend on this check.
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        if (b[i] != kSignature[i]) return std::nullopt;
    }
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    // PNG stores numbers with the highest byte first: 00 00 01 00 is 256. Each byte is widened
    // before the shift, so the top one cannot overflow a signed int.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) |
               (std::uint32_t(b[at + 2]) << 8) | std::uint32_t(b[at + 3]);
    };
    const std::uint32_t w = be32(16);
    const std::uint32_t h = be32(20);
    // PNG allows sides from 1 to 2^31 - 1; a header outside that range is treated as unreadable.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// The size of a file that exists: its PNG header, else the default with a log line.
Size existingFileSize(const std::string& file) {
    if (auto s = pngHeaderSize(file)) return *s;
    logOnce(-1, file, "assets: \"" + file + "\" has no readable PNG header; taken as 100x100");
    return Size(kDefaultSide, kDefaultSide);
}

// True means the caller must give up. This happens before answer(), so nothing is kept for an
// empty name and every such call logs again.
bool badName(const char* what, const std::string& name) {
    if (!name.empty()) return false;
    log("assets: %s look-up with an empty name", what);
    return true;
}

Entry::Type entryType(Kind kind) {
    switch (kind) {
        case Kind::Frame: return Entry::Type::Frame;
        case Kind::Picture: return Entry::Type::Picture;
        case Kind::Skeleton: return Entry::Type::Skeleton;
        case Kind::Particle: return Entry::Type::Particle;
        case Kind::Sound: return Entry::Type::Sound;
    }
    return Entry::Type::Missing;
}

// The answer for a name that is not denied, in the order every kind uses: the first manifest entry
// (a `missing` line gives nothing), then a shipped file (`shipped` gives nullopt when there is
// none), then in synthesize mode `fallback`, journaled under `key`.
template <class T, class Shipped>
std::optional<T> workOut(Kind kind, T Entry::*field, const std::string& key, const std::string& alt,
                         Shipped shipped, T fallback) {
    if (const Entry* e = findEntry(entryType(kind), key, alt)) {
        // Ends the search before the files are asked, so a `missing` line hides even a file that
        // is shipped.
        if (e->type == Entry::Type::Missing) return std::nullopt;
        return e->*field;
    }
    // Called only when no manifest entry matched: a manifest size takes precedence over the one in
    // the file, and the file is then not opened.
    if (std::optional<T> found = shipped()) return found;
    if (state().mode == Mode::Strict) return std::nullopt;
    noteSynthetic(kind, key);
    return fallback;
}

std::optional<Size> imageSize(Kind kind, const std::string& name) {
    if (badName(kindName(kind), name)) return std::nullopt;
    return answer(kind == Kind::Frame ? &KeptAnswers::frames : &KeptAnswers::pictures, name,
                  [&]() -> std::optional<Size> {
                      // The deny list comes ahead of the manifest, so a denied name stays
                      // unresolved even if a manifest line gives its size.
                      if (isDenied(name)) return std::nullopt;
                      auto shipped = [&]() -> std::optional<Size> {
                          if (!files().exists(name)) return std::nullopt;
                          return existingFileSize(name);
                      };
                      return workOut(kind, &Entry::size, name, std::string(), shipped,
                                     Size(kDefaultSide, kDefaultSide));
                  });
}

}  // namespace

// Journals every synthesized look-up; logs the first one of each name.
void noteSynthetic(Kind kind, const std::string& name) {
    State& s = state();
    s.journal.push_back(SyntheticRecord{kind, name});
    if (s.logged.insert({static_cast<int>(kind), name}).second) {
        log("assets: synthesized %s \"%s\"", kindName(kind), name.c_str());
    }
}

// The journal and the set of logged names survive a mode change. A name synthesized again
// afterwards is therefore journaled a second time but not logged again.
void setMode(Mode m) {
    state().mode = m;
    forgetAnswers();
}
Mode mode() { return state().mode; }

bool loadManifest() {
    const std::string name = "assets.manifest";
    // Having no manifest is a valid state, not a failure; entries from an earlier load are still
    // dropped.
    if (files().fullPath(name).empty()) {
        clearManifest();
        return true;
    }
    return loadManifestText(files().readText(name));
}

// Replaces the current manifest. A bad line is logged and skipped while the good ones stay in
// force, so false means "incomplete", not "nothing loaded".
bool loadManifestText(const std::string& text) {
    clearManifest();
    std::string body = text;
    // Removes a UTF-8 byte order mark, which would otherwise stick to the first word and make its
    // kind unknown.
    if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
    bool ok = true;
    int lineNo = 0;
    for (const std::string& line : splitOn(body, '\n')) {
        // Counted before blank and comment lines are skipped, so the logged number matches the one
        // in a text editor.
        ++lineNo;
        const std::vector<std::string> t = tokens(line);
        if (t.empty()) continue;
        Entry e;
        std::string why;
        if (!parseLine(t, e, why)) {
            log("assets: manifest line %d skipped (%s): %s", lineNo, why.c_str(), line.c_str());
            ok = false;
            continue;
        }
        state().entries.push_back(std::move(e));
    }
    forgetAnswers();
    return ok;
}

void clearManifest() {
    state().entries.clear();
    forgetAnswers();
}

void setDenyList(const std::vector<std::string>& names) {
    state().denied = names;
    forgetAnswers();
}

bool isDenied(const std::string& name) {
    for (const std::string& pattern : state().denied) {
        if (globMatch(pattern, name)) return true;
    }
    return false;
}

// Looks at `missing` lines alone, so their place in the manifest plays no part here, unlike in
// findEntry.
bool isMissing(const std::string& name) {
    for (const Entry& e : state().entries) {
        if (e.type == Entry::Type::Missing && globMatch(e.pattern, name)) return true;
    }
    return false;
}

// Matches the whole text: '*' stands for any run of characters, also an empty one or one with
// slashes, and '?' for exactly one. Only the latest star is ever retried, so no recursion is
// needed. "a*c" on "abcbc": the star first takes "b", but text remains after 'c', so it grows
// until it covers "bcb" and the last 'c' fits.
bool globMatch(const std::string& pattern, const std::string& text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string::npos;
    std::size_t mark = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, or a '*' in the text would use up the star as an
        // ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            // Mismatch: the last star takes one more character, and matching resumes right behind
            // it.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars may stand for nothing; any other pattern character left over means the text
    // was too short.
    return p == pattern.size();
}

std::optional<Size> frameSize(const std::string& frameName) {
    return imageSize(Kind::Frame, frameName);
}

std::optional<Size> pictureSize(const std::string& file) {
    return imageSize(Kind::Picture, file);
}

std::optional<SkeletonInfo> skeleton(const std::string& path) {
    if (badName("skeleton", path)) return std::nullopt;
    return answer(&KeptAnswers::skeletons, path, [&]() -> std::optional<SkeletonInfo> {
        const std::string base = withoutSkeletonExtension(path);
        // Both forms are tested, so a deny pattern works with or without the extension.
        if (isDenied(path) || isDenied(base)) return std::nullopt;
        auto shipped = [&]() -> std::optional<SkeletonInfo> {
            for (const std::string& candidate : {path, base + ".skel", base + ".json", base + ".atlas"}) {
                // Existence is enough: the file is not read, and animations, skins and bounds come
                // from the manifest or stay at their defaults.
                if (files().exists(candidate)) return SkeletonInfo{};
            }
            return std::nullopt;
        };
        return workOut(Kind::Skeleton, &Entry::skeleton, base, path, shipped, SkeletonInfo{});
    });
}

std::optional<ParticleInfo> particle(const std::string& file) {
    if (badName("particle", file)) return std::nullopt;
    return answer(&KeptAnswers::particles, file, [&]() -> std::optional<ParticleInfo> {
        if (isDenied(file)) return std::nullopt;
        auto shipped = [&]() -> std::optional<ParticleInfo> {
            if (!files().exists(file)) return std::nullopt;
            // A shipped particle file: its own timing where it has one.
            ParticleInfo info;
            // A key the file lacks leaves its field at the ParticleInfo default.
            const ValueMap map = files().readValueMap(file);
            auto it = map.find("duration");
            if (it != map.end()) info.duration = it->second.asFloat(info.duration);
            it = map.find("particleLifespan");
            if (it != map.end()) info.life = it->second.asFloat(info.life);
            return info;
        };
        return workOut(Kind::Particle, &Entry::particle, file, std::string(), shipped, ParticleInfo{});
    });
}

std::optional<SoundInfo> sound(const std::string& file) {
    if (badName("sound", file)) return std::nullopt;
    return answer(&KeptAnswers::sounds, file, [&]() -> std::optional<SoundInfo> {
        if (isDenied(file)) return std::nullopt;
        auto shipped = [&]() -> std::optional<SoundInfo> {
            if (!files().exists(file)) return std::nullopt;
            // The file is not opened for its length, so a sound's own length has to come from a
            // manifest line.
            return SoundInfo{};
        };
        return workOut(Kind::Sound, &Entry::sound, file, std::string(), shipped, SoundInfo{});
    });
}

// Refers to the live journal: a look-up that synthesizes something appends to it and may
// invalidate iterators held by the caller.
const std::vector<SyntheticRecord>& syntheticJournal() { return state().journal; }

void clearSyntheticJournal() {
    state().journal.clear();
    // This set also holds the files noted for an unreadable PNG header, so those are logged anew
    // as well.
    state().logged.clear();
    forgetAnswers();  // a name looked up again is journaled again
}

}  // namespace assets
}  // namespace platform
