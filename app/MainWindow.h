#pragma once
// The standalone program's main window (GTK 3): the title "OrvelNormalizer" (by which a
// second start finds it), the menu bar (MainMenu.h) and below it the plug-in's editor, an
// X11 child window as a VST3 host would embed it, driven by the GLib loop. The window's
// client area is exactly the editor's pixels at the screen's scale; it is centred and
// cannot be resized. Keys that the editor does not use come back to the window, so the
// accelerators work while the editor has the keyboard.
//
// It reads the host through gStandaloneHost. Closing it (Quit, the window's close button,
// the end of the screenshot timer) closes the editor, destroys the window and ends the loop;
// the run then destroys the host (ProgramRun.h). An end asked for from outside (a
// termination signal) ends the loop at once and leaves the closing to the run.
//
// User-interface thread; every GTK callback runs through the loop's guard.
#include <functional>
#include <memory>

#include "GLibLoop.h"
#include "MainCommands.h"
#include "RgbaImage.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
class ProgramLoop;

class MainWindow {
 public:
  // 500 ms after a "--screenshot" start opens the window, the screenshot is saved and the
  // program ends.
  static constexpr int kScreenshotDelayMs = 500;

  using PreferencesFunc = std::function<bool(GtkWindow* owner)>;

  // Opens gStandaloneHost's editor in a new window and shows it; with the host's screenshot
  // path set, starts the screenshot timer. A failure of the editor's layout propagates.
  explicit MainWindow(ProgramLoop& loop);
  // Closes the window as Close does, when still open.
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Null once closed.
  GtkWindow* Window() const;
  // A command of the menu or of an accelerator.
  void Command(EMainCommand command);
  // Closes the editor, destroys the window and ends the loop with the exit code. Nothing
  // when it is closed already.
  void Close(int exitCode);
  // The end asked for from outside the window (a termination signal), as Quit ends it, also
  // while a dialog runs a loop of its own: every dialog shown is answered as its close button
  // would (the preferences as Cancel), the screenshot timer is stopped and the loop ends with
  // exit code 0, or 2 in a "--screenshot" start whose file is not saved yet. The window stays
  // until the run closes it, and no command runs any more. Nothing when it is closed already.
  void EndFromOutside();
  // The editor's pixels, every one opaque; empty without an editor.
  iplug::RgbaImage CaptureEditor() const;
  // The dialog that Preferences runs (RunPreferencesDialog unless replaced); when it ends
  // with OK, the settings are saved (SaveConfirmedSettings: also over a file the program
  // could not use).
  void SetPreferencesFunc(PreferencesFunc preferences) { mPreferences = std::move(preferences); }

 private:
  void Build();
  void OpenEditor();
  void ShowAbout();
  void SaveScreenshot();
  // The "--screenshot" start's end: the file at the host's path, then Close with exit code
  // 0, or 2 when it was not written.
  void SaveScreenshotAndClose();

  ProgramLoop& mLoop;
  iplug::GLibLoop mGLib;  // the editor's timers and watches
  std::function<void(EMainCommand)> mCommandSink;
  PreferencesFunc mPreferences;
  GtkWidget* mWindow = nullptr;
  GtkWidget* mEditorArea = nullptr;
  std::unique_ptr<iplug::ITimer> mScreenshotTimer;
};

// The open main window; null before it is built and once it is closed.
extern GtkWindow* gMainWindow;
