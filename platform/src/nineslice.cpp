// Nine-slice pictures (recorded only).
#include "platform/nineslice.h"

#include "platform/log.h"

namespace platform {
namespace {

// Two-step creation: allocate, initialise through the callback, then autorelease. The caller gets
// a pointer it does not own and must retain to keep; when the callback fails, the half-built
// object is released and the result is nullptr.
template <class T, class InitFn>
T* makeWith(InitFn&& initFn) {
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    if (!initFn(obj)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace

NineSliceNode* NineSliceNode::createWithFrameName(const std::string& frameName,
                                                  const Rect& capInsets) {
    Frame* frame = frameCache().frame(frameName);  // logs a name that does not resolve
    if (!frame) return nullptr;
    return createWithFrame(frame, capInsets);
}

NineSliceNode* NineSliceNode::createWithFrame(Frame* frame, const Rect& capInsets) {
    return makeWith<NineSliceNode>([&](NineSliceNode* n) { return n->initWithFrame(frame, capInsets); });
}

NineSliceNode* NineSliceNode::createWithFile(const std::string& file, const Rect& capInsets) {
    return makeWith<NineSliceNode>([&](NineSliceNode* n) { return n->initWithFile(file, capInsets); });
}

bool NineSliceNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool NineSliceNode::initWithFrame(Frame* frame, const Rect& capInsets) {
    if (!init()) return false;
    if (!frame) {
        log("NineSliceNode: null frame");
        return false;
    }
    m_frame = frame;
    m_originalSize = frame->originalSize();
    // Needs m_originalSize from the line above, since the insets are checked against it. Insets
    // that do not fit make the whole creation fail.
    if (!setCapInsets(capInsets)) return false;
    setContentSize(m_originalSize);
    return true;
}

bool NineSliceNode::initWithFile(const std::string& file, const Rect& capInsets) {
    if (!init()) return false;
    Texture* tex = textureStore().addImage(file);  // logs a picture that does not resolve
    if (!tex) return false;
    m_texture = tex;
    m_originalSize = tex->pixelSize();
    if (!setCapInsets(capInsets)) return false;
    setContentSize(m_originalSize);
    return true;
}

// The edges may overshoot by 1e-4 to absorb rounding, but a negative size is refused outright. On
// a 30-wide picture, x 10 with width 20 ends at 30 and passes, while width 21 ends at 31 and
// fails. A NaN fails its comparison, so it is refused too.
bool NineSliceNode::insetsFit(const Rect& r) const {
    constexpr float kTolerance = 1e-4f;
    return r.size.width >= 0.f && r.size.height >= 0.f && r.minX() >= -kTolerance &&
           r.minY() >= -kTolerance && r.maxX() <= m_originalSize.width + kTolerance &&
           r.maxY() <= m_originalSize.height + kTolerance;
}

// Refused insets are logged and leave the earlier ones in place.
bool NineSliceNode::setCapInsets(const Rect& insets) {
    if (!insetsFit(insets)) {
        log("NineSliceNode (%s): cap insets (%g,%g,%g,%g) do not fit a %gx%g picture",
            textureKey().c_str(), static_cast<double>(insets.origin.x),
            static_cast<double>(insets.origin.y), static_cast<double>(insets.size.width),
            static_cast<double>(insets.size.height), static_cast<double>(m_originalSize.width),
            static_cast<double>(m_originalSize.height));
        return false;
    }
    m_insets = insets;
    return true;
}

// The frame's key wins over a directly loaded texture; a node with neither gives an empty string.
std::string NineSliceNode::textureKey() const {
    if (m_frame) return m_frame->textureKey();
    if (m_texture) return m_texture->key();
    return std::string();
}

// Only the label tells the two modes apart: the insets are not passed to the recorder, and
// describe() is where they show.
void NineSliceNode::draw(RenderRecorder& recorder) {
    recorder.addQuad(this, textureKey(), BlendFunc{}, m_scale9 ? "nine-slice" : "simple");
}

std::string NineSliceNode::describe() const {
    const std::string source = m_frame ? "frame=" + m_frame->name() : "texture=" + textureKey();
    return format("%s insets=(%.2f,%.2f,%.2f,%.2f)%s", source.c_str(),
                  static_cast<double>(m_insets.origin.x), static_cast<double>(m_insets.origin.y),
                  static_cast<double>(m_insets.size.width), static_cast<double>(m_insets.size.height),
                  m_scale9 ? "" : " scale9=off");
}

}  // namespace platform
