#include "MainWindow.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "AppIcon.h"
#include "DesktopOpen.h"
#include "EditorWindow.h"
#include "ForwardedKeys.h"
#include "MainMenu.h"
#include "MainWindowText.h"
#include "MessageBoxes.h"
#include "PreferencesDialog.h"
#include "ProgramExit.h"
#include "ProgramLoop.h"
#include "ScreenScale.h"
#include "StandaloneHost.h"

// Last: Xlib's macros (None, Bool, Status ...) reach nothing of ours.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

GtkWindow* gMainWindow = nullptr;

namespace {

gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  auto* window = static_cast<MainWindow*>(data);
  window->Close(kExitNormal);
  return TRUE;
}

// Answers every dialog shown as its close button would: a dialog that runs a loop of its own
// (gtk_dialog_run) ends it, a message box closes.
void CloseShownDialogs() {
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) g_object_ref(item->data);  // an answer may destroy others
  for (GList* item = toplevels; item; item = item->next)
    if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
      gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_DELETE_EVENT);
  g_list_free_full(toplevels, g_object_unref);
}

}  // namespace

MainWindow::MainWindow(ProgramLoop& loop)
    : mLoop(loop),
      mCommandSink([this](EMainCommand command) { mLoop.Guard([&] { Command(command); }); }),
      mPreferences(
          [](GtkWindow* owner) { return gStandaloneHost && RunPreferencesDialog(owner, *gStandaloneHost); }) {
  try {
    Build();
    OpenEditor();
  } catch (...) {
    Close(kExitFailure);
    throw;
  }
  gtk_widget_show_all(mWindow);
  // The map request goes out now: GDK would send it with its next look at the connection,
  // after the editor's first frame, which can take longer than the screenshot's delay (the
  // window then went from the screen as soon as it came).
  gdk_display_flush(gtk_widget_get_display(mWindow));
  if (!gStandaloneHost->ScreenshotPath().empty())
    mScreenshotTimer =
        mGLib.StartTimer(kScreenshotDelayMs, [this] { mLoop.Guard([this] { SaveScreenshotAndClose(); }); });
}

MainWindow::~MainWindow() { Close(kExitNormal); }

GtkWindow* MainWindow::Window() const { return mWindow ? GTK_WINDOW(mWindow) : nullptr; }

void MainWindow::Build() {
  mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gMainWindow = GTK_WINDOW(mWindow);
  gtk_window_set_title(GTK_WINDOW(mWindow), kMainWindowTitle);
  gtk_window_set_resizable(GTK_WINDOW(mWindow), FALSE);
  gtk_window_set_position(GTK_WINDOW(mWindow), GTK_WIN_POS_CENTER);
  if (GdkPixbuf* icon = LoadAppIcon()) {
    gtk_window_set_icon(GTK_WINDOW(mWindow), icon);
    g_object_unref(icon);
  }
  g_signal_connect(mWindow, "delete-event", G_CALLBACK(OnDeleteEvent), this);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(column), BuildMainMenu(GTK_WINDOW(mWindow), mCommandSink), FALSE, FALSE, 0);
  mEditorArea = gtk_drawing_area_new();
  gtk_box_pack_start(GTK_BOX(column), mEditorArea, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(mWindow), column);
}

void MainWindow::OpenEditor() {
  // The editor needs an X window of its own to live in, on the server before it connects.
  gtk_widget_realize(mEditorArea);
  GdkWindow* area = gtk_widget_get_window(mEditorArea);
  gdk_window_ensure_native(area);
  AcceptForwardedKeys(mEditorArea, GTK_WINDOW(mWindow));
  gdk_display_sync(gdk_window_get_display(area));

  // The desktop's scale: Xft.dpi / 96, or GTK's window scale when that is larger.
  const int windowScale = std::max(1, gtk_widget_get_scale_factor(mWindow));
  const float scale = std::max(iplug::DefaultScreenScale(), static_cast<float>(windowScale));
  iplug::EditorWindowHost host;
  host.parent = gdk_x11_window_get_xid(area);
  host.timers = &mGLib;
  host.events = &mGLib;
  host.screenScale = scale;
  const iplug::IPluginBase& plugin = gStandaloneHost->Plug().GetPlugin();
  int width = iplug::ScaledPixels(plugin.GetConfig().plugWidth, scale);
  int height = iplug::ScaledPixels(plugin.GetConfig().plugHeight, scale);
  if (gStandaloneHost->OpenEditorWindow(host)) {
    const iplug::igraphics::IGraphics* editor = plugin.GetUI();
    width = iplug::ScaledPixels(editor->Width(), editor->GetDrawScale());
    height = iplug::ScaledPixels(editor->Height(), editor->GetDrawScale());
  }
  // GTK sizes in its own units, windowScale pixels each.
  gtk_widget_set_size_request(mEditorArea, (width + windowScale - 1) / windowScale,
                              (height + windowScale - 1) / windowScale);
}

void MainWindow::Close(int exitCode) {
  if (!mWindow) return;
  mScreenshotTimer.reset();
  if (gStandaloneHost) gStandaloneHost->CloseEditorWindow();
  GtkWidget* window = std::exchange(mWindow, nullptr);
  mEditorArea = nullptr;
  gMainWindow = nullptr;
  gtk_widget_destroy(window);
  mLoop.Quit(exitCode);
}

void MainWindow::EndFromOutside() {
  if (!mWindow || mLoop.Ended()) return;
  const bool screenshotPending = mScreenshotTimer != nullptr;
  mScreenshotTimer.reset();
  CloseShownDialogs();
  if (screenshotPending)
    std::cerr << "OrvelNormalizer: ended before the screenshot was saved to " << gStandaloneHost->ScreenshotPath()
              << '\n';
  mLoop.Quit(screenshotPending ? kExitScreenshotFailed : kExitNormal);
}

void MainWindow::Command(EMainCommand command) {
  if (!mWindow || mLoop.Ended()) return;
  switch (command) {
    case EMainCommand::kAbout:
      ShowAbout();
      break;
    case EMainCommand::kPreferences:
      if (mPreferences && mPreferences(Window()) && gStandaloneHost) gStandaloneHost->SaveConfirmedSettings();
      break;
    case EMainCommand::kQuit:
      Close(kExitNormal);
      break;
    case EMainCommand::kReadManual:
      ShowMessageBox(Window(), "See the manual", kMainBoxCaption);
      break;
    case EMainCommand::kSaveScreenshot:
      SaveScreenshot();
      break;
    case EMainCommand::kLiveEdit:
    case EMainCommand::kShowDrawnArea:
    case EMainCommand::kShowFps:
    case EMainCommand::kShowControlBounds:
      break;
  }
}

void MainWindow::ShowAbout() { ShowMessageBox(Window(), AboutText(), kMainBoxCaption); }

iplug::RgbaImage MainWindow::CaptureEditor() const { return CaptureHostEditor(); }

void MainWindow::SaveScreenshot() {
  const std::optional<std::filesystem::path> path = SaveScreenshotNow();
  if (!path) {
    ShowMessageBox(Window(), "Failed to save screenshot", "Error");
    return;
  }
  AskYesNo(Window(), "Screenshot saved to:\n" + path->string() + "\n\nOpen it?", "Screenshot Saved", mLoop,
           [file = *path] { OpenWithDefaultProgram(file); });
}

void MainWindow::SaveScreenshotAndClose() {
  mScreenshotTimer.reset();
  Close(SaveStartScreenshot(gStandaloneHost->ScreenshotPath()));
}
