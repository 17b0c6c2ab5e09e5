// Window-side pieces of the key-frame model: key glyph pixels, clipboard texts and the
// linked key dialog of a group.
#include "tests/support/GuiTestSupport.h"

#include "common/CommandHistory.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/MultiInputDialog.h"
#include "tests/timeline/gui/KeyDialogHook.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamViews.h"
#include "timeline/Parameter.h"
#include "timeline/gui/ParamClipboard.h"
#include "timeline/gui/ParamKeyDialog.h"
#include "timeline/gui/ParamKeyGlyph.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include <functional>

namespace {

// Draws one glyph at x = 8 on a white 16 x 16 bitmap with a black pen.
wxImage Glyph(int type, bool selected, int mode, bool active) {
    // 24-bit depth keeps every pixel a plain RGB triple, so the exact-colour checks below compare
    // real values; the glyph is drawn centred at x = 8 of the 16 columns.
    wxBitmap bmp(16, 16, 24);
    {
        // The DC lives in its own block so the bitmap is released from it before ConvertToImage
        // reads it.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        // A default key with only its type and selection set: those two, with `mode` and `active`,
        // are all the glyph is drawn from here.
        ParamKey_cls k;
        k.type = type;
        k.selected = selected ? 1 : 0;
        DrawParamKeyGlyph(dc, k, 8, mode, active);
    }
    return bmp.ConvertToImage();
}

// An exact match on all three channels, so anti-aliased edge pixels never count as the colour
// asked for.
bool IsColour(const wxImage& img, int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    return img.GetRed(x, y) == r && img.GetGreen(x, y) == g && img.GetBlue(x, y) == b;
}

bool IsWhite(const wxImage& img, int x, int y) { return IsColour(img, x, y, 255, 255, 255); }

// Counts every pixel that is not pure white, edge shades included: at most 256 on the 16 x 16
// image.
int InkCount(const wxImage& img) {
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) n += IsWhite(img, x, y) ? 0 : 1;
    return n;
}

// Pixels of the pen's colour (drawing may be anti-aliased).
int DarkCount(const wxImage& img) {
    // Only pixels with all three channels under 64 count, so light anti-aliased edges are left
    // out.
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) n += img.GetRed(x, y) < 64 && img.GetGreen(x, y) < 64 && img.GetBlue(x, y) < 64 ? 1 : 0;
    return n;
}

// Types 0 to 4 are drawn selected; rows 0 and 14 staying white keeps every shape between them.
TEST(ParamKeyGlyph, ShapesFollowTheType) {
    // The centre is filled for every shape; corners of the 8 x 8 box tell them apart.
    for (int type = 0; type <= 4; ++type) {
        const wxImage img = Glyph(type, true, 0, false);
        // The selected fill is pure yellow (255, 255, 0); PKT_HERMITE is let off this centre
        // check.
        EXPECT_TRUE(IsColour(img, 8, 8, 255, 255, 0) || type == PKT_HERMITE) << "type " << type;
        EXPECT_TRUE(IsWhite(img, 8, 0)) << "nothing above the glyph, type " << type;
        EXPECT_TRUE(IsWhite(img, 8, 14)) << "nothing below the glyph, type " << type;
    }
    // Diamond: its box corner stays empty; the step square fills it.
    EXPECT_TRUE(IsWhite(Glyph(PKT_LINEAR, true, 0, false), 5, 5));
    // Column 5 is inked by the step square, where the diamond's box corner stays white.
    EXPECT_FALSE(IsWhite(Glyph(PKT_STEP, true, 0, false), 5, 6));
    // Hermite: the same disc as SEMIAUTO plus an inner ring drawn with the pen.
    EXPECT_EQ(InkCount(Glyph(PKT_HERMITE, false, 0, false)),
              InkCount(Glyph(PKT_HERMITE_SEMIAUTO, false, 0, false)));
    // The `+ 4` asks HERMITE for at least five more dark pixels than SEMIAUTO, more than a few
    // stray edge pixels.
    EXPECT_GT(DarkCount(Glyph(PKT_HERMITE, false, 0, false)),
              DarkCount(Glyph(PKT_HERMITE_SEMIAUTO, false, 0, false)) + 4);
    // Unknown types draw nothing.
    EXPECT_EQ(InkCount(Glyph(9, true, 0, false)), 0);
}

