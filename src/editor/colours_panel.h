#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "document/window_colours.h"
#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

namespace quelda {

class ColourStrip;
class DocumentAccess;
class InterfaceContext;

// The default of a window colour slot in an edition (1 full, 2 short-title).
ColorRef DefaultWindowColour(int slot, int edition);

// The window colours panel (panel kind 1): a small mock-up of the program's interface whose parts
// the person clicks to pick colours; Apply stores them in the slots, writes them to the settings
// and rebuilds every frame.
class ColoursPanel final : public HostedPanel, public HostFileMenuClient {
 public:
  enum class Sample {
    kBackground,    // slot 121
    kToolBar,       // 117
    kActiveTool,    // 123, the sunk button of the tool bar
    kToolButton,    // 122, the raised button of the tool bar
    kPane,          // 118
    kHint,          // 119
    kInput,         // 120
    kStrip,         // 127 (and 126)
    kStripButtons,  // 128, all four button samples together
  };
  static constexpr int kSampleCount = 9;

  ColoursPanel(DocumentAccess& document, InterfaceContext& ui, std::function<void()> close,
               QWidget* parent = nullptr);

  // Fills the samples from the slots, clears the changed flag, captions and lays out the panel and
  // names the current slots in the colour dialog's custom colours.
  void ShowColoursPanel();
  void PickSample(Sample sample);
  void ApplyColours();
  void ResetColours() { ShowColoursPanel(); }
  void CloseColours();
  // The File menu of the host window.
  void OpenColoursFile() override;
  void SaveColoursFile() override;
  void DefaultColours() override;

  ColorRef SampleColour(Sample sample) const { return samples_[Index(sample)]; }
  bool Changed() const { return changed_; }
  const std::vector<std::string>& CustomColours() const { return customColours_; }
  PanelButton& ApplyButton() { return *apply_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  static std::size_t Index(Sample sample) { return static_cast<std::size_t>(sample); }
  void BuildWidgets();
  void LayoutWidgets();
  void PaintSamples();
  void SetSample(Sample sample, ColorRef colour);
  void AfterSchemeChanged();

  DocumentAccess& document_;
  InterfaceContext& ui_;
  std::function<void()> close_;
  std::array<ColorRef, kSampleCount> samples_{};
  bool changed_ = false;
  std::vector<std::string> customColours_;

  ColourStrip* toolBar_ = nullptr;
  PanelButton* activeTool_ = nullptr;
  PanelButton* toolButton_ = nullptr;
  ColourStrip* pane_ = nullptr;
  ColourStrip* hint_ = nullptr;
  ColourStrip* input_ = nullptr;
  ColourStrip* strip_ = nullptr;
  std::array<PanelButton*, 4> stripButtons_{};
  ColourStrip* bottomStrip_ = nullptr;
  PanelButton* apply_ = nullptr;
  PanelButton* reset_ = nullptr;
  PanelButton* close_button_ = nullptr;
  ButtonLooks looks_;
};

}  // namespace quelda
