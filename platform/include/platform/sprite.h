#pragma once
// Sprites and sheet batches.
#include <string>

#include "platform/frames.h"
#include "platform/node.h"
#include "platform/render.h"

namespace platform {

class ShaderState;

// A picture node: shows a frame of a sheet or a whole texture. Anchor (0.5,0.5); cascading
// opacity and colour off. Its content size is the frame's original size or the texture's pixel
// size.
class SpriteNode : public Node {
public:
    // An empty sprite (no frame, no texture, size 0x0).
    static SpriteNode* create();
    // From a frame name, a frame, a picture file or a texture; null when it does not resolve.
    static SpriteNode* createWithFrameName(const std::string& frameName);
    static SpriteNode* createWithFrame(Frame* frame);
    static SpriteNode* createWithFile(const std::string& file);
    static SpriteNode* createWithTexture(Texture* texture);

    bool init() override;
    bool initWithFrameName(const std::string& frameName);
    bool initWithFrame(Frame* frame);
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    ~SpriteNode() override;
    const char* typeName() const override { return "Sprite"; }

    // Shows a frame; the content size becomes its original size. False (nothing changes) when the
    // frame is null or the name does not resolve.
    bool setFrame(Frame* frame);
    bool setFrame(const std::string& frameName);
    Frame* frame() const { return m_frame.get(); }
    // The shown frame's name, "" without a frame.
    std::string frameName() const;

    // Shows a whole picture; the content size becomes its pixel size and the frame is dropped.
    // False (nothing changes) when the file does not resolve or the texture is null.
    bool setTexture(const std::string& file);
    bool setTexture(Texture* texture);
    // The texture of a sprite made from a file or texture (null for frame sprites).
    Texture* texture() const { return m_texture.get(); }
    // The texture the sprite draws from: the frame's texture key or the texture's file.
    std::string textureKey() const;

    void setFlippedX(bool v) { m_flipX = v; }
    void setFlippedY(bool v) { m_flipY = v; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }

    // Blend function (recorded; drawn quads carry it). Default ONE / ONE_MINUS_SRC_ALPHA.
    void setBlend(int src, int dst) { m_blend = BlendFunc{src, dst}; }
    void setBlend(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& blend() const { return m_blend; }

    // Texture sampling parameters (recorded on the sprite; also set on its own texture if any).
    void setTexParameters(const TexParams& p);
    const TexParams& texParameters() const { return m_texParams; }
    bool hasTexParameters() const { return m_hasTexParams; }

    // The shader state drawn with (retained; null = the default textured program).
    void setShaderState(ShaderState* state);
    ShaderState* shaderState() const { return m_shaderState.get(); }

    // Records one quad: texture key, blend and shader state name.
    void draw(RenderRecorder& recorder) override;
    std::string describe() const override;

private:
    Ref<Frame> m_frame;
    Ref<Texture> m_texture;
    Ref<ShaderState> m_shaderState;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend;
    TexParams m_texParams;
    bool m_hasTexParams = false;
};

// A node of sprites that all draw from one sheet texture. It behaves as a plain node; a child that
// does not come from its sheet is logged (and counted), never refused.
class SheetBatch : public Node {
public:
    static SheetBatch* create(const std::string& textureFile, int capacity = 29);
    bool init() override;
    // False when the texture file does not resolve or the capacity is negative.
    bool init(const std::string& textureFile, int capacity);
    const char* typeName() const override { return "SheetBatch"; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZ) override;
    void addChild(Node* child, int localZ, int tag) override;
    void addChild(Node* child, int localZ, const std::string& name) override;

    const std::string& textureFile() const { return m_textureFile; }
    int capacity() const { return m_capacity; }
    // Children added that were not sprites of this batch's texture.
    int foreignChildCount() const { return m_foreign; }
    std::string describe() const override;

private:
    void checkChild(Node* child);
    std::string m_textureFile;
    Ref<Texture> m_texture;
    int m_capacity = 0;
    int m_foreign = 0;
    int m_addDepth = 0;
};

}  // namespace platform
