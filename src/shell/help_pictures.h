#pragma once

#include <QPixmap>

#include "online/help_pages.h"

namespace quelda {

class MainWindow;
class PanelRegistry;

// The picture of a program window that a help page shows, full size. The main window and its
// canvas are taken as they stand; the information pages, page two's steps and the print window
// are built out of sight by the same builders the program shows them with, photographed and
// thrown away, so the person's page, step and settings stay as they were. Null when the window
// cannot be built.
QPixmap TakeHelpPicture(MainWindow& window, const PanelRegistry& panels, HelpPicture picture);

}  // namespace quelda
