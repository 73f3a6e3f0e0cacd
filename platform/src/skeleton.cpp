/*
 * Builds skeleton data and plays its animations on numbered tracks; what it works out is time,
 * track entries and the events they raise. Data is made in order, atlas, loader, skeleton data and
 * mix data, and each factory returns one counted reference that a dispose call or a node later
 * takes over. SkeletonNode turns set and add calls into TrackState entries, and update() moves the
 * tracks first and runs listeners afterwards. Tracks and events hold raw entry pointers, while
 * m_entries owns the entries and frees them only after their End was delivered. Playback calls are
 * also logged in m_calls, where a started entry finds its own call again by index and generation.
 */
#include "platform/skeleton.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/log.h"

namespace platform {
namespace {

// Slack in seconds for comparing summed times: steps that add up to 0.9999999 still reach an end
// at 1.0.
constexpr double kEpsilon = 1e-6;
// Stands in for an animation name on entries made by emptyTrack. It shows in describe() and is the
// "from" name when a mix is looked up after such an entry.
constexpr const char* kEmptyName = "<empty>";

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test has to come first: with a shorter string the subtraction would wrap around and
    // compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "dir/fish.skel" -> "dir/fish", the manifest key (the same extensions the manifest strips).
std::string stripExtension(const std::string& path) {
    // At most one extension is removed, so "a.json.skel" becomes "a.json".
    for (const char* ext : {".skel", ".json", ".atlas"}) {
        if (endsWith(path, ext)) return path.substr(0, path.size() - std::string(ext).size());
    }
    return path;
}

// Constructs a counted object, runs init and returns it holding the caller's one reference.
template <class T, class... Args>
T* makeOwned(Args&&... args) {
    // A failed allocation gives null instead of throwing. When init fails, release() drops the
    // reference the object was born with, so the caller has nothing to clean up.
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    if (!obj->init(std::forward<Args>(args)...)) {
        obj->release();
        return nullptr;
    }
    return obj;
}

// A retaining handle that takes over a reference the caller already holds.
template <class T>
Ref<T> adopt(T* obj) {
    // The handle must retain before the caller's reference is dropped; the other way round, an
    // object with a single reference would be destroyed before the handle got it.
    Ref<T> r(obj);
    if (obj) obj->release();
    return r;
}

// NaN and infinity are refused as well as zero and negative values, since the scale multiplies
// straight into the bounds.
bool validScale(float s) { return std::isfinite(s) && s > 0.f; }

}  // namespace

// ==== data path ==================================================================================

namespace skel {

bool Atlas::init(const std::string& path) {
    m_path = path;
    return true;
}

bool AttachmentLoader::init(Atlas* atlas) {
    m_atlas = atlas;
    return atlas != nullptr;
}

bool SkeletonData::init(const std::string& path, Format format, float scale,
                        const assets::SkeletonInfo& info, bool strictNames) {
    m_path = path;
    // Files that differ only in extension share a key, so "fish.skel" and "fish.json" count as the
    // same skeleton in setMixData.
    m_key = stripExtension(path);
    m_format = format;
    m_scale = scale;
    m_info = info;
    m_strict = strictNames;
    return true;
}

// Looks the name up in the listed animations first. A miss gives nothing in strict mode and a
// made-up length of one second otherwise; an empty name gives nothing in both.
std::optional<float> SkeletonData::animationDuration(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    for (const auto& [animName, length] : m_info.animations) {
        if (animName == name) return length;
    }
    if (m_strict) return std::nullopt;
    // insert() reports true only the first time, which keeps the log to one line per name. The
    // "animation " prefix keeps a skin of the same name from counting as already reported.
    if (m_info.fromManifest && m_reported.insert("animation " + name).second) {
        log("skeleton \"%s\": animation \"%s\" is not in the manifest; synthesized with 1.0 s",
            m_key.c_str(), name.c_str());
    }
    return 1.0f;
}

bool SkeletonData::hasSkin(const std::string& name) const {
    if (name.empty()) return false;
    // Accepted even in strict mode and even when the skin list lacks it.
    if (name == "default") return true;
    if (std::find(m_info.skins.begin(), m_info.skins.end(), name) != m_info.skins.end()) return true;
    if (m_strict) return false;
    if (m_info.fromManifest && m_reported.insert("skin " + name).second) {
        log("skeleton \"%s\": skin \"%s\" is not in the manifest; accepted", m_key.c_str(),
            name.c_str());
    }
    return true;
}

Rect SkeletonData::bounds() const {
    const Rect& b = m_info.bounds;
    // Origin and size are both scaled: an origin of (-10, 0) with size 100 x 50 at scale 0.5 gives
    // (-5, 0) and 50 x 25.
    return Rect(b.origin.x * m_scale, b.origin.y * m_scale, b.size.width * m_scale,
                b.size.height * m_scale);
}

bool MixData::init(SkeletonData* data) {
    m_data = data;
    return data != nullptr;
}

// A mix is directional: setting walk to run leaves run to walk at the default. Zero is a valid
// duration, and setting a pair again replaces its value.
bool MixData::setMix(const std::string& from, const std::string& to, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) {
        log("skeleton mix %s -> %s: invalid duration %g ignored", from.c_str(), to.c_str(),
            static_cast<double>(seconds));
        return false;
    }
    if (!m_data->hasAnimation(from) || !m_data->hasAnimation(to)) {
        log("skeleton \"%s\": mix %s -> %s names an unknown animation; ignored",
            m_data->key().c_str(), from.c_str(), to.c_str());
        return false;
    }
    m_mixes[{from, to}] = seconds;
    return true;
}

float MixData::mix(const std::string& from, const std::string& to) const {
    auto it = m_mixes.find({from, to});
    // A stored zero is returned as zero; only a pair that was not set falls back to the default.
    return it != m_mixes.end() ? it->second : m_defaultMix;
}

Atlas* loadAtlas(const std::string& path) {
    if (path.empty()) {
        log("skel::loadAtlas: empty path");
        return nullptr;
    }
    // Atlas paths go through the same lookup as skeleton paths. The result serves only as an
    // existence check here, as the atlas keeps just its path.
    if (!assets::skeleton(path)) {
        log("skel::loadAtlas: atlas \"%s\" does not resolve", path.c_str());
        return nullptr;
    }
    return makeOwned<Atlas>(path);
}

AttachmentLoader* makeAttachmentLoader(Atlas* atlas) {
    // A pointer to a released object is not null, so the registry has to be asked too.
    if (!atlas || !registry::isAlive(atlas)) {
        log("skel::makeAttachmentLoader: no atlas");
        return nullptr;
    }
    return makeOwned<AttachmentLoader>(atlas);
}

namespace {

// Common body of readBinary and readJson; "what" only names the caller in the log. The loader must
// be alive but is not stored in the data, and the format is recorded without affecting how the
// path resolves.
SkeletonData* readData(const char* what, AttachmentLoader* loader, const std::string& path,
                       float scale, Format format) {
    if (!loader || !registry::isAlive(loader)) {
        log("skel::%s: no attachment loader for \"%s\"", what, path.c_str());
        return nullptr;
    }
    if (!validScale(scale)) {
        log("skel::%s: invalid scale %g for \"%s\"", what, static_cast<double>(scale), path.c_str());
        return nullptr;
    }
    if (path.empty()) {
        log("skel::%s: empty path", what);
        return nullptr;
    }
    const auto info = assets::skeleton(path);
    if (!info) {
        log("skel::%s: skeleton \"%s\" does not resolve", what, path.c_str());
        return nullptr;
    }
    // Strictness needs a manifest entry to check names against. A skeleton described in another
    // way accepts unknown names even in strict mode.
    const bool strict = assets::mode() == assets::Mode::Strict && info->fromManifest;
    return makeOwned<SkeletonData>(path, format, scale, *info, strict);
}

// Drops the caller's reference unless it was already dropped or handed to a node.
template <class T>
bool canDispose(const char* what, T* obj, bool handedOver) {
    if (!obj) return false;
    // Liveness comes before isDisposed(), because that call reads the object. A null pointer was
    // already turned away without a log line.
    if (!registry::isAlive(obj)) {
        log("skel::%s: object is not alive; ignored", what);
        return false;
    }
    if (obj->isDisposed() || handedOver) {
        log("skel::%s: already disposed; ignored", what);
        return false;
    }
    return true;
}

}  // namespace

SkeletonData* readBinary(AttachmentLoader* loader, const std::string& path, float scale) {
    return readData("readBinary", loader, path, scale, Format::Binary);
}

SkeletonData* readJson(AttachmentLoader* loader, const std::string& path, float scale) {
    return readData("readJson", loader, path, scale, Format::Json);
}

MixData* makeMixData(SkeletonData* data) {
    if (!data || !registry::isAlive(data)) {
        log("skel::makeMixData: no skeleton data");
        return nullptr;
    }
    return makeOwned<MixData>(data);
}

void disposeAtlas(Atlas* atlas) {
    if (!canDispose("disposeAtlas", atlas, false)) return;
    // The flag is set before release(), which may destroy the object. If something else still
    // holds a reference, the flag stays behind and makes a second dispose a logged no-op instead
    // of an extra release. The other dispose functions keep the same order.
    atlas->m_disposed = true;
    atlas->release();
}

void disposeAttachmentLoader(AttachmentLoader* loader) {
    if (!canDispose("disposeAttachmentLoader", loader, false)) return;
    loader->m_disposed = true;
    loader->release();
}

void disposeSkeletonData(SkeletonData* data) {
    if (!data) return;
    // The && keeps m_adopted from being read on a dead object. Data handed to a node is refused,
    // because the node now owns the reference this call would drop.
    if (!canDispose("disposeSkeletonData", data, registry::isAlive(data) && data->m_adopted)) return;
    data->m_disposed = true;
    data->release();
}

void disposeMixData(MixData* mixData) {
    if (!canDispose("disposeMixData", mixData, false)) return;
    mixData->m_disposed = true;
    mixData->release();
}

}  // namespace skel

