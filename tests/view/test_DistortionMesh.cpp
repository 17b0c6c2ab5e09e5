// The lens mesh reader: the program's own file, and a table of good and broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/NumberTextCases.h"
#include "tests/support/TestFiles.h"
#include "view/DistortionMesh.h"

namespace {

const std::string kHead = "# a\n# b\no mesh\n";
const std::string kVerts =
    "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\n"
    "vt 0 0\nvt 1 0\nvt 1.5 1\nvt -0.5 1\nvn 0 -1\ns off\nusemtl x\n";

// ok is the expected result of Parse. faces is how many faces a successful read keeps. errorHas is
// text that the error message must contain when ok is false.
struct Case {
    const char* name;
    std::string text;
    bool ok;
    size_t faces;
    const char* errorHas;
};

TEST(DistortionMesh, ReaderTable) {
    const Case cases[] = {
        {"one quad", kHead + kVerts + "f 1/1/1 2/2/1 3/3/1 4/4/1\n", true, 1, ""},
        {"CR LF and a blank last line", kHead + kVerts + "f 1/1/1 2/2/1 3/3/1 4/4/1\r\n\r\n", true, 1, ""},
        {"missing numbers keep the previous face's", kHead + kVerts + "f 1/1/1 2/2/1 3/3/1 4/4/1\nf 4/4/1 3/3/1\n",
         true, 2, ""},
        {"vertex index past the end", kHead + kVerts + "f 1/1/1 2/2/1 3/3/1 5/4/1\n", false, 0, "line 15: vertex index 5"},
        {"vertex index 0", kHead + kVerts + "f 0/1/1 2/2/1 3/3/1 4/4/1\n", false, 0, "vertex index 0"},
        {"texture index past the end", kHead + kVerts + "f 1/9/1 2/2/1 3/3/1 4/4/1\n", false, 0, "texture index 9"},
        {"normal index past the end", kHead + kVerts + "f 1/1/2 2/2/1 3/3/1 4/4/1\n", false, 0, "normal index 2"},
        {"truncated first face", kHead + kVerts + "f 1/1/1 2/2\n", false, 0, "four v/t/n"},
        {"face line without numbers", kHead + kVerts + "f 1/1/1 2/2/1 3/3/1 4/4/1\nf x\n", false, 0, "no index"},
        {"truncated before the s line", kHead + "v 1 0 1\nv 2 0\n", false, 0, "vertex needs three"},
        {"no s line", kHead + "v 1 0 1\n", false, 0, "no \"s\" line"},
        {"empty file", "", false, 0, "no \"s\" line"},
    };
    // A fresh mesh for each case, so no face or flag carries over from a previous case.
    for (const Case& c : cases) {
        DistortionMesh_cls m;
        std::string error;
        EXPECT_EQ(m.Parse(c.text, "lens.obj", &error), c.ok) << c.name << ": " << error;
        EXPECT_EQ(m.loaded, c.ok) << c.name;
        // faceVertex holds four entries per face, so a failed read must leave it empty rather than
        // partly filled.
        EXPECT_EQ(m.faceVertex.size(), 4 * c.faces) << c.name;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
            // rfind with position 0 only matches at the start, so every error must begin with the
            // file name given to Parse, followed by " line ".
            EXPECT_EQ(error.rfind("lens.obj line ", 0), 0u) << error;
        }
    }
}

// A coordinate follows the program's one rule for numbers in text: the first vertex's last
// coordinate written each way.
TEST(DistortionMesh, CoordinatesFollowTheOneRuleForNumbersInText) {
    for (const testsupport::NumberTextCase& c : testsupport::FloatTextCases()) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::string text = kHead + "v -1 0 " + c.text + "\n" + kVerts.substr(kVerts.find('\n') + 1) +
                                 "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
        DistortionMesh_cls m;
        std::string error;
        EXPECT_EQ(m.Parse(text, "lens.obj", &error), c.field) << error;
        if (c.field) {
            ASSERT_FALSE(m.z.empty());
            // Compared after conversion to float, since that is the type the mesh keeps.
            EXPECT_EQ(m.z[0], static_cast<float>(c.value));
        } else {
            EXPECT_EQ(error, "lens.obj line 4: a vertex needs three numbers");
        }
    }
}

TEST(DistortionMesh, ValuesBoundsAndClampedTextureCoordinates) {
    DistortionMesh_cls m;
    // A null error pointer is passed here because this read must succeed.
    ASSERT_TRUE(m.Parse(kHead + kVerts + "f 1/1/1 2/2/1 3/3/1 4/4/1\nf 4/4/1 3/3/1\n", "x", nullptr));
    // The second face lists only two vertices, 4 and 3. Its third and fourth come from the
    // previous face's third and fourth, which are 3 and 4.
    const int expected[8] = {1, 2, 3, 4, 4, 3, 3, 4};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.faceVertex[i], expected[i]) << i;
    // x and z both run from -1 to 1, so each extent is 2.
    EXPECT_FLOAT_EQ(m.width, 2.0f);
    EXPECT_FLOAT_EQ(m.height, 2.0f);
    EXPECT_FLOAT_EQ(m.u[2], 1.0f);  // 1.5 clamped
    EXPECT_FLOAT_EQ(m.u[3], 0.0f);  // -0.5 clamped
    // The range is taken after clamping: 1.5 becomes 1 and -0.5 becomes 0.
    EXPECT_FLOAT_EQ(m.uMin, 0.0f);
    EXPECT_FLOAT_EQ(m.uMax, 1.0f);
    EXPECT_EQ(m.workU, m.u);
}

// The shipped mesh must be 32 by 32 quads, which gives 4096 face-vertex entries, spanning 2 by 2.
TEST(DistortionMesh, ProgramFileIsARegularGrid) {
    DistortionMesh_cls m;
    std::string error;
    ASSERT_TRUE(m.Load(std::string(PT_SOURCE_DIR) + "/Resource/distortion.obj", &error)) << error;
    EXPECT_EQ(m.faceVertex.size(), 4u * 32 * 32);
    EXPECT_FLOAT_EQ(m.width, 2.0f);
    EXPECT_FLOAT_EQ(m.height, 2.0f);
    DistortionMesh_cls missing;
    EXPECT_FALSE(missing.Load("/nonexistent/distortion.obj", &error));
    // A file that cannot be opened is reported as its path, then ": ", then the system's error
    // text.
    EXPECT_EQ(error, "/nonexistent/distortion.obj: No such file or directory");
    EXPECT_FALSE(missing.loaded);
    // A folder in its place is told as one, not as a mesh without vertices.
    testsupport::TempDir dir;
    // create_directories makes a folder at the exact path the loader will try to open.
    std::filesystem::create_directories(dir.File("distortion.obj"));
    EXPECT_FALSE(missing.Load(dir.File("distortion.obj"), &error));
    EXPECT_EQ(error, dir.File("distortion.obj") + ": Is a directory");
}

}  // namespace
