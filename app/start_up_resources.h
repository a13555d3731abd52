#pragma once
// What start-up needs of the limits the process was started with. Qt does not survive the
// lack of any of it: it waits for good on a thread that never started or on an X reply it
// has no descriptor left to take, GLib traps when it cannot make its wake-up pipe, and a
// library that does not fit in the address space reads as "no display". So all of it is
// checked before Qt starts, and what is missing is named.

#include <string>

// Free file descriptors start-up takes at the most. Measured: 9 at the peak on X11 with a
// session bus; an input method, a screen reader's bus or a theme add a few.
inline constexpr int kDescriptorsToStart = 16;
// Address space start-up maps beyond what the process holds when main() runs: three threads'
// stacks, Qt's platform plugin and the libraries it loads, fonts, the window's buffers.
// Measured: 27 MiB on X11 (a limit 26 MiB above what main() holds ends in a crash); with a
// margin for another theme, input method or screen.
inline constexpr long kAddressSpaceToStartMiB = 40;

// What is missing for start-up, in words for its user (what and which limit), or an empty
// text when nothing is. Leaves three threads' stacks behind for Qt's threads to take.
std::string MissingForStartUp();

// The same, for a start-up that has failed already: what is short now, or an empty text.
std::string ShortNow();

// What is missing when a thread could not be started for `reason`, with the limits that may
// have stopped it.
std::string NoThreadText(const std::string &reason);

// How many more file descriptors the process may open now, counting at most `enough`.
int FreeDescriptors(int enough);
