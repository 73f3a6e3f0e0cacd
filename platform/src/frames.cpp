// Sprite frames, the frame cache, frame animations (and their action) and the texture store.
#include "platform/frames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/action.h"
#include "platform/assets.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/value.h"

namespace platform {
namespace {

// Every number in a property-list geometry string such as "{{2,4},{152,150}}" or "{76,75}".
std::vector<float> numbersIn(const std::string& s) {
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

bool parseRect(const std::string& s, Rect& out) {
    const auto n = numbersIn(s);
    if (n.size() != 4 || n[2] < 0.f || n[3] < 0.f) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool parseSize(const std::string& s, Size& out) {
    const auto n = numbersIn(s);
    if (n.size() != 2 || n[0] < 0.f || n[1] < 0.f) return false;
    out = Size(n[0], n[1]);
    return true;
}

// The first of the keys present in the dictionary, or null.
const Value* firstOf(const ValueMap& m, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        auto it = m.find(k);
        if (it != m.end()) return &it->second;
    }
    return nullptr;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// Plays a frame animation on a sprite: unit u of frames x loops is shown from u x delay on, and
// the final update shows the last frame.
class FrameAnimateAction : public TimedAction {
public:
    bool init(FrameAnimation* animation) {
        if (!animation) {
            log("act::frames: null animation");
            return false;
        }
        m_animation = animation;
        return initWithDuration(animation->duration());
    }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        m_sprite = dynamic_cast<SpriteNode*>(target);
        if (!m_sprite && target) {
            log("act::frames: target %s is not a sprite; the animation does nothing",
                target->typeName());
        }
        m_lastUnit = -1;
    }
    void update(float t) override {
        const std::size_t n = m_animation->frameCount();
        if (!m_sprite || n == 0) return;
        const long units = static_cast<long>(n) * static_cast<long>(m_animation->loops());
        long unit = units - 1;
        if (t < 1.f) {
            // A small tolerance so that a frame due exactly at a step boundary is not a step late.
            const double u = std::floor(static_cast<double>(std::max(t, 0.f)) * units + 1e-4);
            unit = std::min(units - 1, static_cast<long>(u));
        }
        if (unit == m_lastUnit && t < 1.f) return;
        m_lastUnit = unit;
        m_sprite->setFrame(m_animation->frameAt(static_cast<std::size_t>(unit) % n));
    }
    void stop() override {
        m_sprite = nullptr;
        TimedAction::stop();
    }
    Action* clone() const override {
        Action* copy = act::frames(m_animation.get());
        if (copy) copy->setTag(tag());
        return copy;
    }
    std::string kindName() const override { return "frames"; }

private:
    Ref<FrameAnimation> m_animation;
    SpriteNode* m_sprite = nullptr;  // the target, held by the action runner while running
    long m_lastUnit = -1;
};

}  // namespace

// ---- Frame ----------------------------------------------------------------------------------

Frame* Frame::create(const std::string& name, const std::string& textureKey, const Rect& rect,
                     bool rotated, const Size& originalSize) {
    return platform::create<Frame>(name, textureKey, rect, rotated, originalSize);
}

bool Frame::init(const std::string& name, const std::string& textureKey, const Rect& rect,
                 bool rotated, const Size& originalSize) {
    if (rect.size.width < 0.f || rect.size.height < 0.f || originalSize.width < 0.f ||
        originalSize.height < 0.f) {
        log("Frame '%s': negative size", name.c_str());
        return false;
    }
    m_name = name;
    m_textureKey = textureKey;
    m_rect = rect;
    m_rotated = rotated;
    const bool noOriginal = originalSize.width == 0.f && originalSize.height == 0.f;
    m_originalSize = noOriginal ? rect.size : originalSize;
    return true;
}

// ---- FrameCache -----------------------------------------------------------------------------

FrameCache& frameCache() {
    static FrameCache cache;
    return cache;
}

FrameCache::~FrameCache() { clear(); }

void FrameCache::clear() {
    // Swap out first: a frame's destructor must not see a half-cleared map.
    std::unordered_map<std::string, Frame*> frames;
    frames.swap(m_frames);
    for (auto& entry : frames) entry.second->release();
    m_sheetOrder.clear();
    m_sheets.clear();
    m_reportedMissing.clear();
}

bool FrameCache::isSheetLoaded(const std::string& plist) const { return m_sheets.count(plist) != 0; }

bool FrameCache::addSheet(const std::string& plist, const std::string& texture) {
    if (plist.empty()) {
        log("FrameCache: addSheet with an empty name");
        return false;
    }
    if (isSheetLoaded(plist)) return true;
    if (assets::isUnavailable(plist)) {
        log("FrameCache: sheet '%s' is denied", plist.c_str());
        return false;
    }
    if (files().exists(plist)) {
        if (!parseSheet(plist, texture)) return false;
    } else if (assets::mode() == assets::Mode::Strict) {
        log("FrameCache: sheet '%s' not found", plist.c_str());
        return false;
    } else {
        assets::noteSynthetic(assets::Kind::Frame, plist);
    }
    m_sheets.insert(plist);
    m_sheetOrder.push_back(plist);
    return true;
}

bool FrameCache::parseSheet(const std::string& plist, const std::string& texture) {
    const ValueMap root = files().readValueMap(plist);
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.type() != Value::Type::Map) {
        log("FrameCache: sheet '%s' has no frames dictionary; not loaded", plist.c_str());
        return false;
    }
    std::string textureKey = texture;
    if (textureKey.empty()) {
        auto metaIt = root.find("metadata");
        if (metaIt != root.end()) {
            const Value* file = firstOf(metaIt->second.asMap(), {"textureFileName", "realTextureFileName"});
            if (file && !file->asString().empty()) textureKey = directoryOf(plist) + file->asString();
        }
        if (textureKey.empty()) textureKey = withPngExtension(plist);
    }
    for (const auto& entry : framesIt->second.asMap()) {
        const ValueMap& fm = entry.second.asMap();
        const Value* rectV = firstOf(fm, {"frame", "textureRect"});
        Rect rect;
        if (entry.first.empty() || !rectV || !parseRect(rectV->asString(), rect)) {
            log("FrameCache: sheet '%s': frame '%s' has no valid rectangle; skipped", plist.c_str(),
                entry.first.c_str());
            continue;
        }
        const Value* rotV = firstOf(fm, {"rotated", "textureRotated"});
        const bool rotated = rotV && rotV->asBool();
        Size original;
        const Value* sizeV = firstOf(fm, {"sourceSize", "spriteSourceSize"});
        if (sizeV && !parseSize(sizeV->asString(), original)) {
            log("FrameCache: sheet '%s': frame '%s' has a bad original size; the rectangle's is used",
                plist.c_str(), entry.first.c_str());
            original = Size();
        }
        auto* frame = new (std::nothrow) Frame();
        if (!frame) continue;
        if (!frame->init(entry.first, textureKey, rect, rotated, original)) {
            frame->release();
            continue;
        }
        frame->m_sheet = plist;
        auto it = m_frames.find(entry.first);
        if (it != m_frames.end()) {
            Frame* old = it->second;
            it->second = frame;
            old->release();
        } else {
            m_frames.emplace(entry.first, frame);
        }
    }
    return true;
}

Frame* FrameCache::frame(const std::string& name) {
    auto report = [this, &name](const char* why) {
        if (m_reportedMissing.insert(name).second) log("FrameCache: frame '%s' %s", name.c_str(), why);
    };
    if (name.empty()) {
        log("FrameCache: look-up of an empty frame name");
        return nullptr;
    }
    if (assets::isUnavailable(name)) {
        report("is denied or listed missing");
        return nullptr;
    }
    auto it = m_frames.find(name);
    if (it != m_frames.end()) return it->second;
    const auto size = assets::frameSize(name);
    if (!size) {
        report("not found");
        return nullptr;
    }
    auto* frame = new (std::nothrow) Frame();
    if (!frame) return nullptr;
    if (!frame->init(name, name, Rect(0.f, 0.f, size->width, size->height), false, *size)) {
        frame->release();
        report("has a bad size");
        return nullptr;
    }
    frame->m_synthesized = true;
    m_frames.emplace(name, frame);
    return frame;
}

bool FrameCache::addFrame(Frame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log("FrameCache: addFrame with a null frame or an empty name");
        return false;
    }
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        Frame* old = it->second;
        it->second = frame;
        old->release();
    } else {
        m_frames.emplace(name, frame);
    }
    m_reportedMissing.erase(name);
    return true;
}

