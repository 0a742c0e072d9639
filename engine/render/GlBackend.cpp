// The OpenGL backend, in sections:
//   shaders         the sources, Compile, Link
//   life            the constructor and destructor, ReleaseContext, CreatePrograms
//   resources       MeshFor, TextureFor, ReleaseUnused, BindTexture, SetBlend
//   drawing         Draw, DrawView, DrawSky, DrawMesh, DrawBatch, DrawOverlay
//   reading back    ReadPixels
#include "engine/render/GlBackend.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/Log.h"

namespace eng {

// [SECTION] shaders
namespace {

// Attribute slots 0, 1 and 2 must match the interleaved layout that MeshFor sets up. The normal
// leaves here unnormalised, since uNormalMat can scale it and interpolation shortens it; the lit
// fragment code normalises it per pixel.
const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * w;
})";

// Soft Lambert with a hemisphere ambient and a faint rim: a bright, flat, friendly look. Each
// program is built with or without LIT and TEXTURED: a software rasteriser runs both sides of a
// branch on a uniform for every pixel, so an unlit or untextured draw must not carry the other code.
const char* kMeshFs = R"(in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uEmission;
uniform vec3 uCamPos;
out vec4 oColor;
void main() {
    vec4 base = vec4(uColor.rgb * uColor.a, uColor.a);  // premultiplied
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
#ifndef LIT
    oColor = base;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCamPos - vWorld);
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * 0.12;  // a cube: pow is an exp and a log per pixel in software
    vec3 c = base.rgb * (ambient + uLightColor * ndl + vec3(uEmission)) + vec3(rim) * base.a;
    oColor = vec4(c, base.a);
#endif
})";

// The colour arrives as one unsigned integer, with red in the top byte and alpha in the lowest.
// 0xFF800040 unpacks to 255, 128, 0 and 64, so about (1.0, 0.5, 0.0, 0.25) after the division.
const char* kDynamicVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in uint aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(float((aColor >> 24) & 255u), float((aColor >> 16) & 255u), float((aColor >> 8) & 255u),
                  float(aColor & 255u)) / 255.0;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// Positions are in pixels with the origin at the bottom left, and uScreen scales them to clip
// space: on a 1280 wide target x = 320 becomes 320 / 1280 * 2 - 1 = -0.5. uDepth matters only
// while the depth test is on, which for the overlay is inside DrawOpaqueLayers.
const char* kOverlayVs = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in uint aColor;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(float((aColor >> 24) & 255u), float((aColor >> 16) & 255u), float((aColor >> 8) & 255u),
                  float(aColor & 255u)) / 255.0;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
})";

// Vertex colours are straight alpha, textures premultiplied: the output is premultiplied.
// Untextured draws have a program without the texture fetch, which is what costs most on a
// software rasteriser.
const char* kTintFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    oColor = vec4(vColor.rgb * vColor.a, vColor.a);
#ifdef TEXTURED
    oColor *= texture(uTex, vUv);
#endif
})";

// A shader that fails to compile is logged and its name returned all the same, so the caller has
// one path: Link attaches it, fails in turn and logs that too. The caller owns the returned
// shader.
unsigned Compile(GLenum type, const char* source, const char* defines) {
    GLuint s = glCreateShader(type);
    // GL joins the three strings in order. The preamble holds #version, which must come before any
    // other code, and each defines string ends in a newline so that the first line of the source
    // does not run into it.
    const char* parts[] = {kGlslPreamble, defines, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader did not compile: {}", log);
    }
    return s;
}

// Both stages get the same defines. The caller owns the returned program, even when linking
// failed; nothing is thrown, the log is the one sign of it.
unsigned Link(const char* vs, const char* fs, const char* defines) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines), f = Compile(GL_FRAGMENT_SHADER, fs, defines);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader program did not link: {}", log);
    }
    // Deleting an attached shader just marks it: GL frees it together with the program, so
    // deleting the program later is enough.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// Overlay triangles smaller than this (in pixels) stay in their textured run: splitting a batch for
// them would cost more calls than it saves fill.
constexpr float kSolidMinArea = 4096.0f;
// Looking at more texels than this a frame to prove a triangle white costs more than it saves.
constexpr float kSolidMaxTexels = 4096.0f;

// Sends the four channels as they are, without clamping. glUniform writes to the program in use,
// so UseProgram has to come before this.
void ClipVec4(const Color& c, GLint location) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

}  // namespace

