// POV-Ray controller: settings, file names, .ini file, scene text pieces, animation run and
// render runner.
#include "scene/PovRayCtrl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "common/GLCamera.h"
#include "common/GLProjection.h"
#include "common/UserPattern.h"
#include "platform/AtomicFile.h"
#include "platform/ChildProcess.h"
#include "platform/FileNumbers.h"
#include "platform/ProgramPaths.h"
#include "platform/Trace.h"
#include "scene/PovFocalBlurSettings.h"
#include "scene/PovOutputSettings.h"
#include "scene/PovPhotonsSettings.h"
#include "scene/PovRadiositySettings.h"
#include "scene/PovRayHost.h"
#include "scene/PovRegionSettings.h"
#include "scene/PovSceneSources.h"
#include "scene/PovText.h"
#include "scene/PovTraceSettings.h"
#include "scene/ThreadPovRay.h"

PovRayCtrl_cls* GpPovRayCtrlSelf = nullptr;
PovRayCtrl_cls* GpPovRayCtrl = nullptr;

std::string PovRenderCommand_cls::Text() const {
    std::string s = program;
    for (const std::string& a : args) s += " " + a;
    return s;
}

PovRayCtrl_cls::PovRayCtrl_cls() {
    output = std::make_unique<PovOutputSettings_cls>(this);
    radiosity = std::make_unique<PovRadiositySettings_cls>(this);
    region = std::make_unique<PovRegionSettings_cls>(this);
    photons = std::make_unique<PovPhotonsSettings_cls>();
    trace = std::make_unique<PovTraceSettings_cls>(output.get());
    focalBlur = std::make_unique<PovFocalBlurSettings_cls>();
    SetDefaults();
    GpPovRayCtrlSelf = this;
}

PovRayCtrl_cls::~PovRayCtrl_cls() {
    StopRender();
    if (GpPovRayCtrlSelf == this) GpPovRayCtrlSelf = nullptr;
}

void PovRayCtrl_cls::SetDefaults() {
    snapshotNumber = 0;
    const std::string cwd = platform::WorkingDirectory();
    const wxString work = cwd.empty() ? wxString() : wxString::FromUTF8(cwd + "/POV");
    pathsGroup.Clear();
    pathsGroup.Register(&pathPovRay, "PathPovRay=", "/usr/bin/povray");
    pathsGroup.Register(&pathPovWork, "PathPovWork=", "");
    pathPovWork.text = work;
    pathsGroup.Register(&filePovSnap, "FilePovSnap=", "povsnap%04d");
    pathsGroup.Register(&filePovAnim, "FilePovAnim=", "povanim%04d");
    optionsGroup.Clear();
    povTweaks.SetRange(0, 1);
    optionsGroup.Register(&povTweaks, "PovTweaks=", "0");
    optionsGroup.Register(&useCommonSceneFile, "UseCommonSceneFile=", "1");
}

std::vector<ConfItemGroup_cls*> PovRayCtrl_cls::AllGroups() {
    return {&pathsGroup,      &optionsGroup,     &radiosity->items, &region->items,
            &photons->items,  &focalBlur->items, &output->items,    &trace->items};
}

bool PovRayCtrl_cls::ReadConfig(const wxString& line) {
    bool taken = pathsGroup.OfferLine(line);
    taken |= optionsGroup.OfferLine(line);
    taken |= radiosity->ReadText(line);
    taken |= region->ReadText(line);
    taken |= photons->ReadText(line);
    taken |= focalBlur->ReadText(line);
    taken |= output->ReadText(line);
    taken |= trace->ReadText(line);
    return taken;
}

wxString PovRayCtrl_cls::WriteConfig() const {
    return pathsGroup.WriteAll() + optionsGroup.WriteAll() + radiosity->WriteText() +
           region->WriteText() + photons->WriteText() + focalBlur->WriteText() +
           output->WriteText() + trace->WriteText();
}

wxString PovRayCtrl_cls::WritePathConfig() const {
    return pathPovRay.WriteLine() + pathPovWork.WriteLine();
}

void PovRayCtrl_cls::ReadControls() {
    if (host_) host_->ReadControls();
}

void PovRayCtrl_cls::UpdateBusyState() {
    if (host_) host_->UpdateBusyState();
}