std::size_t FrameCache::removeUnused() {
    std::vector<Frame*> unused;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
    for (Frame* f : unused) f->release();
    return unused.size();
}

// ---- FrameAnimation -------------------------------------------------------------------------

FrameAnimation* FrameAnimation::create(const std::vector<std::string>& frameNames,
                                       float delayPerFrame, unsigned loops) {
    std::vector<Frame*> frames;
    frames.reserve(frameNames.size());
    for (const auto& name : frameNames) {
        Frame* f = frameCache().frame(name);
        if (!f) {
            log("FrameAnimation: frame '%s' is missing; left out", name.c_str());
            continue;
        }
        frames.push_back(f);
    }
    return create(frames, delayPerFrame, loops);
}

FrameAnimation* FrameAnimation::create(const std::vector<Frame*>& frames, float delayPerFrame,
                                       unsigned loops) {
    return platform::create<FrameAnimation>(frames, delayPerFrame, loops);
}

bool FrameAnimation::init(const std::vector<Frame*>& frames, float delayPerFrame, unsigned loops) {
    if (!(delayPerFrame >= 0.f) || std::isinf(delayPerFrame)) {
        log("FrameAnimation: invalid delay per frame %g", static_cast<double>(delayPerFrame));
        return false;
    }
    if (loops == 0) {
        log("FrameAnimation: zero loops");
        return false;
    }
    for (Frame* f : frames) {
        if (f) m_frames.emplace_back(f);
    }
    m_delay = delayPerFrame;
    m_loops = loops;
    return true;
}

