/*
 * Creates modal GTK message dialogs and keeps each one's answer in a heap Answer tied to its
 * response handler. When a response arrives, OnResponse takes out the Yes callback and destroys
 * the dialog, which disconnects the handler and frees the Answer. Only after that does it run the
 * callback through the loop's guard.
 */
#include "MessageBoxes.h"

#include <gtk/gtk.h>

#include <utility>

#include "ProgramLoop.h"

namespace {

struct Answer {
  ProgramLoop* loop = nullptr;
  std::function<void()> onYes;
};

void OnResponse(GtkDialog* dialog, gint response, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  ProgramLoop* loop = answer->loop;
  // The callback is moved out before the destroy, because the Answer that holds it is gone
  // afterwards.
  std::function<void()> onYes = response == GTK_RESPONSE_YES ? std::move(answer->onYes) : nullptr;
  gtk_widget_destroy(GTK_WIDGET(dialog));  // frees answer
  if (onYes && loop) loop->Guard(onYes);
}

void FreeAnswer(gpointer data, GClosure*) { delete static_cast<Answer*>(data); }

GtkWidget* MakeBox(GtkWindow* owner, GtkButtonsType buttons, const std::string& text, const std::string& caption) {
  // Without an owner there is no parent for the dialog to be destroyed with, so no flag is passed.
  GtkWidget* dialog = gtk_message_dialog_new(owner, owner ? GTK_DIALOG_DESTROY_WITH_PARENT : GtkDialogFlags{},
                                             GTK_MESSAGE_OTHER, buttons, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  return dialog;
}

void ShowBox(GtkWidget* dialog, Answer* answer) {
  g_signal_connect_data(dialog, "response", G_CALLBACK(OnResponse), answer, FreeAnswer, GConnectFlags{});
  gtk_widget_show_all(dialog);
}

}  // namespace

void ShowMessageBox(GtkWindow* owner, const std::string& text, const std::string& caption) {
  ShowBox(MakeBox(owner, GTK_BUTTONS_OK, text, caption), new Answer{});
}

void AskYesNo(GtkWindow* owner, const std::string& text, const std::string& caption, ProgramLoop& loop,
              std::function<void()> onYes) {
  ShowBox(MakeBox(owner, GTK_BUTTONS_YES_NO, text, caption), new Answer{&loop, std::move(onYes)});
}
