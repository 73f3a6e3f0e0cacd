#pragma once
// Skeletal animation, driven by the asset manifest instead of real skeleton files.
//
// Data path (namespace platform::skel). The objects are plain counted objects that the game makes
// and disposes in its own order: a made object starts with one reference that belongs to the game,
// and dispose*() drops it. Objects that use another keep it alive (a loader its atlas, mix data
// its skeleton data, a node its data and mix data), so disposing in any order is safe; an object
// never disposed stays in the live-object registry and shows in the leak report.
//
// What a skeleton file holds comes from its manifest entry (assets::skeleton, path without the
// extension): animation names and lengths, skins, bounds and content size. Without an entry, in
// synthesize mode, every animation exists with 1.0 s and every skin is accepted. When the data was
// read in strict mode from a manifest entry, only the listed animations and skins (plus "default")
// exist; in synthesize mode an unlisted name still resolves (1.0 s) with a log line.
//
// Tracks. Each track has a current entry and a queue.
//   setAnimation   replaces the current entry and drops the queue.
//   addAnimation   queues behind the last entry of the track (the "previous" one):
//                    - on an empty track (also one just emptied by setEmptyAnimation(t, 0)) the
//                      entry becomes current at once and its time starts `delay` seconds of node
//                      time (dt x node time scale) after the call;
//                    - delay > 0: it starts when the previous entry's track time reaches delay;
//                    - delay <= 0: it starts at the previous entry's end (the end of its current
//                      loop if it loops) plus delay minus the mix between the two.
//                  An entry never starts before the call that queued it.
//   Time: each update advances the tracks by dt x node time scale; an entry's track time advances
//   by that x its own time scale. A queued entry starts in the update in which the previous
//   entry's track time reaches its start point, and the left-over time carries into it.
//   A finished non-looping entry holds its last frame and stays current.
//   setEmptyAnimation(t, mix) with mix > 0 makes an "<empty>" entry current that ends after
//   `mix` seconds (then the track is empty); with mix <= 0 the track is empty at once.
//
// Listeners fire only inside update(), after the tracks have advanced, in the order things
// happened: for each entry start, then complete (once per update in which a loop ended, once for a
// non-looping entry), then end. An entry that is replaced, cleared or dropped from a queue gets its
// end event in the next update (an entry dropped before it started gets only end). Empty entries
// get start and end but no complete. For each event the entry's own listener runs first, then the
// node's. Events caused by listeners are delivered in the following update, so listeners can
// never make an update loop.
//
// Entry lifetime: a TrackState pointer stays valid until the update after the one that delivered
// its end event (or until the node is destroyed, whichever comes first).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/geometry.h"
#include "platform/node.h"
#include "platform/object.h"

namespace platform {

class SkeletonNode;

namespace skel {

enum class Format { Binary, Json };

// A texture atlas (no renderer object behind it).
class Atlas : public CountedObject {
public:
    bool init(const std::string& path);
    const char* typeName() const override { return "skel::Atlas"; }
    const std::string& path() const { return m_path; }
    bool isDisposed() const { return m_disposed; }

private:
    friend void disposeAtlas(Atlas* atlas);
    std::string m_path;
    bool m_disposed = false;
};

// Resolves attachments against an atlas; retains the atlas.
class AttachmentLoader : public CountedObject {
public:
    bool init(Atlas* atlas);
    const char* typeName() const override { return "skel::AttachmentLoader"; }
    Atlas* atlas() const { return m_atlas.get(); }
    bool isDisposed() const { return m_disposed; }

private:
    friend void disposeAttachmentLoader(AttachmentLoader* loader);
    Ref<Atlas> m_atlas;
    bool m_disposed = false;
};

// What a skeleton file declares: its animations, skins, bounds and content size.
class SkeletonData : public CountedObject {
public:
    bool init(const std::string& path, Format format, float scale, const assets::SkeletonInfo& info,
              bool strictNames);
    const char* typeName() const override { return "skel::SkeletonData"; }

