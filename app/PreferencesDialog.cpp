// The GTK face of PreferencesModel: a GtkDialog with GtkComboBoxText lists.
#include "PreferencesDialog.h"

#include <gtk/gtk.h>

#include <array>

#include "CallbackGuard.h"
#include "PreferencesModel.h"

namespace {

constexpr int kApplyResponse = 1;
constexpr int kNameChars = 30;  // device and port names longer than this are cut with an ellipsis
constexpr int kSpacing = 6;     // pixels

// One GtkComboBoxText; it reports every change of its selection through "changed".
class ComboList final : public IChoiceList {
 public:
  void Attach(GtkWidget* combo) { mCombo = combo; }
  void Clear() override { gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(mCombo)); }
  void Append(const std::string& text) override {
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(mCombo), text.c_str());
  }
  void Select(int index) override {
    const int count = gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(mCombo)), nullptr);
    gtk_combo_box_set_active(GTK_COMBO_BOX(mCombo), index >= 0 && index < count ? index : -1);
  }
  int Selected() const override { return gtk_combo_box_get_active(GTK_COMBO_BOX(mCombo)); }
  void SetEnabled(bool enabled) override { gtk_widget_set_sensitive(mCombo, enabled); }

 private:
  GtkWidget* mCombo = nullptr;
};

class PreferencesWindow final : public IPreferencesView {
 public:
  PreferencesWindow(GtkWindow* owner, StandaloneHost& host);
  ~PreferencesWindow() override;
  PreferencesWindow(const PreferencesWindow&) = delete;
  PreferencesWindow& operator=(const PreferencesWindow&) = delete;

  IChoiceList& List(EPreferencesList list) override { return mLists[list]; }
  void SetConfigEnabled(bool enabled) override { gtk_widget_set_sensitive(mConfig, enabled); }

  // Fills the lists and runs the dialog until OK (true) or Cancel (false), then lets the
  // model act on that.
  bool Run();

 private:
  struct ListSignal {
    PreferencesWindow* window;
    EPreferencesList list;
  };

  GtkWidget* AddFrame(const char* title);
  void AddLabel(GtkWidget* grid, const char* text, int column, int row, int width = 1);
  void AddList(GtkWidget* grid, EPreferencesList list, int column, int row, int width = 1, bool names = false);
  void BuildAudioFrame();
  void BuildMidiFrame();
  bool ReturnActsAsOk(const GdkEventKey& event);

  static void OnListChanged(GtkComboBox* combo, gpointer data);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data);

  GtkWidget* mDialog;
  GtkWidget* mApply;
  GtkWidget* mOk;
  GtkWidget* mCancel;
  GtkWidget* mConfig = nullptr;
  std::array<GtkWidget*, kNumPreferencesLists> mCombos{};
  std::array<ComboList, kNumPreferencesLists> mLists;
  std::array<ListSignal, kNumPreferencesLists> mSignals{};
  PreferencesModel mModel;
  iplug::CallbackGuard mGuard{"preferences dialog"};
};

PreferencesWindow::PreferencesWindow(GtkWindow* owner, StandaloneHost& host)
    : mDialog(GTK_WIDGET(g_object_ref(gtk_dialog_new()))), mModel(host, *this) {
  GtkWindow* window = GTK_WINDOW(mDialog);
  gtk_window_set_title(window, "Preferences");
  gtk_window_set_transient_for(window, owner);
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_destroy_with_parent(window, TRUE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_position(window, owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(mDialog));
  gtk_box_set_spacing(GTK_BOX(content), kSpacing);
  gtk_container_set_border_width(GTK_CONTAINER(content), kSpacing);
  BuildAudioFrame();
  BuildMidiFrame();

  mApply = gtk_dialog_add_button(GTK_DIALOG(mDialog), "Apply", kApplyResponse);
  mOk = gtk_dialog_add_button(GTK_DIALOG(mDialog), "OK", GTK_RESPONSE_OK);
  mCancel = gtk_dialog_add_button(GTK_DIALOG(mDialog), "Cancel", GTK_RESPONSE_CANCEL);
  gtk_dialog_set_default_response(GTK_DIALOG(mDialog), GTK_RESPONSE_OK);
  g_signal_connect(mDialog, "key-press-event", G_CALLBACK(&OnKeyPress), this);
}

PreferencesWindow::~PreferencesWindow() {
  g_signal_handlers_disconnect_by_data(mDialog, this);
  for (std::size_t i = 0; i < mCombos.size(); ++i) g_signal_handlers_disconnect_by_data(mCombos[i], &mSignals[i]);
  gtk_widget_destroy(mDialog);
  g_object_unref(mDialog);
}

GtkWidget* PreferencesWindow::AddFrame(const char* title) {
  GtkWidget* frame = gtk_frame_new(title);
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 2);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 2 * kSpacing);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 2 * kSpacing);
  gtk_container_add(GTK_CONTAINER(frame), grid);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(mDialog))), frame, FALSE, FALSE, 0);
  return grid;
}