// [SECTION] set-up
GlBackend::GlBackend(RenderSurface& surface) : surface_(surface) {
    // A GL context must be current by now, as everything in this constructor creates objects in
    // it.
    CreatePrograms();
    // One white texel stands in for "no texture": TextureFor falls back to it, and BindTexture
    // compares against its name to tell the draw code that the untextured program will do.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture with just level 0 would then
    // count as incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The vertex array remembers the attribute layout, the vertex buffer behind each attribute and
    // the index buffer. Later draws therefore only bind the array and refill the buffers, without
    // describing the vertices again.
    auto dynamicLayout = [](unsigned& vao, unsigned& vbo, unsigned& ebo, bool threeD) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        if (threeD) {
            const GLsizei stride = sizeof(DynamicVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(DynamicVertex, position));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(DynamicVertex, uv));
            glEnableVertexAttribArray(2);
            glVertexAttribIPointer(2, 1, GL_UNSIGNED_INT, stride, (void*)offsetof(DynamicVertex, rgba));
        } else {
            const GLsizei stride = sizeof(Vertex2D);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, position));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, uv));
            glEnableVertexAttribArray(2);
            glVertexAttribIPointer(2, 1, GL_UNSIGNED_INT, stride, (void*)offsetof(Vertex2D, rgba));
        }
        // Unbound so that a later index buffer binding cannot change this array by accident.
        glBindVertexArray(0);
    };
    dynamicLayout(dynVao_, dynVbo_, dynEbo_, true);
    dynamicLayout(ovVao_, ovVbo_, ovEbo_, false);
    Log::Info("Renderer: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

// Harmless after an explicit ReleaseContext, which does its work just once.
GlBackend::~GlBackend() {
    ReleaseContext();
}

// Deletes every GL object the backend holds, so the context must still be current. Once alive_ is
// false, a second call, Draw and ReadPixels all return at once instead of touching names that are
// gone.
void GlBackend::ReleaseContext() {
    if (!alive_) return;
    alive_ = false;
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture_);
    for (unsigned* vao : {&dynVao_, &ovVao_}) glDeleteVertexArrays(1, vao);
    for (unsigned* b : {&dynVbo_, &dynEbo_, &ovVbo_, &ovEbo_}) glDeleteBuffers(1, b);
    for (Program* p : AllPrograms()) glDeleteProgram(p->id);
    meshes_.clear();
    textures_.clear();
}

// Builds four mesh variants and two each for dynamic geometry and the overlay. In each array index
// bit 0 means textured; for meshes bit 1 means lit. The draw code computes its index by the same
// rule.
void GlBackend::CreatePrograms() {
    // One list of names serves all programs. A uniform that a variant lacks gets location -1,
    // which glUniform calls ignore; UseProgram also tests for it to skip whole groups.
    auto locate = [](Program& p) {
        p.viewProj = glGetUniformLocation(p.id, "uViewProj");
        p.model = glGetUniformLocation(p.id, "uModel");
        p.normalMat = glGetUniformLocation(p.id, "uNormalMat");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.tex = glGetUniformLocation(p.id, "uTex");
        p.lightDir = glGetUniformLocation(p.id, "uLightDir");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.ambSky = glGetUniformLocation(p.id, "uAmbSky");
        p.ambGround = glGetUniformLocation(p.id, "uAmbGround");
        p.emission = glGetUniformLocation(p.id, "uEmission");
        p.camPos = glGetUniformLocation(p.id, "uCamPos");
        p.screen = glGetUniformLocation(p.id, "uScreen");
        p.depth = glGetUniformLocation(p.id, "uDepth");
    };
    // The order is the index rule: 0 plain, 1 textured, 2 lit, 3 both. The tint programs use just
    // the first two entries, so these must stay the unlit ones.
    const char* defines[] = {"\n", "#define TEXTURED 1\n", "#define LIT 1\n",
                             "#define LIT 1\n#define TEXTURED 1\n"};
    for (int i = 0; i < 4; ++i) meshPrograms_[i].id = Link(kMeshVs, kMeshFs, defines[i]);
    for (int i = 0; i < 2; ++i) {
        dynamicPrograms_[i].id = Link(kDynamicVs, kTintFs, defines[i]);
        overlayPrograms_[i].id = Link(kOverlayVs, kTintFs, defines[i]);
    }
    // Every sampler reads texture unit 0, and a uniform value stays with its program, so setting
    // it once is enough. The program has to be in use when its uniform is written.
    for (Program* p : AllPrograms()) {
        locate(*p);
        glUseProgram(p->id);
        glUniform1i(p->tex, 0);
    }
    glUseProgram(0);
}

// A program added to the class must be listed here too: this list drives looking up locations,
// resetting cached uniforms each frame and deletion.
std::array<GlBackend::Program*, 8> GlBackend::AllPrograms() {
    return {&meshPrograms_[0], &meshPrograms_[1], &meshPrograms_[2], &meshPrograms_[3],
            &dynamicPrograms_[0], &dynamicPrograms_[1], &overlayPrograms_[0], &overlayPrograms_[1]};
}

