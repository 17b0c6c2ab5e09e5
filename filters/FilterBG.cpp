// BG filter: settings, the star field, the fisheye rim repair and the POV-Ray text.
#include "filters/FilterBG.h"

#include <algorithm>
#include <cmath>

#include "filters/ColorCurve.h"
#include "platform/AtomicFile.h"
#include "platform/Trace.h"
#include "scene/PovText.h"
#include "timeline/ParamGroup.h"

// Holds the BG filter's settings and writes its POV-Ray text for three background types: 0, a star
// field of SP macro calls from a fixed-seed generator; 1, a texture as two fisheye domes or one
// inner sphere; 2, a sky_sphere coloured by the BGColor record. WritePov reports unusable textures
// and writes the declarations. It then writes the union inline or, when translate, rotation and
// scale are constant, into a Common file that is written once per export run and that each frame
// includes. PovDomeSphere gives the dome's centre and radius, and FixFisheyeEdge rewrites the rim
// of a square fisheye image.
FilterBGData_cls::FilterBGData_cls() : FilterData_cls(true, true) {
    // "BG" has no translation: the name pattern is the same in every language.
    filterName.Init("FilterName=", "BG%02d");
    colors.push_back(new ColorCurve_cls("BGColor", "BGColor", "0.1 0.3 0.5 1", 0, nullptr));
    bgType.SetRange(0, 2);
    starNumber.SetRange(0, kMaxStars);  // none for 0 or less, as before
    mappingType.SetRange(0, 1);
    colorMap.SetRange(0, 1);
    brightness.SetRange(0.0f, kMaxBGBrightness);
    settings.Register(&bgType, "BGType=", "0");
    settings.Register(&starNumber, "BGStarNumber=", "4000");
    settings.Register(&bgScale, "BGScale=", "1000");
    settings.Register(&starScale, "StarScale=", "3");
    settings.Register(&brightness, "BGBrightness=", "1");
    settings.Register(&mappingType, "BGMappingType=", "0");
    settings.Register(&textureA, "BGTectureA=", "NONE");
    settings.Register(&textureB, "BGTectureB=", "NONE");
    settings.Register(&colorMap, "BGColorMap=", "1");
}

// Negative values, zero and NaN all fail b > 0 and give 0; anything above kMaxBGBrightness is cut
// to it.
float FilterBGData_cls::Brightness() const {
    const float b = brightness.value;
    if (!(b > 0.0f)) return 0.0f;  // NaN too
    return std::min(b, kMaxBGBrightness);
}

std::vector<BGStar_cls> MakeStarField(int count, float bgScale, float starScale) {
    std::vector<BGStar_cls> stars;
    if (count <= 0) return stars;
    count = std::min(count, kMaxStars);
    stars.reserve(static_cast<size_t>(count));
    // Fixed seed: every call yields the same field, so each frame and the shared Common file place
    // the stars alike.
    StarRandom_cls random(1);
    for (int i = 0; i < count; ++i) {
        float p[3];
        for (float& c : p) c = random.Next() / 32767.0f - 0.5f;
        const float g = float(i) / float(count);
        // The first half of the stars is dimmed by index: g 0 gives alpha 1/6, g 0.25 gives 1/3.5
        // (about 0.29), and g 0.5 and above give 1.
        const float alpha = g < 0.5f ? 1.0f / ((0.5f - g) * 10.0f + 1.0f) : 1.0f;
        BGStar_cls s;
        // Size grows with index and is divided by sqrt(alpha), so dim stars are larger: g 0 gives
        // sqrt(6), about 2.45 times starScale; g near 1 gives the fourth root of about 100, about
        // 3.16 times starScale.
        s.size = std::sqrt(std::sqrt(g * 99.0f + 1.0f)) * starScale / std::sqrt(alpha);
        // Dividing by the length puts every star on a sphere of radius bgScale; the small addend
        // keeps a zero vector from dividing by zero.
        const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) + 0.00001f;
        for (int k = 0; k < 3; ++k) s.position[k] = p[k] * bgScale / len;
        static const float kColours[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 0.9f, 0.8f}, {0.8f, 0.9f, 1}};
        for (int k = 0; k < 3; ++k) s.color[k] = kColours[i % 4][k];
        s.color[3] = alpha;
        stars.push_back(s);
    }
    return stars;
}