// ==== track entries ==============================================================================

float TrackState::animationTime() const {
    const double d = m_duration;
    // Guards fmod against a zero divisor, which would give NaN. Otherwise, at a track time of 2.5
    // with a duration of 1.0, a looping entry reports 0.5 and a non-looping one stays at 1.0.
    if (d <= 0.0) return 0.f;
    if (!m_loop) return static_cast<float>(std::min(m_trackTime, d));
    return static_cast<float>(std::fmod(m_trackTime, d));
}

void TrackState::setTimeScale(float s) {
    // Zero is allowed and pauses the entry. A refused value leaves the old scale in place and is
    // not recorded.
    if (!std::isfinite(s) || s < 0.f) {
        log("skeleton entry \"%s\": invalid time scale %g ignored", m_name.c_str(),
            static_cast<double>(s));
        return;
    }
    m_timeScale = s;
    if (m_owner) {
        SkeletonCall c;
        c.kind = SkeletonCall::Kind::EntryTimeScale;
        c.track = m_track;
        c.name = m_name;
        c.value = s;
        m_owner->record(std::move(c));
    }
}

// ==== node =======================================================================================

namespace {

// Takes the init function as a member pointer so both ways of making a node share the failure
// path. Unlike makeOwned, the result is autoreleased: the caller holds no reference of its own.
template <class Init, class... Args>
SkeletonNode* makeNode(Init init, Args&&... args) {
    auto* node = new (std::nothrow) SkeletonNode();
    if (!node) return nullptr;
    if (!(node->*init)(std::forward<Args>(args)...)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace

SkeletonNode* SkeletonNode::createFromFiles(const std::string& skeletonFile,
                                            const std::string& atlasFile, float scale) {
    // Only a ".json" ending selects JSON; any other name is read as binary. createFromJson skips
    // this test and reads JSON whatever the extension.
    return makeNode(&SkeletonNode::initFromFiles, skeletonFile, atlasFile, scale,
                    endsWith(skeletonFile, ".json"));
}

SkeletonNode* SkeletonNode::createFromJson(const std::string& jsonFile, const std::string& atlasFile,
                                           float scale) {
    return makeNode(&SkeletonNode::initFromFiles, jsonFile, atlasFile, scale, true);
}

SkeletonNode* SkeletonNode::createWithData(skel::SkeletonData* data, bool ownsData) {
    return makeNode(&SkeletonNode::initWithData, data, ownsData);
}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::init() { return Node::init(); }

bool SkeletonNode::initFromFiles(const std::string& skeletonFile, const std::string& atlasFile,
                                 float scale, bool json) {
    if (!init()) return false;
    skel::Atlas* atlas = skel::loadAtlas(atlasFile);
    if (!atlas) return false;
    skel::AttachmentLoader* loader = skel::makeAttachmentLoader(atlas);
    // Until the adopt calls below, the references belong to this function, so each early return
    // has to dispose what was made so far, newest first.
    if (!loader) {
        skel::disposeAtlas(atlas);
        return false;
    }
    skel::SkeletonData* data = json ? skel::readJson(loader, skeletonFile, scale)
                                    : skel::readBinary(loader, skeletonFile, scale);
    if (!data) {
        skel::disposeAttachmentLoader(loader);
        skel::disposeAtlas(atlas);
        return false;
    }
    // The node keeps what it read, taking over the references made here.
    m_atlas = adopt(atlas);
    // Has to be set before initWithData, which takes a non-null m_loader as the sign that the data
    // was read here and may already carry the adopted flag.
    m_loader = adopt(loader);
    data->m_adopted = true;
    return initWithData(data, true);
}

bool SkeletonNode::initWithData(skel::SkeletonData* data, bool ownsData) {
    if (!init()) return false;
    if (!data || !registry::isAlive(data)) {
        log("SkeletonNode: no skeleton data");
        return false;
    }
    if (ownsData) {
        // From initFromFiles the flag is already set by us; from the game it must be a reference
        // the game still holds.
        if (!m_loader && (data->isDisposed() || data->isOwnedByNode())) {
            log("SkeletonNode: skeleton data \"%s\" was already disposed or handed over",
                data->key().c_str());
            return false;
        }
        // From here on disposeSkeletonData refuses this data, so the reference adopted on the next
        // line cannot be dropped twice.
        data->m_adopted = true;
        m_data = adopt(data);
    } else {
        // Disposed data that something else keeps alive is reported but still used. The assignment
        // below retains it, so the caller keeps its own reference and still has to dispose it.
        if (data->isDisposed()) {
            log("SkeletonNode: skeleton data \"%s\" is used after its dispose",
                data->key().c_str());
        }
        m_data = data;
    }
    // Each node starts with a private mix table; setMixData can replace it with a shared one.
    m_mixData = adopt(skel::makeMixData(data));
    setContentSize(data->contentSize());
    return m_mixData.get() != nullptr;
}

bool SkeletonNode::setMixData(skel::MixData* shared) {
    if (!shared || !registry::isAlive(shared) || !m_data) {
        log("SkeletonNode::setMixData: no mix data");
        return false;
    }
    skel::SkeletonData* other = shared->data();
    // Different data objects are accepted if their keys match, so two loads of one skeleton can
    // share a table, even at different scales.
    if (other != m_data.get() && other->key() != m_data->key()) {
        log("SkeletonNode::setMixData: mix data of \"%s\" refused for \"%s\"", other->key().c_str(),
            m_data->key().c_str());
        return false;
    }
    // After this, setMix on the node writes into the shared table and so affects other nodes that
    // use it.
    m_mixData = shared;
    return true;
}

bool SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
    bool ok = false;
    if (m_mixData) {
        ok = m_mixData->setMix(from, to, seconds);
    } else {
        log("SkeletonNode::setMix: node has no skeleton data");
    }
    // Recorded whether or not the mix was accepted; ok tells the two apart.
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::Mix;
    c.name = from;
    c.other = to;
    c.value = seconds;
    c.ok = ok;
    record(std::move(c));
    return ok;
}

bool SkeletonNode::setSkin(const std::string& name) {
    const bool ok = m_data && m_data->hasSkin(name);
    // A refused name leaves the previous skin in place, though the attempt is still recorded with
    // ok false.
    if (ok) {
        m_skin = name;
    } else {
        log("SkeletonNode \"%s\": unknown skin \"%s\"", m_data ? m_data->key().c_str() : "",
            name.c_str());
    }
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::Skin;
    c.name = name;
    c.ok = ok;
    record(std::move(c));
    return ok;
}

void SkeletonNode::setTimeScale(float s) {
    // Zero freezes the tracks, but the node's clock still advances with dt. Unlike a refused mix
    // or skin, a refused scale leaves no call record.
    if (!std::isfinite(s) || s < 0.f) {
        log("SkeletonNode: invalid time scale %g ignored", static_cast<double>(s));
        return;
    }
    m_timeScale = s;
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::TimeScale;
    c.value = s;
    record(std::move(c));
}

std::optional<float> SkeletonNode::lookupAnimation(const char* what, const std::string& name) const {
    if (!m_data) {
        log("SkeletonNode::%s: node has no skeleton data", what);
        return std::nullopt;
    }
    auto d = m_data->animationDuration(name);
    if (!d) {
        log("SkeletonNode::%s: skeleton \"%s\" has no animation \"%s\"", what,
            m_data->key().c_str(), name.c_str());
    }
    return d;
}

float SkeletonNode::animationDuration(const std::string& name) const {
    // An unknown animation gives 0, which a caller cannot tell from one of zero length.
    return lookupAnimation("animationDuration", name).value_or(0.f);
}

// ---- tracks ---------------------------------------------------------------------------------------

TrackState* SkeletonNode::newEntry(int track, const std::string& name, float duration, bool loop) {
    auto e = std::unique_ptr<TrackState>(new TrackState());
    e->m_owner = this;
    e->m_track = track;
    e->m_name = name;
    e->m_duration = duration;
    e->m_loop = loop;
    // The vector holds pointers, so an entry's address stays the same when it grows; tracks and
    // events rely on that. A raw pointer here lasts until releaseRetired erases the entry.
    m_entries.push_back(std::move(e));
    return m_entries.back().get();
}

void SkeletonNode::endEntry(TrackState* e) {
    // The m_ended flag limits an entry to one End event, however often it is ended. The event is
    // only queued here; listeners hear it when an update delivers.
    if (!e || e->m_ended) return;
    e->m_ended = true;
    m_events.push_back({e, EventKind::End});
}

void SkeletonNode::dropQueue(Track& t) {
    // Queued entries get an End event even if they never started, so End can arrive without a
    // Start before it.
    for (TrackState* q : t.queue) endEntry(q);
    t.queue.clear();
}

TrackState* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::SetAnimation;
    c.track = track;
    c.name = name;
    c.loop = loop;
    // The sign is tested before the lookup, and both failures leave before m_tracks[track], so a
    // refused call neither creates a track nor disturbs what is playing.
    const auto length = track >= 0 ? lookupAnimation("setAnimation", name) : std::nullopt;
    if (track < 0) log("SkeletonNode::setAnimation: negative track %d", track);
    if (!length) {
        c.ok = false;
        record(std::move(c));
        return nullptr;
    }
    Track& t = m_tracks[track];
    TrackState* old = t.current;
    TrackState* e = newEntry(track, name, *length, loop);
    // The mix depends on the entry being replaced; on a free track there is nothing to blend from
    // and it is 0.
    e->m_mix = old ? m_mixData->mix(old->m_name, name) : 0.f;
    endEntry(old);
    dropQueue(t);
    t.current = e;
    // The index and generation let startEntry write the real start time into this call's record
    // later.
    e->m_callIndex = record(std::move(c));
    e->m_callGeneration = m_callGeneration;
    return e;
}

TrackState* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::AddAnimation;
    c.track = track;
    c.name = name;
    c.loop = loop;
    c.value = delay;
    const auto length = track >= 0 ? lookupAnimation("addAnimation", name) : std::nullopt;
    if (track < 0) log("SkeletonNode::addAnimation: negative track %d", track);
    if (!length || !std::isfinite(delay)) {
        if (length) log("SkeletonNode::addAnimation: invalid delay for \"%s\"", name.c_str());
        c.ok = false;
        record(std::move(c));
        return nullptr;
    }
    Track& t = m_tracks[track];
    // The new entry follows the last one in the queue, or the current one if nothing is queued.
    TrackState* prev = !t.queue.empty() ? t.queue.back() : t.current;
    TrackState* e = newEntry(track, name, *length, loop);
    e->m_delay = delay;
    if (!prev) {
        // An empty track: the entry is current at once and its time begins `delay` from now.
        e->m_pendingDelay = std::max(0.0, static_cast<double>(delay));
        t.current = e;
    } else {
        e->m_mix = m_mixData->mix(prev->m_name, name);
        // startAt is measured in the previous entry's track time, not on the node's clock. A
        // positive delay is used as it is; otherwise it counts from the end minus the mix. With
        // duration 2.0, mix 0.2 and delay 0, the entry is due at 1.8.
        double startAt = 0.0;
        if (delay > 0.f) {
            startAt = delay;
        } else {
            double end = prev->m_duration;
            // A looping entry has no final end, so the end of the loop now running is taken. With
            // duration 1.0 and track time 2.3 that is 3.0. The epsilon makes a time just short of
            // a boundary count as being past it.
            if (prev->m_loop && prev->m_duration > 0.f) {
                const double d = prev->m_duration;
                end = d * (std::floor((prev->m_trackTime + kEpsilon) / d) + 1.0);
            }
            startAt = end + delay - e->m_mix;
        }
        // Never before the call: the previous entry's time so far is a lower bound.
        e->m_startAt = std::max(startAt, prev->m_trackTime);
        t.queue.push_back(e);
    }
    e->m_callIndex = record(std::move(c));
    e->m_callGeneration = m_callGeneration;
    return e;
}

