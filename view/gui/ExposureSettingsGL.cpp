// The exposure program: built from its two files at the views' GL set-up, used around the
// copy of a scene image into its eye buffer. Built by the shared program builder and called
// through the entry-point table of the platform layer.
#include "view/gui/ExposureSettingsGL.h"

#include "platform/gui/GLEntryPoints.h"
#include "platform/ProgramPaths.h"
#include "view/ExposureSettings.h"
#include "view/gui/ExposurePage.h"
#include "view/gui/GLNameSet.h"
#include "view/gui/ShaderProgram.h"

namespace {

using ExposureName = GLNameSet_cls<GLNameKind::Program, 1>;

void LookUpUniforms(ExposureSettings_cls& e, GLuint program) {
    for (int i = 0; i < 9; ++i)
        e.uniformLocation[i] = gl::GetUniformLocation(program, ExposureSettings_cls::kUniformNames[i]);
}

void SetUniforms(const ExposureSettings_cls& e) {
    const ExposureParams p = e.Params();
    gl::Uniform4f(e.uniformLocation[1], p.levelMin, p.levelMin, p.levelMin, p.levelMin);
    gl::Uniform4f(e.uniformLocation[2], p.levelMax, p.levelMax, p.levelMax, p.levelMax);
    gl::Uniform4f(e.uniformLocation[4], p.gamma, p.gamma, p.gamma, p.gamma);
    gl::Uniform1i(e.uniformLocation[5], p.hueOffset);
    gl::Uniform1i(e.uniformLocation[6], p.saturation);
    gl::Uniform1i(e.uniformLocation[8], p.blendMode);
    gl::Uniform1f(e.uniformLocation[7], p.alpha);
}

}  // namespace

unsigned ExposureProgram(const ExposureSettings_cls& e) { return ExposureName::NameIn(e.program); }

bool InitExposureShader(ExposureSettings_cls& e, bool available, wxWindow* view) {
    // "available" says the OpenGL 2 entry points loaded; without the table nothing is built.
    e.shaderAvailable = available && gl::CreateShader && gl::Uniform4f;
    // Built once per context: a program of a context that has gone reads 0 and is built
    // again in the current one.
    if (e.shaderAvailable && ExposureProgram(e) == 0) {
        // The shared builder reports compile and link errors; its own settings are not used.
        ShaderProgram_cls builder;
        builder.enabled = true;
        GLName_cls& program = ExposureName::In(e.program)[0];
        if (builder.BuildProgram(view, program, platform::FindProgramData("GL/exposure.vert"),
                                 platform::FindProgramData("GL/exposure.frag"))) {
            gl::UseProgram(program.Name());
            LookUpUniforms(e, program.Name());
            gl::Uniform1i(e.uniformLocation[0], 0);
            gl::UseProgram(0);
        }
    }
    // A program that failed to build is never used: the copy stays plain.
    if (ExposureProgram(e) == 0) e.shaderAvailable = false;
    if (e.page) e.page->EnableByShader(e.shaderAvailable);
    return e.shaderAvailable;
}

void BeginExposure(const ExposureSettings_cls& e) {
    if (!e.shaderAvailable) return;
    gl::UseProgram(ExposureProgram(e));
    SetUniforms(e);
}

void EndExposure(const ExposureSettings_cls& e) {
    if (!e.shaderAvailable) return;
    gl::UseProgram(0);
}
