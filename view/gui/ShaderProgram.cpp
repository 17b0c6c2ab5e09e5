// Building and switching the GLSL programs.
#include "view/gui/ShaderProgram.h"

#include <cstdio>
#include <vector>

#include "common/gui/MessageHelpers.h"
#include "platform/ProgramPaths.h"
#include "platform/gui/GLEntryPoints.h"
#include "platform/Trace.h"

// Null until Create runs or a context's owner sets it.
ShaderProgram_cls* GpShaderProgram = nullptr;

int ReadShaderSource(unsigned int shader, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::perror(path.c_str());
        return -1;
    }
    std::vector<char> buffer;
    long size = -1;
    // If either seek fails or ftell reports -1, `size` stays negative and the function returns 1.
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size >= 0 && std::fseek(f, 0, SEEK_SET) != 0) size = -1;
    size_t got = 0;
    if (size >= 0) {
        // One byte more than the file, value-initialised to zero, so the text ends in a zero even
        // though GL gets the length explicitly.
        buffer.resize(size_t(size) + 1);
        got = std::fread(buffer.data(), 1, size_t(size), f);
    }
    std::fclose(f);
    // BuildProgram tests only for -1, so a return of 1 goes on to compilation with the shader's
    // source unset.
    if (size < 0 || got != size_t(size)) {
        platform::ReportError("Could not read file: " + path + ".");
        return 1;
    }
    const GLchar* text = buffer.data();
    const GLint length = GLint(size);
    gl::ShaderSource(shader, 1, &text, &length);
    return 0;
}

// Does nothing while any manager exists, including one set by an owner. `madeByCreate` is what
// lets Destroy delete only this one.
void ShaderProgram_cls::Create(wxWindow* view, bool glslCapable) {
    if (GpShaderProgram) return;
    GpShaderProgram = new ShaderProgram_cls();
    GpShaderProgram->madeByCreate = true;
    GpShaderProgram->Init(view, glslCapable);
}

void ShaderProgram_cls::Destroy() {
    if (!GpShaderProgram || !GpShaderProgram->madeByCreate) return;
    delete GpShaderProgram;
    GpShaderProgram = nullptr;
}

ShaderProgram_cls::ShaderProgram_cls() { settings.Register(&cartoonBoldness, "CartoonBoldness=", "0.3"); }

ShaderProgram_cls::~ShaderProgram_cls() = default;

void ShaderProgram_cls::Init(wxWindow* view, bool glslCapable) {
    // The manager is also disabled when the CreateShader entry point is null, that is, when the GL
    // 2.0 functions were not loaded.
    enabled = glslCapable && gl::CreateShader;  // no table, no programs
    if (!enabled) return;
    // Each build may clear `enabled`; once it is clear, the remaining programs are not built.
    BuildProgram(view, gouraud, platform::FindProgramData("GL/Gouraud.vert"),
                 platform::FindProgramData("GL/Gouraud.frag"));
    if (enabled)
        BuildProgram(view, phong, platform::FindProgramData("GL/Phong.vert"),
                     platform::FindProgramData("GL/Phong.frag"));
    if (enabled)
        BuildProgram(view, cartoon, platform::FindProgramData("GL/Cartoon.vert"),
                     platform::FindProgramData("GL/Cartoon.frag"));
    // Uniforms are looked up only when all three programs linked.
    if (!enabled) return;
    GetUniforms();
    // Uniform calls act on the program in use, so the cartoon program is bound first and unbound
    // afterwards.
    gl::UseProgram(cartoon.Name());
    gl::Uniform1i(lightNumberCartoon, 0);
    gl::Uniform1f(boldnessCartoon, cartoonBoldness.value);
    gl::UseProgram(0);
}

