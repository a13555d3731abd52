#pragma once
// Qt's Wayland plugin sends the program's requests to the compositor when its loop next
// waits. A request whose effect depends on when it arrives can be sent at once.

// Sends every request made so far on Qt's Wayland connection; nothing elsewhere.
void FlushWaylandRequests();
