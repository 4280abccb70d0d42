// The main window on a real X server (Xvfb, started by the test's command) around the
// product's editor, with the host on fake device libraries: its shape, its menu and boxes,
// real keys through XTest while the editor has the keyboard, and the shutdown order.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Editor.h"
#include "FakeDevices.h"
#include "FileSizeLimit.h"
#include "GLibRun.h"
#include "HelpText.h"
#include "IGraphicsLinux.h"
#include "MainWindow.h"
#include "OrvelNormalizer.h"
#include "ProgramExit.h"
#include "ProgramLoop.h"
#include "StandaloneHost.h"
#include "TempHome.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include "MesaDriverStaysLoaded.h"

namespace {

namespace fs = std::filesystem;

testing::Environment* const gMesaDriver = testing::AddGlobalTestEnvironment(new orveltest::MesaDriverStaysLoaded);

// The texts of the message boxes that are open, as "title: text".
std::vector<std::string> OpenBoxes() {
  std::vector<std::string> boxes;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    if (!GTK_IS_MESSAGE_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
    gchar* text = nullptr;
    g_object_get(item->data, "text", &text, nullptr);
    boxes.push_back(std::string(gtk_window_get_title(GTK_WINDOW(item->data))) + ": " + (text ? text : ""));
    g_free(text);
  }
  g_list_free(toplevels);
  return boxes;
}

void CloseBoxes() {
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next)
    if (GTK_IS_MESSAGE_DIALOG(item->data)) gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_NO);
  g_list_free(toplevels);
}

class MainWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display: run under xvfb-run"; }

  void SetUp() override {
    x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    driver->devices = {{0, orveltest::Device("Built-in", 2, 2, true)}};
    std::unique_ptr<OrvelNormalizer> plugin = CreatePluginInstance(iplug::InstanceInfo{});
    ASSERT_NE(plugin, nullptr);
    orvelui::InstallEditor(*plugin);
    plug = plugin.get();
    gStandaloneHost =
        std::make_unique<StandaloneHost>(std::move(plugin), std::make_unique<orveltest::FakeDeviceBackends>(devices));
    ASSERT_TRUE(gStandaloneHost->Initialize());
    ASSERT_TRUE(gStandaloneHost->ApplyAudioSettings());
    window = std::make_unique<MainWindow>(loop);
    window->SetPreferencesFunc([this](GtkWindow* owner) {
      ++preferencesRuns;
      EXPECT_EQ(owner, gMainWindow);
      return preferencesAnswer;
    });
    auto* editor = dynamic_cast<iplug::igraphics::IGraphicsLinux*>(plug->GetUI());
    ASSERT_NE(editor, nullptr);
    editorWindow = editor->GetWindow();
    ASSERT_TRUE(Run([this] { return Viewable(editorWindow); }));
  }

  void TearDown() override {
    CloseBoxes();
    window.reset();
    gStandaloneHost.reset();
    if (x) XCloseDisplay(x);
  }

  static bool Run(const std::function<bool()>& done) { return orveltest::RunUntil(nullptr, done); }

  bool Viewable(unsigned long xWindow) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x, xWindow, &attributes) != 0 && attributes.map_state == IsViewable;
  }

  // The window's top-level X window and its position and size on the screen.
  XWindowAttributes TopLevel() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window->Window()))), &attributes);
    return attributes;
  }

  void Focus(unsigned long xWindow) const {
    XSetInputFocus(x, xWindow, RevertToParent, CurrentTime);
    XSync(x, False);
  }

  // Presses and releases the keys in order, then releases the held ones in reverse.
  void Press(std::initializer_list<KeySym> keys) const {
    for (const KeySym key : keys) XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), True, CurrentTime);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
      XTestFakeKeyEvent(x, XKeysymToKeycode(x, *key), False, CurrentTime);
    XSync(x, False);
  }

  orveltest::TempHome home;
  std::shared_ptr<orveltest::FakeDevices> devices = std::make_shared<orveltest::FakeDevices>();
  std::shared_ptr<orveltest::FakeAudioState> driver = devices->Driver(kDriverSystemSound);
  OrvelNormalizer* plug = nullptr;
  ProgramLoop loop;
  std::unique_ptr<MainWindow> window;
  int preferencesRuns = 0;
  bool preferencesAnswer = false;
  Display* x = nullptr;
  unsigned long editorWindow = 0;
};