wxString PovRayCtrl_cls::GetPathPrefix(bool absolute) const {
    return absolute ? pathPovWork.text + "/" : wxString("./");
}

wxString PovRayCtrl_cls::GetPovFileName(int kind, int number) {
    ReadControls();
    if (kind == FILE_COMMON)
        return output->fileAbsolute.value ? pathPovWork.text + "/CommonScene.pov" : wxString("CommonScene.pov");
    if (number == -1) number = kind == FILE_SNAPSHOT ? snapshotNumber : animCounter;
    const wxString& pattern = kind == FILE_SNAPSHOT ? filePovSnap.text : filePovAnim.text;
    bool ok = false;
    wxString name = UserPattern_cls::ExpandOne(pattern, number, &ok);
    if (!ok) {
        // A pattern that holds no single number still names distinct files.
        name << number;
    }
    return pathPovWork.text + "/" + name;
}

wxString PovRayCtrl_cls::MakeRelativePath(const wxString& path) const {
    const wxString prefix = pathPovWork.text + "/";
    if (!pathPovWork.text.empty() && path.StartsWith(prefix)) return path.Mid(prefix.length());
    return path;
}

bool PovRayCtrl_cls::WriteIni(const wxString& iniPath, std::string* failure) {
    wxString text = output->IniText(iniPath) + radiosity->IniText();
    text << "#Initial_Frame=0\n#Final_Frame=10\n#Subset_Start_Frame=0\n#Subset_End_Frame=9\n";
    platform::MakeDirectories(pathPovWork.text.utf8_string());
    std::string why;
    const bool ok = WriteWholeFile(iniPath.utf8_string(), text.utf8_string(), why);
    if (failure) *failure = why;
    return ok;
}