    const std::string& path() const { return m_path; }
    // The path without its extension (the manifest key).
    const std::string& key() const { return m_key; }
    Format format() const { return m_format; }
    float scale() const { return m_scale; }
    const assets::SkeletonInfo& info() const { return m_info; }
    // True when only the manifest's names resolve (strict mode and a manifest entry).
    bool strictNames() const { return m_strict; }

    // The animation's own length, or nullopt when it does not exist.
    std::optional<float> animationDuration(const std::string& name) const;
    bool hasAnimation(const std::string& name) const { return animationDuration(name).has_value(); }
    bool hasSkin(const std::string& name) const;
    // The manifest bounds times the read scale.
    Rect bounds() const;
    // The manifest content size (not scaled).
    Size contentSize() const { return m_info.content; }
    bool isDisposed() const { return m_disposed; }
    // True once a node took over the caller's reference (createWithData with ownsData).
    bool isOwnedByNode() const { return m_adopted; }

private:
    friend void disposeSkeletonData(SkeletonData* data);
    friend class ::platform::SkeletonNode;
    std::string m_path;
    std::string m_key;
    Format m_format = Format::Binary;
    float m_scale = 1.f;
    assets::SkeletonInfo m_info;
    bool m_strict = false;
    bool m_disposed = false;
    bool m_adopted = false;
    mutable std::set<std::string> m_reported;  // unlisted names already logged
};

// Mix durations between pairs of animations of one skeleton; retains the skeleton data. Nodes
// that share one MixData share their mixes.
class MixData : public CountedObject {
public:
    bool init(SkeletonData* data);
    const char* typeName() const override { return "skel::MixData"; }
    SkeletonData* data() const { return m_data.get(); }

    // False (and a log line) for unknown animations or a negative or non-finite duration.
    bool setMix(const std::string& from, const std::string& to, float seconds);
    // The pair's mix, else the default mix.
    float mix(const std::string& from, const std::string& to) const;
    void setDefaultMix(float seconds) { m_defaultMix = seconds; }
    float defaultMix() const { return m_defaultMix; }
    bool isDisposed() const { return m_disposed; }

private:
    friend void disposeMixData(MixData* mixData);
    Ref<SkeletonData> m_data;
    float m_defaultMix = 0.f;
    std::map<std::pair<std::string, std::string>, float> m_mixes;
    bool m_disposed = false;
};

// Each returns an object holding one reference for the caller, or null (with a log line) when the
// input is null or the file does not resolve. A scale must be finite and > 0.
Atlas* loadAtlas(const std::string& path);
AttachmentLoader* makeAttachmentLoader(Atlas* atlas);
SkeletonData* readBinary(AttachmentLoader* loader, const std::string& path, float scale = 1.f);
SkeletonData* readJson(AttachmentLoader* loader, const std::string& path, float scale = 1.f);
MixData* makeMixData(SkeletonData* data);

// Drop the caller's reference. Null is ignored; disposing twice is logged and ignored.
void disposeAtlas(Atlas* atlas);
void disposeAttachmentLoader(AttachmentLoader* loader);
void disposeSkeletonData(SkeletonData* data);
void disposeMixData(MixData* mixData);

}  // namespace skel

// One entry of a track. Owned by its node (see the lifetime rule above).
class TrackState {
public:
    using Listener = std::function<void(TrackState*)>;

