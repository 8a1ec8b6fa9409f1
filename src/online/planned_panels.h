#pragma once

namespace quelda {

class PanelRegistry;

// The windows whose panels are still to be written, if any. They are known with their captions
// and placements, so showing one closes what the pop-up host held and shows nothing. When a
// window's panel is written, its row moves to the Register...Panels of the window's own library
// with a build function, and leaves this list.
void RegisterPlannedPanels(PanelRegistry& registry);

}  // namespace quelda
