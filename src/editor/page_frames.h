#pragma once

#include <functional>

class QWidget;

namespace quelda {

class MainWindowServices;

// Builders of the frames that the two pages hold. Each gets the main window's services (the
// document controller among them) and returns the new frame as a child of the given parent, or
// null when it cannot be built (the page then leaves it out). A builder that is not set is a
// frame that the program does not have.
struct PageFrames {
  using Builder = std::function<QWidget*(MainWindowServices& services, QWidget* parent)>;
  Builder informationPane;  // page one, level 1, left (card document)
  Builder bannerPane;       // page one, level 1, left (banner document)
  Builder canvas;           // page one: right at level 1, left at level 2
  Builder accountIntro;     // page one, level 2, right
  Builder accountSteps;     // page two, left
  Builder accountPage;      // page two step pages
  Builder deployPage;
  Builder emailProgramPage;
};

}  // namespace quelda