    int track() const { return m_track; }
    const std::string& name() const { return m_name; }
    // The animation's own length; no time scale changes it.
    float duration() const { return m_duration; }
    bool loop() const { return m_loop; }
    // Seconds of this entry's (scaled) time since it started; keeps growing while it holds.
    float trackTime() const { return static_cast<float>(m_trackTime); }
    // The pose time: the track time within the current loop, or clamped to the duration.
    float animationTime() const;
    // The delay given when the entry was queued (0 for setAnimation).
    float delay() const { return m_delay; }
    // Entry time scale (x the node's). Negative or non-finite values are refused with a log line.
    void setTimeScale(float s);
    float timeScale() const { return m_timeScale; }
    // The mix from the previous entry, from the mix data when queued; the setter only stores.
    void setMix(float s) { m_mix = s; }
    float mix() const { return m_mix; }
    // True once the animation reached its end (the first loop, for looping entries).
    bool isComplete() const { return m_complete; }
    bool hasStarted() const { return m_started; }
    bool hasEnded() const { return m_ended; }
    // An "<empty>" entry from setEmptyAnimation.
    bool isEmpty() const { return m_empty; }
    // The node's update clock when the entry started, -1 until then.
    double startTime() const { return m_startTime; }
    SkeletonNode* node() const { return m_owner; }

    void setStartListener(Listener fn) { m_onStart = std::move(fn); }
    void setCompleteListener(Listener fn) { m_onComplete = std::move(fn); }
    void setEndListener(Listener fn) { m_onEnd = std::move(fn); }

private:
    friend class SkeletonNode;
    TrackState() = default;

    SkeletonNode* m_owner = nullptr;
    int m_track = 0;
    std::string m_name;
    float m_duration = 0.f;
    bool m_loop = false;
    float m_delay = 0.f;
    float m_timeScale = 1.f;
    float m_mix = 0.f;
    bool m_empty = false;

    double m_trackTime = 0.0;
    double m_startAt = 0.0;       // queued: the previous entry's track time at which it starts
    double m_pendingDelay = 0.0;  // current on an empty track: node time left before it starts
    double m_startTime = -1.0;
    bool m_started = false;
    bool m_complete = false;
    bool m_ended = false;
    bool m_endDelivered = false;
    std::uint64_t m_endDeliveredIn = 0;  // the update that delivered the end event

    std::size_t m_callIndex = static_cast<std::size_t>(-1);
    std::uint64_t m_callGeneration = 0;

    Listener m_onStart, m_onComplete, m_onEnd;
};

// One call recorded by a skeleton node, for the harness.
struct SkeletonCall {
    enum class Kind {
        Skin,            // name, ok
        TimeScale,       // value = node time scale
        EntryTimeScale,  // track, name, value
        Mix,             // name -> other, value = seconds, ok
        SetAnimation,    // track, name, loop, ok, startTime
        AddAnimation,    // track, name, loop, value = delay, ok, startTime
        SetEmpty,        // track, value = mix
        SetEmpties,      // value = mix
        ClearTrack,      // track
        ClearTracks,
        Update,          // value = dt, count = consecutive updates with that dt
    };
    Kind kind = Kind::Update;
    int track = -1;
    std::string name;
    std::string other;
    bool loop = false;
    float value = 0.f;
    bool ok = true;
    double time = 0.0;        // the node's update clock at the call
    double startTime = -1.0;  // entries: the update clock when the entry started, -1 until then
    unsigned count = 1;
};

// A skeleton on the node tree. Content size comes from the data's manifest entry; the bounding
// box is the data's bounds through the node transform. It advances itself every frame (phase 3,
// while running, visible or not) and on explicit update(dt) calls.
class SkeletonNode : public Node {
public:
    using Listener = TrackState::Listener;

    // Reads the atlas and the skeleton (JSON when the name ends in ".json", binary otherwise);
    // the node owns what it read. Null when either does not resolve.
    static SkeletonNode* createFromFiles(const std::string& skeletonFile,
                                         const std::string& atlasFile, float scale = 1.f);
    static SkeletonNode* createFromJson(const std::string& jsonFile, const std::string& atlasFile,
                                        float scale = 1.f);
    // On shared data (retained). With ownsData the node takes over the caller's reference, and a
    // later dispose by the caller is ignored.
    static SkeletonNode* createWithData(skel::SkeletonData* data, bool ownsData = false);

    bool init() override;
    bool initFromFiles(const std::string& skeletonFile, const std::string& atlasFile, float scale,
                       bool json);
    bool initWithData(skel::SkeletonData* data, bool ownsData);
    ~SkeletonNode() override;
    const char* typeName() const override { return "Skeleton"; }