TEST(ParamKeyGlyph, SelectionAndDragPreviewColours) {
    const wxImage unselected = Glyph(PKT_STEP, false, 0, false);
    // Unselected keeps a filled centre that is not the selection yellow.
    EXPECT_FALSE(IsColour(unselected, 8, 8, 255, 255, 0));
    EXPECT_FALSE(IsWhite(unselected, 8, 8));
    // Drag preview, not active: outline only.
    const wxImage ghost = Glyph(PKT_STEP, true, 1, false);
    // Inactive drag preview: the centre stays white while column 4, on the outline, is inked.
    EXPECT_TRUE(IsWhite(ghost, 8, 8));
    EXPECT_FALSE(IsWhite(ghost, 4, 8));
    // An active preview fills the centre, but not in the selection colour.
    const wxImage solid = Glyph(PKT_STEP, true, 1, true);
    EXPECT_FALSE(IsWhite(solid, 8, 8));
    EXPECT_FALSE(IsColour(solid, 8, 8, 255, 255, 0));
}

// Returns "" when the clipboard cannot be opened or holds no text; Close is called only after a
// successful Open.
wxString ClipboardText() {
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

TEST(ParamKeyClipboard, SelectedKeysAndPovText) {
    ParamGroup_cls g("Camera Translate", {"X"}, 0, 1);
    Parameter_cls& p = g.Component(0);
    // The group already holds a key at time 0, so the one added at 0.5 is keys[1], the only one
    // selected.
    p.AddKey(0.5, 2, PKT_HERMITE_AUTO, 0, 0);
    p.keys[1].selected = 1;
    CopySelectedKeysToClipboard(p);
    // Queued events run before the clipboard is read back.
    testsupport::DrainEvents();
    // "itemnum 1" matches the single selected key, which is written on one line.
    EXPECT_EQ(ClipboardText(), "Parameter_X\nitemnum 1\n0.500000000 1 2.000000 4.000000 4.000000 \r\n");

    CopyPovCodeToClipboard(g);
    testsupport::DrainEvents();
    // The group's POV code is copied whole; its name joins the group and component names with
    // underscores.
    EXPECT_EQ(ClipboardText(), wxString::FromUTF8(g.GetPovCode().c_str()));
    EXPECT_TRUE(ClipboardText().Contains("Camera_Translate_X"));

    // Nothing selected: the clipboard keeps what it had.
    p.DeselectKeys();
    // With no key selected the copy is skipped, so the POV text from before is still there.
    CopySelectedKeysToClipboard(p);
    testsupport::DrainEvents();
    EXPECT_TRUE(ClipboardText().Contains("Camera_Translate_X"));
}

// A header row in a frame of its own: the window the key dialog takes as its parent.
class FrameHeader : public wxPanel, public ParamHeaderView_cls {
public:
    // Only its part as a window matters: each header method is a no-op.
    explicit FrameHeader(wxWindow* parent) : wxPanel(parent) {}
    void ShowHeader(bool) override {}
    void ShowLinkButton(bool) override {}
    bool IsFolderOpen() const override { return true; }
    void SetFolderOpen(bool) override {}
    void UpdateColour() override {}
    void RelayoutPanel() override {}
    void UpdatePanel() override {}
    void DestroyHeader() override {}
};

class ParamKeyDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SetSceneFrameCount(100, 1);
        GoCommandHistory.Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "keys");
        frame->Show();
        // Made a child of the frame, so the frame's destruction deletes it; each test sets it as
        // the group's header.
        header = new FrameHeader(frame);  // the frame owns it
    }
    void TearDown() override {
        // Later dialogs are no longer answered OK automatically once this test is over.
        testsupport::SetModalAnswer(wxID_CANCEL);
        GoCommandHistory.Clear();
        GdCurrentTime = 0;
        // Destroy is deferred; draining events completes it before the next test's globals are
        // set.
        frame->Destroy();
        testsupport::DrainEvents();
    }
    wxFrame* frame = nullptr;
    FrameHeader* header = nullptr;
};