// [SECTION] resources
GlBackend::GpuMesh& GlBackend::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    // Looks up by address and creates an empty entry for a mesh not met before; its vao of 0 then
    // leads to the first upload.
    GpuMesh& g = meshes_[mesh.get()];
    // An address can be reused by a new mesh after the old one is freed. The weak owner catches
    // that: it no longer locks to this mesh, so the data is uploaded again even if the version
    // numbers agree.
    if (g.owner.lock() == mesh && g.version == mesh->version() && g.vao) return g;
    // A changed mesh keeps its GL names and just gets new contents.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    g.owner = mesh;
    g.version = mesh->version();
    // Interleave position, normal and uv; missing arrays read as defaults.
    const std::size_t n = mesh->positions.size();
    // Eight floats a vertex: three for position, three for normal, two for uv.
    std::vector<float> data(n * 8, 0.0f);
    // An array counts only if it has exactly one entry per position. Otherwise it is ignored as a
    // whole, and each vertex gets the normal (0, 1, 0) or the uv (0, 0).
    const bool hasNormals = mesh->normals.size() == n, hasUvs = mesh->uvs.size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        float* d = &data[i * 8];
        const glm::vec3 p = mesh->positions[i];
        const glm::vec3 nr = hasNormals ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = hasUvs ? mesh->uvs[i] : glm::vec2(0);
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nr.x, d[4] = nr.y, d[5] = nr.z, d[6] = uv.x, d[7] = uv.y;
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // Indices beyond the last vertex are left out, so the GPU does not read past the vertex
    // buffer.
    for (auto i : mesh->indices)
        if (i < n) indices.push_back(i);
    // Cut to whole triangles by integer division: 8 indices give 8 / 3 * 3 = 6. An empty list
    // stays empty.
    indices.resize(indices.size() / 3 * 3);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Bound while the vertex array is bound, which is what ties the index buffer to it. DrawMesh
    // later binds the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    // A vertex takes 32 bytes, with the normal at byte 12 and the uv at byte 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
    glBindVertexArray(0);
    // The array was bound and unbound here without BindVao, so the cache must be told. Otherwise
    // BindVao could take an array for bound that no longer is, and skip the call.
    state_.vao = 0;
    // Counts the filtered indices, not those of the mesh. It can be 0, in which case DrawMesh
    // draws nothing.
    g.indexCount = static_cast<int>(indices.size());
    return g;
}

// Returns the GL name for a texture, uploading it first if it is new or its version has moved on.
// A null id, an id the store does not know and a texture without pixels all give the white texel.
unsigned GlBackend::TextureFor(TextureId id) {
    if (!id) return whiteTexture_;
    const Texture* t = TextureStore::Get(id);
    if (!t || t->width <= 0 || t->height <= 0) return whiteTexture_;
    GpuTexture& g = textures_[id.value];
    if (g.id && g.version == t->version) return g.id;
    const bool fresh = !g.id;
    if (fresh) glGenTextures(1, &g.id);
    const TextureRect whole{0, 0, t->width, t->height};
    // A new GL texture has no storage yet and needs the whole picture; a known one takes just what
    // changed since the version it holds. That old version is read here, so it must not be
    // overwritten before this line.
    const TextureRect changed = fresh ? whole : TextureStore::ChangedSince(*t, g.version);
    g.version = t->version;
    // Premultiplied here, only the block that changed.
    std::vector<std::uint8_t> premultiplied(std::size_t(changed.width) * changed.height * 4);
    // Source rows step by the full width of the texture, destination rows by the width of the
    // changed block, which is packed tightly.
    for (int y = 0; y < changed.height; ++y) {
        const std::uint8_t* src = &t->rgba[(std::size_t(changed.y + y) * t->width + changed.x) * 4];
        std::uint8_t* dst = &premultiplied[std::size_t(y) * changed.width * 4];
        for (int x = 0; x < changed.width * 4; x += 4) {
            const unsigned a = src[x + 3];
            // Adding 127 rounds to the nearest value instead of down: 200 at alpha 129 is (25800 +
            // 127) / 255 = 101. At alpha 255 the colour is unchanged, at alpha 0 it becomes 0.
            for (int c = 0; c < 3; ++c) dst[x + c] = static_cast<std::uint8_t>((src[x + c] * a + 127) / 255);
            dst[x + 3] = src[x + 3];
        }
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    // The upload leaves this texture bound, and the cache has to know: BindTexture compares
    // against it right after this returns.
    state_.texture = g.id;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // glTexImage2D creates the storage that glTexSubImage2D can later write into, so a first
    // upload must take this branch. It does, since changed is set to the whole picture for it.
    if (changed == whole)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     premultiplied.data());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, changed.x, changed.y, changed.width, changed.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, premultiplied.data());
    // The smaller levels are derived from level 0, so they are rebuilt after every upload, a
    // partial one included; else a shrunken picture would show old pixels.
    if (t->linearFilter) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Clamped so that filtering at one border does not blend in texels from the opposite one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
}