    skel::SkeletonData* data() const { return m_data.get(); }
    skel::MixData* mixData() const { return m_mixData.get(); }
    // Uses shared mix data (retained) from now on. False for null or mix data of another skeleton.
    bool setMixData(skel::MixData* shared);
    // Stored in the node's mix data (shared with other nodes using it).
    bool setMix(const std::string& from, const std::string& to, float seconds);

    // False (nothing changes) for a skin the data does not have.
    bool setSkin(const std::string& name);
    const std::string& skin() const { return m_skin; }
    // Negative or non-finite values are refused with a log line.
    void setTimeScale(float s);
    float timeScale() const { return m_timeScale; }
    // The animation's own length; 0 (with a log line) when it does not exist.
    float animationDuration(const std::string& name) const;

    // ---- tracks -------------------------------------------------------------------------------
    // Null (nothing changes) for a negative track or an unknown animation.
    TrackState* setAnimation(int track, const std::string& name, bool loop);
    TrackState* addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
    // The "<empty>" entry, or null when the track is emptied at once (mix <= 0 or nothing to mix).
    TrackState* setEmptyAnimation(int track, float mix);
    void setEmptyAnimations(float mix);
    void clearTrack(int track = 0);
    // Clears every track; the skeleton keeps its pose.
    void clearTracks();
    TrackState* current(int track = 0) const;
    // The entries queued behind the current one, in order.
    std::vector<TrackState*> queued(int track = 0) const;

    void setStartListener(Listener fn) { m_onStart = std::move(fn); }
    void setCompleteListener(Listener fn) { m_onComplete = std::move(fn); }
    void setEndListener(Listener fn) { m_onEnd = std::move(fn); }

    // ---- node hooks -----------------------------------------------------------------------------
    // Advances every track by dt x the node time scale and delivers the events. A negative or
    // non-finite dt is refused with a log line.
    void update(float dt) override;
    // Registers the per-frame update (priority 0) if it is not registered yet.
    void onEnter() override;
    Rect boundingBox() const override;
    std::string describe() const override;

    // ---- recording ----------------------------------------------------------------------------
    const std::vector<SkeletonCall>& calls() const { return m_calls; }
    void clearCalls();
    // Seconds of dt passed to update() so far (before the node time scale).
    double updateClock() const { return m_clock; }

private:
    friend class TrackState;
    struct Track {
        TrackState* current = nullptr;
        std::deque<TrackState*> queue;
    };
    enum class EventKind { Start, Complete, End };
    struct Event {
        TrackState* entry;
        EventKind kind;
    };

    std::optional<float> lookupAnimation(const char* what, const std::string& name) const;
    TrackState* newEntry(int track, const std::string& name, float duration, bool loop);
    void endEntry(TrackState* e);
    void dropQueue(Track& t);
    TrackState* emptyTrack(int track, Track& t, float mix);
    void advanceTrack(Track& t, double delta, double nodeScale);
    void advanceEntry(TrackState* e, double newTime);
    void startEntry(TrackState* e, double clockAt);
    void deliverEvents();
    void releaseRetired();
    std::size_t record(SkeletonCall call);

    Ref<skel::Atlas> m_atlas;
    Ref<skel::AttachmentLoader> m_loader;
    Ref<skel::SkeletonData> m_data;
    Ref<skel::MixData> m_mixData;

    std::string m_skin;
    float m_timeScale = 1.f;
    std::map<int, Track> m_tracks;
    std::vector<std::unique_ptr<TrackState>> m_entries;
    std::vector<Event> m_events;
    Listener m_onStart, m_onComplete, m_onEnd;

    double m_clock = 0.0;
    double m_stepClock = 0.0;  // the clock at the start of the update being processed
    std::uint64_t m_updateSerial = 0;
    int m_updateDepth = 0;

    std::vector<SkeletonCall> m_calls;
    std::uint64_t m_callGeneration = 1;
};

}  // namespace platform