TrackState* SkeletonNode::emptyTrack(int track, Track& t, float mix) {
    TrackState* old = t.current;
    endEntry(old);
    dropQueue(t);
    // Written as a negated comparison so that a NaN mix also clears the track at once. A track
    // with nothing playing gets no empty entry either.
    if (!old || !(mix > 0.f)) {
        t.current = nullptr;
        return nullptr;
    }
    TrackState* e = newEntry(track, kEmptyName, 0.f, false);
    // An empty entry has no length and raises no Complete; advanceTrack ends it once its track
    // time reaches m_mix, unless something is queued behind it.
    e->m_empty = true;
    e->m_mix = mix;
    t.current = e;
    return e;
}

TrackState* SkeletonNode::setEmptyAnimation(int track, float mix) {
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::SetEmpty;
    c.track = track;
    c.value = mix;
    if (track < 0) {
        log("SkeletonNode::setEmptyAnimation: negative track %d", track);
        c.ok = false;
        record(std::move(c));
        return nullptr;
    }
    record(std::move(c));
    // find() is used so that a track not used before is not created. The call was recorded above
    // even when there is nothing to empty.
    auto it = m_tracks.find(track);
    if (it == m_tracks.end()) return nullptr;
    return emptyTrack(track, it->second, mix);
}