// Drops the GL copies of meshes whose last owner is gone and of textures the store no longer
// knows. It runs at the end of Draw: bindings cached in state_ may then name deleted objects, but
// the next Draw starts with a fresh State.
void GlBackend::ReleaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            // erase returns the next entry, so the loop must not step forward as well.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!TextureStore::Get(TextureId{it->first})) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// [SECTION] drawing
void GlBackend::UseProgram(Program& program) {
    // The current program is cached by its GL name, and draws that share a program skip the call.
    if (state_.program != program.id) {
        state_.program = program.id;
        glUseProgram(program.id);
    }
    // What is the same for every draw of a view is set on each program once, on its first use.
    if (program.viewStamp == viewStamp_) return;
    // Marking the program as up to date lets later draws of the same view return early. After
    // NewViewUniforms the stamps differ again, so view_ is sent once more.
    program.viewStamp = viewStamp_;
    const ViewUniforms& v = view_;
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    // The location is -1 in programs built without LIT. The other light uniforms and the camera
    // position exist in the same variants, so one test covers all five.
    if (program.lightDir >= 0) {
        glUniform3fv(program.lightDir, 1, glm::value_ptr(v.lightDir));
        glUniform3fv(program.lightColor, 1, glm::value_ptr(v.lightColor));
        glUniform3fv(program.ambSky, 1, glm::value_ptr(v.ambSky));
        glUniform3fv(program.ambGround, 1, glm::value_ptr(v.ambGround));
        glUniform3fv(program.camPos, 1, glm::value_ptr(v.camPos));
    }
    // Just the overlay programs have uScreen. They in turn have no uViewProj, and the matrix sent
    // above is ignored for them.
    if (program.screen >= 0) glUniform2f(program.screen, v.screen.x, v.screen.y);
}

// Marks the view values in every program as stale. Call it whenever view_ changes, before the next
// UseProgram; a program already stamped would otherwise go on drawing with the old matrix.
void GlBackend::NewViewUniforms() {
    ++viewStamp_;
}

// This and the setters below skip calls that would change nothing. That holds only while every
// change goes through them or updates state_ as well, as MeshFor and TextureFor do.
void GlBackend::BindVao(unsigned vao) {
    if (state_.vao == vao) return;
    state_.vao = vao;
    glBindVertexArray(vao);
}

