// The data loader settings.
#include "data/DataLoader.h"

DataLoader_cls* GpDataLoader = nullptr;

DataLoader_cls::DataLoader_cls(AppCore_cls* core) : GrammerBase_cls("DataLoad"), appCore(core) {
    // Ranges first, so that defaults and lines read from files are clamped alike.
    interpolateType.SetRange(0, 2);
    variableNumber.SetRange(0, 2);
    logarithm.SetRange(0, 1);
    group.Register(&lastOpenedFile, "LastOpenedFile=", "NONE");
    group.Register(&interpolateType, "InterpolateType=", "1");
    group.Register(&variableNumber, "VariableNumber=", "0");
    group.Register(&translate, "LoaderTranslate=", "0 0 0");
    group.Register(&scale, "LoaderScale=", "1");
    group.Register(&scaleValue1, "LoaderScaleValue1=", "1");
    group.Register(&logarithm, "LoaderLogarithm=", "0");
    readGrammar_ = Snapshot();
}

DataLoader_cls::~DataLoader_cls() {
    if (GpDataLoader == this) GpDataLoader = nullptr;
}

bool DataLoader_cls::ReadConfig(const wxString& line) {
    if (!group.OfferLine(line)) return false;
    const ConfItem_cls* const grammarItems[] = {&dataType, &headerCodes, &bodyCodes};
    for (const ConfItem_cls* item : grammarItems)
        if (line.StartsWith(item->key)) {
            readGrammar_ = Snapshot();
            readOrigin_ = linesOrigin;
            NoteGrammarRead();
        }
    return true;
}

wxString DataLoader_cls::WriteConfig(const SnapshotGrammar* held) const {
    if (!held) return group.WriteAll();
    GrammerBase_cls lines("DataLoad");
    lines.dataType.value = held->dataType;
    lines.SetHeaderCodes(held->headerCodes);
    lines.SetBodyCodes(held->bodyCodes);
    wxString text = lines.group.WriteAll();
    for (const ConfItem_cls* item : group.Items())
        if (item != &dataType && item != &headerCodes && item != &bodyCodes) text += item->WriteLine();
    return text;
}

HeldGrammar DataLoader_cls::Held() const {
    HeldGrammar held;
    held.grammar = Snapshot();
    // Where it was last set: an edit in the Data Loader counts even when it brought the
    // grammar back to what the file gave.
    held.origin = held.grammar == readGrammar_ && !EditedInEditor() ? readOrigin_ : GrammarOrigin::ThisSession;
    return held;
}

void DataLoader_cls::SetFileAndLoad(const wxString& path) {
    if (loadData) loadData(path);
    lastOpenedFile.text = path;
}

void DataLoader_cls::ResetTransforms() {
    for (int k = 0; k < 3; ++k) translate.values[k] = 0.0f;
    scale.value = 1.0f;
    scaleValue1.value = 1.0f;
    logarithm.value = 0;
}

SnapshotLoadSettings DataLoader_cls::MakeLoadSettings() const {
    SnapshotLoadSettings s;
    s.grammar = Snapshot();
    // Direct writes to the values are not clamped by the items: keep the readers in range.
    s.interpolationType = interpolateType.value > 2 ? 2 : static_cast<int>(interpolateType.value);
    s.numberMode = variableNumber.value > 2 ? 2 : static_cast<int>(variableNumber.value);
    for (int k = 0; k < 3; ++k) s.translate[k] = translate.values[k];
    s.scale = scale.value;
    s.value1Scale = scaleValue1.value;
    s.logarithm = logarithm.value;
    return s;
}