TEST_F(ParamKeyDialog, OkKeysEveryComponentAtTheKeyTimeInOneStep) {
    ParamGroup_cls g("Light0 Position", {"X", "Y", "Z"}, UPD_VIEWS, 1);
    // Each component gets a key at t 1 (10, 20, 30) beside the one at t 0: two keys each.
    for (int i = 0; i < 3; ++i) g.Component(i).AddKey(1, 10.0 * (i + 1), PKT_LINEAR, 0, 0);
    g.header = header;
    // The dialog is opened for t 0.5 (the last argument), away from the current time, so a key at
    // 0.2 would show the wrong time was used.
    GdCurrentTime = 0.2;  // the key is made at t 0.5, not at the current time
    // The values typed differ from the curves at t.
    keydialogtest::KeyDialogHook hook([](MultiInputDialog_cls& d) {
        for (int i = 0; i < 3; ++i)
            dynamic_cast<wxTextEntry*>(d.panel->GetItemControl(1 + i))->ChangeValue(wxString::Format("%d", 6 * (i + 1)));
        // Writes the typed texts into the bound values before the hook returns; SetModalAnswer
        // then ends the dialog with OK.
        d.panel->CommitItems(MI_ALL_ITEMS, true);
    });
    // Clears the recorded dialogs so ModalTitles sees only this one.
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    EditKeyDialog(g, wxPoint(10, 10), 5, 5, 50, 0.5);
    ASSERT_EQ(testsupport::ModalTitles().size(), 1u);
    EXPECT_EQ(testsupport::ModalTitles()[0], "Light0 Position");
    for (int i = 0; i < 3; ++i) {
        // Keys at t 0, 0.5 and 1.
        ASSERT_EQ(g.Component(i).GetKeyCount(), 3) << i;
        EXPECT_DOUBLE_EQ(g.Component(i).keys[1].time, 0.5);
        EXPECT_DOUBLE_EQ(g.Component(i).keys[1].value, 6.0 * (i + 1));
    }
    // A single Undo takes the new key off all three components, so OK made one step.
    GoCommandHistory.Undo();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Component(i).GetKeyCount(), 2) << i;
}

