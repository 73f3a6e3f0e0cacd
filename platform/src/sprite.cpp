// Sprites and sheet batches.
#include "platform/sprite.h"

#include "platform/log.h"
#include "platform/shader.h"

namespace platform {
namespace {

// Constructs T, runs one of its init functions and hands it to the release pool; null (the object
// destroyed) when the init fails.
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

// ---- SpriteNode -----------------------------------------------------------------------------

SpriteNode* SpriteNode::create() { return platform::create<SpriteNode>(); }

SpriteNode* SpriteNode::createWithFrameName(const std::string& frameName) {
    return makeWith<SpriteNode>([&](SpriteNode* s) { return s->initWithFrameName(frameName); });
}

SpriteNode* SpriteNode::createWithFrame(Frame* frame) {
    return makeWith<SpriteNode>([&](SpriteNode* s) { return s->initWithFrame(frame); });
}

SpriteNode* SpriteNode::createWithFile(const std::string& file) {
    return makeWith<SpriteNode>([&](SpriteNode* s) { return s->initWithFile(file); });
}

SpriteNode* SpriteNode::createWithTexture(Texture* texture) {
    return makeWith<SpriteNode>([&](SpriteNode* s) { return s->initWithTexture(texture); });
}

SpriteNode::~SpriteNode() = default;

bool SpriteNode::init() {
    if (!Node::init()) return false;
    // The initWith functions run init() first, so sprites are anchored at their centre however
    // they are created.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool SpriteNode::initWithFrameName(const std::string& frameName) {
    if (!init()) return false;
    // The frame cache logs a name that does not resolve (once per name).
    return setFrame(frameName);
}

bool SpriteNode::initWithFrame(Frame* frame) {
    if (!init()) return false;
    // A null frame fails the init, so createWithFrame returns null rather than a blank sprite.
    return setFrame(frame);
}

bool SpriteNode::initWithFile(const std::string& file) {
    if (!init()) return false;
    // The texture store logs a picture that does not resolve (once per name).
    return setTexture(file);
}

bool SpriteNode::initWithTexture(Texture* texture) {
    if (!init()) return false;
    return setTexture(texture);
}

bool SpriteNode::setFrame(Frame* frame) {
    if (!frame) {
        log("SpriteNode: setFrame with a null frame");
        return false;
    }
    // A sprite draws from a frame or from a whole texture, not both: setting one drops the other,
    // and the content size follows the new source. A refused null leaves the current picture and
    // size untouched.
    m_frame = frame;
    m_texture.reset();
    setContentSize(frame->originalSize());
    return true;
}

bool SpriteNode::setFrame(const std::string& frameName) {
    Frame* f = frameCache().frame(frameName);
    // An unknown name keeps the picture the sprite already had.
    if (!f) return false;
    return setFrame(f);
}

std::string SpriteNode::frameName() const { return m_frame ? m_frame->name() : std::string(); }

bool SpriteNode::setTexture(const std::string& file) {
    Texture* tex = textureStore().addImage(file);
    if (!tex) return false;
    return setTexture(tex);
}

bool SpriteNode::setTexture(Texture* texture) {
    if (!texture) {
        log("SpriteNode: setTexture with a null texture");
        return false;
    }
    m_texture = texture;
    m_frame.reset();
    // A whole texture gives the sprite its full pixel size, where a frame gives its original size.
    setContentSize(texture->pixelSize());
    return true;
}

std::string SpriteNode::textureKey() const {
    // A frame reports the texture it lies on, so sprites cut from one sheet return the same key.
    // SheetBatch compares that key with its own file name.
    if (m_frame) return m_frame->textureKey();
    if (m_texture) return m_texture->key();
    return std::string();
}

void SpriteNode::setTexParameters(const TexParams& p) {
    m_texParams = p;
    m_hasTexParams = true;
    // The parameters go to the texture object itself, so they are not private to this sprite.
    // While the sprite shows a frame they are only stored.
    if (m_texture) m_texture->setTexParameters(p);
}

void SpriteNode::setShaderState(ShaderState* state) { m_shaderState = state; }

void SpriteNode::draw(RenderRecorder& recorder) {
    // Starts from the default program's name; a shader state replaces it only if it has a program,
    // and a program without a name is recorded as "custom".
    std::string state = kProgramPositionTextureColourNoMvp;
    if (m_shaderState && m_shaderState->program()) {
        state = m_shaderState->program()->name();
        if (state.empty()) state = "custom";
    }
    recorder.addQuad(this, textureKey(), m_blend, state);
}

std::string SpriteNode::describe() const {
    std::string out;
    if (m_frame) {
        out = "frame=" + m_frame->name();
    } else if (m_texture) {
        out = "texture=" + m_texture->key();
    }
    // The space is added only after earlier text, so a flipped sprite without a picture gives
    // "flipX" alone.
    if (m_flipX) out += out.empty() ? "flipX" : " flipX";
    if (m_flipY) out += out.empty() ? "flipY" : " flipY";
    return out;
}

// ---- SheetBatch -----------------------------------------------------------------------------

SheetBatch* SheetBatch::create(const std::string& textureFile, int capacity) {
    return platform::create<SheetBatch>(textureFile, capacity);
}

bool SheetBatch::init() { return Node::init(); }

bool SheetBatch::init(const std::string& textureFile, int capacity) {
    if (!init()) return false;
    // Checked before the texture is requested, so a bad capacity loads nothing. Zero is accepted.
    if (capacity < 0) {
        log("SheetBatch '%s': negative capacity %d", textureFile.c_str(), capacity);
        return false;
    }
    Texture* tex = textureStore().addImage(textureFile);
    if (!tex) return false;  // logged by the texture store
    m_texture = tex;
    m_textureFile = textureFile;
    m_capacity = capacity;
    return true;
}

// Only reports: a foreign child is counted in m_foreign and logged, and addChild then adds it all
// the same.
void SheetBatch::checkChild(Node* child) {
    // Overloads may forward to one another: check once per outermost call.
    if (!child || m_addDepth > 1) return;
    // The cast comes first because only sprites have a texture key to compare; other nodes count
    // as foreign at once.
    const auto* sprite = dynamic_cast<const SpriteNode*>(child);
    if (!sprite) {
        ++m_foreign;
        log("SheetBatch '%s': child %s is not a sprite", m_textureFile.c_str(), child->typeName());
        return;
    }
    // A made-up frame belongs to no known sheet, so it cannot be told apart: accepted silently.
    if (sprite->frame() && sprite->frame()->isSynthesized()) return;
    const std::string key = sprite->textureKey();
    // An exact string comparison, so the batch's file name must be spelled just like the key the
    // sprite's texture reports.
    if (key != m_textureFile) {
        ++m_foreign;
        log("SheetBatch '%s': sprite (%s) draws from another texture '%s'", m_textureFile.c_str(),
            sprite->describe().c_str(), key.c_str());
    }
}

void SheetBatch::addChild(Node* child) {
    // The depth rises before the check, so an outer call sees 1. If the base class forwards to
    // another overload, that one arrives here at depth 2 and checkChild returns at once, which
    // keeps one foreign child from being counted twice. The other overloads follow the same steps.
    ++m_addDepth;
    checkChild(child);
    Node::addChild(child);
    --m_addDepth;
}

void SheetBatch::addChild(Node* child, int localZ) {
    ++m_addDepth;
    checkChild(child);
    Node::addChild(child, localZ);
    --m_addDepth;
}

void SheetBatch::addChild(Node* child, int localZ, int tag) {
    ++m_addDepth;
    checkChild(child);
    Node::addChild(child, localZ, tag);
    // Must match the increment above; a depth left too high would switch off the check for later
    // children.
    --m_addDepth;
}

void SheetBatch::addChild(Node* child, int localZ, const std::string& name) {
    ++m_addDepth;
    checkChild(child);
    Node::addChild(child, localZ, name);
    --m_addDepth;
}

std::string SheetBatch::describe() const {
    return format("texture=%s capacity=%d", m_textureFile.c_str(), m_capacity);
}

}  // namespace platform