void SkeletonNode::setEmptyAnimations(float mix) {
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::SetEmpties;
    c.value = mix;
    record(std::move(c));
    // emptyTrack changes tracks but does not add or remove any, so the loop over the map stays
    // valid.
    for (auto& [index, t] : m_tracks) emptyTrack(index, t, mix);
}

void SkeletonNode::clearTrack(int track) {
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::ClearTrack;
    c.track = track;
    record(std::move(c));
    // A negative or unused track does nothing beyond the record. A cleared track stays in the map
    // with a null current entry, which describe() skips.
    auto it = m_tracks.find(track);
    if (it == m_tracks.end()) return;
    endEntry(it->second.current);
    dropQueue(it->second);
    it->second.current = nullptr;
}

void SkeletonNode::clearTracks() {
    SkeletonCall c;
    c.kind = SkeletonCall::Kind::ClearTracks;
    record(std::move(c));
    for (auto& [index, t] : m_tracks) {
        endEntry(t.current);
        dropQueue(t);
        t.current = nullptr;
    }
}

TrackState* SkeletonNode::current(int track) const {
    auto it = m_tracks.find(track);
    return it == m_tracks.end() ? nullptr : it->second.current;
}

std::vector<TrackState*> SkeletonNode::queued(int track) const {
    auto it = m_tracks.find(track);
    if (it == m_tracks.end()) return {};
    return std::vector<TrackState*>(it->second.queue.begin(), it->second.queue.end());
}

