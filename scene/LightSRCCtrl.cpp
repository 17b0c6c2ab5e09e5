// The light set: selection, adding and removing, shadow-light queries, POV-Ray text and
// the project section.
#include "scene/LightSRCCtrl.h"

#include "common/CommandHistory.h"
#include "common/CommandSetValue.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamTextStream.h"

namespace {
const char kBegin[] = "---AllLightSource";
// The end marker begins with the start marker, so the start is matched as a whole line rather than
// by prefix.
const char kEnd[] = "---AllLightSourceEnd";
}  // namespace

LightSRCCtrl_cls::LightSRCCtrl_cls() {
    // The count may run from 0 to kLights inclusive, with a default of 2.
    lightNumber.SetRange(0, kLights);
    items.Register(&lightNumber, "LightNumber=", "2");
    for (int i = 0; i < kLights; ++i) lights[i] = new LightSRC_cls(i, "LightSRC" + std::to_string(i));
    // Only the first lightNumber lights get an active group.
    for (int i = 0; i < kLights; ++i) lights[i]->group->SetActive(i < lightNumber.value);
}

LightSRCCtrl_cls::~LightSRCCtrl_cls() {
    for (LightSRC_cls*& l : lights) {
        delete l;
        l = nullptr;
    }
}

LightSRC_cls* LightSRCCtrl_cls::SelectedLight() {
    // Returns null when nothing valid is selected, e.g. selection 3 with three lights.
    if (selected < 0 || selected >= lightNumber.value || selected >= kLights) return nullptr;
    return lights[selected];
}

void LightSRCCtrl_cls::AddLight() {
    const int n = lightNumber.value;
    if (n < kLights) {
        // Both changes go into one history block; e.g. with 2 lights the count becomes 3 and light
        // 2 is selected.
        GoCommandHistory.BeginBlock("");
        GoCommandHistory.Push(new CommandSetValue_cls(&lightNumber.value, n + 1, updateFlags),
                              new CommandSetValue_cls(&lightNumber.value, n, updateFlags));
        GoCommandHistory.Redo();
        GoCommandHistory.Push(new CommandSetValue_cls(&selected, n, updateFlags),
                              new CommandSetValue_cls(&selected, selected, updateFlags));
        GoCommandHistory.Redo();
        GoCommandHistory.EndBlock("");
    }
    // This is reached even when no light was added, because all kLights already exist.
    if (onBind) onBind();
    UpdateGroupStates();
}

void LightSRCCtrl_cls::RemoveLight() {
    const int n = lightNumber.value;
    if (n <= 0 || selected < 0 || selected >= n) return;
    const int s = selected;
    GoCommandHistory.BeginBlock("");
    // Every light from s on takes the values of the next one, up to the last slot, inside the same
    // block; removing light 1 of 4 moves light 2 to 1 and light 3 to 2.
    for (int k = s; k < kLights - 1; ++k) lights[k]->CopyFrom(*lights[k + 1]);
    GoCommandHistory.Push(new CommandSetValue_cls(&lightNumber.value, n - 1, updateFlags),
                          new CommandSetValue_cls(&lightNumber.value, n, updateFlags));
    GoCommandHistory.Redo();
    // Removing the last light moves the selection one down: 3 lights with light 2 selected leave
    // light 1 selected, and removing the only light leaves -1.
    if (n == s + 1) {
        GoCommandHistory.Push(new CommandSetValue_cls(&selected, n - 2, updateFlags),
                              new CommandSetValue_cls(&selected, s, updateFlags));
        GoCommandHistory.Redo();
    }
    GoCommandHistory.EndBlock("");
    if (onBind) onBind();
    UpdateGroupStates();
}

void LightSRCCtrl_cls::SelectLight(int index) {
    // There is no range check here; FitSelectionToLights brings an out-of-range selection back.
    selected = index;
    if (onBind) onBind();
}

