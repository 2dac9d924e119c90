// Host: the loops that run the engine and draw it. main hands them to RunMain: the window
// host for ordinary runs, the headless host for --headless (which draws offscreen only with
// --render; see HostOptions.h for the flags). Each platform backend supplies its own: the
// desktop one uses GLFW for the window and EGL for offscreen drawing, the browser's
// (app/web) the page's canvas and its frame callback.
#pragma once

#include "platform/app/Runner.h"

namespace platform {

// The platform's services that must be in place before the engine starts, once the flag
// table is complete: the browser keeps the store in localStorage, vibrates through the page,
// and turns the page address's query (?scene=2&autoplay=1, handed over as "scene=2",
// "autoplay=1") into the command line's flags (--scene 2 --autoplay), so that the page
// takes exactly the flags the command line does. Nothing on the desktop.
void InitPlatform(int& argc, char**& argv);
// Opens the window, runs the game until it closes or the game quits; 0 on a normal end.
int RunWindowHost(Engine& engine, const RunOptions& options);
// --headless: with --render, draws every frame offscreen (and takes the screenshot);
// without it, runs the plain headless loop.
int RunHeadlessHost(Engine& engine, const RunOptions& options);

}  // namespace platform