bool ShaderProgram_cls::BuildProgram(wxWindow* view, GLName_cls& program, const std::string& vertexPath,
                                     const std::string& fragmentPath, const std::string& dummyPath) {
    // Released first, so a failed build leaves `program` with no name.
    program.Release();
    if (!gl::CreateShader) {
        enabled = false;
        return false;
    }
    // The shaders are given up when this returns: an attached shader lives on with its
    // program, the others are deleted at the context's next release.
    GLName_cls vertex{GLNameKind::VertexShader}, fragmentShader{GLNameKind::FragmentShader},
        dummyShader{GLNameKind::FragmentShader};
    const GLuint vs = vertex.Make();
    const GLuint fs = fragmentShader.Make();
    const GLuint dummy = dummyShader.Make();
    const std::string dummyFile = dummyPath.empty() ? platform::FindProgramData("GL/Dummy.frag") : dummyPath;
    // All three files are read even after one fails. Only an unopenable file (-1) disables the
    // manager.
    if (ReadShaderSource(vs, vertexPath) == -1) enabled = false;
    if (ReadShaderSource(fs, fragmentPath) == -1) enabled = false;
    if (ReadShaderSource(dummy, dummyFile) == -1) enabled = false;
    if (!enabled) return false;
    GLint status = 0;
    gl::CompileShader(vs);
    gl::GetShaderiv(vs, GL_COMPILE_STATUS, &status);
    if (!status) {
        ReportError(view, long(vs), "exposure-vertex");
        enabled = false;
        return false;
    }
    // The fallback shader is compiled only when the real fragment shader fails; it then takes that
    // shader's place in the link.
    GLuint fragment = fs;
    gl::CompileShader(fs);
    gl::GetShaderiv(fs, GL_COMPILE_STATUS, &status);
    if (!status) {
        ReportError(view, long(fs), "exposure-fragment");
        gl::CompileShader(dummy);
        gl::GetShaderiv(dummy, GL_COMPILE_STATUS, &status);
        if (!status) {
            ReportError(view, long(dummy), "exposure-dummy-fragment");
            enabled = false;
            return false;
        }
        fragment = dummy;
    }
    const GLuint p = program.Make();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fragment);
    gl::LinkProgram(p);
    gl::GetProgramiv(p, GL_LINK_STATUS, &status);
    if (!status) {
        // The message names the requested fragment file even when the fallback was the one linked.
        ReportError(view, -1, wxString::FromUTF8(fragmentPath));
        program.Release();
        enabled = false;
        return false;
    }
    return true;
}

void ShaderProgram_cls::ReportError(wxWindow* view, long shader, const wxString& name) {
    wxString message;
    // -1 marks a link error; any other value is a shader name cast to long.
    if (shader == -1) {
        message = "Linking error in " + name + "\n";
    } else {
        GLint length = 0;
        gl::GetShaderiv(GLuint(shader), GL_INFO_LOG_LENGTH, &length);
        // Length plus one zeros, so the buffer is terminated even when GL reports a length of 0 or
        // less.
        std::vector<GLchar> log(size_t(length > 0 ? length : 0) + 1, '\0');
        if (length > 0) gl::GetShaderInfoLog(GLuint(shader), length, nullptr, log.data());
        message = "Compile error in " + name + "\n" + wxString::FromUTF8(log.data());
    }
    ShowMessageBox(view, message, "!!");
}

// Leaves the cartoon program in use, which Init relies on before setting its uniforms.
void ShaderProgram_cls::GetUniforms() {
    gl::UseProgram(gouraud.Name());
    lightNumberGouraud = gl::GetUniformLocation(gouraud.Name(), "lightNumberGouraud");
    gl::UseProgram(phong.Name());
    lightNumberPhong = gl::GetUniformLocation(phong.Name(), "lightNumberPhong");
    fogMode = gl::GetUniformLocation(phong.Name(), "fogMode");
    gl::UseProgram(cartoon.Name());
    lightNumberCartoon = gl::GetUniformLocation(cartoon.Name(), "lightNumberCartoon");
    shadowVolumeModeCartoon = gl::GetUniformLocation(cartoon.Name(), "shadowVolumeModeCartoon");
    boldnessCartoon = gl::GetUniformLocation(cartoon.Name(), "boldnessCartoon");
}

void ShaderProgram_cls::Use(int shaderType, int lightCount) {
    if (!enabled) return;
    // Unbinding first means type 0 and any unknown type fall back to the fixed pipeline.
    gl::UseProgram(0);
    switch (shaderType) {
    case 1:
        gl::UseProgram(gouraud.Name());
        gl::Uniform1i(lightNumberGouraud, lightCount);
        break;
    case 2: {
        int mode = 0;
        if (glIsEnabled(GL_FOG)) {
            GLint fog = 0;
            glGetIntegerv(GL_FOG_MODE, &fog);
            // Fog off gives 0. Otherwise GL_EXP gives 1, GL_EXP2 gives 2, GL_LINEAR gives 3, and
            // anything else gives 0.
            mode = fog == GL_EXP ? 1 : fog == GL_EXP2 ? 2 : fog == GL_LINEAR ? 3 : 0;
        }
        gl::UseProgram(phong.Name());
        gl::Uniform1i(lightNumberPhong, lightCount);
        gl::Uniform1i(fogMode, mode);
        break;
    }
    case 3: {
        gl::UseProgram(cartoon.Name());
        gl::Uniform1i(lightNumberCartoon, lightCount);
        gl::Uniform1f(boldnessCartoon, cartoonBoldness.value);
        GLfloat ambient[4] = {0, 0, 0, 0};
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        // Light 0's ambient red is read from the fixed state. Mode 0 needs exactly one light and a
        // red of exactly 0; for example, two lights give 1.
        gl::Uniform1i(shadowVolumeModeCartoon, lightCount == 1 && ambient[0] == 0.0f ? 0 : 1);
        break;
    }
    default: break;
    }
}

void ShaderProgram_cls::Stop() {
    // A disabled manager never bound a program, so there is nothing to unbind.
    if (enabled) gl::UseProgram(0);
}
