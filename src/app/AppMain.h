#pragma once

// The process: settings prepared, the single-instance check, the delegate's
// life and the main loop. Returns the exit status.
int runApplication(int &argc, char **argv);

class AppDelegate;
class QGuiApplication;
// Closing the last window ends the application when the delegate agrees;
// termination reaches the delegate.
void connectApplicationLifecycle(QGuiApplication &app, AppDelegate &delegate);
