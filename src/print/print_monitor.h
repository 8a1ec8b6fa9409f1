#pragma once

namespace quelda {

// What a print reports while it runs, and how it learns that it is to stop: the progress window
// with its two bars, whose buttons set the stop flag.
class PrintMonitor {
 public:
  virtual ~PrintMonitor() = default;
  // Bar 1: the cell being printed, 1-based in print order, of all the sheet's cells.
  virtual void ShowCell(int ordinal, int cells) = 0;
  // Bar 2: a graphics step of this many units starts; each AdvanceGraphics is one unit.
  virtual void StartGraphics(int units) = 0;
  virtual void AdvanceGraphics() = 0;
  // Lets the window system handle what is pending and tells whether the print is to stop.
  virtual bool StopRequested() = 0;
};

// Nothing to show and never stopped: printing from the command line.
class SilentPrintMonitor final : public PrintMonitor {
 public:
  void ShowCell(int, int) override {}
  void StartGraphics(int) override {}
  void AdvanceGraphics() override {}
  bool StopRequested() override { return false; }
};

}  // namespace quelda