bool PovRayCtrl_cls::WriteWholeFile(const std::string& path, const std::string& bytes, std::string& failure) {
    return ReplaceFile(path, failure, [&bytes](std::FILE* f) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
}

bool PovRayCtrl_cls::ReplaceFile(const std::string& path, std::string& failure,
                                 const std::function<bool(std::FILE*)>& write) {
    AtomicWriteReport report;
    if (AtomicFile_cls::WriteWith(path, write, report)) return true;
    failure = "cannot write " + path + ": " + report.reason;
    if (report.kept) failure += "\n" + AtomicWriteReport::KeptLine();
    return false;
}

wxString PovRayCtrl_cls::WriteGlobalSettings(const wxString& backgroundRGB) const {
    wxString s = "global_settings {\n";
    s << trace->PovGlobalText() << radiosity->PovGlobalText() << photons->PovGlobalText() << "}\n";
    s << "background {" << backgroundRGB << "}\n";
    return s;
}

wxString PovRayCtrl_cls::WriteCameraAngle(double angle, bool fisheye) {
    const wxString a = wxString(platform::FormatF(angle, 6));
    wxString s = "#declare CameraAngle=\n";
    if (fisheye) s << a;
    else s << "2 * 180 * atan2( tan (pi*" << a << "/360) * image_width / image_height, 1) / pi";
    s << ";\n#if (CameraAngle < 0)\n#declare CameraAngle = CameraAngle+180;\n#end\n\n";
    return s;
}

void PovViewCamera_cls::KeepInside(const double centre[3], double radius) {
    const double* p = camera.pose.position;
    const double* u = camera.frame.direction;
    double q[3], along = 0.0, qq = 0.0, uu = 0.0;
    for (int k = 0; k < 3; ++k) {
        q[k] = p[k] - centre[k];
        along += q[k] * u[k];
        qq += q[k] * q[k];
        uu += u[k] * u[k];
    }
    // A little short of the surface, so the start is not lost in the numbers of the text.
    const double r = radius * 0.999;
    if (!(uu > 0.0) || !(qq < r * r)) return;
    // The step s back along -u where |q - s u| = r: the larger root of
    // uu s^2 - 2 (q.u) s + (qq - r^2) = 0, which is positive as the camera is inside.
    const double s = (along + std::sqrt(along * along - uu * (qq - r * r))) / uu;
    orthoBack = std::max(0.0, std::min(orthoBack, s));
}

wxString PovRayCtrl_cls::WriteCamera(const PovViewCamera_cls& view) const {
    const GLCamera_cls& camera = view.camera;
    float location[3], lookAt[3], sky[3];
    const double reach = 2.0 * camera.PivotDistance();
    // POV-Ray's spherical camera turns its azimuth the other way round from the cameras
    // that take their handedness from `right`: with its sky pointing down (and the same
    // right vector) its picture comes out upright and unmirrored.
    const double skySign = view.type == POV_CAMERA_SPHERICAL ? -1.0 : 1.0;
    // An orthographic view also draws what lies behind its camera, up to its depth range;
    // POV-Ray's orthographic rays start at the location, so the location steps back that far
    // (the parallel rays show the same picture from there), but not out of a background dome.
    const double back = view.type == POV_CAMERA_ORTHOGRAPHIC ? view.orthoBack : 0.0;
    for (int i = 0; i < 3; ++i) {
        location[i] = float(camera.pose.position[i] - back * camera.frame.direction[i]);
        lookAt[i] = float(camera.pose.position[i] + reach * camera.frame.direction[i]);
        sky[i] = float(skySign * camera.frame.up[i] + 0.0);  // no "-0" in the text
    }
    // A camera at its pivot would look at its own position, which POV-Ray cannot aim.
    if (reach <= 0.0)
        for (int i = 0; i < 3; ++i) lookAt[i] = float(camera.pose.position[i] + camera.frame.direction[i]);
    static const char* const kProjection[] = {"\tperspective", "\torthographic", "\tfisheye", "\tspherical"};
    const int type = view.type >= POV_CAMERA_PERSPECTIVE && view.type <= POV_CAMERA_SPHERICAL ? view.type : 0;
    wxString s = wxString("camera {\n") + kProjection[type] + "\n";
    s << PovVector3f("\tlocation", location, 5) << "\n";
    s << PovVector3f("\tlook_at", lookAt, 5) << "\n";
    s << PovVector3f("\tsky", sky, 8) << "\n";
    if (type == POV_CAMERA_ORTHOGRAPHIC) {
        // The size of the box the view shows, not an angle: POV-Ray would size an angle at
        // the look_at distance, which is not where the view's box is measured.
        const wxString h = wxString(platform::FormatF(view.orthoHeight > 0 ? view.orthoHeight : 1.0, 6));
        s << "\tright -x*" << h << "*image_width/image_height\n";
        s << "\tup y*" << h << "\n";
    } else if (type == POV_CAMERA_SPHERICAL) {
        // The band shows `angle` degrees per half view height, across and up alike; the
        // render spans as many degrees per pixel over its own width, at most all round.
        const wxString a2 = wxString(platform::FormatF(2.0 * view.angle, 6));
        s << "\tangle min(360, " << a2 << "*image_width/image_height), min(180, " << a2 << ")\n";
        s << "\tright -x*image_width/image_height\n";
    } else {
        s << "\tangle CameraAngle\n";
        s << "\tright -x*image_width/image_height\n";
    }
    s << focalBlur->PovCameraText(camera, view.pivot, 1.0);
    s << "}\n";
    return s;
}

wxString PovRayCtrl_cls::WrapObject(const wxString& name) const {
    const wxString tabs = objectIndent > 0 ? wxString(wxT('\t'), size_t(objectIndent)) : wxString();
    wxString s = tabs + "object {\n" + tabs + "\t" + name + "\n";
    if (!objectModifier.empty()) s << tabs << "\t" << objectModifier << "\n";
    s << tabs << "}\n";
    return s;
}

bool PovRayCtrl_cls::ToggleExportAnim(bool render) {
    ReadControls();
    animCounter = region->initial.value;
    commonWritten = 0;
    bgCommonWritten = 0;
    lastAnimFrame = lastAnimSub = -1;
    if (renderAfter) {
        // A rendering run stops whether it exports or renders its queue; one that was still
        // exporting had disabled the main frame.
        const bool wasExporting = exporting;
        exporting = false;
        renderAfter = false;
        renderQueue.clear();
        UpdateBusyState();
        if (wasExporting && host_) host_->EnableFrame(true);
        return false;
    }
    if (!exporting) {
        exporting = true;
        renderAfter = render;
        UpdateBusyState();
        if (host_) host_->EnableFrame(false);
        return true;
    }
    exporting = false;
    UpdateBusyState();
    if (host_) host_->EnableFrame(true);
    return false;
}

bool PovRayCtrl_cls::TakeAnimStep(int frame, int sub) {
    if (!exporting || (frame == lastAnimFrame && sub == lastAnimSub)) return false;
    lastAnimFrame = frame;
    lastAnimSub = sub;
    return true;
}

void PovRayCtrl_cls::OnExportRunEnd() {
    exporting = false;
    if (renderAfter) BuildRenderQueue();
    UpdateBusyState();
    if (host_) host_->EnableFrame(true);
}

int PovRayCtrl_cls::GetRenderRegion() const { return int(region->region.value); }
int PovRayCtrl_cls::GetRegionCustomMin() const { return region->customMin.value; }
int PovRayCtrl_cls::GetRegionCustomMax() const { return region->customMax.value; }

PovRenderCommand_cls PovRayCtrl_cls::MakeRenderCommand(const wxString& base) const {
    PovRenderCommand_cls c;
    c.program = pathPovRay.text.utf8_string();
    // POV-Ray runs in the work folder; it takes a blank in the name as the end of an option
    // and cannot open letters other than ASCII, so the .ini is named relative to the folder.
    c.args.push_back(MakeRelativePath(base + ".ini").utf8_string());
    if (!output->pauseWhenDone.value) c.args.push_back("-P");
    c.workDir = pathPovWork.text.utf8_string();
    return c;
}

void PovRayCtrl_cls::ReapThread() {
    if (!renderThread_) return;
    renderThread_->Wait();
    delete renderThread_;
    renderThread_ = nullptr;
}

void PovRayCtrl_cls::StartRender(const PovRenderCommand_cls& command, bool queued) {
    CollectFinished();
    auto* thread = new ThreadPovRay_cls;
    PovRayHost_cls* host = host_;
    renderQueued_ = queued;
    renderIdle.store(false, std::memory_order_release);
    if (!thread->Start(command, &renderIdle, [host]() {
            if (host) host->RenderDone();
        })) {
        // No thread: run the renderer here rather than end the program.
        delete thread;
        const platform::ChildResult r = platform::RunChild(command.program, command.args, command.workDir);
        renderIdle.store(true, std::memory_order_release);
        if (!r.started || r.exitCode != 0) {
            failure_ = "POV-Ray failed";
        }
        if (host) host->RenderDone();
        return;
    }
    renderThread_ = thread;
    renderThread_->Run();
}

bool PovRayCtrl_cls::RenderSnap() {
    // A queue between two frames is idle for a moment: a snapshot render started then would
    // hold up the queue's next frame.
    if (IsRendering()) return false;
    StartRender(MakeRenderCommand(GetPovFileName(FILE_SNAPSHOT)), false);
    UpdateBusyState();
    return true;
}

wxString PovRayCtrl_cls::RendererRefusal() {
    ReadControls();  // a path just typed into the dialog is the one the run would use
    const std::string program = pathPovRay.text.utf8_string();
    const std::string why = platform::ExecutableProblem(program);
    if (why.empty()) return wxString();
    return wxString::Format(wxGetTranslation("POV-Ray cannot be started: \"%s\": %s.\nSet its path in "
                                             "\"Exe Path\" of the POV-Ray dialog; nothing was rendered."),
                            pathPovRay.text, wxString::FromUTF8(why));
}

wxString PovRayCtrl_cls::SnapshotNotRenderedText(const wxString& base) {
    return wxString::Format(wxGetTranslation("POV-Ray is rendering. The snapshot's files were written again:\n"
                                             "%s.pov and .ini\nNo second render was started: press RenderSnap "
                                             "again once the render has finished."),
                            base);
}

void PovRayCtrl_cls::QueueAnimRender(int number) {
    renderQueue.push_back(MakeRenderCommand(GetPovFileName(FILE_ANIMATION, number)));
}

void PovRayCtrl_cls::BuildRenderQueue() {
    renderQueue.clear();
    const bool pause = output->pauseWhenDone.value;
    output->pauseWhenDone.value = false;
    for (int i = region->initial.value; i < animCounter; ++i) QueueAnimRender(i);
    output->pauseWhenDone.value = pause;
    animCounter = 0;
    queueFailureTold_ = false;
    queueFailures_ = 0;
}

void PovRayCtrl_cls::RenderNextAnimFrame() {
    if (!renderAfter || exporting || !IsRenderIdle()) return;
    // The render that just returned is looked at first: one that could not start stops
    // the queue rather than failing again at every frame.
    if (CollectFinished()) return;
    if (renderQueue.empty() || animCounter < 0 || size_t(animCounter) >= renderQueue.size()) {
        exporting = false;
        renderAfter = false;
        renderQueue.clear();
        UpdateBusyState();
        return;
    }
    StartRender(renderQueue[size_t(animCounter)], true);
    ++animCounter;
    if (size_t(animCounter) >= renderQueue.size()) {
        exporting = false;
        renderAfter = false;
    }
    UpdateBusyState();
}

std::string PovRayCtrl_cls::RenderErrorLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= output.size()) {
        size_t end = output.find_first_of("\r\n", at);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(at, end - at);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
        at = end + 1;
    }
    if (lines.empty()) return std::string();
    // POV-Ray names the file, the line and the fault ("File 'a.pov' line 4: Parse Error:
    // Cannot open include file x.inc."), then how it ended ("Fatal error in parser: Cannot
    // parse input.", "Render failed").
    size_t first = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Error") != std::string::npos || lines[i].find("error") != std::string::npos) {
            first = i;
            break;
        }
    if (first == lines.size()) return lines.back();
    constexpr size_t kMostLines = 12;
    if (lines.size() - first > kMostLines) first = lines.size() - kMostLines;
    std::string text;
    for (size_t i = first; i < lines.size(); ++i) text += (text.empty() ? "" : "\n") + lines[i];
    return text;
}

