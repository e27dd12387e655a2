#pragma once

// What an extraction job needs of the Dock tile: its progress bar.
class DockTileInterface
{
public:
    virtual ~DockTileInterface() = default;
    // Any thread.
    virtual void setProgress(double fraction) = 0;
    // Main thread.
    virtual void hideProgress() = 0;
};