void LightSRCCtrl_cls::FitSelectionToLights() {
    const int n = lightNumber.value;
    if (n <= 0) {
        // SelectLight runs only when the selection changes, so onBind is not called needlessly.
        if (selected != -1) SelectLight(-1);
    } else if (selected < 0) {
        SelectLight(0);
    } else if (selected >= n) {
        SelectLight(n - 1);
    }
}

int LightSRCCtrl_cls::GetShadowLightIndex() {
    for (int i = 0; i < lightNumber.value; ++i)
        if (lights[i]->visible.value && lights[i]->castShadow.value) return i;
    // Also returns 0 when no light qualifies; CountShadowLights tells that case apart from light
    // 0.
    return 0;
}

int LightSRCCtrl_cls::CountShadowLights() {
    int n = 0;
    for (int i = 0; i < lightNumber.value; ++i)
        if (lights[i]->visible.value && lights[i]->castShadow.value) ++n;
    return n;
}

int LightSRCCtrl_cls::CountVisibleLights() {
    int n = 0;
    for (int i = 0; i < lightNumber.value; ++i)
        if (lights[i]->visible.value) ++n;
    return n;
}

int LightSRCCtrl_cls::FirstVisibleIndex() {
    for (int i = 0; i < lightNumber.value; ++i)
        if (lights[i]->visible.value) return i;
    return -1;
}

void LightSRCCtrl_cls::GetLightVectors(double t, float position[4], float angles[2], int index, bool directional,
                                       SceneObj_cls* object) {
    // An index out of range falls back to light 0, which need not be among the active lights.
    if (index < 0 || index >= kLights) index = 0;
    lights[index]->GetPositionAndAngles(t, position, angles, directional, object);
}

void LightSRCCtrl_cls::UpdateTransforms(double t) {
    for (int i = 0; i < lightNumber.value; ++i) lights[i]->UpdateTransform(t);
}

void LightSRCCtrl_cls::UpdateGroupStates() {
    bool changed = false;
    for (int i = 0; i < kLights; ++i) {
        const bool on = i < lightNumber.value;
        // The old state is read before SetActive so that it can be compared with the new one.
        changed |= (lights[i]->group->active != 0) != on;
        lights[i]->group->SetActive(on);
    }
    // Laying the lower panel out again is slow: only when a track came or went.
    if (changed) lights[0]->group->UpdateTrackPanel();
}

wxString LightSRCCtrl_cls::PovLights(double t) {
    wxString text;
    for (int i = 0; i < lightNumber.value; ++i) text += lights[i]->PovLight(t);
    return text;
}

std::string LightSRCCtrl_cls::WriteSection() const {
    std::string text = std::string(kBegin) + "\r\n";
    text += items.WriteAll().utf8_string();
    // Only the active lights are written; the slots above lightNumber leave no block.
    for (int i = 0; i < lightNumber.value; ++i) text += lights[i]->WriteSection();
    text += std::string(kEnd) + "\r\n";
    return text;
}

void LightSRCCtrl_cls::ReadSection(ParamTextStream_cls& stream, const std::string& line) {
    if (line != kBegin) return;
    std::string l;
    bool more = false;
    // Settings lines run up to the first section marker; if the stream ends first, more stays
    // false and no light block is read.
    while (stream.ReadLine(l)) {
        if (LineStartsWith(l, kSectionMarker)) {
            more = true;
            break;
        }
        items.OfferLine(wxString::FromUTF8(l));
    }
    // Blocks fill lights 0, 1, ... in file order, whatever number their marker carries.
    int next = 0;
    while (more && l != kEnd) {
        if (LineStartsWith(l, "---LightSRC")) {
            if (next < kLights) {
                // The block reader stops on the line after its block; look at it next.
                lights[next++]->ReadSection(stream, l);
                // continue skips the ReadLine below, so the marker that ended the block is looked
                // at as the next line.
                if (LineStartsWith(l, kSectionMarker)) continue;
            } else {
                next++;  // an eighth block has no light: its lines are passed over
            }
        }
        // Other lines are passed over; the loop ends at the end marker or at the end of the
        // stream.
        more = stream.ReadLine(l);
    }
}
