// An image sequence written from the main view while the timeline plays: the file-name
// pattern, the numbering, the sizes, and the rule that decides which frames are written.
#pragma once

#include <vector>

#include <wx/string.h>

#include "common/ConfItem.h"
#include "common/ConfItemGroup.h"
#include "common/FileSequence.h"
#include "view/ImageSaver.h"

/// The settings and run state of an image sequence, without windows. The dialog
/// controller (ImgSequence_cls, view/gui/ImgSequence.h) adds the dialog. GUI thread only.
class CaptureSequence_cls {
public:
    /// Pattern `directory` + "/Preview%04d.png"; `directory` "" takes the working directory.
    explicit CaptureSequence_cls(const wxString& directory = wxString());
    virtual ~CaptureSequence_cls() = default;

    /// Preview width, height and view angle; with `alsoOutput` the output size too. Calls
    /// ViewSizeChanged() when any of them changed.
    void SetViewSize(int width, int height, float angle, bool alsoOutput);
    /// Derives the pattern from the remembered snapshot path: nothing for "" or "None"; a
    /// name exactly "snapshot" becomes "preview%04d" (same directory and extension); any
    /// other path is taken as it is, so "/out/shot.png" stays unnumbered (CheckPattern
    /// then says PATTERN_NOT_NUMBERED).
    void SetPathFromSnapshot(const wxString& path);
    /// Takes `pattern` (the dialog's file-name text) as the sequence path.
    void SetPattern(const wxString& pattern) { files.SetPath(pattern); }

    /// What the pattern allows, with a message for the user in `message`:
    /// PATTERN_OK numbered; PATTERN_NOT_NUMBERED no number field (ask for the "%04d" tag);
    /// PATTERN_EMPTY no name at all.
    enum PatternState { PATTERN_OK = 0, PATTERN_NOT_NUMBERED, PATTERN_EMPTY };
    PatternState CheckPattern(wxString* message = nullptr) const;
    /// Numbers an unnumbered name: prefix + "%04d" + extension.
    void AppendFourDigitTag() { files.SetFourDigitPath(); }

    /// Whether the output size can be written (both sides at least 1 pixel); otherwise a
    /// message for the user in `message`.
    bool CheckOutputSize(wxString* message = nullptr) const;

    /// Why the files of a run cannot be written (the first file's extension names no image
    /// format, its folder is missing or closed to writing), with a message for the user in
    /// `message`; true when nothing stands in the way. A run checks it before it starts.
    bool CheckTarget(wxString* message = nullptr) const;

    /// A run begins: last index := 0, no eye has written a frame yet, no failure told.
    void BeginCapture() {
        lastIndex = 0;
        for (int& i : lastIndexOfEye) i = -1;
        failureTold = false;
    }
    /// Name of the frame saved last: member last index + initial number; eye 1 tags "L",
    /// eye 2 "R", other eyes nothing; ".png" appended when the name has no extension, as
    /// the writer writes it.
    wxString FrameFileName() const;
    /// Name for step `stepIndex` and `eye` (the same rule, without saving anything).
    wxString FileNameFor(int stepIndex, int eye) const;
    /// The files that a frame of `stepIndex` written once by each of `eyes` would replace:
    /// those of its names that exist as regular files, in the order of `eyes`, each once.
    std::vector<wxString> FilesReplacedBy(int stepIndex, const std::vector<int>& eyes) const {
        return FilesReplacedBy(std::vector<int>{stepIndex}, eyes);
    }
    /// The same for a run writing the frames of `stepIndices` (in that order).
    std::vector<wxString> FilesReplacedBy(const std::vector<int>& stepIndices, const std::vector<int>& eyes) const;
    /// Whether a frame of `stepIndex` seen by `eye` is written: not when the step lies below
    /// the last one that eye wrote (a repeat wrapped to the start; for a stereo pair each
    /// eye keeps its own, so neither half of a pair is written twice).
    bool WouldSave(int stepIndex, int eye) const;
    /// Saves one frame through `saver` (view buffer at any size, overlay RGBA at the output
    /// size or empty) unless WouldSave says no; true in both cases unless the save failed to
    /// start. An output size below 1 x 1 writes nothing and returns false.
    bool SaveFrame(ImageSaver_cls& saver, CapturedPixels view, CapturedPixels overlay,
                   int stepIndex, int eye, bool sideBySide);

    FileSequence_cls files;          ///< path, pattern, digit count (-1: not numbered)
    /// The initial number and the output size, written into projects (after the exposure
    /// settings) and read from any file. The dialog sets the initial number anew each time
    /// it is opened.
    ConfItemGroup_cls group;
    ConfItemINT_cls initialNumber;   ///< "ImgSequenceInitNum=", added to every file number
    int lastIndex = 0;               ///< step index of the frame saved last
    int lastEye = -1;                ///< eye of the frame saved last
    int lastIndexOfEye[7] = {-1, -1, -1, -1, -1, -1, -1};  ///< last step written per eye (0..6)
    bool running = false;            ///< a run is under way
    bool snapOnly = false;           ///< the run saves one frame and ends
    bool failureTold = false;        ///< a frame of this run failed and the user was told
    int previewWidth = 640;          ///< size of the view that draws the sequence (shown)
    int previewHeight = 480;
    float previewAngle = 35.0f;      ///< view angle of that view (shown)
    ConfItemINT_cls outputWidth;     ///< "ImgSequenceOutputWidth=" 640: size of the written
    ConfItemINT_cls outputHeight;    ///< "ImgSequenceOutputHeight=" 480:  images, 0..4096

protected:
    /// Called when SetViewSize changed the preview values (`outputToo`: the output size may
    /// have changed as well); the dialog controller refreshes a shown dialog.
    virtual void ViewSizeChanged(bool outputToo) { (void)outputToo; }
};

/// The sequence the main view is capturing for, or null.
extern CaptureSequence_cls* GpCaptureSequence;
