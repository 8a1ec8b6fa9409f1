/*
 * Registers the editor's pop-up panels with the panel registry: the window-colours panel, and one
 * insert-picture preview entry for each of three picture kinds. Each entry holds a build callback
 * that creates its panel on the host widget it is given. The callbacks keep `window` and
 * `services` by reference, so both must outlive every build the registry makes.
 */
#include "editor/editor_panels.h"

#include "editor/colours_panel.h"
#include "editor/picture/insert_picture_panel.h"
#include "panels/main_window_services.h"
#include "panels/panel_description.h"

namespace quelda {

void RegisterEditorPanels(PanelRegistry& registry, PanelWindow& window,
                          MainWindowServices& services) {
  registry.Register({.kind = PanelKind::kWindowColours,
                     .captionTextId = 142 /* Window Colors */,
                     .build = [&window, &services](QWidget* host) -> HostedPanel* {
                       // Closing from inside the panel asks the window to close this panel's own
                       // kind, passing false.
                       return new ColoursPanel(
                           services, services,
                           [&window] { window.ClosePanel(false, PanelKind::kWindowColours); },
                           host);
                     }});
  // The insert-picture panel, for a picture larger than the card, fitting it, or inserted again as
  // background.
  for (const PanelKind kind :
       {PanelKind::kLargePicture, PanelKind::kFittingPicture, PanelKind::kResizeBackground})
    registry.Register({.kind = kind,
                       .captionTextId = 1499 /* Preview */,
                       .placement = PanelPlacement::kBesideMainWindowMaximisable,
                       .build = [&services](QWidget* host) -> HostedPanel* {
                         // One builder serves all three kinds; its close callback hides the pop-up
                         // rather than closing a panel by kind.
                         return new InsertPicturePanel(
                             services, services, services, [&services] { services.HidePopup(); },
                             host);
                       }});
}

}  // namespace quelda