// ---- time -------------------------------------------------------------------------------------------

void SkeletonNode::onEnter() {
    Node::onEnter();
    // Avoids scheduling a second time when the node enters again with its update still scheduled.
    if (!isUpdateScheduled()) scheduleUpdate(0);
}

void SkeletonNode::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.f) {
        log("SkeletonNode::update: invalid dt %g ignored", static_cast<double>(dt));
        return;
    }
    // A listener may remove or release this node; keep it alive until the update returns.
    Ref<SkeletonNode> hold(this);
    // A listener may call update() again from within deliverEvents. Depth counts that nesting, and
    // only the outermost call may free entries, because an outer event batch still holds raw
    // pointers to them.
    ++m_updateDepth;
    // Has to rise before releaseRetired, which compares against it: an entry whose End went out in
    // update 5 is freed at the start of update 6.
    ++m_updateSerial;
    if (m_updateDepth == 1) releaseRetired();

    SkeletonCall c;
    c.kind = SkeletonCall::Kind::Update;
    c.value = dt;
    record(std::move(c));

    const double nodeScale = m_timeScale;
    const double delta = static_cast<double>(dt) * nodeScale;
    // The clock at the beginning of the step, from which advanceTrack places starts that fall
    // inside it.
    m_stepClock = m_clock;
    for (auto& [index, t] : m_tracks) advanceTrack(t, delta, nodeScale);
    // The clock runs on unscaled dt. With dt 0.5 and a node scale of 2, tracks are given 1.0 but
    // the clock moves 0.5.
    m_clock += dt;

    // Listeners run after the loop over m_tracks, so they can set, add or clear animations without
    // changing the map during iteration.
    deliverEvents();
    --m_updateDepth;
}