std::vector<std::string> FrameAnimation::frameNames() const {
    std::vector<std::string> names;
    names.reserve(m_frames.size());
    for (const auto& f : m_frames) names.push_back(f->name());
    return names;
}

float FrameAnimation::duration() const {
    return static_cast<float>(static_cast<double>(m_frames.size()) * m_delay * m_loops);
}

namespace act {

Action* frames(FrameAnimation* animation) {
    auto* a = new (std::nothrow) FrameAnimateAction();
    if (!a) return nullptr;
    if (!a->init(animation)) {
        a->release();
        return nullptr;
    }
    a->autorelease();
    return a;
}

}  // namespace act

// ---- Texture / TextureStore -----------------------------------------------------------------

bool Texture::init(const std::string& key, const Size& pixelSize) {
    if (key.empty() || pixelSize.width < 0.f || pixelSize.height < 0.f) {
        log("Texture: bad key or size");
        return false;
    }
    m_key = key;
    m_pixelSize = pixelSize;
    return true;
}

TextureStore& textureStore() {
    static TextureStore store;
    return store;
}

TextureStore::~TextureStore() {
    removeAll();
}

Texture* TextureStore::addImage(const std::string& file) {
    auto report = [this, &file](const char* why) {
        if (m_reportedMissing.insert(file).second) log("TextureStore: picture '%s' %s", file.c_str(), why);
    };
    if (file.empty()) {
        log("TextureStore: addImage with an empty name");
        return nullptr;
    }
    if (assets::isUnavailable(file)) {
        report("is denied or listed missing");
        return nullptr;
    }
    auto it = m_textures.find(file);
    if (it != m_textures.end()) return it->second;
    const auto size = assets::pictureSize(file);
    if (!size) {
        report("not found");
        return nullptr;
    }
    auto* tex = new (std::nothrow) Texture();
    if (!tex) return nullptr;
    if (!tex->init(file, *size)) {
        tex->release();
        return nullptr;
    }
    m_textures.emplace(file, tex);
    return tex;
}

Texture* TextureStore::texture(const std::string& file) const {
    auto it = m_textures.find(file);
    return it == m_textures.end() ? nullptr : it->second;
}

std::size_t TextureStore::removeUnused() {
    std::vector<Texture*> unused;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture* t : unused) t->release();
    return unused.size();
}

void TextureStore::removeAll() {
    std::unordered_map<std::string, Texture*> textures;
    textures.swap(m_textures);
    for (auto& entry : textures) entry.second->release();
    m_reportedMissing.clear();
}

}  // namespace platform