bool PovRayCtrl_cls::CollectFinished() {
    if (!renderThread_ || !IsRenderIdle()) return false;
    const platform::ChildResult r = renderThread_->Result();
    const std::string call = renderThread_->Command().Text();
    ReapThread();
    std::string why;
    if (!r.started) {
        why = "POV-Ray could not be started (" + call + "): " + r.error;
    } else if (r.exitCode != 0) {
        const std::string lines = RenderErrorLines(r.output);
        why = "POV-Ray ended with status " + std::to_string(r.exitCode) + " (" + call + ")" +
              (lines.empty() ? std::string() : (lines.find('\n') == std::string::npos ? ": " : ":\n") + lines);
    }
    if (why.empty() || !renderQueued_) {
        if (!why.empty()) failure_ = why;
        return false;
    }
    if (!r.started && renderAfter) {
        // The next frames would not start either. A stop is told even when an earlier
        // failure of the queue was: it is news, and says how far the run came.
        const size_t frames = renderQueue.size();
        const size_t tried = animCounter > 0 ? size_t(animCounter) - 1 : 0;  // before this one
        const size_t failed = std::min(tried, queueFailures_);
        renderQueue.clear();
        exporting = false;
        renderAfter = false;
        UpdateBusyState();
        // A failure not yet taken goes with it in one message.
        failure_ = (failure_.empty() ? std::string() : failure_ + "\n") + why + "\nThe renders of the animation were stopped after " + std::to_string(tried) + " of its " +
                   std::to_string(frames) + " frames (" + std::to_string(tried - failed) + " rendered, " +
                   std::to_string(failed) + " failed); the other " + std::to_string(frames - tried) +
                   " were not rendered.";
        queueFailureTold_ = true;
        ++queueFailures_;
        return true;
    }
    ++queueFailures_;
    if (queueFailureTold_) {
        platform::Trace(why);
        return false;
    }
    queueFailureTold_ = true;
    // One message stands for the whole queue: it says so while frames are still to come.
    if (renderAfter) why += "\nLater renders of this animation that fail are not told again.";
    failure_ = why;
    return false;
}

wxString PovRayCtrl_cls::TakeRenderFailure() {
    CollectFinished();
    const wxString text = wxString::FromUTF8(failure_);
    failure_.clear();
    return text;
}

void PovRayCtrl_cls::StopRender() {
    if (renderThread_) {
        // The thread may not have started the renderer yet when asked first: ask again until
        // it has returned, for two seconds at most. A renderer that ignores the request is
        // then ended outright, so that Quit never waits on it.
        for (int i = 0; i < 400 && !IsRenderIdle(); ++i) {
            renderThread_->Terminate();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        while (!IsRenderIdle()) {
            renderThread_->Kill();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ReapThread();
    }
    renderIdle.store(true, std::memory_order_release);
}
