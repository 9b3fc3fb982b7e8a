#pragma once
// The program with a window: the desktop backend's main loop.
struct CommandLine;

// Runs until the window closes; the process exit status.
int runDesktopWindow(const CommandLine& commandLine);