// The mask also governs glClear: a depth clear has no effect while writing is off, which is why
// writing is turned on ahead of the clears.
void GlBackend::DepthMask(bool write) {
    if (state_.depthMask == int(write)) return;
    state_.depthMask = int(write);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlBackend::Cull(bool on) {
    if (state_.cull == int(on)) return;
    state_.cull = int(on);
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlBackend::FrontFace(unsigned mode) {
    if (state_.frontFace == mode) return;
    state_.frontFace = mode;
    glFrontFace(mode);
}

bool GlBackend::BindTexture(TextureId id) {
    const unsigned tex = TextureFor(id);
    if (state_.texture != tex) {
        state_.texture = tex;
        glBindTexture(GL_TEXTURE_2D, tex);
    }
    return tex != whiteTexture_;
}

void GlBackend::SetBlend(BlendMode mode) {
    if (state_.blend == int(mode)) return;
    state_.blend = int(mode);
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // The source colour is already multiplied by its alpha, hence the factor ONE. Half
            // transparent red (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5).
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Nothing is taken from what is behind. The source is premultiplied, so a lower alpha
            // still makes it add less light.
            glBlendFunc(GL_ONE, GL_ONE);
            break;
    }
}

// Draws the cameras in list order and the overlay over them, then frees what is no longer used.
// The sweep comes last because drawing itself creates and refreshes the GL copies.
void GlBackend::Draw(const RenderFrame& frame) {
    if (!alive_) return;
    lastSize_ = frame.size;
    // Nothing cached in the last frame is taken for current, neither bindings nor the colour and
    // emission remembered for each program.
    state_ = State{};
    for (Program* p : AllPrograms()) p->uniforms = DrawUniforms{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.size.x, frame.size.y);
    // glClear obeys the scissor box and the write masks, so all of them are opened before the
    // clear below.
    glDisable(GL_SCISSOR_TEST);
    DepthMask(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // With no camera there is still a defined picture under the overlay. A first camera over the
    // whole window that paints every pixel (its sky or its colour) and clears the depth itself
    // makes this clear a wasted pass over the frame.
    const CameraView* first = frame.views.empty() ? nullptr : &frame.views.front();
    // Both conditions are needed: a camera covering half the window leaves the other half
    // unpainted, and one that clears only depth, or nothing, leaves the old colours in place.
    const bool painted = first && first->viewport == glm::ivec4(0, 0, frame.size.x, frame.size.y) &&
                         (first->clear == CameraClear::Sky || first->clear == CameraClear::SolidColor);
    if (!painted) {
        glClearColor(0.12f, 0.13f, 0.17f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
#ifndef __EMSCRIPTEN__
    glEnable(GL_MULTISAMPLE);  // WebGL takes multisampling from the context's attributes
#endif
    for (const auto& view : frame.views) DrawView(view);
    DrawOverlay(frame);
    ReleaseUnused();
}

// The order carries the picture: opaque meshes lay down depth, the sky fills the gaps, then
// shadows and the transparent queue are tested against that depth without writing to it.
void GlBackend::DrawView(const CameraView& v) {
    glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    // The viewport does not limit glClear, the scissor does. Without it, a camera in a corner of
    // the window would wipe the pictures of the cameras before it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    DepthMask(true);
    switch (v.clear) {
        case CameraClear::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky comes after the opaque meshes
            break;
        case CameraClear::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass, or the sky at depth 1 would lose against the cleared value of 1.
    glDepthFunc(GL_LEQUAL);

    // Opaque meshes.
    SetBlend(BlendMode::Opaque);
    DepthMask(true);
    NewViewUniforms();
    // Read from right to left: world to camera space first, then the projection.
    view_.viewProj = v.projection * v.view;
    view_.lightDir = v.lightDirection;
    view_.lightColor = glm::vec3(v.lightColor);
    view_.ambSky = glm::vec3(v.ambientSky);
    view_.ambGround = glm::vec3(v.ambientGround);
    view_.camPos = v.position;
    glActiveTexture(GL_TEXTURE0);
    for (const auto& d : v.opaque) DrawMesh(v, d);
    // On the far plane behind them, the sky shades only the pixels they left: drawn first it was
    // a second full screen of fill, most of it covered.
    if (v.clear == CameraClear::Sky) DrawSky(v);

    // Dynamic geometry shares one buffer per view.
    BindVao(dynVao_);
    // This upload has to follow DrawSky, which puts its own quad into the same two buffers. The
    // vertex array is bound first because the index buffer binding belongs to it.
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.vertices.size() * sizeof(DynamicVertex)),
                 v.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.indices.size() * 4), v.indices.data(),
                 GL_STREAM_DRAW);
    Cull(false);
    DepthMask(false);
    // Shadows lie on the ground: pulled towards the camera a little so they never flicker into it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values move the depth nearer: the first scales with the slope of the surface, the
    // second is a fixed number of the smallest depth steps.
    glPolygonOffset(-1.0f, -4.0f);
    for (const auto& b : v.shadows) DrawBatch(b);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Transparent queue: by sorting layer, order, then back to front.
    for (const auto& item : v.transparentQueue) {
        // The index points into transparentMeshes or into batches, depending on isMesh; the queue
        // holds the order for both lists together.
        if (item.isMesh) {
            DrawMesh(v, v.transparentMeshes[item.index]);
        } else {
            // A mesh earlier in the queue has bound its own array, and DrawBatch counts on the
            // dynamic one.
            BindVao(dynVao_);
            DrawBatch(v.batches[item.index]);
        }
    }
    // Depth writing was off for shadows and the queue; the next view's clear needs it back on.
    DepthMask(true);
    BindVao(0);
    glDisable(GL_SCISSOR_TEST);
}

// Draws a quad over the whole viewport, its colour blending from the bottom edge to the top. It
// uses the dynamic vertex format and the untextured dynamic program.
void GlBackend::DrawSky(const CameraView& v) {
    const std::uint32_t top = PackRgba(WithAlpha(v.skyTop, 1.0f)),
                        bottom = PackRgba(WithAlpha(v.skyBottom, 1.0f));
    // On the far plane: it passes the depth test (LEQUAL) only where the cleared depth is left.
    const DynamicVertex quad[4] = {{{-1, -1, 1}, {0, 0}, bottom},
                                   {{1, -1, 1}, {0, 0}, bottom},
                                   {{1, 1, 1}, {0, 0}, top},
                                   {{-1, 1, 1}, {0, 0}, top}};
    const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DepthMask(false);
    SetBlend(BlendMode::Opaque);
    Cull(false);
    // Corners in clip space: the sky's own "view", the camera's again once it is drawn.
    const ViewUniforms cameraView = view_;
    // The stamp is raised twice in this method. This one makes the program load the sky's values;
    // the one after the draw makes it reload the camera's, without which shadows and particles
    // using the same program would be placed by the sky's transform.
    NewViewUniforms();
    view_ = ViewUniforms{};
    UseProgram(dynamicPrograms_[0]);
    BindTexture(TextureId{});
    BindVao(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    NewViewUniforms();
    view_ = cameraView;
    DepthMask(true);
}

// MeshFor comes first, as an upload disturbs the array binding, and the mesh's own array is bound
// just before the draw. The texture is bound before the program is chosen, because it decides
// which variant is needed.
void GlBackend::DrawMesh(const CameraView& v, const MeshDraw& d) {
    GpuMesh& g = MeshFor(d.mesh);
    if (g.indexCount == 0) return;
    SetBlend(d.blend);
    // See-through meshes are tested against depth but do not write it, so they cannot hide
    // something drawn later behind them.
    DepthMask(d.blend == BlendMode::Opaque);
    if (d.doubleSided) {
        Cull(false);
    } else {
        // Scaling by (-1, 1, 1) gives a determinant of -1, so clockwise triangles count as the
        // front; scaling by (-1, -1, 1) gives 1 and keeps the usual winding.
        Cull(true);
        // A mirrored transform turns the triangles over.
        FrontFace(glm::determinant(glm::mat3(d.model)) < 0.0f ? GL_CW : GL_CCW);
    }
    const bool textured = BindTexture(d.texture);
    const bool lit = d.shading == Shading::Lit;
    // Must agree with the order of the defines in CreatePrograms: lit without a texture is 2, lit
    // with one is 3.
    Program& program = meshPrograms_[(lit ? 2 : 0) + (textured ? 1 : 0)];
    UseProgram(program);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(d.model));
    if (lit) {
        // The inverse transpose keeps normals at right angles to a surface that is stretched
        // unevenly: scaling x by 2 scales the normal's x by 0.5. The model's upper 3x3 must be
        // invertible for this.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix3fv(program.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    }
    // Uniform values stay with a program while others are in use, so the last values sent are
    // remembered per program, not once for the backend.
    DrawUniforms& u = program.uniforms;
    const glm::vec4 color(d.color.r, d.color.g, d.color.b, d.color.a);
    if (u.color != color) {
        u.color = color;
        ClipVec4(d.color, program.color);
    }
    // uEmission exists just in the lit variants, so an unlit draw leaves the remembered value
    // alone.
    if (lit && u.emission != d.emission) {
        u.emission = d.emission;
        glUniform1f(program.emission, d.emission);
    }
    BindVao(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Expects the dynamic vertex array to be bound and the view's buffers to be filled, which DrawView
// sees to. Depth writing stays off in every blend mode.
void GlBackend::DrawBatch(const DynamicBatch& b) {
    if (b.indexCount == 0) return;
    SetBlend(b.blend);
    Cull(false);
    DepthMask(false);
    UseProgram(dynamicPrograms_[BindTexture(b.texture) ? 1 : 0]);
    // The last argument is a byte offset into the index buffer, four bytes an index: firstIndex 6
    // starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   (void*)(static_cast<std::uintptr_t>(b.firstIndex) * 4));
}

void GlBackend::DrawOverlay(const RenderFrame& frame) {
    const DrawList2D& list = frame.overlay;
    if (list.commands.empty()) return;
    // The last camera may have left a smaller viewport, while overlay positions are pixels of the
    // whole frame.
    glViewport(0, 0, frame.size.x, frame.size.y);
    glDisable(GL_DEPTH_TEST);
    DepthMask(false);
    Cull(false);
    SetBlend(BlendMode::Transparent);
    // The overlay programs pick up the frame size on their next use, even if the size is the same
    // as in the last frame.
    NewViewUniforms();
    view_ = ViewUniforms{};
    view_.screen = glm::vec2(frame.size);
    glActiveTexture(GL_TEXTURE0);
    BindVao(ovVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ovVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ovEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4),
                 list.indices.data(), GL_STREAM_DRAW);
    // Most commands are not clipped: the scissor changes only where the clip does.
    bool clipping = false;
    // A clip in use has a width of at least 0, so this start value differs from it and the first
    // clipped command sets the scissor box.
    glm::vec4 clip(-1.0f);
    for (const auto& c : list.commands) {
        if (c.indexCount == 0) continue;
        // A negative width means no clip. A width of 0 is still a clip, and hides the whole
        // command.
        const bool clipped = c.clip.z >= 0.0f;
        if (clipped != clipping) {
            clipping = clipped;
            if (clipped)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (clipped && c.clip != clip) {
            clip = c.clip;
            glScissor(static_cast<GLint>(c.clip.x), static_cast<GLint>(c.clip.y),
                      static_cast<GLsizei>(std::max(0.0f, c.clip.z)),
                      static_cast<GLsizei>(std::max(0.0f, c.clip.w)));
        }
        // A command whose texture falls back to white counts as untextured. Its texture pointer is
        // then null, the loop over its triangles does not run, and the last flush draws it in one
        // go.
        const bool textured = BindTexture(c.texture);
        const Texture* texture = textured ? TextureStore::Get(c.texture) : nullptr;
        // Large triangles of one colour from the atlas's white patch (dimmers, panels, bars) go
        // untextured: the picture is the same and the fill rate far higher.
        std::uint32_t run = c.firstIndex;
        // A run is a stretch of neighbouring triangles of the same kind. Splitting only where the
        // kind changes keeps the triangles in their order, which blending depends on.
        bool runTextured = textured;
        // Draws the indices from run up to end, then starts the next run there. An empty run, as
        // when the first triangle is already solid, just switches the kind. Untextured runs are
        // offered to DrawOpaqueLayers first and drawn plainly if it declines.
        auto flush = [&](std::uint32_t end, bool nextTextured) {
            if (end > run &&
                (runTextured || !DrawOpaqueLayers(list, run, end, clipped ? &c.clip : nullptr))) {
                UseProgram(overlayPrograms_[runTextured ? 1 : 0]);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - run), GL_UNSIGNED_INT,
                               (void*)(static_cast<std::uintptr_t>(run) * 4));
            }
            run = end;
            runTextured = nextTextured;
        };
        const std::uint32_t end = c.firstIndex + c.indexCount;
        for (std::uint32_t i = c.firstIndex; texture && i + 2 < end; i += 3) {
            const Vertex2D& a = list.vertices[list.indices[i]];
            const Vertex2D& b = list.vertices[list.indices[i + 1]];
            const Vertex2D& d = list.vertices[list.indices[i + 2]];
            const glm::vec2 e1 = b.position - a.position, e2 = d.position - a.position;
            bool solid = false;
            // The cross product is twice the triangle's area, so the limit is doubled as well.
            // Half of a 128 by 64 rectangle gives 8192 and just qualifies. The sign depends on the
            // winding, hence abs.
            if (std::abs(e1.x * e2.y - e1.y * e2.x) >= 2.0f * kSolidMinArea) {
                // With one uv for all three corners, every pixel samples the same point and a
                // single look at the texture decides.
                if (a.uv == b.uv && a.uv == d.uv) {
                    solid = SamplesWhite(*texture, a.uv);
                } else {
                    // The white middle of a stretched panel: its texels magnified, few enough to look at.
                    const glm::vec2 uvLo = glm::min(a.uv, glm::min(b.uv, d.uv)),
                                    uvHi = glm::max(a.uv, glm::max(b.uv, d.uv));
                    const glm::vec2 pxLo = glm::min(a.position, glm::min(b.position, d.position)),
                                    pxHi = glm::max(a.position, glm::max(b.position, d.position));
                    // The size in texels of the box around the three uvs: a range of 0.125 by
                    // 0.125 in a 256 by 256 texture is 32 by 32, or 1024 texels, well under the
                    // limit.
                    const glm::vec2 texels = (uvHi - uvLo) * glm::vec2(texture->width, texture->height);
                    // No more texels than pixels in either direction means the texture is not
                    // shrunk, so the smaller mipmap levels, where neighbours are averaged in, do
                    // not come into play. SamplesWhite stands last so that it runs only once the
                    // cheap tests have passed.
                    solid = texels.x <= pxHi.x - pxLo.x && texels.y <= pxHi.y - pxLo.y &&
                            texels.x * texels.y <= kSolidMaxTexels && SamplesWhite(*texture, uvLo, uvHi);
                }
            }
            // A solid triangle wants the untextured program, so equal flags mean that this
            // triangle differs from the run. The run ends before it and the next one begins with
            // it.
            if (solid == runTextured) flush(i, !solid);
        }
        // Draws what is left since the last change of kind, or the whole command if there was
        // none.
        flush(end, textured);
    }
    glDisable(GL_SCISSOR_TEST);
    BindVao(0);
    DepthMask(true);
}

// A stroke is discs and quads over one another in a colour or two, opaque: blended in order, most
// of its pixels were filled many times over. Each colour is a layer at a depth of its own, later
// ones nearer, so within a layer only the first fragment of a pixel passes (the others would have
// written the same value) and a later layer still covers an earlier one: the same picture.
bool GlBackend::DrawOpaqueLayers(const DrawList2D& list, std::uint32_t first, std::uint32_t end,
                                 const glm::vec4* clip) {
    constexpr std::uint32_t kMinTriangles = 48;  // fewer seldom overlap enough to pay for the clear
    constexpr int kMaxLayers = 8;
    // False means that nothing was drawn and no GL state touched, so the caller can draw the run
    // the plain way. For that reason all the checks that can refuse come before the first GL call.
    // The limit is 144 indices.
    if (end - first < kMinTriangles * 3) return false;
    std::uint32_t starts[kMaxLayers + 1];
    int layers = 0;
    std::uint32_t colour = 0;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (std::uint32_t i = first; i + 2 < end; i += 3) {
        const std::uint32_t c = list.vertices[list.indices[i]].rgba;
        for (std::uint32_t k = 0; k < 3; ++k) {
            const Vertex2D& v = list.vertices[list.indices[i + k]];
            // The lowest byte is alpha and has to be 255, since a see-through layer would need the
            // fragments beneath it. All three corners must share the colour too: with a gradient,
            // it would matter which overlapping fragment passes.
            if (v.rgba != c || (c & 0xffu) != 0xffu) return false;
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // A layer begins at each change of colour, not once per colour: red, blue, red makes three
        // layers, so the second red still covers the blue.
        if (layers == 0 || c != colour) {
            if (layers == kMaxLayers) return false;
            starts[layers++] = i;
            colour = c;
        }
    }
    // An end mark, so that layer l spans starts[l] to starts[l + 1] for the last one too; the
    // array has one extra place for it.
    starts[layers] = end;
    // Depth 1 (the far plane) under the stroke only, then layers from the back towards the viewer.
    glm::ivec4 box(glm::floor(lo), glm::ceil(hi));
    // box holds two corners, while a clip holds a corner and a size. A stroke from x 10.3 to 50.2
    // is widened to 10 and 51; a clip at x 20 with width 100 narrows that to 20 and 51.
    if (clip) {
        box = glm::ivec4(glm::max(glm::vec2(box.x, box.y), glm::vec2(clip->x, clip->y)),
                         glm::min(glm::vec2(box.z, box.w), glm::vec2(clip->x + clip->z, clip->y + clip->w)));
    }
    if (box.z <= box.x || box.w <= box.y) return true;  // nothing of it shows
    if (!clip) glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.z - box.x, box.w - box.y);
    // Writing must be on both for the clear and for the layers, as the depth they leave is what
    // rejects the fragments that follow.
    DepthMask(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Within a layer all depths are equal, and LESS turns away the second fragment of a pixel.
    // LEQUAL would let every one of them through.
    glDepthFunc(GL_LESS);
    Program& program = overlayPrograms_[0];
    UseProgram(program);
    for (int l = 0; l < layers; ++l) {
        // Layer 0 lies at 0.5 and layer 7 at 0.15. Each is nearer than the one before, and all are
        // nearer than the cleared far plane.
        glUniform1f(program.depth, 0.5f - 0.05f * static_cast<float>(l));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(starts[l + 1] - starts[l]), GL_UNSIGNED_INT,
                       (void*)(static_cast<std::uintptr_t>(starts[l]) * 4));
    }
    // The value would stay with the program, so it goes back to 0 for the overlay draws that
    // follow.
    glUniform1f(program.depth, 0.0f);
    glDisable(GL_DEPTH_TEST);
    DepthMask(false);
    // The box was narrowed to the stroke, but DrawOverlay sets the scissor only when the clip
    // changes, so the rest of this command needs its own clip back.
    if (clip)
        glScissor(static_cast<GLint>(clip->x), static_cast<GLint>(clip->y),
                  static_cast<GLsizei>(std::max(0.0f, clip->z)),
                  static_cast<GLsizei>(std::max(0.0f, clip->w)));
    else
        glDisable(GL_SCISSOR_TEST);
    return true;
}

// Returns the last drawn frame as RGBA rows from the top. It reads the back buffer, whose contents
// are undefined after a swap, so it belongs between Draw and the swap. size is set even when it
// returns false; rgba is then left as it was.
bool GlBackend::ReadPixels(glm::ivec2& size, std::vector<std::uint8_t>& rgba) {
    size = lastSize_;
    if (!alive_) return false;
    if (size.x <= 0 || size.y <= 0) return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x) * size.y * 4);
    // Older errors are emptied out first, so that the check after the read speaks for the read
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run from the bottom; pictures from the top. Alpha is meaningless on screen.
    rgba.resize(raw.size());
    // With three rows, row 0 of the result comes from row 2 of the GL data, row 1 from row 1 and
    // row 2 from row 0.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                    &rgba[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace eng