TEST_F(ParamKeyDialog, CancelChangesNothing) {
    ParamGroup_cls g("G", {"X", "Y"}, UPD_VIEWS, 1);
    g.Component(0).AddKey(1, 10, PKT_LINEAR, 0, 0);
    g.header = header;
    GdCurrentTime = 0.2;
    // No hook acts: the dialog is answered with Cancel as soon as it is shown.
    testsupport::SetModalAnswer(wxID_CANCEL);
    EditKeyDialog(g, wxPoint(0, 0), 0, 0, 50, 0.5);
    EXPECT_EQ(g.Component(0).GetKeyCount(), 2);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

TEST_F(ParamKeyDialog, OkOnAnUnchangedKeyAddsNoStep) {
    ParamGroup_cls g("G", {"X"}, UPD_VIEWS, 1);
    g.Component(0).AddKey(0.5, 4, PKT_LINEAR, 0, 0);
    g.header = header;
    GdCurrentTime = 0.5;
    testsupport::SetModalAnswer(wxID_OK);
    // OK with the fields as shown gives no changed value, so no history step is recorded.
    EditKeyDialog(g, wxPoint(0, 0), 0, 0, 50, 0.5);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}


// Item layout of the dialog of an n-component group: "Frame", one value per component,
// "Interpolate Type", then per component an "Ease Factor" group (slider, entry).
int ValueItem(int i) { return 1 + i; }
// For n = 2: the type is item 3, component 0's ease slider and entry are items 5 and 6, component
// 1's are 8 and 9.
int TypeItem(int n) { return n + 1; }
int EaseSlider(int n, int i) { return n + 3 + 3 * i; }
int EaseEntry(int n, int i) { return n + 4 + 3 * i; }

TEST_F(ParamKeyDialog, SemiAutoTypeShowsTheEaseRowAndKeysEveryComponent) {
    ParamGroup_cls g("Camera Rotation", {"X", "Y"}, UPD_VIEWS, 1);
    for (int i = 0; i < 2; ++i) {
        // Component i gets keys at t 0.5 and 1 with values 5 (i + 1) and 10 (i + 1): X 5 and 10, Y
        // 10 and 20.
        g.Component(i).AddKey(0.5, 5.0 * (i + 1), PKT_LINEAR, 0, 0);
        g.Component(i).AddKey(1, 10.0 * (i + 1), PKT_LINEAR, 0, 0);
    }
    g.header = header;
    // The time stands on the key at 0.5, so the dialog edits that key.
    GdCurrentTime = 0.5;
    bool iconOk = false, easeHiddenAtStart = false, easeShownAfterChoice = false,
         otherEaseHidden = false;
    keydialogtest::KeyDialogHook hook([&](MultiInputDialog_cls& d) {
        const int n = 2;
        iconOk = d.GetIcons().GetIcon(wxSize(16, 16)).IsOk();
        easeHiddenAtStart = !d.panel->GetItemControl(EaseSlider(n, 0))->IsShown() &&
                            !d.panel->GetItemControl(EaseEntry(n, 0))->IsShown();
        // The user picks HERMITE (SEMIAUTO), types an ease and a new Y, then OK.
        auto* combo = dynamic_cast<AtoiComboCtrl_cls*>(d.panel->GetItemControl(TypeItem(n)));
        // An ASSERT failing here returns from the hook only, not from the test.
        ASSERT_NE(combo, nullptr);
        combo->SetIndex(PKT_HERMITE_SEMIAUTO);
        // The combo event is processed by hand so that the dialog reacts as it would to a user's
        // pick.
        wxCommandEvent pick(wxEVT_COMBOBOX, combo->GetId());
        pick.SetEventObject(combo);
        pick.SetInt(PKT_HERMITE_SEMIAUTO);
        combo->GetEventHandler()->ProcessEvent(pick);
        easeShownAfterChoice = d.panel->GetItemControl(EaseEntry(n, 0))->IsShown();
        // Only the first component's ease row is shown, by index EaseEntry(n, 1) = 9.
        otherEaseHidden = !d.panel->GetItemControl(EaseEntry(n, 1))->IsShown();
        dynamic_cast<wxTextEntry*>(d.panel->GetItemControl(EaseEntry(n, 0)))->ChangeValue("2.5");
        // ValueItem(1) is item 2, the Y value; X's field is left as shown.
        dynamic_cast<wxTextEntry*>(d.panel->GetItemControl(ValueItem(1)))->ChangeValue("-4");
        d.panel->CommitItems(MI_ALL_ITEMS, true);
    });
    testsupport::SetModalAnswer(wxID_OK);
    EditKeyDialog(g, wxPoint(0, 0), 0, 0, 50, 0.5);

    EXPECT_TRUE(iconOk) << "ICONS/Numerical.png";
    EXPECT_TRUE(easeHiddenAtStart);
    EXPECT_TRUE(easeShownAfterChoice);
    EXPECT_TRUE(otherEaseHidden);
    // X keeps its 5; Y takes the typed -4.
    const double expected[2] = {5, -4};
    for (int i = 0; i < 2; ++i) {
        Parameter_cls& p = g.Component(i);
        ASSERT_EQ(p.GetKeyCount(), 3) << i;
        EXPECT_DOUBLE_EQ(p.keys[1].time, 0.5);
        EXPECT_DOUBLE_EQ(p.keys[1].value, expected[i]) << i;
        EXPECT_DOUBLE_EQ(p.GetValue(0.5, -1), expected[i]) << i;
        EXPECT_EQ(p.keys[1].type, PKT_HERMITE_SEMIAUTO) << i;
        // Only the first ease entry was typed into, yet both components read 2.5 from it.
        EXPECT_DOUBLE_EQ(p.keys[1].ease, 2.5) << "every component takes the first ease, " << i;
    }
    GoCommandHistory.Undo();
    // The cursor back at 0 after one Undo means the whole OK was one step.
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.Component(i).keys[1].type, PKT_LINEAR) << i;
        EXPECT_EQ(g.Component(i).keys[1].value, 5.0 * (i + 1)) << i;
        EXPECT_EQ(g.Component(i).keys[1].ease, 0) << i;
    }
}