// The window's own widgets: the menu bar and the area the editor lives in.
std::vector<GtkWidget*> Children(GtkWidget* container) {
  std::vector<GtkWidget*> children;
  GList* list = gtk_container_get_children(GTK_CONTAINER(container));
  for (GList* item = list; item; item = item->next) children.push_back(GTK_WIDGET(item->data));
  g_list_free(list);
  return children;
}

TEST_F(MainWindowTest, TheWindowIsTitledCentredAndFixedAtTheEditorsPixels) {
  GtkWindow* gtkWindow = window->Window();
  EXPECT_EQ(gMainWindow, gtkWindow);
  EXPECT_STREQ(gtk_window_get_title(gtkWindow), "OrvelNormalizer");
  EXPECT_FALSE(gtk_window_get_resizable(gtkWindow));
  GdkPixbuf* icon = gtk_window_get_icon(gtkWindow);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 64);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 64);

  // The editor fills the area below the menu exactly: 624 x 496 pixels at scale 1.
  ::Window root = 0, area = 0, *children = nullptr;
  unsigned int count = 0;
  ASSERT_NE(XQueryTree(x, editorWindow, &root, &area, &children, &count), 0);
  if (children) XFree(children);
  ASSERT_TRUE(Run([&] {  // laid out at the next frame of GTK's clock
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x, area, &attributes) != 0 && attributes.width > 1;
  }));
  for (const ::Window w : {editorWindow, area}) {
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(x, w, &attributes), 0);
    EXPECT_EQ(attributes.width, 624);
    EXPECT_EQ(attributes.height, 496);
  }
  // Centred on the screen (no window manager: the window is where GTK put it).
  const XWindowAttributes top = TopLevel();
  EXPECT_NEAR(top.x, (DisplayWidth(x, DefaultScreen(x)) - top.width) / 2, 1);
  EXPECT_NEAR(top.y, (DisplayHeight(x, DefaultScreen(x)) - top.height) / 2, 1);
  EXPECT_EQ(top.width, 624);
  EXPECT_GT(top.height, 496);  // the menu bar above

  // File and Help, with the accelerator of Preferences shown beside it.
  std::vector<std::string> labels;
  GtkWidget* bar = Children(Children(GTK_WIDGET(gtkWindow)).at(0)).at(0);
  ASSERT_TRUE(GTK_IS_MENU_BAR(bar));
  for (GtkWidget* menu : Children(bar)) {
    labels.push_back(gtk_menu_item_get_label(GTK_MENU_ITEM(menu)));
    for (GtkWidget* item : Children(gtk_menu_item_get_submenu(GTK_MENU_ITEM(menu)))) {
      labels.push_back("  " + std::string(gtk_menu_item_get_label(GTK_MENU_ITEM(item))));
      guint key = 0;
      GdkModifierType modifiers{};
      gtk_accel_label_get_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), &key, &modifiers);
      if (key != 0) labels.back() += std::string(" ") + gtk_accelerator_get_label(key, modifiers);
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"_File", "  _Preferences... Ctrl+,", "  _Quit", "_Help", "  _About",
                                              "  _Read Manual"}));
}