void SkeletonNode::startEntry(TrackState* e, double clockAt) {
    e->m_started = true;
    e->m_startTime = clockAt;
    // After clearCalls the index would point at an unrelated call; the generation test then leaves
    // the records alone.
    if (e->m_callGeneration == m_callGeneration && e->m_callIndex < m_calls.size()) {
        m_calls[e->m_callIndex].startTime = clockAt;
    }
    m_events.push_back({e, EventKind::Start});
}

void SkeletonNode::advanceEntry(TrackState* e, double newTime) {
    const double old = e->m_trackTime;
    e->m_trackTime = newTime;
    if (e->m_empty) return;
    const double d = e->m_duration;
    if (!e->m_loop) {
        // m_complete makes a non-looping entry raise Complete once, although its track time keeps
        // growing past the duration.
        if (!e->m_complete && newTime + kEpsilon >= d) {
            e->m_complete = true;
            m_events.push_back({e, EventKind::Complete});
        }
        return;
    }
    // No progress, as under a zero time scale, means no Complete. Without this a paused loop of
    // zero length would complete on every update.
    if (newTime <= old) return;
    // Looping: one complete per update in which at least one loop ended.
    const bool loopEnded =
        d <= 0.0 || std::floor((newTime + kEpsilon) / d) > std::floor((old + kEpsilon) / d);
    // Going from 0.9 to 3.2 with duration 1.0 passes three loop ends but raises one event. The
    // epsilon is added on both sides of the comparison so the same boundary is not counted in two
    // updates.
    if (loopEnded) {
        e->m_complete = true;
        m_events.push_back({e, EventKind::Complete});
    }
}