void FixFisheyeEdge(unsigned char* rgb, unsigned char* alpha, int w, int h) {
    if (!rgb || !alpha || w != h || w <= 0) return;
    const double W = w;
    auto inside = [w](int x, int y) { return x >= 0 && y >= 0 && x < w && y < w; };
    // Rings of radius (W - e)/2 run from half a pixel inside the rim to a quarter pixel past it.
    // Each ring copies from 0.75 pixel further in, and an outer ring may copy a pixel that an
    // inner ring already rewrote. With w 512, e 1 and phi 0, the outer pixel is x 511 and the
    // inner x 510; with e -0.5 the outer x is 512, so the pair is skipped.
    for (double e : {1.0, 0.5, 0.0, -0.5}) {
        // A step of 0.5/W radians moves a quarter pixel along a ring of radius W/2.
        for (double phi = 0; phi < 6.28318; phi += 0.5 / W) {
            const double c = std::cos(phi), s = std::sin(phi);
            const double fo = (W - e) / W, fi = (W - e - 1.5) / W;
            const int ox = int((0.5 * c * fo + 0.5) * W), oy = int((0.5 * s * fo + 0.5) * W);
            const int ix = int((0.5 * c * fi + 0.5) * W), iy = int((0.5 * s * fi + 0.5) * W);
            // The outermost ring reaches past the image's edge: those pixels do not exist.
            if (!inside(ox, oy) || !inside(ix, iy)) continue;
            const size_t o = size_t(oy) * size_t(w) + size_t(ox), in = size_t(iy) * size_t(w) + size_t(ix);
            for (int k = 0; k < 3; ++k) rgb[3 * o + size_t(k)] = rgb[3 * in + size_t(k)];
            alpha[o] = alpha[in];
        }
    }
}

FilterBG_cls::FilterBG_cls(FilterCtrl_cls* list)
    : FilterBase_cls(list, FILTER_BG, std::make_unique<FilterBGData_cls>()) {}

FilterBG_cls::~FilterBG_cls() = default;

bool FilterBG_cls::IsStatic() const {
    const FilterBGData_cls* d = Data();
    for (const ParamGroup_cls* g : {d->translate, d->rotation, d->scale})
        if (g && !g->IsConstant()) return false;
    return true;
}

// Diffuse and specular 0 leave only ambient, scaled by Brightness, so scene lights do not shade
// the background.
wxString FilterBG_cls::PovFinish() const {
    return "finish { ambient " + PovScalar(Data()->Brightness(), 2) + " diffuse 0 specular 0}";
}

void FilterBG_cls::WritePov(wxString& out, double t, PovBGContext_cls& context) {
    FilterBGData_cls* d = Data();
    // A disabled background is not drawn in the views: it is not rendered either.
    if (!d->filterValid.value) return;
    if (d->bgType.value == 1) {
        // A texture POV-Ray cannot open is left out (its dome or sphere with it) and told.
        const ConfItemSTR_cls* textures[2] = {&d->textureA, &d->textureB};
        // Dome mapping checks both textures; sphere mapping reads only texture A.
        for (int which = 0; which < (d->mappingType.value == 0 ? 2 : 1); ++which) {
            const wxString file = textures[which]->Value();
            if (file != "NONE" && !PovPathUsable(file)) context.notes.push_back(PovPathRefusal(file) + "; the texture is left out of the scene");
        }
    }
    switch (d->bgType.value) {
        case 0: PovStarMacro(out); break;
        case 1:
            if (d->mappingType.value == 0) PovDomeDeclares(out);
            break;
        // Returns before the common-file step, so commonWritten stays as it was.
        case 2: PovSkySphere(out, t); return;  // a colour sky has no union
        default: break;
    }
    if (IsStatic()) {
        // A clear flag starts a run (the export clears it at the start of each): every
        // static background's common file is written once in it.
        if (!context.commonWritten) context.writtenCommon.clear();
        // The file is named from a safe form of the filter's name: a "/", a '"' or a letter
        // POV-Ray cannot open would give no file, or one the include cannot name.
        const std::string name = PovSafeFileName(d->filterName.Value());
        // Two static backgrounds whose names map to the same file name share one file; the second
        // only adds the include.
        if (!context.writtenCommon.count(name)) {
            wxString body;
            WritePovUnion(body, t);
            const std::string path = context.pathPrefix + "Common" + name + ".pov";
            // Replaced whole, as every scene file is: a render reading the old one reads it whole,
            // and a full disk leaves it as it was.
            AtomicWriteReport report;
            // Only the first failure of a run is kept.
            if (!AtomicFile_cls::Write(path, body.utf8_string(), report) && context.failure.empty())
                context.failure = "cannot write " + path + ": " + report.reason +
                                  (report.kept ? "\n" + AtomicWriteReport::KeptLine() : std::string());
            // Inserted even when the write failed, so the run does not try the same file again.
            context.writtenCommon.insert(name);
        }
        out << "#include \"Common" << name << ".pov\"\n";
    } else {
        WritePovUnion(out, t);
    }
    // Set after static and non-static backgrounds alike, so a later filter in the same run keeps
    // the set.
    context.commonWritten = 1;
}

