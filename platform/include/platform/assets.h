#pragma once
// How asset look-ups resolve headless. The original pictures, skeletons, particles and sounds are
// not shipped, yet the game must act as if they were, so look-ups run in one of two modes:
//   Synthesize (default): every requested frame, picture, particle file, skeleton and sound
//     exists. Its size comes from the manifest, else a shipped PNG's header, else 100x100. A
//     synthesized name is journaled and logged once per kind.
//   Strict: only manifest entries and existing files resolve.
// In both modes names on the deny list or on a manifest `missing` line yield nothing.
// Each answer is worked out once per name and kept until the mode, the manifest, the deny list or
// the asset root changes, or the synthetic journal is cleared (then a name is journaled anew).
//
// The optional manifest `assets.manifest` at the asset root, one entry per line, first match wins,
// `*` and `?` globs, `#` comments:
//   frame    block_*.png            152 150
//   picture  Img/base/1px.png       1 1
//   missing  eff_special_pig_05.png
//   skeleton <path-without-ext> anims idle=1.2,move=0.8 skins 01,02 bounds -50 0 100 100 content 0 0
//   particle Particles/*.plist      duration 1.0 life 0.5
//   sound    sound/*.ogg            length 1.0
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {
namespace assets {

enum class Mode { Synthesize, Strict };

enum class Kind { Frame, Picture, Skeleton, Particle, Sound };

struct SkeletonInfo {
    std::vector<std::pair<std::string, float>> animations;  // name, length in seconds
    std::vector<std::string> skins;
    Rect bounds{-50.f, -50.f, 100.f, 100.f};
    Size content{0.f, 0.f};
    bool fromManifest = false;
};

struct ParticleInfo {
    float duration = 1.0f;  // -1 = endless
    float life = 0.5f;
};

struct SoundInfo {
    float length = 1.0f;
};

void setMode(Mode m);
Mode mode();
// Loads `assets.manifest` from the asset root (absent = empty). Replaces the previous manifest.
bool loadManifest();
// Parses manifest text directly (tests); returns false and logs on a malformed line (the other
// lines still load).
bool loadManifestText(const std::string& text);
void clearManifest();
void setDenyList(const std::vector<std::string>& names);  // exact names or globs
bool isDenied(const std::string& name);
// True when a manifest `missing` line names it: such an asset never resolves, even when a sheet
// or a file provides it.
bool isMissing(const std::string& name);
// Denied or missing.
inline bool isUnavailable(const std::string& name) { return isDenied(name) || isMissing(name); }

// `*` and `?` glob match, byte-exact.
bool globMatch(const std::string& pattern, const std::string& text);

// The size of a sprite frame by name (frame entries), or nullopt when it does not resolve.
std::optional<Size> frameSize(const std::string& frameName);
// The size of a picture file (picture entries, else the PNG header of an existing file, else
// 100x100 in synthesize mode), or nullopt.
std::optional<Size> pictureSize(const std::string& file);
// Skeleton data by path (with or without the .skel/.json/.atlas extension).
std::optional<SkeletonInfo> skeleton(const std::string& path);
// Particle file timing; nullopt when it does not resolve.
std::optional<ParticleInfo> particle(const std::string& file);
// Sound length; nullopt when it does not resolve.
std::optional<SoundInfo> sound(const std::string& file);

struct SyntheticRecord {
    Kind kind;
    std::string name;
};
// The synthesized names since the last clear, in the order they were first looked up.
const std::vector<SyntheticRecord>& syntheticJournal();
// Journals (and logs once per name) an asset that a cache made up because its file is absent.
void noteSynthetic(Kind kind, const std::string& name);
void clearSyntheticJournal();

}  // namespace assets
}  // namespace platform
