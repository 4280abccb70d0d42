/*
 * Builds the menu bar from kMenus and attaches kAccelerators to the window as an accelerator
 * group. Each menu item and each accelerator closure carries its own heap Binding of the sink and
 * the command, freed with its signal connection or closure. Menu activations and accelerator
 * presses both end in OnItemActivated, which calls the sink with the command. When an
 * accelerator's command also has a menu item, that item shows the accelerator's keys.
 */
#include "MainMenu.h"

#include <gtk/gtk.h>

namespace {

struct MenuItem {
  const char* label;
  EMainCommand command;
};

struct Menu {
  const char* label;
  // Each menu holds exactly two items; a menu with more entries would need a larger array.
  MenuItem items[2];
};

constexpr Menu kMenus[] = {
    {"_File", {{"_Preferences...", EMainCommand::kPreferences}, {"_Quit", EMainCommand::kQuit}}},
    {"_Help", {{"_About", EMainCommand::kAbout}, {"_Read Manual", EMainCommand::kReadManual}}},
};

struct Accelerator {
  guint key;
  GdkModifierType modifiers;
  EMainCommand command;
};

// Commands listed here that have no menu item (the debug ones and Save Screenshot) are reachable
// only through these keys.
constexpr Accelerator kAccelerators[] = {
    {GDK_KEY_comma, GDK_CONTROL_MASK, EMainCommand::kPreferences},
    {GDK_KEY_b, GDK_CONTROL_MASK, EMainCommand::kShowControlBounds},
    {GDK_KEY_d, GDK_CONTROL_MASK, EMainCommand::kShowDrawnArea},
    {GDK_KEY_f, GDK_CONTROL_MASK, EMainCommand::kShowFps},
    {GDK_KEY_e, GDK_CONTROL_MASK, EMainCommand::kLiveEdit},
    {GDK_KEY_s, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK), EMainCommand::kSaveScreenshot},
};

// What a menu item or an accelerator sends where; freed with its item or closure.
struct Binding {
  const CommandSink* sink;
  EMainCommand command;
};

void FreeBinding(gpointer data, GClosure*) { delete static_cast<Binding*>(data); }

void OnItemActivated(GtkMenuItem*, gpointer data) {
  const auto* binding = static_cast<const Binding*>(data);
  (*binding->sink)(binding->command);
}

gboolean OnAccelerator(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
  OnItemActivated(nullptr, data);
  // Returning TRUE tells GTK the key press was handled, so it goes no further.
  return TRUE;
}

// The accelerator shown at the right of the item, when the command has one.
void ShowAccelerator(GtkWidget* item, EMainCommand command) {
  for (const Accelerator& accelerator : kAccelerators) {
    if (accelerator.command != command) continue;
    // The item's child is the GtkAccelLabel that gtk_menu_item_new_with_mnemonic makes; only the
    // first matching accelerator is shown.
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), accelerator.key,
                              accelerator.modifiers);
    return;
  }
}

}  // namespace

GtkWidget* BuildMainMenu(GtkWindow* window, const CommandSink& sink) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const Menu& menu : kMenus) {
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(menu.label);
    GtkWidget* items = gtk_menu_new();
    for (const MenuItem& entry : menu.items) {
      GtkWidget* item = gtk_menu_item_new_with_mnemonic(entry.label);
      ShowAccelerator(item, entry.command);
      g_signal_connect_data(item, "activate", G_CALLBACK(OnItemActivated), new Binding{&sink, entry.command},
                            FreeBinding, GConnectFlags{});
      gtk_menu_shell_append(GTK_MENU_SHELL(items), item);
    }
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), items);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  GtkAccelGroup* group = gtk_accel_group_new();
  for (const Accelerator& accelerator : kAccelerators) {
    GClosure* closure = g_cclosure_new(G_CALLBACK(OnAccelerator), new Binding{&sink, accelerator.command}, FreeBinding);
    gtk_accel_group_connect(group, accelerator.key, accelerator.modifiers, GtkAccelFlags{}, closure);
  }
  gtk_window_add_accel_group(window, group);
  // The window holds its own reference to the group, so dropping this one leaves the group alive
  // for as long as the window keeps it.
  g_object_unref(group);
  return bar;
}