void FilterBG_cls::WritePovUnion(wxString& out, double t) {
    FilterBGData_cls* d = Data();
    out << "union{\n";
    if (d->bgType.value == 0) {
        PovStars(out);
    } else if (d->bgType.value == 1) {
        if (d->mappingType.value == 0) {
            PovDome(out, 0);
            PovDome(out, 1);
        } else {
            PovSphere(out);
        }
    }
    d->PovTransform(out, t, {});
    out << "\tno_shadow\n";
    out << "}\n";
}

void FilterBG_cls::PovStarMacro(wxString& out) {
    out << "#macro SP(POS, R, RGBT)\n";
    // Example: a star colour with transmit 0 gets RGBT2 with transmit 0.8.
    out << "#local RGBT2 = <RGBT.red, RGBT.green, RGBT.blue, 1 - (1 - RGBT.t) * 0.2>;\n";
    out << "sphere{ POS, R\n";
    out << "\tpigment { aoi color_map{[0 rgbt <0,0,0,1>] [0.8 rgbt RGBT2][1 rgbt RGBT]} }" << PovFinish() << "}\n";
    out << "#end\n";
    out << "\n";
}

void FilterBG_cls::PovStars(wxString& out) {
    FilterBGData_cls* d = Data();
    for (const BGStar_cls& s : MakeStarField(d->starNumber.value, d->bgScale.value, d->starScale.value))
        out << PovVector3f("SP(", s.position, 1) << "," << PovScalar(s.size * 0.125f, 2) << ","
            << PovColor(s.color, 2, false) << ")\n";
}

void FilterBG_cls::PovDomeDeclares(wxString& out) {
    FilterBGData_cls* d = Data();
    out << "#declare FE_CONVERT = function {\n";
    // Scales a direction to its fisheye image radius: on the unit sphere, a direction at angle θ
    // from +z gets radius θ/(π/2). The horizon (z 0) therefore lands on the image rim at 1, and +z
    // lands at the centre.
    out << "\tatan2(sqrt(x*x+y*y),z)*2/pi/sqrt(x*x+y*y)\n";
    out << "}\n";
    out << "\n";
    const ConfItemSTR_cls* textures[2] = {&d->textureA, &d->textureB};
    for (int which = 0; which < 2; ++which) {
        const wxString file = textures[which]->Value();
        // Only textures that PovDome will also write get a function, so no DOMEA or DOMEB call
        // names an undeclared one.
        if (!PovTextureWritten(which)) continue;
        out << (which == 0 ? "#declare DOMEA = function {\n" : "#declare DOMEB = function {\n");
        out << "\tpigment{\n";
        out << "\t\t" << PovImageMap(file, false);
        out << "\n";
        // The translate and scale 2 move the image square 0..1 onto -1..1, the range of the
        // fisheye coordinates.
        out << "\t\ttranslate <-0.5, -0.5, 0>\n";
        out << "\t\tscale 2\n";
        out << "\t}\n";
        out << "}\n";
    }
}

wxString FilterBG_cls::PovImageMap(const wxString& file, bool spherical) {
    wxString type;
    const int dot = file.Find('.', true);
    // The extension is matched case-insensitively, so "sky.JPG" gives "jpeg"; any other extension
    // leaves the type word empty.
    const wxString ext = dot == wxNOT_FOUND ? wxString() : file.Mid(size_t(dot)).Lower();
    if (ext == ".png")
        type = "png";
    else if (ext == ".jpg" || ext == ".jpeg")
        type = "jpeg";
    wxString out = "image_map { " + type + " \"" + file + "\" interpolate 2";
    if (spherical) out << " map_type 1";
    out << "}\n";
    return out;
}

bool FilterBG_cls::PovTextureWritten(int which) const {
    const wxString file = (which == 0 ? Data()->textureA : Data()->textureB).Value();
    return file != "NONE" && PovPathUsable(file);
}

