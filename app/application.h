#pragma once
// The program's start-up order, its event loop and its end, around whatever main window
// it is given.

class QWidget;

#include <functional>
#include <memory>

using MainFormFactory = std::function<std::unique_ptr<QWidget>()>;

// Start-up, the event loop and the end: registers the stand-ins for the stored font
// faces, builds the main window with `makeMainForm`, shows it, runs the loop, and ends
// the process through EndProcess(0) when the main window is closed or could not be built.
[[noreturn]] void RunApplication(const char *programPath, const MainFormFactory &makeMainForm);
