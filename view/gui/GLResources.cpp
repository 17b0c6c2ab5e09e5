// The settings of the views' GL drawing and the fixed parts of a view's GL set-up.
#include "view/gui/GLResources.h"

#include <GL/gl.h>

#include <string>

#include <wx/string.h>

#include "filters/ColorCurve.h"
#include "view/TagList.h"
#include "view/gui/BitmapText.h"

RenderConfig_cls GoRenderConfig;
ColorCurve_cls* GpBGColor = nullptr;
ColorCurve_cls* GpOutColor = nullptr;

namespace {

bool g_created = false;
int g_wideSide = kWideBufferSide;

}  // namespace

void CreateGLResources() {
    if (g_created) return;
    g_created = true;
    GoRenderConfig.group.Register(&GoRenderConfig.bufferSizeIndex, "FBOBufferSize=", "3");
    GoRenderConfig.group.Register(&GoRenderConfig.lineWidth, "LineWidth=", "5");
    GoRenderConfig.bufferSizeIndex.SetRange(0u, 4u);
    // The colour records live as long as the process, like the tag settings: the settings
    // files read and write them whether a frame exists or not.
    GpBGColor = new ColorCurve_cls("BGColor", "", "0 0 0 0", 0, nullptr);
    GpOutColor = new ColorCurve_cls("OutColor", "", "0 0 0 0", 0, nullptr);
    InitTagSettings();
}

void ReadGLSettings(ParamTextStream_cls& stream, const std::string& line) {
    if (!g_created) return;
    GoRenderConfig.group.OfferLine(wxString::FromUTF8(line));
    GpBGColor->ReadText(stream, line);
    GpOutColor->ReadText(stream, line);
    ReadTagSettings(stream, line);
}

wxString WriteGLSettings() {
    if (!g_created) return wxString();
    return GoRenderConfig.group.WriteAll() + GpBGColor->WriteText() + GpOutColor->WriteText() +
           WriteTagSettings();
}

int RenderBufferSize() {
    static const int kSizes[5] = {256, 512, 1024, 2048, 4096};
    unsigned i = g_created ? GoRenderConfig.bufferSizeIndex.value : 3u;
    if (i > 4) i = 4;
    return kSizes[i];
}

int WideBufferSide() {
    return g_wideSide;
}

void SetWideBufferSide(int side) {
    g_wideSide = side;
}

void InitGlutOnce() {
    EnsureGlutInit();
}

void SetDefaultGLState() {
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glLineStipple(2, 0xAAAA);
}

