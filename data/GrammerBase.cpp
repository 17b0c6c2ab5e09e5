// Record grammar: settings registration, sizes of the header and lookups in the code lists.
#include "data/GrammerBase.h"

#include <algorithm>

#include <wx/translation.h>

namespace {

// Codes past kMaxCodes are dropped: 20 codes give the first 16 and count 16; values past the new
// count are left as they were.
void SetCodes(ConfItemINTARRAY_cls& item, const std::vector<int>& codes) {
    const int n = static_cast<int>(std::min<size_t>(codes.size(), GrammerBase_cls::kMaxCodes));
    for (int i = 0; i < n; ++i) item.values[i] = codes[static_cast<size_t>(i)];
    item.count = n;
}

std::vector<int> GetCodes(const ConfItemINTARRAY_cls& item) {
    // A count outside 0..kMaxCodes is clamped, so a negative count gives an empty list and an
    // oversized one never reads past `values`.
    const int n = std::clamp(item.count, 0, GrammerBase_cls::kMaxCodes);
    return std::vector<int>(item.values, item.values + n);
}

}  // namespace

GrammerBase_cls::GrammerBase_cls(const wxString& prefix) {
    // The data type is limited to the binary..ASCII range before its item is registered.
    dataType.SetRange(SNAPSHOT_BINARY, SNAPSHOT_ASCII);
    group.Register(&dataType, prefix + "DataType=", "0");
    group.Register(&headerCodes, prefix + "GrammerHead=", "0 1");
    group.Register(&bodyCodes, prefix + "GrammerBody=", "0 1 5 6 7 8");
    // The grammar as it stands after registration is the baseline that the first NoteEditorEdit
    // compares against.
    noted_ = Snapshot();
}

unsigned int GrammerBase_cls::HeaderByteSize() const {
    return static_cast<unsigned int>(Snapshot().HeaderByteSize());
}

unsigned int GrammerBase_cls::HeaderValueCount() const {
    return static_cast<unsigned int>(Snapshot().HeaderValueCount());
}

bool GrammerBase_cls::BodyHasCode(int code) const {
    // Builds the list each call and searches it linearly; there are at most 16 codes.
    const auto c = GetCodes(bodyCodes);
    return std::find(c.begin(), c.end(), code) != c.end();
}

bool GrammerBase_cls::HeaderHasCode(int code) const {
    const auto c = GetCodes(headerCodes);
    return std::find(c.begin(), c.end(), code) != c.end();
}

void GrammerBase_cls::SetHeaderCodes(const std::vector<int>& codes) { SetCodes(headerCodes, codes); }
void GrammerBase_cls::SetBodyCodes(const std::vector<int>& codes) { SetCodes(bodyCodes, codes); }
std::vector<int> GrammerBase_cls::HeaderCodes() const { return GetCodes(headerCodes); }
std::vector<int> GrammerBase_cls::BodyCodes() const { return GetCodes(bodyCodes); }

void GrammerBase_cls::SetDefaultCodes() {
    // Uses the same lists as the registered default text.
    SetHeaderCodes({0, 1});
    SetBodyCodes({0, 1, 5, 6, 7, 8});
}

SnapshotGrammar GrammerBase_cls::Snapshot() const {
    // A by-value copy: later edits to the items do not reach a reader or writer that holds it.
    SnapshotGrammar g;
    g.dataType = dataType.value;
    g.headerCodes = GetCodes(headerCodes);
    g.bodyCodes = GetCodes(bodyCodes);
    return g;
}

void GrammerBase_cls::NoteEditorEdit() {
    const SnapshotGrammar now = Snapshot();
    // The flag is never reset here: with a read giving body "0 1", an edit to "0 1 5" sets it, and
    // editing back to "0 1" leaves it set. Only NoteGrammarRead clears it.
    if (!(now == noted_)) editedInEditor_ = true;
    noted_ = now;
}

void GrammerBase_cls::NoteGrammarRead() {
    noted_ = Snapshot();
    editedInEditor_ = false;
}

wxString GrammerBase_cls::HeaderCodeName(int code) {
    static const char* const names[] = {"Time", "Number", "Dummy", "Dummy*3", "Dummy*10"};
    // Code 4 gives "Dummy*10"; 5 gives "? 5".
    if (code >= 0 && code <= 4) return names[code];
    return wxString::Format("? %d", code);  // only from a hand-written configuration line
}

wxString GrammerBase_cls::BodyCodeName(int code) {
    static const char* const names[] = {"x y z", "Vx Vy Vz", "Dummy", "Dummy*3", "Dummy*10",
                                        "Radius", "ID", "Type", "Value1"};
    // Code 8 gives "Value1"; any code from 9 on or below 0 gives "? <code>".
    if (code >= 0 && code <= 8) return names[code];
    return wxString::Format("? %d", code);
}

wxString DescribeGrammar(const SnapshotGrammar& grammar) {
    // Any data type other than SNAPSHOT_BINARY is described as "Simple Ascii".
    wxString s = grammar.dataType == SNAPSHOT_BINARY ? wxGetTranslation("Simple Binary") : wxGetTranslation("Simple Ascii");
    s << ", " << wxGetTranslation("header");
    // The words "header" and "body" go through wxGetTranslation; the code names are appended
    // untranslated, each after a space.
    for (int code : grammar.headerCodes) s << " " << GrammerBase_cls::HeaderCodeName(code);
    s << ", " << wxGetTranslation("body");
    for (int code : grammar.bodyCodes) s << " " << GrammerBase_cls::BodyCodeName(code);
    return s;
}

wxString GrammerBase_cls::OriginText(GrammarOrigin origin) {
    switch (origin) {
        case GrammarOrigin::ThisSession: return "set in the Data Loader in this session";
        case GrammarOrigin::Project: return "brought by the project just opened";
        case GrammarOrigin::LastSession: return "kept in the Data Loader from the last session";
        // Default, and any value outside the listed cases, falls through to the default text after
        // the switch; none of these strings is translated.
        case GrammarOrigin::Default: break;
    }
    return "the Data Loader's default";
}