TEST_F(ParamKeyDialog, OkOnUntouchedInexactValuesAddsNoStep) {
    // Values and eases that no short text shows exactly must come back unchanged.
    ParamGroup_cls g("G", {"X"}, UPD_VIEWS, 1);
    Parameter_cls& p = g.Component(0);
    // keys[0] is the key at time 0 that the group starts with.
    p.keys[0].type = PKT_HERMITE_SEMIAUTO;
    p.keys[0].ease = 1.0 / 3;
    p.AddKey(1, 1.0 / 7, PKT_LINEAR, 0, 0);
    // 0.1 + 0.2 is not exactly 0.3 as a double; added at 0.3, this key becomes keys[1] and the one
    // at t 1 moves to keys[2].
    p.AddKey(0.3, 0.1 + 0.2, PKT_HERMITE_SEMIAUTO, 0, 0);
    p.keys[1].ease = 47.123456789;  // past the slider's end
    g.header = header;
    GdCurrentTime = 0.3;
    testsupport::SetModalAnswer(wxID_OK);
    // Every field is committed as shown: a value that does not survive as text would change the
    // key and push a step.
    keydialogtest::KeyDialogHook hook([](MultiInputDialog_cls& d) { d.panel->CommitItems(MI_ALL_ITEMS, true); });
    EditKeyDialog(g, wxPoint(0, 0), 0, 0, 30, 0.3);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
    EXPECT_EQ(p.keys[1].ease, 47.123456789);
    GdCurrentTime = 0.65;
    // No key stands at 0.65, so the dialog shows the curve's values; OK on them keys nothing,
    // leaving three keys.
    EditKeyDialog(g, wxPoint(0, 0), 0, 0, 65, 0.65);  // between keys, no key at t
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
    EXPECT_EQ(p.GetKeyCount(), 3);
}

TEST_F(ParamKeyDialog, ValuesShowWholeAndReadableAndOkKeepsThemExactly) {
    // Values a curve works out carry every digit a double holds: each field writes its value
    // "%g", whole within the field, and OK with the fields as written changes nothing.
    ParamGroup_cls g("Light0 Position", {"X", "Y"}, UPD_VIEWS, 1);
    g.Component(0).AddKey(0.5, -11.30235691353567, PKT_LINEAR, 0, 0);
    g.Component(1).AddKey(0.5, 1.4142135623730951, PKT_LINEAR, 0, 0);
    g.header = header;
    GdCurrentTime = 0.5;
    wxString shown[2];
    bool whole[2] = {false, false};
    // wxID_NONE lets the dialog really run modally, for the driver to act on.
    testsupport::SetModalAnswer(wxID_NONE);  // the dialog really runs
    {
        // The block ends the driver before the results are checked.
        testsupport::ModalDialogDriver driver(
            [&](wxDialog& d) {
                auto& dialog = static_cast<MultiInputDialog_cls&>(d);
                for (int i = 0; i < 2; ++i) {
                    auto* entry = dynamic_cast<wxTextCtrl*>(dialog.panel->GetItemControl(ValueItem(i)));
                    ASSERT_NE(entry, nullptr);
                    shown[i] = entry->GetValue();
                    // Whole when the width the toolkit needs for this text fits inside the field's
                    // width.
                    whole[i] = entry->GetSizeFromTextSize(entry->GetTextExtent(shown[i]).x).x <= entry->GetSize().x;
                }
                // OK is pressed by processing its button event, so the dialog closes through its
                // own handler.
                wxCommandEvent ok(wxEVT_BUTTON, dialog.okButton->GetId());
                ok.SetEventObject(dialog.okButton);
                dialog.okButton->GetEventHandler()->ProcessEvent(ok);
            },
            "the key dialog");
        EditKeyDialog(g, wxPoint(0, 0), 0, 0, 50, 0.5);
    }
    testsupport::SetModalAnswer(wxID_OK);
    // "%g" keeps six significant digits: -11.30235691353567 shows as -11.3024, and
    // 1.4142135623730951 as 1.41421.
    EXPECT_EQ(shown[0], "-11.3024");
    EXPECT_EQ(shown[1], "1.41421");
    EXPECT_TRUE(whole[0]) << "\"" << shown[0] << "\" does not show whole";
    EXPECT_TRUE(whole[1]) << "\"" << shown[1] << "\" does not show whole";
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
    // Exact equality: the fields show rounded text, yet OK leaves the stored doubles untouched.
    EXPECT_EQ(g.Component(0).GetValue(0.5, -1), -11.30235691353567);
    EXPECT_EQ(g.Component(1).GetValue(0.5, -1), 1.4142135623730951);
}

}  // namespace
