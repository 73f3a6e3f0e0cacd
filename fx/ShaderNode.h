#pragma once
// A node that draws a full-screen quad through a vertex and a fragment shader file, with the
// uniforms "resolution" (the quad's size) and "center" (its position in frame pixels). Its
// program is rebuilt from the same files when the graphics context is recreated.
#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/node.h"
#include "platform/object.h"

namespace platform {
class RenderRecorder;
class ShaderState;
}

class ShaderNode : public platform::Node {
public:
    // A node drawn with these shader files (an empty vertex name takes the built-in
    // position-texture-colour vertex shader); null when it cannot be made.
    static ShaderNode* shaderNodeWithVertex(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithVertex(const std::string& vertexFile, const std::string& fragmentFile);
    // Builds the program from the files; false (no program state) when it cannot be built.
    bool loadShaderVertex(const std::string& vertexFile, const std::string& fragmentFile);
    const char* typeName() const override { return "ShaderNode"; }

    void setShader_Size(const platform::Size& size) { m_vecResolution = size; }
    void setPosition(const platform::Vec2& p) override;
    using platform::Node::setPosition;
    void update(float dt) override;
    void draw(platform::RenderRecorder& recorder) override;
    // Sets the uniforms and the vertex attribute and draws the two triangles of the quad.
    void onDraw(const platform::Affine& transform, std::uint32_t flags);

    platform::ShaderState* programState() const { return m_programState.get(); }
    const platform::Vec2& center() const { return m_vecCenter; }
    const platform::Size& resolution() const { return m_vecResolution; }
    float elapsedSeconds() const { return m_fTime; }

private:
    platform::Vec2 m_vecCenter;
    platform::Size m_vecResolution;
    float m_fTime = 0.f;
    std::string m_strVertFileName;
    std::string m_strFragFileName;
    platform::Ref<platform::ShaderState> m_programState;
};
