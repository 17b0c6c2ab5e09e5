// Output settings and the output block of the .ini file.
#include "scene/PovOutputSettings.h"

#include "platform/FileNumbers.h"

namespace {
wxString I(long long v) { return wxString(platform::FormatInt(v)); }
wxString IniNumber(double v) { return wxString(platform::FormatF(v, 6)); }
}  // namespace

// Items are registered in the order WriteText writes them. The ranges are set first, so each value
// is held to its range. The size template is then matched to the width and height the items hold
// after registration.
PovOutputSettings_cls::PovOutputSettings_cls(PovRayCtrl_cls* owner) : controller(owner) {
    format.SetRange(0, kFormatCount - 1);
    width.SetRange(1, 16384);
    height.SetRange(1, 16384);
    antialiasDepth.SetRange(1, 9);
    boundingMethod.SetRange(0, 1);
    items.Register(&format, "PovOutputFomat=", "0");
    items.Register(&width, "PovCameraWidth=", "640");
    items.Register(&height, "PovCameraHeight=", "480");
    items.Register(&antialias, "PovAntialias=", "0");
    items.Register(&display, "PovDisplay=", "1");
    items.Register(&pauseWhenDone, "PovPauseWhenDone=", "0");
    items.Register(&jitter, "PovJitter=", "0");
    items.Register(&outputAlpha, "PovOutputAlpha=", "0");
    items.Register(&antialiasThreshold, "PovAntiAliasThreshold=", "0.15");
    items.Register(&antialiasDepth, "PovAntiAliasDepth=", "3");
    items.Register(&jitterAmount, "PovJitterAmount=", "1");
    items.Register(&fastColoring, "PovFastColoring=", "1");
    items.Register(&fileAbsolute, "PovFileAbsolute=", "0");
    items.Register(&boundingMethod, "PovBoundingMethod=", "1");
    sizeTemplate.FindIndex(width.value, height.value);
}

bool PovOutputSettings_cls::ReadText(const wxString& line) {
    const bool taken = items.OfferLine(line);
    // The template is matched again after every offered line, even one no item took. This lets the
    // choice follow width and height whichever of the two lines arrives last.
    sizeTemplate.FindIndex(width.value, height.value);
    return taken;
}

const char* PovOutputSettings_cls::FormatLetter(unsigned f) {
    // Formats 0 to 2 all give "N", the PNG letter; IniText separates formats 1 and 2 with
    // Bits_Per_Color. Format 3 gives "B".
    static const char* const kLetters[kFormatCount] = {"N", "N", "N", "B", "P", "J", "E", "H"};
    // An index of 8 or more falls back to "N" rather than reading past the table.
    return f < kFormatCount ? kLetters[f] : "N";
}

wxString PovOutputSettings_cls::IniText(const wxString& iniPath) const {
    wxString s;
    s << "width=" << I(width.value) << "\n";
    s << "height=" << I(height.value) << "\n";
    s << "DISPLAY=" << (display.value ? "on" : "off") << "\n";
    s << "Pause_When_Done=" << (pauseWhenDone.value ? "on" : "off") << "\n";
    s << "Version=3.7\n";
    s << "Display_Gamma=" << I(1) << "\n";
    s << "File_Gamma=" << I(1) << "\n";
    s << "Render_Block_Size=" << I(48) << "\n";
    s << "Render_Pattern=" << I(3) << "\n";
    // Method 0 writes no Bounding_Method line at all.
    if (boundingMethod.value == 1) s << "Bounding_Method=2\n";
    s << "Antialias=" << I(antialias.value ? 1 : 0) << "\n";
    // The threshold and depth are written only when antialiasing is on; otherwise the stored
    // values stay unused.
    if (antialias.value) {
        s << "Antialias_Threshold=" << IniNumber(antialiasThreshold.value) << "\n";
        s << "Antialias_Depth=" << I(antialiasDepth.value) << "\n";
    }
    s << "Jitter=" << I(jitter.value ? 1 : 0) << "\n";
    if (jitter.value) s << "Jitter_Amount=" << IniNumber(jitterAmount.value) << "\n";
    // The 12- and 16-bit PNG formats carry their bit depth; the page names them so.
    if (format.value == 1) s << "Bits_Per_Color=12\n";
    if (format.value == 2) s << "Bits_Per_Color=16\n";
    s << "Output_File_Type=" << FormatLetter(format.value) << "\n";
    // Only format 5, letter "J", gets a Compression line.
    if (format.value == 5) s << "Compression=" << I(95) << "\n";
    s << "Output_Alpha=" << I(outputAlpha.value ? 1 : 0) << "\n";
    // Only the file's own name changes its extension: the folders above it keep theirs
    // (a work folder under ~/.povray must not lose its ".pov").
    const int slash = iniPath.Find('/', true);
    const wxString folder = slash == wxNOT_FOUND ? wxString() : iniPath.Left(size_t(slash) + 1);
    wxString input = slash == wxNOT_FOUND ? iniPath : iniPath.Mid(size_t(slash) + 1);
    // Only the trailing extension is the file's: a ".ini" or ".pov" inside the name (a
    // pattern such as "run.ini%04d") stays part of it.
    if (input.EndsWith(".ini")) input = input.Left(input.length() - 4) + ".pov";
    wxString output = input;
    // The output name is the input name without ".pov". A name that ends in neither ".ini" nor
    // ".pov" is used unchanged for both.
    if (output.EndsWith(".pov")) output.RemoveLast(4);
    if (fileAbsolute.value) {
        input = folder + input;
        output = folder + output;
    }
    s << "Input_File_Name=\"" << input << "\"\n";
    s << "Output_File_Name=\"" << output << "\"\n";
    return s;
}
