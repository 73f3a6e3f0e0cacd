// The full-screen shader node: program from files, its listener for the recreated context
// (bound to the node, so it goes with it), the centre kept in frame pixels and the quad draw.
#include "fx/ShaderNode.h"

#include <new>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/shader.h"

namespace {
constexpr int kFloatsPerVertex = 2;
constexpr int kGlFloat = 0x1406;
// These names are looked up in the linked program, so a shader used with this node has to declare
// the same spellings.
constexpr const char* kUniformResolution = "resolution";
constexpr const char* kUniformCenter = "center";
constexpr const char* kAttributePosition = "a_position";
}  // namespace

ShaderNode* ShaderNode::shaderNodeWithVertex(const std::string& vertexFile, const std::string& fragmentFile) {
    ShaderNode* node = new (std::nothrow) ShaderNode();
    if (!node) return nullptr;
    if (!node->init() || !node->initWithVertex(vertexFile, fragmentFile)) {
        // A failed set-up drops the reference held since construction. On success the node is
        // autoreleased instead, so the caller must add it to a parent or retain it to keep it.
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ShaderNode::initWithVertex(const std::string& vertexFile, const std::string& fragmentFile) {
    // The names are stored because the listener below reads them when the context is recreated,
    // long after the arguments are gone.
    m_strVertFileName = vertexFile;
    m_strFragFileName = fragmentFile;
    platform::CustomListener* listener = platform::CustomListener::create(platform::kEventContextRecreated, [this]() {
        m_programState = nullptr;
        loadShaderVertex(m_strVertFileName, m_strFragFileName);
    });
    if (listener) platform::Runtime::instance().input().addListener(listener, this);
    // The result is not checked: with a program that cannot be built the node still initialises
    // and stays in the tree, but onDraw returns early until a later load succeeds.
    loadShaderVertex(vertexFile, fragmentFile);
    const platform::Size visible = platform::Runtime::instance().visibleSize();
    // The resolution starts equal to the content size, but setShader_Size later changes only the
    // uniform, not the node's size.
    m_vecResolution = visible;
    setContentSize(visible);
    m_fTime = 0.f;
    scheduleUpdate();
    setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    return true;
}

bool ShaderNode::loadShaderVertex(const std::string& vertexFile, const std::string& fragmentFile) {
    platform::AssetFiles& files = platform::files();
    const std::string fragment = files.readText(fragmentFile);
    std::string vertex;
    // Only an empty name selects the built-in source; a named file that yields no text does not
    // fall back to it.
    if (!vertexFile.empty()) {
        vertex = files.readText(vertexFile);
    } else if (platform::ShaderProgramStub* builtIn =
                   platform::programCache().program(platform::kProgramPositionTextureColour)) {
        vertex = builtIn->vertexSource();
    }
    platform::ShaderProgramStub* program = platform::ShaderProgramStub::fromSource(vertex, fragment);
    if (!program) {
        platform::log("[ShaderNode] no program from %s and %s", vertexFile.c_str(), fragmentFile.c_str());
        m_programState = nullptr;
        return false;
    }
    m_programState = platform::ShaderState::getOrCreate(program);
    return m_programState.get() != nullptr;
}

// The centre is worked out only here, so a later change of frame size or density shows after the
// next call. With a visible width of 640, a frame width of 1280 and density 1, x = 320 gives 320 *
// 1280 / 640 = 640. A visible side of zero gives 0 rather than a division by zero.
void ShaderNode::setPosition(const platform::Vec2& p) {
    platform::Node::setPosition(p);
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size frame = rt.frameSize();
    const platform::Size visible = rt.visibleSize();
    const float density = rt.displayDensity();
    m_vecCenter = platform::Vec2(visible.width > 0.f ? p.x * frame.width / visible.width * density : 0.f,
                                 visible.height > 0.f ? p.y * frame.height / visible.height * density : 0.f);
}

void ShaderNode::update(float dt) {
    platform::Node::update(dt);
    m_fTime += dt;
}

void ShaderNode::draw(platform::RenderRecorder& recorder) {
    const platform::Affine transform = nodeToWorldTransform();
    // The transform is captured by value because the local is gone once draw returns; the node
    // itself is captured as a plain pointer and must outlive the recorded command.
    recorder.addCustom(this, globalZOrder(), [this, transform]() { onDraw(transform, 0); });
}

void ShaderNode::onDraw(const platform::Affine& transform, std::uint32_t flags) {
    (void)transform;
    (void)flags;
    if (!m_programState) return;
    m_programState->setUniformVec2(kUniformResolution, platform::Vec2(m_vecResolution.width, m_vecResolution.height));
    m_programState->setUniformVec2(kUniformCenter, m_vecCenter);
    m_programState->setVertexAttribPointer(kAttributePosition, kFloatsPerVertex, kGlFloat, false, 0);
}
