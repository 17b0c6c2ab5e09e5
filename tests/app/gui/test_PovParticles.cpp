// The real program hands the particles it drew to the POV-Ray scene: with a small sequence
// loaded and drawn, the current sequence's particle text holds one macro call per drawn
// particle, in draw order at the drawn places, and POV-Ray reads it.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/ViewPixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "data/DataLoader.h"
#include "data/DataSequenceSet.h"
#include "data/SnapshotReader.h"
#include "scene/PovRayCtrl.h"
#include "tests/app/gui/StderrCapture.h"
#include "tests/support/TestFiles.h"
#include "tools/DemoSequence.h"
#include "view/ParticleAttrib.h"
#include "view/ParticleRecord.h"
#include "view/Snap.h"
#include "view/gui/SequenceRenderer.h"
#include "tests/support/PovRayProbe.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

size_t NoteCount(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(PovParticles, TheDrawnFrameBecomesTheSceneParticles) {
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 40, 2);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(800, 600);
    ParticleAttrib_cls* const* attribs = shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
    attribs[2]->drawType.value = 4;  // hidden: neither macro nor lines
    shell.core->LoadFileSequence(wxString::FromUTF8(first));
    ASSERT_TRUE(testsupport::PumpUntil(
        [] { return GpSnap && GpSnap->allocated && GpSnap->count > 0 && GiDrawOrderCount > 0; }, 20000));

    wxString text;
    ASSERT_TRUE(GpDataSequenceSet->GetCurrent()->WritePovParticles(text, 0));
    const std::string bytes = text.utf8_string();
    EXPECT_EQ(bytes.find("#macro SP2"), std::string::npos);
    for (int t : {0, 1, 3}) EXPECT_NE(bytes.find("#macro SP" + std::to_string(t) + "(VPos,Radi)\n"), std::string::npos);

    std::string expected;
    for (int i = 0; i < GiDrawOrderCount; ++i) {
        const ParticleRecord_cls& r = GpDrawOrder[i];
        const int ty = GpSnap->type[r.index];
        if (r.weight == 0.0f || ty == 2) continue;
        const float* p = GpSnap->positions + 3 * size_t(r.index);
        char line[256];
        std::snprintf(line, sizeof line, "SP%d(<%.3f,%.3f,%.3f>,%.3f)\n", ty, double(p[0]), double(p[1]), double(p[2]),
                      double(attribs[ty]->GetRadiusFactor() * GpSnap->radius[r.index]));
        expected += line;
    }
    ASSERT_FALSE(expected.empty());
    const size_t at = bytes.find("#declare PARTICLES=\nunion{\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.substr(at), "#declare PARTICLES=\nunion{\n" + expected + "};\n\n");

    // The same particles written straight to a file, as the common data file of a run gets
    // them, are byte for byte the text.
    const std::string path = dir.File("particles.inc");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(GpDataSequenceSet->GetCurrent()->WritePovParticleFile(file, 0));
    ASSERT_EQ(std::fclose(file), 0);
    std::string written;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) written.append(chunk, got);
        std::fclose(in);
    }
    EXPECT_TRUE(written == bytes) << "the file differs from the text";

    if (povprobe::Available()) {
        bool ok = false;
        const std::string out = povprobe::Run(
            "camera { location <-4,-3,2> look_at 0 }\nlight_source { <-10,-10,10> color rgb 1 }\n" + bytes +
                "object { PARTICLES }\n",
            ok);
        EXPECT_TRUE(ok) << out;
    }
}

// Data without a radius column, drawn as points: the POV-Ray snapshot writes every particle
// of a "Use Data" type with radius 0.000 (which POV-Ray never shows), and the export says so
// once, in a box naming those types and the choice that draws them; types set to "Constant
// (unity)" are not named, and with every type constant nothing is said.
TEST(PovParticles, ExportOfDataWithoutRadiiNamesTheTypesThatWillNotShow) {
    TempDir dir;
    DemoSequenceOptions o;
    o.grammar = SnapshotGrammar();
    o.grammar.bodyCodes = {0, 7};  // x y z and type only
    o.frames = 2;
    o.particles = 40;
    std::string error;
    ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File("seq"), error)) << error;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(800, 600);
    GpDataLoader->dataType.value = 0;
    GpDataLoader->SetBodyCodes({0, 7});
    ParticleAttrib_cls* const* attribs = shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
    for (int t = 0; t < 4; ++t) attribs[t]->radiusType.value = t == 1 ? 1 : 0;
    shell.core->LoadFileSequence(wxString::FromUTF8(dir.File("seq/" + o.FileName(0))));
    ASSERT_TRUE(testsupport::PumpUntil(
        [] { return GpSnap && GpSnap->allocated && GpSnap->count > 0 && GiDrawOrderCount > 0; }, 20000));
    PovRayCtrl_cls* pov = shell.core->GetPovRay();
    ASSERT_NE(pov, nullptr);
    pov->pathPovWork.text = wxString::FromUTF8(dir.File("pov"));
    shell.prompts.yes = true;  // a scene without lights is written all the same
    const wxString note =
        "POV-Ray: particles of type 0, 2, 3 are written with radius 0 and will not show in the rendered image.\n"
        "Their Radius is \"Use Data\", and the data give them no radius.\nTo draw them, set \"Type/Quality\" to "
        "\"Sphere\" (which opens the Radius choice),\nthe Radius to \"Constant (unity)\" and its \"Radius Factor\" "
        "(now 0.001) to the radius they are to have in scene units;\nthe views then show them at the size the render "
        "gives them.";
    shelltest::StderrCapture err;
    testsupport::ResetModals();
    ASSERT_TRUE(shell.core->ExportPovSnapshot(false));
    testsupport::DrainEvents();
    ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
    EXPECT_EQ(testsupport::ModalMessages()[0], note);
    // The text stays as written: radius factor × the radius the data lack.
    const std::string base = pov->GetPovFileName(PovRayCtrl_cls::FILE_SNAPSHOT).utf8_string();
    std::string scene = testsupport::ReadFile(base + ".pov");
    if (scene.find("#include \"") != std::string::npos) scene += testsupport::ReadFile(dir.File("pov/CommonScene.pov"));
    EXPECT_NE(scene.find(",0.000)\n"), std::string::npos);
    EXPECT_NE(scene.find("#macro SP1(VPos)\n"), std::string::npos);
    err.GtkComplaints();
    EXPECT_EQ(NoteCount(err.All(), note.utf8_string()), 1u) << err.All();

    // Every type constant: nothing to say.
    for (int t = 0; t < 4; ++t) attribs[t]->radiusType.value = 1;
    testsupport::ResetModals();
    ASSERT_TRUE(shell.core->ExportPovSnapshot(false));
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalMessages().empty()) << testsupport::ModalMessages()[0];
}