TEST_F(MainWindowTest, AboutAndReadManualShowTheirBoxes) {
  window->Command(EMainCommand::kAbout);
  window->Command(EMainCommand::kReadManual);
  const std::vector<std::string> boxes = OpenBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  const std::string about = std::string("Orvel Normalizer: ") + orvelui::kCopyrightNotice + "\nBuilt on ";
  EXPECT_EQ(boxes[0].rfind(about, 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[0].size(), about.size() + 11) << boxes[0];  // "Mmm dd yyyy"
  EXPECT_EQ(boxes[1], "Orvel Normalizer: See the manual");
}

TEST_F(MainWindowTest, AcceleratorsWorkWhileTheEditorHasTheKeyboardAndTheDebugOnesDoNothing) {
  Focus(editorWindow);
  Press({XK_Control_L, XK_comma});
  ASSERT_TRUE(Run([this] { return preferencesRuns == 1; }));

  // Ctrl+E, B, D and F are taken and do nothing: no box, no command; the Ctrl+, behind them
  // shows they were handled before it.
  for (const KeySym key : {XK_e, XK_b, XK_d, XK_f}) Press({XK_Control_L, key});
  fs::remove(home.ConfigHome() / "OrvelNormalizer" / "settings.ini");
  preferencesAnswer = true;  // OK: the settings are saved
  Press({XK_Control_L, XK_comma});
  ASSERT_TRUE(Run([this] { return preferencesRuns == 2; }));
  EXPECT_TRUE(OpenBoxes().empty());
  EXPECT_NE(window->Window(), nullptr);
  EXPECT_TRUE(fs::exists(home.ConfigHome() / "OrvelNormalizer" / "settings.ini"));

  // And with the window itself holding the keyboard.
  Focus(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window->Window()))));
  Press({XK_Control_L, XK_comma});
  ASSERT_TRUE(Run([this] { return preferencesRuns == 3; }));
}

TEST_F(MainWindowTest, AScreenshotThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  {
    const orveltest::ScopedFileSizeLimit full(64);
    ASSERT_TRUE(full.Active());
    window->Command(EMainCommand::kSaveScreenshot);
  }
  EXPECT_EQ(OpenBoxes(), std::vector<std::string>{"Error: Failed to save screenshot"});
  for (const auto& entry : fs::directory_iterator(std::getenv("TMPDIR")))
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

TEST_F(MainWindowTest, QuitClosesTheEditorAndTheWindowAndEndsTheLoopWithZeroThenTheHostFadesAndClosesAudioAndMidi) {
  std::vector<std::string> order;
  driver->onAbort = [&] { order.push_back(plug->GetUI() ? "audio stopped, editor open" : "audio stopped"); };
  devices->midiIn->onCancel = [&] { order.push_back("MIDI input stopped"); };
  ASSERT_TRUE(gStandaloneHost->IsAudioRunning());
  GtkWidget* bar = Children(Children(GTK_WIDGET(window->Window())).at(0)).at(0);
  GtkWidget* quit = Children(gtk_menu_item_get_submenu(GTK_MENU_ITEM(Children(bar).at(0)))).at(1);
  gtk_menu_item_activate(GTK_MENU_ITEM(quit));

  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_EQ(gMainWindow, nullptr);
  EXPECT_EQ(window->Window(), nullptr);
  EXPECT_TRUE(loop.Ended());
  EXPECT_EQ(loop.Run(), kExitNormal);
  EXPECT_TRUE(order.empty());  // the host is the run's to destroy, after the loop

  StandaloneHost::Destroy();
  EXPECT_EQ(order, (std::vector<std::string>{"audio stopped", "MIDI input stopped"}));
  EXPECT_EQ(driver->aborts, 1);
  EXPECT_EQ(driver->closes, 1);
  EXPECT_GE(devices->midiOut->closes, 1);
}

TEST_F(MainWindowTest, AnExceptionInACommandEndsTheLoopWithOne) {
  window->SetPreferencesFunc([](GtkWindow*) -> bool { throw std::runtime_error("dialog failed"); });
  GtkWidget* bar = Children(Children(GTK_WIDGET(window->Window())).at(0)).at(0);
  GtkWidget* preferences = Children(gtk_menu_item_get_submenu(GTK_MENU_ITEM(Children(bar).at(0)))).at(0);
  testing::internal::CaptureStderr();
  gtk_menu_item_activate(GTK_MENU_ITEM(preferences));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("dialog failed"), std::string::npos);
  EXPECT_TRUE(loop.Ended());
  EXPECT_EQ(loop.Run(), kExitFailure);
}

}  // namespace