void SkeletonNode::advanceTrack(Track& t, double delta, double nodeScale) {
    // The part of the step not yet spent, in node-scaled seconds; the entry's own scale is applied
    // on top. One step can finish a wait, end an entry and start the next with what is left.
    double remaining = delta;
    // Each pass either stops or moves to the next queued entry, so this ends.
    while (TrackState* cur = t.current) {
        if (!cur->m_started) {
            if (cur->m_pendingDelay > 0.0) {
                // The wait runs on node time and ignores the entry's own scale. With 0.3 pending
                // and 0.1 to spend, 0.2 remains and the entry does not start yet.
                if (remaining + kEpsilon < cur->m_pendingDelay) {
                    cur->m_pendingDelay -= remaining;
                    return;
                }
                remaining = std::max(0.0, remaining - cur->m_pendingDelay);
                cur->m_pendingDelay = 0.0;
            }
            const double used = delta - remaining;
            // Dividing by the node scale turns spent time back into clock time: with scale 2 and
            // 0.4 spent, the start lies 0.2 after the step began. At scale 0 the step holds no
            // time, so the offset is 0.
            startEntry(cur, m_stepClock + (nodeScale > 0.0 ? used / nodeScale : 0.0));
        }
        TrackState* next = t.queue.empty() ? nullptr : t.queue.front();
        const double scale = cur->m_timeScale;
        const double advance = remaining * scale;
        // A paused entry does not hand over, even if the next one is due; the test also keeps the
        // division below away from zero.
        if (next && scale > 0.0 && cur->m_trackTime + advance + kEpsilon >= next->m_startAt) {
            // Only the track time up to the hand-over is charged. With 0.5 remaining, scale 2,
            // track time 1.8 and startAt 2.0, 0.2 of track time costs 0.1, and the next entry gets
            // 0.4.
            const double usedTrack = std::max(0.0, next->m_startAt - cur->m_trackTime);
            // Moving the entry up to the hand-over before ending it lets a Complete due at that
            // moment come ahead of its End. The max keeps track time from running backwards.
            advanceEntry(cur, std::max(cur->m_trackTime, next->m_startAt));
            remaining = std::max(0.0, remaining - usedTrack / scale);
            endEntry(cur);
            t.queue.pop_front();
            t.current = next;
            continue;
        }
        // With nothing due, the entry takes the rest of the step. A finished non-looping entry
        // stays current until it is replaced or cleared.
        advanceEntry(cur, cur->m_trackTime + advance);
        if (cur->m_empty && !next && cur->m_trackTime + kEpsilon >= cur->m_mix) {
            endEntry(cur);
            t.current = nullptr;
        }
        return;
    }
}

