#pragma once
// Qt's raster painter, its image conversions and its smooth scaling hand a large piece of
// work to worker threads of a pool and wait for them; a worker that cannot start (a limit
// start-up let through, met later by a larger paint) is waited for for good. So Qt gets
// one worker, started while start-up still checks that threads can start and kept for the
// life of the application, and no thread is started after start-up.

// Qt 6.4's GUI module takes its workers from the global pool; a later Qt's GUI module has a
// pool of its own, which QT_NO_GUI_THREADPOOL turns off (the work then runs on the thread
// that asks, as it does within a worker). Environment for Qt: before the application
// object is made.
void LeaveQtsGuiPoolOff();

// The worker's stack. Its work (a band of pixels converted, scaled or blended at a time)
// takes a few tens of kilobytes of it; a thread's usual 8 MiB would be address space held
// for good, which a tight limit misses when a large box is laid out.
inline constexpr unsigned kQtWorkerStackBytes = 512 * 1024;

// Limits Qt's global pool to one thread, starts it and keeps it with no expiry. After the
// application object is made (it owns the pool) and while the start-up filter ends the
// program on Qt's word that a thread could not start, which is the one way this returns
// no more.
void StartQtsOneWorkerThread();
