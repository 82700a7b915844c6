#pragma once

class QWidget;

// Places a top-level window so that the whole of it, the window manager's frame
// included, sits in the middle of its screen's work area. A window manager tells
// a window's frame only once it has framed it: until then the frame it gave the
// program's last window stands in, and the window is placed again, once, as soon
// as its own frame is known.
void PlaceMidScreen(QWidget &window);
