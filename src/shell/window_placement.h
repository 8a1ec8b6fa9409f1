#pragma once

namespace quelda {

struct WindowPlacement {
  int left = 0, top = 0, width = 0, height = 0;
};

// The main window's place on a screen: 816 by 600 centred (so on an 800-pixel screen the frame
// reaches 8 pixels past each side), or the whole screen when it is smaller than 800 by 600.
WindowPlacement PlaceMainWindow(int screenWidth, int screenHeight);

}  // namespace quelda
