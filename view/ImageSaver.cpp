// The image saver and its writer thread.
#include "view/ImageSaver.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include <wx/thread.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "common/PathParts.h"
#include "platform/ProgramPaths.h"
#include "platform/Trace.h"

// Defined at namespace scope, so its destructor runs at process exit and waits there for any
// writer still running.
ImageSaver_cls GoImageSaver;

// ---------------------------------------------------------------------------------------
// Pixel buffers

void CapturedPixels::Allocate(int w, int h, int ch) {
    // Negative sizes become 0, so the byte count below cannot wrap, and a zero side gives an empty
    // buffer that Valid rejects.
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    channels = ch;
    try {
        // For example 1920 x 1080 x 4 channels allocates 8,294,400 zeroed bytes.
        bytes.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(ch), 0);
    } catch (const std::bad_alloc&) {
        // No memory for the picture: an empty buffer, which the saver skips and reports.
        platform::Trace("malloc retry failed!!");
        // The size fields stay set while the bytes are released, so the size no longer matches the
        // bytes and Valid returns false.
        bytes.clear();
        bytes.shrink_to_fit();
    }
}

// Both the channel count and the exact byte count are checked; a 2 x 2 RGBA buffer must hold
// exactly 16 bytes.
bool CapturedPixels::Valid() const {
    return width > 0 && height > 0 && (channels == 3 || channels == 4) &&
           bytes.size() == static_cast<size_t>(width) * static_cast<size_t>(height) *
                               static_cast<size_t>(channels);
}

