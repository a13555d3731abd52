#pragma once

// Ends the process with the given status: every window disappears at once and the main
// window is destroyed without being asked to close. Never returns to the caller.
[[noreturn]] void EndProcess(int status);
