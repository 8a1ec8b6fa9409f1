/*
 * Builds page one's left frame as an information pane for a card or for a banner, and moves such a
 * frame to a given information page.
 */
#include "editor/information/information_frames.h"

#include "editor/information/information_navigation.h"
#include "editor/information/information_pane.h"
#include "panels/main_window_services.h"

namespace quelda {

QWidget* BuildInformationPaneFrame(MainWindowServices& services, QWidget* parent) {
  // The services object serves as the document access, the page switcher and the status display at
  // once.
  return new InformationPane(services, services, services, InformationPane::Purpose::kCard, parent);
}

QWidget* BuildBannerPaneFrame(MainWindowServices& services, QWidget* parent) {
  return new InformationPane(services, services, services, InformationPane::Purpose::kBanner,
                             parent);
}

void ShowInformationPageIn(QWidget* frame, PageNavigation& navigation, int page) {
  // Navigation is set first because the pane builds its section from it; a frame that is not an
  // information pane only has its navigation changed.
  GoToPage(navigation, page);
  if (auto* pane = dynamic_cast<InformationPane*>(frame)) pane->BuildInformationPane();
}

}  // namespace quelda
