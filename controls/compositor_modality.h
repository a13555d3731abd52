#pragma once
// Wayland's own protocols cannot say that a dialog is modal. A compositor that is not told
// gives the keyboard to an owner clicked while its dialog is up, and Qt blocks every key
// there: the program looks frozen. GNOME's compositor takes the word through GNOME's own
// protocol (gtk_shell1, as GTK's dialogs say it) and then focuses the dialog whenever its
// owner is clicked. On X11 Qt marks a modal window itself.

class QWidget;

// Says `dialog` is modal to a Wayland compositor that offers gtk_shell1, each time the
// dialog is shown, and takes the word back as it hides. Nothing elsewhere.
void SayModalToTheCompositor(QWidget &dialog);
