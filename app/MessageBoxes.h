#pragma once
// The standalone program's message boxes (GTK message dialogs with the caption as their
// title and UTF-8 text), modal over their owner and closed with it. They never wait: each
// returns once its box is shown, and the answer arrives through the loop. User-interface
// thread.
#include <functional>
#include <string>

typedef struct _GtkWindow GtkWindow;
class ProgramLoop;

// A box with an OK button; owner may be null (a box of its own, as at start-up).
void ShowMessageBox(GtkWindow* owner, const std::string& text, const std::string& caption);

// A question with Yes and No buttons; onYes runs, through the loop's guard, when the answer
// is Yes.
void AskYesNo(GtkWindow* owner, const std::string& text, const std::string& caption, ProgramLoop& loop,
              std::function<void()> onYes);
