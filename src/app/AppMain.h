#pragma once

// The process: settings prepared, the single-instance check, the delegate's
// life and the main loop. Returns the exit status.
int runApplication(int &argc, char **argv);
