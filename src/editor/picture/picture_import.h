#pragma once

#include <string>

#include "imaging/bitmap.h"

class QWidget;

namespace quelda {

class DocumentAccess;
class InterfaceContext;
class PanelHost;

// The File > Insert picture command (and the canvas's Insert Picture tool): the open dialog in
// the pictures folder, then LoadPictureFile. False when the dialog was cancelled or the file could
// not be read.
bool ImportPicture(DocumentAccess& document, InterfaceContext& ui, PanelHost& panels);

// Reads a picture file into the main window's picture source and opens the insert-picture panel:
// kind 61 when the picture fits the card (at most card - 2 in each direction), else 60. A file
// that cannot be read (wrong type, damaged, empty) shows the open error text and opens nothing.
// Reopen slot 0 holds the path either way.
bool LoadPictureFile(DocumentAccess& document, InterfaceContext& ui, PanelHost& panels,
                     const std::string& path);

// Opens the insert-picture panel as background (kind 77) for a picture already on the card: the
// background's full-size copy when resizing the background, or a copy of a selected picture.
void OpenPictureAsBackground(DocumentAccess& document, PanelHost& panels, const Bitmap& picture,
                             const std::string& fileName);

// File > Export: the save dialog in the documents folder, then the card rendered from the document
// into the chosen file (BMP, GIF, JPEG or PNG); a name without one of those extensions gets the
// chosen filter's. Any encoding or write error is reported. False when nothing was written.
bool ExportCard(DocumentAccess& document, InterfaceContext& ui);

// The development menu's screen image: the widget captured and written as GIF to the chosen file,
// whatever its extension. False when cancelled or not written (a write error is reported).
bool SaveScreenImage(InterfaceContext& ui, QWidget& area);

}  // namespace quelda
