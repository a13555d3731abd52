#pragma once
// The session's display going away under the program: its X server, or its Wayland
// compositor (killed, or closed by the user). That is the end of the session, not a fault
// of the program's, and the program ends as at any other end of the session: with status
// 0, and one line of its own on standard error. Qt ends the process itself when its
// connection breaks, after saying so: its X11 support by exit(1), its Wayland plugin by
// _exit(1), which runs no exit routine. So the end is taken where Qt says it.

#include <QString>

#include <string>

// Watches for the display going away, from now until the process ends: reads where the X
// server that DISPLAY names listens (XServerGone), and installs the Qt message handler that
// ends the process on Qt's word that its connection broke. Call once, before Qt opens the
// display and before any other message handler goes in (which passes on to this one).
void WatchForTheDisplayGoing(std::string program);

// Whether the X server has gone: nothing listens on its local sockets any more. A server
// that is merely slow or stopped has not gone; one reached over the network, or a DISPLAY
// of a form not known here, is never taken for gone. Only calls that are safe in a signal
// handler; answers false before WatchForTheDisplayGoing.
bool XServerGone() noexcept;

// A display's name as a line may quote it: the environment's, it may hold anything, a
// line break included.
QString PrintableDisplayName(QString name);

enum class LostDisplay { X11, Wayland };

// Writes the program's one line saying which display went away, and ends the process with
// status 0 at once, from any thread, also inside a signal handler: nothing is torn down,
// nothing can be shown any more, and the program writes nothing on standard output.
[[noreturn]] void EndAsTheDisplayWent(LostDisplay display) noexcept;

// Where Qt runs on X11, an exit() of Qt's X11 support that said nothing ends with status 0
// too when the X server has gone. Call once the application object exists; it must then
// live until the process ends.
void EndWithZeroWhenTheXServerGoes();