bool FilterBG_cls::PovDomeSphere(double t, double centre[3], double& radius) const {
    const FilterBGData_cls* d = Data();
    if (!d->filterValid.value || d->bgType.value != 1 || d->mappingType.value != 0) return false;
    if (!PovTextureWritten(0) && !PovTextureWritten(1)) return false;
    if (!d->translate || !d->scale) return false;
    // The union is scaled, turned and moved as PovTransform writes it: the turn keeps the
    // sphere's centre, the move takes it along.
    std::vector<double> T = d->translate->GetValues(t, -1), S = d->scale->GetValues(t, -1);
    // Missing components default to no move and unit scale.
    T.resize(3, 0.0);
    S.resize(3, 1.0);
    // The smallest absolute scale sets the radius: S (2, 3, -1) with bgScale 1000 gives radius
    // 1000; a zero scale gives radius 0 and false.
    const double s = std::min({std::fabs(S[0]), std::fabs(S[1]), std::fabs(S[2])});
    for (int k = 0; k < 3; ++k) centre[k] = T[k];
    radius = double(d->bgScale.value) * s;
    return radius > 0.0;
}

void FilterBG_cls::PovDome(wxString& out, int which) {
    FilterBGData_cls* d = Data();
    if (!PovTextureWritten(which)) return;
    const wxString id = which == 0 ? "DOMEA" : "DOMEB";
    const wxString call = id + "(x*FE_CONVERT(x,y,z),y*FE_CONVERT(x,y,z),z)";
    out << "\tintersection {\n";
    out << "\t\tsphere{ <0,0,0>,1\n";
    out << "\t\t\tpigment{\n";
    out << "\t\t\t\taverage\n";
    out << "\t\t\t\tpigment_map{\n";
    // average divides by the four equal weights, so each entry carries one channel times 4: red
    // 0.5 gives rgbt <2,0,0,0>, averaged back to 0.5.
    out << "\t\t\t\t\t[1 function {" << call << ".red} color_map {[0 rgbt 0][1 rgbt <4,0,0,0>]}]\n";
    out << "\t\t\t\t\t[1 function {" << call << ".green} color_map {[0 rgbt 0][1 rgbt <0,4,0,0>]}]\n";
    out << "\t\t\t\t\t[1 function {" << call << ".blue} color_map {[0 rgbt 0][1 rgbt <0,0,4,0>]}]\n";
    out << "\t\t\t\t\t[1 function {" << call << ".transmit} color_map {[0 rgbt 0][1 rgbt <0,0,0,4>]}]\n";
    out << "\t\t\t\t}\n";
    out << "\t\t\t}\n";
    out << "\t\t\t" << PovFinish() << "\n";
    out << "\t\t}\n";
    // The box keeps only the z ≥ 0 half of the sphere, one dome; scale <1,-1,1> mirrors y, and
    // dome B is turned 180 degrees about x to cover the other half.
    out << "\t\tbox{ <-1.1,-1.1,0>, <1.1,1.1,1.1> pigment { rgbt <0,0,0,1>}}\n";
    out << "\t\tscale " << PovScalar(d->bgScale.value, 2) << "\n";
    out << "\t\tscale <1,-1,1>\n";
    if (which == 1) out << "\t\trotate <180, 0, 0>\n";
    out << "\t}\n";
}

void FilterBG_cls::PovSphere(wxString& out) {
    FilterBGData_cls* d = Data();
    if (!PovTextureWritten(0)) return;
    out << "\tsphere { <0,0,0>,1\n";
    // The outer surface is fully transparent and the image sits on the interior texture, the side
    // seen from inside the sphere.
    out << "\t\ttexture { pigment { rgbt <0,0,0,1> } }\n";
    out << "\t\tinterior_texture {\n";
    out << "\t\t\tpigment {" << PovImageMap(d->textureA.Value(), true);
    out << "}\n";
    out << "\t\t\t" << PovFinish() << "\n";
    out << "\t\t}\n";
    out << "\t\tscale " << PovScalar(d->bgScale.value, 2) << "\n";
    out << "\t\trotate <90, 0, 0>\n";
    out << "\t}\n";
}

void FilterBG_cls::PovSkySphere(wxString& out, double t) {
    FilterBGData_cls* d = Data();
    out << "sky_sphere{\n";
    out << "\tpigment{\n";
    // Mode 0 runs from 0 at z -1 to 1 at z 1; mode 1 is 0 at the horizon and 1 at both poles.
    if (d->colorMap.value == 0)
        out << "\t\tfunction{asin(z)/3.14159 + 0.5}\n";
    else
        out << "\t\tfunction{abs(asin(z)*2/3.14159)}\n";
    if (!d->colors.empty()) d->colors[0]->PovColorMap(out, "\t\t\t");
    out << "\t}\n";
    out << "\temission rgb <1, 1, 1>\n";
    d->PovTransform(out, t, {});
    out << "}\n";
}
