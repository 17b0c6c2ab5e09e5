// The GL side of the particle drawing attributes: the billboard texture and the shader
// switch.
#include "view/gui/ParticleAttribGL.h"

#include <GL/gl.h>

#include <wx/image.h>
#include <wx/log.h>

#include "platform/ProgramPaths.h"
#include "view/ParticleAttrib.h"
#include "view/gui/GLNameSet.h"
#include "view/gui/ShaderProgram.h"

namespace {

using BillboardName = GLNameSet_cls<GLNameKind::Texture, 1>;

}  // namespace

// Looks the name up in the billboardTexture slot held by the attributes.
unsigned BillboardTexture(const ParticleAttrib_cls& a) { return BillboardName::NameIn(a.billboardTexture); }

void UseAttribShader(const ParticleAttrib_cls& a, int lightCount) {
    if (GpShaderProgram) GpShaderProgram->Use(int(a.shaderType.value), lightCount);
}

void StopAttribShader(const ParticleAttrib_cls&) {
    if (GpShaderProgram) GpShaderProgram->Stop();
}

void UploadBillboard(ParticleAttrib_cls& a) {
    // A new image replaces the old one in the same texture.
    const GLuint name = BillboardName::In(a.billboardTexture)[0].Make();

    // The PNG handler is registered only once. LoadFile with a PNG type needs it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const std::string file = a.texFileBillboard.text.ToStdString(wxConvUTF8);
    // A path starting with '/' is used as is. Any other name, including an empty one, is resolved
    // through FindProgramData.
    const std::string path = !file.empty() && file[0] == '/' ? file : platform::FindProgramData(file);
    wxImage image;
    {
        wxLogNull quiet;  // an unreadable file gives an empty texture, not a log window
        // A missing file is not even opened, and the image stays invalid.
        if (platform::PathExists(path)) image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    }
    std::vector<unsigned char> bytes;
    int w = 0, h = 0;
    // A failed load leaves w and h at 0 and bytes empty, so the upload below makes a 0 x 0 texture
    // with null data.
    if (image.IsOk()) {
        w = image.GetWidth();
        h = image.GetHeight();
        bytes = ParticleAttrib_cls::BillboardBytes(image.GetData(), image.HasAlpha() ? image.GetAlpha() : nullptr,
                                                   w, h);
    }
    // The size is stored even when it is 0 x 0, so readers of the attributes see the empty
    // texture's size.
    a.billboardWidth = w;
    a.billboardHeight = h;

    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.empty() ? nullptr : bytes.data());
}
