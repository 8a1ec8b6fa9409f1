#pragma once

class QWidget;

namespace quelda {

class MainWindowServices;
struct PageNavigation;

// The builders of page one's left frame: the information pane of a card, and the notepad of a
// banner's lines.
QWidget* BuildInformationPaneFrame(MainWindowServices& services, QWidget* parent);
QWidget* BuildBannerPaneFrame(MainWindowServices& services, QWidget* parent);

// Makes `page` the current information page and, when `frame` is the information pane, builds
// the pane on it.
void ShowInformationPageIn(QWidget* frame, PageNavigation& navigation, int page);

}  // namespace quelda