namespace {

// The same pixels with three channels (alpha dropped); an RGB buffer is moved through.
CapturedPixels ToRGB(CapturedPixels in) {
    // The parameter is taken by value, so callers pass std::move and an RGB buffer goes through
    // without a copy.
    if (in.channels == 3) return in;
    CapturedPixels out;
    out.Allocate(in.width, in.height, 3);
    // Without memory for the copy the invalid buffer is returned, and RunJobBody then reports "no
    // picture to save".
    if (!out.Valid()) return out;
    const size_t n = static_cast<size_t>(in.width) * static_cast<size_t>(in.height);
    // Pixel i is read at offset i x channels and written at i x 3; for RGBA the fourth byte is
    // dropped.
    for (size_t i = 0; i < n; ++i) std::memcpy(&out.bytes[i * 3], &in.bytes[i * in.channels], 3);
    return out;
}

// Weighted mean of the source rectangle [x0, x1] x [y0, y1] (box filter).
void AveragePixel(int sw, int sh, double x0, double y0, double x1, double y1,
                  const unsigned char* src, unsigned char* out) {
    // Pulls the far edges just inside the source so the loops never reach row sh or column sw;
    // with sh = 4 and y1 = 4 the last row gets weight 0.999.
    if (y1 >= sh) y1 = sh - 0.001;
    if (x1 >= sw) x1 = sw - 0.001;
    double sum[3] = {0, 0, 0};
    double weightSum = 0;
    // Each row gets its overlap with [y0, y1] as weight: y0 = 1.5, y1 = 3.25 gives rows 1, 2, 3
    // weights 0.5, 1 and 0.25. Rows outside the source are skipped, and dividing by weightSum
    // renormalises what remains.
    for (int r = static_cast<int>(std::floor(y0)); r <= y1; ++r) {
        if (r < 0 || r >= sh) continue;
        double wy = y0 > r ? 1.0 - (y0 - r) : 1.0;
        if (y1 - r < 1.0) wy -= (r + 1.0 - y1);
        for (int c = static_cast<int>(std::floor(x0)); c <= x1; ++c) {
            if (c < 0 || c >= sw) continue;
            double wx = x0 > c ? 1.0 - (x0 - c) : 1.0;
            if (x1 - c < 1.0) wx -= (c + 1.0 - x1);
            const double w = wx * wy;
            // A bound on a whole number gives that row or column zero weight (y1 = 3.0 makes row 3
            // weigh 0), so it is skipped.
            if (w <= 0) continue;
            // The source is read as 3 bytes per pixel; Resample only calls this with an RGB
            // source.
            const unsigned char* p = src + (static_cast<size_t>(r) * sw + c) * 3;
            sum[0] += w * p[0];
            sum[1] += w * p[1];
            sum[2] += w * p[2];
            weightSum += w;
        }
    }
    for (int k = 0; k < 3; ++k) {
        // A tiny lift keeps a uniform area's mean from truncating one step low.
        const double v = weightSum > 0 ? sum[k] / weightSum + 1e-9 : 0.0;
        // Clamping before the cast keeps out-of-range values defined; an area with no weight at
        // all comes out black.
        out[k] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

// A writer: runs one job, sets its done flag, tells the notifier, ends. Joinable, so
// that its end is complete (the toolkit's own bookkeeping included) once it is joined.
class ThreadSave_cls : public wxThread {
public:
    // Joinable, so the thread object stays alive after Entry returns and Collect joins and deletes
    // it.
    ThreadSave_cls(ImageWriteJob* job, ImageEncoder_cls* encoder, std::function<void()> notify)
        : wxThread(wxTHREAD_JOINABLE), job_(job), encoder_(encoder), notify_(std::move(notify)) {}

protected:
    ExitCode Entry() override {
        ImageSaver_cls::RunJob(*job_, encoder_);
        // The release store pairs with the acquire load in WriterRunning, so the GUI thread sees
        // written, writtenPath and error once it sees done. After this store the GUI thread may
        // destroy the job, which is why only the thread's own notify_ copy is used afterwards.
        job_->done.store(true, std::memory_order_release);  // the job is not touched again
        if (notify_) notify_();
        return nullptr;
    }

private:
    ImageWriteJob* job_;
    ImageEncoder_cls* encoder_;
    std::function<void()> notify_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Saver

ImageSaver_cls::ImageSaver_cls() {
    // Ranges are set before the items are registered; registration order is the order of the lines
    // WriteConfig writes.
    jpegQuality.SetRange(0, 100);
    multiThread.SetRange(0, 1);
    group.Register(&jpegQuality, "ImageJpegQuality=", "95");
    group.Register(&multiThread, "ImageMultiThrad=", "1");
}

// Waiting here keeps the writer thread from using a job that the saver is about to destroy.
ImageSaver_cls::~ImageSaver_cls() { WaitForWriter(); }

bool ImageSaver_cls::ReadConfig(const wxString& line) { return group.OfferLine(line); }

wxString ImageSaver_cls::WriteConfig() const { return group.WriteAll(); }

ImageFileFormat ImageSaver_cls::FormatOf(const wxString& path) {
    // Lower-casing makes ".PNG" and ".Jpeg" match; the extension is compared with its leading dot.
    wxString ext = PathParts_cls(path).extension.Lower();
    if (ext == ".png") return IMG_FORMAT_PNG;
    if (ext == ".jpg" || ext == ".jpeg") return IMG_FORMAT_JPEG;
    if (ext == ".tif" || ext == ".tiff") return IMG_FORMAT_TIFF;
    if (ext == ".bmp") return IMG_FORMAT_BMP;
    return IMG_FORMAT_UNKNOWN;
}

wxString ImageSaver_cls::WithDefaultExtension(const wxString& path) {
    // An empty path stays empty so that TargetProblem can report the missing name; "shot" becomes
    // "shot.png" and "shot.bmp" is unchanged.
    if (path.empty() || !PathParts_cls(path).extension.empty()) return path;
    return path + ".png";
}

wxString ImageSaver_cls::TargetProblem(const wxString& path) {
    if (path.empty() || PathParts_cls(path).name.empty())
        return wxGetTranslation("No file name is given for the image.");
    const wxString file = WithDefaultExtension(path);
    const PathParts_cls parts(file);
    // An existing but unknown extension is kept, so "a.gif" stays "a.gif" and is rejected here.
    if (FormatOf(file) == IMG_FORMAT_UNKNOWN)
        return wxString::Format(wxGetTranslation("\"%s\" cannot be written: images are saved as PNG (.png), "
                                                 "JPEG (.jpg), TIFF (.tif) or BMP (.bmp), and \"%s\" is none of them."),
                                file, parts.extension);
    wxString folder = parts.directory;
    // When the path starts with "/" and has no directory part, the root folder is checked.
    if (folder.empty() && file.StartsWith("/")) folder = "/";
    const std::string why = platform::FolderWriteProblem(folder.utf8_string());
    // An empty reason from FolderWriteProblem means the folder can be written into.
    if (why.empty()) return wxString();
    return wxString::Format(wxGetTranslation("\"%s\" cannot be written: the folder \"%s\": %s."), file,
                            folder.empty() ? wxString(".") : folder, wxString::FromUTF8(why));
}

int ImageSaver_cls::SnapshotWidth(int windowWidth) {
    // For example 1023 becomes 1016; widths under 8 are kept so the result is never 0.
    if (windowWidth < 8) return windowWidth;
    return windowWidth - windowWidth % 8;
}

bool ImageSaver_cls::ProposeSnapshot(const wxString& current, wxString& directory,
                                     wxString& fileName) {
    directory.clear();
    fileName.clear();
    // Both outputs are already cleared, so an empty remembered path presets nothing.
    if (current.empty()) return false;
    if (current == "None") {
        fileName = "snapshot.png";
        return true;
    }
    const PathParts_cls parts(current);
    directory = parts.directory;
    fileName = parts.name + parts.extension;
    return true;
}

CapturedPixels ImageSaver_cls::Resample(const CapturedPixels& source, int W, int H) {
    CapturedPixels out;
    // The output is allocated first: an invalid output is returned empty, while an invalid or
    // non-RGB source leaves an all-zero W x H picture.
    out.Allocate(W, H, 3);
    if (!out.Valid() || !source.Valid() || source.channels != 3) return out;
    const int SW = source.width;
    const int SH = source.height;
    const double w = W;
    const double h = H;
    for (int i = 0; i < H; ++i) {
        for (int j = 0; j < W; ++j) {
            double x0, y0, x1, y1;
            // Coordinates are scaled by the larger output side and centred on the other axis. With
            // W = 100, H = 200 and a 400 x 400 source, columns 100 to 300 are used and each output
            // pixel averages 2 x 2 source pixels.
            if (W < H) {
                y0 = i / h * SH;
                y1 = y0 + SH / h;
                x0 = (j / h + (1.0 - w / h) / 2.0) * SW;
                x1 = x0 + SW / h;
            } else {
                // With W = 200, H = 100 and a 400 x 400 source, rows 100 to 300 are used. Square
                // outputs take this branch and need no offset.
                y0 = (i / w + (1.0 - h / w) / 2.0) * SH;
                y1 = y0 + SH / w;
                x0 = j / w * SW;
                x1 = x0 + SW / w;
            }
            AveragePixel(SW, SH, x0, y0, x1, y1, source.bytes.data(),
                         &out.bytes[(static_cast<size_t>(i) * W + j) * 3]);
        }
    }
    return out;
}

void ImageSaver_cls::BlendOverlay(CapturedPixels& picture, const CapturedPixels& overlay,
                                  int layout) {
    if (!picture.Valid() || !overlay.Valid() || picture.channels != 3 || overlay.channels != 4 ||
        picture.width != overlay.width || picture.height != overlay.height)
        return;
    const int W = picture.width;
    auto blend = [](const unsigned char* o, unsigned char* p) {
        // For o = 200, alpha 128 and p = 100: a is about 0.502, 100.39 + 49.80 = 150.19, truncated
        // to 150.
        const double a = o[3] / 255.0;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(o[k] * a + p[k] * (1.0 - a));
    };
    for (int i = 0; i < picture.height; ++i) {
        const unsigned char* orow = &overlay.bytes[static_cast<size_t>(i) * W * 4];
        unsigned char* prow = &picture.bytes[static_cast<size_t>(i) * W * 3];
        // Layout 1 with W = 8: overlay columns 0, 2, 4, 6 land on 0 to 3 and again on 4 to 7; odd
        // overlay columns are not used. The bound check matters only for odd widths.
        if (layout == 1) {
            for (int j = 0; j < W; j += 2) {
                blend(orow + j * 4, prow + (j / 2) * 3);
                if (j / 2 + W / 2 < W) blend(orow + j * 4, prow + (j / 2 + W / 2) * 3);
            }
        } else {
            for (int j = 0; j < W; ++j) blend(orow + j * 4, prow + j * 3);
        }
    }
}

std::vector<unsigned char> ImageSaver_cls::TopDownRGB(const CapturedPixels& picture) {
    std::vector<unsigned char> out;
    if (!picture.Valid()) return out;
    const size_t row = static_cast<size_t>(picture.width) * 3;
    out.resize(row * picture.height);
    for (int r = 0; r < picture.height; ++r) {
        const unsigned char* src =
            &picture.bytes[static_cast<size_t>(picture.height - 1 - r) * picture.width * picture.channels];
        unsigned char* dst = &out[row * r];
        if (picture.channels == 3) {
            std::memcpy(dst, src, row);
        } else {
            for (int c = 0; c < picture.width; ++c) std::memcpy(dst + c * 3, src + c * picture.channels, 3);
        }
    }
    return out;
}

void ImageSaver_cls::RunJob(ImageWriteJob& job, ImageEncoder_cls* encoder) {
    try {
        RunJobBody(job, encoder);
    } catch (const std::bad_alloc&) {
        // Only allocation failure is caught; the job then counts as failed and Collect reports it.
        job.written = false;
        job.error = "out of memory";
        platform::Trace("ImgOutputFailed!!");
    }
}

void ImageSaver_cls::RunJobBody(ImageWriteJob& job, ImageEncoder_cls* encoder) {
    job.written = false;
    // Set first, so every failure message can name the path, even for a job that stops early.
    job.writtenPath = WithDefaultExtension(job.path);
    if (job.source.Valid()) {
        // The resampled buffer replaces picture, and source is emptied at once so both buffers are
        // never held longer than needed.
        job.picture = Resample(ToRGB(std::move(job.source)), job.width, job.height);
        job.source = CapturedPixels();
    }
    if (!job.picture.Valid()) {
        platform::Trace("Image Save Skipped!!");
        job.error = "no picture to save";
        return;
    }
    // A window capture may be RGBA, and BlendOverlay needs three channels.
    job.picture = ToRGB(std::move(job.picture));
    if (job.overlay.Valid()) BlendOverlay(job.picture, job.overlay, job.overlayLayout);
    job.overlay = CapturedPixels();

    const int width = job.picture.width;
    const int height = job.picture.height;
    const std::vector<unsigned char> rgb = TopDownRGB(job.picture);
    // Once the flipped copy exists the picture is released, so the encoder runs with just the
    // top-down bytes alive.
    job.picture = CapturedPixels();
    const ImageFileFormat format = FormatOf(job.writtenPath);
    platform::Trace("Saving");
    if (format == IMG_FORMAT_UNKNOWN) {
        job.error = "the extension names no known image format (png, jpg, tif, bmp)";
    } else if (!encoder) {
        job.error = "no image encoder is installed";
    } else {
        // The encoder receives job.error to fill with its reason when it returns false.
        job.written = encoder->Encode(job.writtenPath, format, rgb.data(), width, height,
                                      job.jpegQuality, job.error);
    }
    if (!job.written) platform::Trace("ImgOutputFailed!!");
    platform::Trace("Saving End");
    std::fflush(stdout);
}

void ImageSaver_cls::Collect() {
    if (thread_) {
        // The done flag is set: the join only waits for the thread's last few steps.
        thread_->Wait(wxTHREAD_WAIT_BLOCK);
        delete thread_;
        thread_ = nullptr;
    }
    // Nothing was started, or the last job has already been collected.
    if (!slot_) return;
    ++finished_;
    std::unique_ptr<ImageWriteJob> job = std::move(slot_);
    if (!job->written) {
        // Failures are queued for TakeFailures and TakeFailedWrites; onWritten is skipped for
        // them.
        failures_.push_back({"ImgOutputFailed!!\n" + job->writtenPath + "\n" + wxString::FromUTF8(job->error),
                             job->sequenceFrame});
    } else if (job->onWritten) {
        // Collect runs only from GUI-thread members, so onWritten runs on the GUI thread.
        job->onWritten();
    }
}

bool ImageSaver_cls::WriterRunning() const {
    // A collected job leaves slot_ empty, so this is false both when idle and when a finished job
    // is waiting for collection.
    return slot_ && !slot_->done.load(std::memory_order_acquire);
}

bool ImageSaver_cls::PollWriter() {
    if (WriterRunning()) return false;
    Collect();
    return true;
}

void ImageSaver_cls::WaitForWriter() {
    while (WriterRunning()) wxMilliSleep(3);
    Collect();
}

std::vector<wxString> ImageSaver_cls::TakeFailures() {
    std::vector<wxString> out;
    // Both accessors drain the one failures_ list, so a message is returned by only one of them.
    for (const ImageWriteFailure& f : TakeFailedWrites()) out.push_back(f.message);
    return out;
}

std::vector<ImageWriteFailure> ImageSaver_cls::TakeFailedWrites() {
    std::vector<ImageWriteFailure> out;
    out.swap(failures_);
    return out;
}

void ImageSaver_cls::Start(std::unique_ptr<ImageWriteJob> job, bool waitForIt) {
    // The quality is copied when the job starts, so a later change of the setting does not affect
    // a running write.
    job->jpegQuality = jpegQuality.value;
    // The slot must be free here; both callers call WaitForWriter first, which collects the
    // previous job.
    slot_ = std::move(job);
    auto* thread = new ThreadSave_cls(slot_.get(), encoder_, notify_);
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        // No writer thread: the work is done here instead.
        delete thread;
        // With no thread, the job runs synchronously; thread_ stays null, so Collect skips the
        // join, and the notifier is not called.
        RunJob(*slot_, encoder_);
        slot_->done.store(true, std::memory_order_release);
    } else {
        thread_ = thread;
    }
    if (waitForIt) WaitForWriter();
}

bool ImageSaver_cls::SaveWindow(CapturedPixels picture, const wxString& path, std::function<void()> onWritten) {
    // Collecting the previous job first frees the single slot and runs its onWritten or records
    // its failure.
    WaitForWriter();
    if (!picture.Valid()) {
        platform::Trace("Image Save Skipped!!");
        return false;
    }
    auto job = std::make_unique<ImageWriteJob>();
    job->width = picture.width;
    job->height = picture.height;
    job->path = path;
    // The output size is the capture's own, so RunJobBody does no resampling for it.
    job->picture = std::move(picture);
    job->onWritten = std::move(onWritten);
    Start(std::move(job), false);
    return true;
}

bool ImageSaver_cls::SaveFBO(CapturedPixels view, CapturedPixels overlay, int width, int height,
                             const wxString& path, bool sideBySide) {
    WaitForWriter();
    if (!view.Valid() || width <= 0 || height <= 0) {
        platform::Trace("Image Save Skipped!!");
        return false;
    }
    auto job = std::make_unique<ImageWriteJob>();
    job->width = width;
    job->height = height;
    job->path = path;
    job->overlayLayout = sideBySide ? 1 : 0;
    job->sequenceFrame = true;
    // An overlay with the wrong size or channel count is dropped, and the frame is saved without
    // it.
    if (overlay.Valid() && overlay.channels == 4 && overlay.width == width &&
        overlay.height == height)
        job->overlay = std::move(overlay);
    // A view already at the output size is kept as the picture; otherwise it is resampled on the
    // writer thread.
    if (view.width == width && view.height == height)
        job->picture = std::move(view);
    else
        job->source = std::move(view);
    // With "ImageMultiThrad=" at 0 the call returns only after the frame is written and collected.
    Start(std::move(job), multiThread.value == 0);
    return true;
}
