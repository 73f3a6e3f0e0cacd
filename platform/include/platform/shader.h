#pragma once
// Stand-ins for shader programs and their per-program state. Nothing is compiled headless: a
// program keeps its sources, a state records the uniforms and attribute pointers set on it.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

class ShaderState;

// Names of the built-in programs.
constexpr const char* kProgramPositionTextureColour = "position-texture-colour";
constexpr const char* kProgramPositionTextureColourNoMvp = "position-texture-colour-no-mvp";

class ShaderProgramStub : public CountedObject {
public:
    // A program from vertex and fragment sources; null when either source is empty.
    static ShaderProgramStub* fromSource(const std::string& vertexSource,
                                         const std::string& fragmentSource);
    bool init(const std::string& name, const std::string& vertexSource,
              const std::string& fragmentSource, bool builtIn);
    const char* typeName() const override { return "ShaderProgram"; }

    // The cache name ("" until added to the cache; the built-ins have theirs).
    const std::string& name() const { return m_name; }
    const std::string& vertexSource() const { return m_vs; }
    const std::string& fragmentSource() const { return m_fs; }
    bool isBuiltIn() const { return m_builtIn; }

private:
    friend class ProgramCache;
    std::string m_name;
    std::string m_vs;
    std::string m_fs;
    bool m_builtIn = false;
};

// Programs by name. The built-ins are always there.
class ProgramCache {
public:
    // A program by name, or null (logged once per name).
    ShaderProgramStub* program(const std::string& name);
    // Adds or replaces a program under `name` (retained). Built-in names cannot be replaced;
    // null programs and empty names are refused (logged, false).
    bool add(ShaderProgramStub* program, const std::string& name);
    bool has(const std::string& name) const;
    // Drops the added programs and every shader state; the built-ins stay.
    void clear();

    ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;
    ~ProgramCache();

private:
    friend class ShaderState;
    void releaseAll();
    std::unordered_map<std::string, ShaderProgramStub*> m_programs;  // retained
    std::unordered_map<const ShaderProgramStub*, ShaderState*> m_states;  // retained
    std::set<std::string> m_reportedMissing;
};

// The process program cache.
ProgramCache& programCache();

// One recorded attribute pointer.
struct AttributePointer {
    int size = 0;
    int type = 0;
    bool normalized = false;
    int stride = 0;
};

// The state a program is drawn with: uniforms by name and attribute pointers. One per program.
class ShaderState : public CountedObject {
public:
    // The state of a program, made on first use and kept (with the program) until the program
    // cache is cleared; null for a null program.
    static ShaderState* getOrCreate(ShaderProgramStub* program);
    bool init(ShaderProgramStub* program);
    ~ShaderState() override;
    const char* typeName() const override { return "ShaderState"; }

    ShaderProgramStub* program() const { return m_program; }

    void setUniformFloat(const std::string& name, float v);
    void setUniformInt(const std::string& name, int v);
    void setUniformVec2(const std::string& name, const Vec2& v);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    // The values last set for a uniform, or null.
    const std::vector<float>* uniform(const std::string& name) const;
    const std::map<std::string, std::vector<float>>& uniforms() const { return m_uniforms; }

    void setVertexAttribPointer(const std::string& name, int size, int type, bool normalized,
                                int stride);
    const AttributePointer* attribute(const std::string& name) const;
    const std::map<std::string, AttributePointer>& attributes() const { return m_attributes; }

private:
    ShaderProgramStub* m_program = nullptr;  // retained
    std::map<std::string, std::vector<float>> m_uniforms;
    std::map<std::string, AttributePointer> m_attributes;
};

}  // namespace platform
