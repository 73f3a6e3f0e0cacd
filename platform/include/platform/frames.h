#pragma once
// Sprite frames, sprite sheets, frame animations and the texture store.
//
// Frames are looked up by name in the process frame cache. A sheet's property list is parsed when
// it exists; otherwise the sheet is only marked loaded and its frames are made up on look-up with
// the sizes of the asset manifest (see assets.h for the synthesize / strict modes and the deny
// list). Textures are looked up by file in the process texture store.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

// A rectangle of a sheet texture shown by a sprite. Its original size is the sprite's content size.
class Frame : public CountedObject {
public:
    // name: the look-up name; textureKey: the texture it lives in; rect: its place in the texture
    // (unrotated width and height); originalSize: the untrimmed size (zero = the rect's size).
    static Frame* create(const std::string& name, const std::string& textureKey, const Rect& rect,
                         bool rotated = false, const Size& originalSize = Size());
    bool init(const std::string& name, const std::string& textureKey, const Rect& rect, bool rotated,
              const Size& originalSize);
    const char* typeName() const override { return "Frame"; }

    const std::string& name() const { return m_name; }
    const std::string& textureKey() const { return m_textureKey; }
    const Rect& rect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Size& originalSize() const { return m_originalSize; }
    // The sheet property list that provided the frame ("" when added by code or made up).
    const std::string& sheet() const { return m_sheet; }
    // True for frames made up headless (no sheet knows them).
    bool isSynthesized() const { return m_synthesized; }

private:
    friend class FrameCache;
    std::string m_name;
    std::string m_textureKey;
    Rect m_rect;
    bool m_rotated = false;
    Size m_originalSize;
    std::string m_sheet;
    bool m_synthesized = false;
};

class FrameCache {
public:
    // Loads a sheet unless it is loaded already (a second call is a no-op returning true and keeps
    // the first place in the load order). An existing property list is parsed: its "frames"
    // dictionary maps each name to a rectangle ("frame" or "textureRect"), a rotated flag
    // ("rotated" or "textureRotated") and an original size ("sourceSize" or "spriteSourceSize").
    // `texture` is the sheet's texture file; when empty, the list's metadata "textureFileName"
    // (next to the list) is used, else the list's name with ".png".
    // A missing list marks the sheet loaded in synthesize mode; in strict mode, for a denied name,
    // or for a list that cannot be parsed, it logs and returns false (not loaded).
    bool addSheet(const std::string& plist, const std::string& texture = std::string());
    bool isSheetLoaded(const std::string& plist) const;
    // Sheet names in load order.
    const std::vector<std::string>& loadedSheets() const { return m_sheetOrder; }

    // A frame by name (byte-exact), or null. Known frames come from parsed sheets and addFrame;
    // an unknown name is made up in synthesize mode with the manifest size (assets::frameSize)
    // and kept. Denied names (deny list, manifest `missing`) give null in every mode, known or
    // not. A null look-up is logged once per name.
    Frame* frame(const std::string& name);
    bool hasFrame(const std::string& name) const { return m_frames.count(name) != 0; }
    // Adds or replaces a frame under `name` (retained). False for a null frame or an empty name.
    bool addFrame(Frame* frame, const std::string& name);
    // Drops the frames only the cache holds; returns how many went.
    std::size_t removeUnused();
    std::size_t frameCount() const { return m_frames.size(); }
    // Forgets every frame and sheet (shutdown and tests). Live sprites keep their own frames.
    void clear();

    FrameCache() = default;
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;
    ~FrameCache();

private:
    bool parseSheet(const std::string& plist, const std::string& texture);
    std::unordered_map<std::string, Frame*> m_frames;  // retained
    std::vector<std::string> m_sheetOrder;
    std::set<std::string> m_sheets;
    std::set<std::string> m_reportedMissing;
};

// The process frame cache.
FrameCache& frameCache();

// Frames shown one after another by act::frames. Retains its frames.
class FrameAnimation : public CountedObject {
public:
    // Frames by name; names that do not resolve are left out (logged). delay is per frame (> 0 or
    // 0); loops >= 1. Bad arguments give null.
    static FrameAnimation* create(const std::vector<std::string>& frameNames, float delayPerFrame,
                                  unsigned loops = 1);
    // Null entries are left out.
    static FrameAnimation* create(const std::vector<Frame*>& frames, float delayPerFrame,
                                  unsigned loops = 1);
    bool init(const std::vector<Frame*>& frames, float delayPerFrame, unsigned loops);
    const char* typeName() const override { return "FrameAnimation"; }

    std::size_t frameCount() const { return m_frames.size(); }
    Frame* frameAt(std::size_t i) const { return i < m_frames.size() ? m_frames[i].get() : nullptr; }
    std::vector<std::string> frameNames() const;
    float delayPerFrame() const { return m_delay; }
    unsigned loops() const { return m_loops; }
    // frames x delay x loops.
    float duration() const;

private:
    std::vector<Ref<Frame>> m_frames;
    float m_delay = 0.f;
    unsigned m_loops = 1;
};

// Texture sampling parameters (GL constants), recorded only.
struct TexParams {
    int minFilter = 0x2601;  // LINEAR
    int magFilter = 0x2601;  // LINEAR
    int wrapS = 0x812F;      // CLAMP_TO_EDGE
    int wrapT = 0x812F;
    bool operator==(const TexParams& o) const {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS &&
               wrapT == o.wrapT;
    }
};
namespace texparam {
constexpr int kNearest = 0x2600;
constexpr int kLinear = 0x2601;
constexpr int kRepeat = 0x2901;
constexpr int kClampToEdge = 0x812F;
constexpr int kMirroredRepeat = 0x8370;
}  // namespace texparam

// A picture file as a texture: its key (the file name) and pixel size.
class Texture : public CountedObject {
public:
    bool init(const std::string& key, const Size& pixelSize);
    const char* typeName() const override { return "Texture"; }
    const std::string& key() const { return m_key; }
    const Size& pixelSize() const { return m_pixelSize; }
    void setTexParameters(const TexParams& p) { m_params = p; }
    const TexParams& texParameters() const { return m_params; }

private:
    std::string m_key;
    Size m_pixelSize;
    TexParams m_params;
};

class TextureStore {
public:
    // The texture of a picture file, loaded once and kept by the store; null when the picture does
    // not resolve (denied, or missing in strict mode). The size comes from assets::pictureSize.
    Texture* addImage(const std::string& file);
    // A texture already in the store, or null.
    Texture* texture(const std::string& file) const;
    // Drops the textures only the store holds; returns how many went.
    std::size_t removeUnused();
    // Drops the store's references to every texture; textures still held elsewhere (live sprites)
    // stay valid.
    void removeAll();
    std::size_t count() const { return m_textures.size(); }

    TextureStore() = default;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;
    ~TextureStore();

private:
    std::unordered_map<std::string, Texture*> m_textures;  // retained
    std::set<std::string> m_reportedMissing;
};

// The process texture store.
TextureStore& textureStore();

}  // namespace platform