void SkeletonNode::deliverEvents() {
    if (m_events.empty()) return;
    // Events raised by the listeners below wait for the next update.
    std::vector<Event> batch;
    // Swapping leaves m_events empty, so listeners can queue events without disturbing the loop
    // over the batch.
    batch.swap(m_events);
    for (const Event& ev : batch) {
        TrackState* e = ev.entry;
        // The listeners are copied, so one that replaces or clears itself while running does not
        // destroy the function being executed.
        Listener own;
        Listener all;
        switch (ev.kind) {
            case EventKind::Start:
                own = e->m_onStart;
                all = m_onStart;
                break;
            case EventKind::Complete:
                own = e->m_onComplete;
                all = m_onComplete;
                break;
            case EventKind::End:
                own = e->m_onEnd;
                all = m_onEnd;
                // Marks the entry as free to go, but only from a later outermost update, so the
                // listeners below can still use the pointer.
                e->m_endDelivered = true;
                e->m_endDeliveredIn = m_updateSerial;
                break;
        }
        // The entry's own listener hears the event before the node's.
        if (own) own(e);
        if (all) all(e);
    }
}

void SkeletonNode::releaseRetired() {
    const std::uint64_t now = m_updateSerial;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [now](const std::unique_ptr<TrackState>& e) {
                                       // Ending an entry also takes it out of its track, so no
                                       // track points at what is erased here. A pointer the game
                                       // kept from a finished entry becomes invalid at this
                                       // moment.
                                       return e->m_endDelivered && e->m_endDeliveredIn < now;
                                   }),
                    m_entries.end());
}

// ---- geometry, dumps, recording ---------------------------------------------------------------------

Rect SkeletonNode::boundingBox() const {
    // With data, the box comes from the skeleton's scaled bounds, whose origin need not be zero,
    // rather than from the content size.
    if (!m_data) return Node::boundingBox();
    return nodeToParentTransform().applyRect(m_data->bounds());
}

std::string SkeletonNode::describe() const {
    std::string out = format("skeleton=\"%s\" skin=\"%s\" timeScale=%.3f",
                             m_data ? m_data->key().c_str() : "", m_skin.c_str(),
                             static_cast<double>(m_timeScale));
    for (const auto& [index, t] : m_tracks) {
        if (!t.current && t.queue.empty()) continue;
        out += format(" track%d=", index);
        if (t.current) {
            const TrackState* e = t.current;
            // Prints raw track time, which passes the length on loops, for example "walk(loop)
            // t=2.300/1.000". "waiting" marks an entry that has not started.
            out += format("%s%s t=%.3f/%.3f%s", e->m_name.c_str(), e->m_loop ? "(loop)" : "",
                          e->m_trackTime, static_cast<double>(e->m_duration),
                          e->m_started ? "" : " waiting");
        }
        for (const TrackState* q : t.queue) out += format(" then %s", q->m_name.c_str());
    }
    return out;
}

std::size_t SkeletonNode::record(SkeletonCall call) {
    call.time = m_clock;
    if (call.kind == SkeletonCall::Kind::Update && !m_calls.empty()) {
        SkeletonCall& last = m_calls.back();
        // Consecutive updates with exactly the same dt share one record: sixty equal steps leave
        // one whose count rose 59 times and whose time is that of the first. Any other call
        // between them starts a new record.
        if (last.kind == SkeletonCall::Kind::Update && last.value == call.value) {
            ++last.count;
            return m_calls.size() - 1;
        }
    }
    m_calls.push_back(std::move(call));
    return m_calls.size() - 1;
}

void SkeletonNode::clearCalls() {
    m_calls.clear();
    // Entries still hold indices into the cleared list; the new generation makes startEntry ignore
    // them.
    ++m_callGeneration;
}

}  // namespace platform
