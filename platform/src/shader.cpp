// Shader program and shader state stand-ins.
#include "platform/shader.h"

#include "platform/log.h"

namespace platform {
namespace {

// The built-ins keep a short source text each; nothing is compiled headless.
constexpr const char* kBuiltInVertex = "// built-in vertex stage: position, texture coordinate, colour";
constexpr const char* kBuiltInFragment = "// built-in fragment stage: texture x colour";

}  // namespace

// ---- ShaderProgramStub ----------------------------------------------------------------------

ShaderProgramStub* ShaderProgramStub::fromSource(const std::string& vertexSource,
                                                 const std::string& fragmentSource) {
    if (vertexSource.empty() || fragmentSource.empty()) {
        log("ShaderProgram: empty %s source", vertexSource.empty() ? "vertex" : "fragment");
        return nullptr;
    }
    // The name stays empty here; ProgramCache::add fills it in when the program is first
    // registered.
    return platform::create<ShaderProgramStub>(std::string(), vertexSource, fragmentSource, false);
}

bool ShaderProgramStub::init(const std::string& name, const std::string& vertexSource,
                             const std::string& fragmentSource, bool builtIn) {
    if (vertexSource.empty() || fragmentSource.empty()) return false;
    m_name = name;
    m_vs = vertexSource;
    m_fs = fragmentSource;
    m_builtIn = builtIn;
    return true;
}

// ---- ProgramCache ---------------------------------------------------------------------------

ProgramCache& programCache() {
    static ProgramCache cache;
    return cache;
}

ProgramCache::ProgramCache() {
    for (const char* name : {kProgramPositionTextureColour, kProgramPositionTextureColourNoMvp}) {
        // The reference that comes with new belongs to the cache and is given back in releaseAll.
        auto* p = new ShaderProgramStub();
        p->init(name, kBuiltInVertex, kBuiltInFragment, true);
        m_programs.emplace(name, p);
    }
}

ProgramCache::~ProgramCache() { releaseAll(); }

ShaderProgramStub* ProgramCache::program(const std::string& name) {
    auto it = m_programs.find(name);
    if (it != m_programs.end()) return it->second;
    // insert reports true just the first time, so a missing name is logged once however often it
    // is asked for. A successful add of that name, or clear, makes it reportable again.
    if (m_reportedMissing.insert(name).second) log("ProgramCache: no program '%s'", name.c_str());
    return nullptr;
}

bool ProgramCache::has(const std::string& name) const { return m_programs.count(name) != 0; }

bool ProgramCache::add(ShaderProgramStub* program, const std::string& name) {
    if (!program || name.empty()) {
        log("ProgramCache: add with a null program or an empty name");
        return false;
    }
    auto it = m_programs.find(name);
    // Checked before retain, so a refused program keeps its reference count unchanged.
    if (it != m_programs.end() && it->second->isBuiltIn()) {
        log("ProgramCache: built-in program '%s' cannot be replaced", name.c_str());
        return false;
    }
    // Taken before the old entry is released: adding the same program again under its own name
    // goes up by one and down by one, and never touches zero in between.
    program->retain();
    // A program registered under two names keeps the first as its own name; the second is just
    // another key to it.
    if (program->m_name.empty()) program->m_name = name;
    if (it != m_programs.end()) {
        ShaderProgramStub* old = it->second;
        // The slot already points to the new program when the old one is released. A state made
        // for the old program still holds a reference to it until clear.
        it->second = program;
        old->release();
    } else {
        m_programs.emplace(name, program);
    }
    m_reportedMissing.erase(name);
    return true;
}

// Drops the shared states, those of built-in programs included, and the added programs; the
// built-ins themselves stay registered. Pointers obtained earlier from getOrCreate survive this
// only if their holder retained them.
void ProgramCache::clear() {
    std::unordered_map<const ShaderProgramStub*, ShaderState*> states;
    // Emptied before the releases, so a destructor that comes back to the cache finds no entry
    // that is about to die.
    states.swap(m_states);
    for (auto& entry : states) entry.second->release();
    std::vector<ShaderProgramStub*> added;
    for (auto it = m_programs.begin(); it != m_programs.end();) {
        if (!it->second->isBuiltIn()) {
            // Released after the walk, because a release may run a destructor while the iterator
            // is still in use.
            added.push_back(it->second);
            it = m_programs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* p : added) p->release();
    m_reportedMissing.clear();
}

void ProgramCache::releaseAll() {
    // Removes everything but the built-ins, which leaves just those for the releases below.
    clear();
    std::unordered_map<std::string, ShaderProgramStub*> programs;
    programs.swap(m_programs);
    for (auto& entry : programs) entry.second->release();
}

// ---- ShaderState ----------------------------------------------------------------------------

ShaderState* ShaderState::getOrCreate(ShaderProgramStub* program) {
    if (!program) {
        log("ShaderState: getOrCreate with a null program");
        return nullptr;
    }
    auto& cache = programCache();
    auto it = cache.m_states.find(program);
    // One state per program: callers that ask for the same program share the object, so a uniform
    // set through one of them is seen by the others.
    if (it != cache.m_states.end()) return it->second;
    auto* state = new (std::nothrow) ShaderState();
    if (!state) return nullptr;
    if (!state->init(program)) {
        // init fails before it stores a program, so the destructor run by this release has nothing
        // to give back.
        state->release();
        return nullptr;
    }
    // The reference from new passes to the cache; the caller gets a borrowed pointer. The state
    // retains its program, so the raw pointer used as key cannot be freed and reused while the
    // entry exists.
    cache.m_states.emplace(program, state);
    return state;
}

bool ShaderState::init(ShaderProgramStub* program) {
    if (!program) return false;
    program->retain();
    m_program = program;
    return true;
}

ShaderState::~ShaderState() {
    if (m_program) m_program->release();
}

// Each setter replaces the whole value, so the stored length follows the last call: a Vec2
// followed by a float under the same name leaves one component.
void ShaderState::setUniformFloat(const std::string& name, float v) { m_uniforms[name] = {v}; }

// Kept as a float like the other uniforms, so whole numbers are exact up to 16777216 in magnitude.
void ShaderState::setUniformInt(const std::string& name, int v) {
    m_uniforms[name] = {static_cast<float>(v)};
}

void ShaderState::setUniformVec2(const std::string& name, const Vec2& v) {
    m_uniforms[name] = {v.x, v.y};
}

void ShaderState::setUniformVec3(const std::string& name, float x, float y, float z) {
    m_uniforms[name] = {x, y, z};
}

void ShaderState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    m_uniforms[name] = {x, y, z, w};
}

// Null means the name was never set. Otherwise the pointer leads into the state's own table: a
// later set of that name changes what it shows, and it must not outlive the state.
const std::vector<float>* ShaderState::uniform(const std::string& name) const {
    auto it = m_uniforms.find(name);
    return it == m_uniforms.end() ? nullptr : &it->second;
}

void ShaderState::setVertexAttribPointer(const std::string& name, int size, int type,
                                         bool normalized, int stride) {
    // Describes the layout alone; no data pointer is taken, and a second call for the name
    // overwrites the first.
    m_attributes[name] = AttributePointer{size, type, normalized, stride};
}

const AttributePointer* ShaderState::attribute(const std::string& name) const {
    auto it = m_attributes.find(name);
    return it == m_attributes.end() ? nullptr : &it->second;
}

}  // namespace platform