void PreferencesWindow::AddLabel(GtkWidget* grid, const char* text, int column, int row, int width) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_grid_attach(GTK_GRID(grid), label, column, row, width, 1);
}

void PreferencesWindow::AddList(GtkWidget* grid, EPreferencesList list, int column, int row, int width, bool names) {
  GtkWidget* combo = gtk_combo_box_text_new();
  if (names) {
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
    for (GList* cell = cells; cell; cell = cell->next)
      g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, "max-width-chars", kNameChars, nullptr);
    g_list_free(cells);
  }
  gtk_grid_attach(GTK_GRID(grid), combo, column, row, width, 1);
  mCombos[list] = combo;
  mLists[list].Attach(combo);
  mSignals[list] = {this, list};
  g_signal_connect(combo, "changed", G_CALLBACK(&OnListChanged), &mSignals[list]);
}

void PreferencesWindow::BuildAudioFrame() {
  // Devices and channels on the left, buffer size, sample rate and "Config..." on the right.
  GtkWidget* grid = AddFrame("Audio Device Settings");
  AddLabel(grid, "Driver Type", 0, 0, 2);
  AddList(grid, kDriverList, 0, 1, 2);
  AddLabel(grid, "Buffer Size", 2, 0);
  AddList(grid, kBufferSizeList, 2, 1);
  AddLabel(grid, "Input Device", 0, 2, 2);
  AddList(grid, kInputDeviceList, 0, 3, 2, true);
  AddLabel(grid, "Output Device", 0, 4, 2);
  AddList(grid, kOutputDeviceList, 0, 5, 2, true);
  AddLabel(grid, "Sampling Rate", 2, 4);
  AddList(grid, kSampleRateList, 2, 5);
  AddLabel(grid, "Input 1 (L)", 0, 6);
  AddList(grid, kInputLeftList, 0, 7);
  AddLabel(grid, "Input 2 (R)", 1, 6);
  AddList(grid, kInputRightList, 1, 7);
  AddLabel(grid, "Output 1 (L)", 0, 8);
  AddList(grid, kOutputLeftList, 0, 9);
  AddLabel(grid, "Output 2 (R)", 1, 8);
  AddList(grid, kOutputRightList, 1, 9);
  // The driver's own control panel: JACK has none, so the button does nothing.
  mConfig = gtk_button_new_with_label("Config...");
  gtk_grid_attach(GTK_GRID(grid), mConfig, 2, 9, 1, 1);
}

void PreferencesWindow::BuildMidiFrame() {
  GtkWidget* grid = AddFrame("MIDI Device Settings");
  AddLabel(grid, "Input Device", 0, 0);
  AddList(grid, kMidiInputList, 0, 1, 1, true);
  AddLabel(grid, "Input Channel", 1, 0);
  AddList(grid, kMidiInputChannelList, 1, 1);
  AddLabel(grid, "Output Device", 0, 2);
  AddList(grid, kMidiOutputList, 0, 3, 1, true);
  AddLabel(grid, "Output Channel", 1, 2);
  AddList(grid, kMidiOutputChannelList, 1, 3);
}

bool PreferencesWindow::Run() {
  mModel.Open();
  gtk_widget_show_all(mDialog);
  gtk_widget_grab_focus(mOk);
  for (;;) {
    const int response = gtk_dialog_run(GTK_DIALOG(mDialog));
    if (response == kApplyResponse) {
      mModel.Apply();
    } else if (response == GTK_RESPONSE_OK) {
      mModel.Ok();
      return true;
    } else {  // Cancel, Escape, the close button, or the dialog destroyed with its owner
      gtk_widget_hide(mDialog);
      mModel.Cancel();
      return false;
    }
  }
}

bool PreferencesWindow::ReturnActsAsOk(const GdkEventKey& event) {
  if (event.keyval != GDK_KEY_Return && event.keyval != GDK_KEY_KP_Enter && event.keyval != GDK_KEY_ISO_Enter)
    return false;
  if ((event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return false;
  // Return presses another button that has the focus, as a click would.
  const GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(mDialog));
  if (focus == mApply || focus == mCancel || focus == mConfig) return false;
  gtk_dialog_response(GTK_DIALOG(mDialog), GTK_RESPONSE_OK);
  return true;
}

void PreferencesWindow::OnListChanged(GtkComboBox* /*combo*/, gpointer data) {
  const auto* signal = static_cast<const ListSignal*>(data);
  signal->window->mGuard.Run([signal] { signal->window->mModel.OnSelectionChanged(signal->list); });
}

gboolean PreferencesWindow::OnKeyPress(GtkWidget* /*widget*/, GdkEventKey* event, gpointer data) {
  auto* window = static_cast<PreferencesWindow*>(data);
  bool handled = false;
  window->mGuard.Run([&] { handled = window->ReturnActsAsOk(*event); });
  return handled ? TRUE : FALSE;
}

}  // namespace

bool RunPreferencesDialog(GtkWindow* owner, StandaloneHost& host) {
  PreferencesWindow window(owner, host);
  return window.Run();
}
