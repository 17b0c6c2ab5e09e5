// The dialog pages of the POV-Ray settings groups: Format, RenderType, Radiosity, Photons and
// Focal Blur, and the modal advanced trace settings. Each page is kept in its group's `page`
// (owned by the dialog); the update functions show the items that apply. GUI thread.
#pragma once

class PovFocalBlurSettings_cls;
class PovOutputSettings_cls;
class PovPhotonsSettings_cls;
class PovRadiositySettings_cls;
class PovRegionSettings_cls;
class PovTraceSettings_cls;
class wxSizer;
class wxWindow;

/// Builds the "Format" page as a child of `parent`, added to `sizer` when not null.
void CreatePovOutputPage(PovOutputSettings_cls& settings, wxWindow* parent, wxSizer* sizer);
/// A size template other than custom sets width and height; the size group shows for custom.
void UpdatePovOutputPage(PovOutputSettings_cls& settings);
/// Builds the "RenderType" page as a child of `parent`.
void CreatePovRegionPage(PovRegionSettings_cls& settings, wxWindow* parent);
/// The custom range shows for a custom region only.
void UpdatePovRegionPage(PovRegionSettings_cls& settings);
/// Builds the "Radiosity" page as a child of `parent`.
void CreatePovRadiosityPage(PovRadiositySettings_cls& settings, wxWindow* parent);
/// The radiosity items show while radiosity is on; the fine tweaks also need "PovTweaks=1".
void UpdatePovRadiosityPage(PovRadiositySettings_cls& settings);
/// Builds the "Photons" page as a child of `parent`.
void CreatePovPhotonsPage(PovPhotonsSettings_cls& settings, wxWindow* parent);
/// Count and trace depth show while photons are on.
void UpdatePovPhotonsPage(PovPhotonsSettings_cls& settings);
/// Builds the "Focal Blur" page as a child of `parent`.
void CreatePovFocalBlurPage(PovFocalBlurSettings_cls& settings, wxWindow* parent);
/// The blur items show while focal blur is on; distance and location by the location type.
void UpdatePovFocalBlurPage(PovFocalBlurSettings_cls& settings);
/// The modal "Pov-Ray Advanced Settings" dialog over `parent`: max_trace_level and the
/// output group's antialias threshold, depth and bounding method, edited on copies that OK
/// writes back.
void EditPovTraceSettings(PovTraceSettings_cls& settings, wxWindow* parent);
