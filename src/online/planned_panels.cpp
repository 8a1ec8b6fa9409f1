#include "online/planned_panels.h"

#include <initializer_list>

#include "panels/panel_description.h"

namespace quelda {

namespace {

using K = PanelKind;
using P = PanelPlacement;

struct PlannedWindow {
  PanelKind kind;
  int captionTextId;
  PanelPlacement placement;
};

// May be empty: then every window has its panel.
constexpr std::initializer_list<PlannedWindow> kPlannedWindows = {
    {K::kSelectTemplate, 1570 /* Select a template */, P::kBesideMainWindow},
};

}  // namespace

void RegisterPlannedPanels(PanelRegistry& registry) {
  for (const PlannedWindow& window : kPlannedWindows)
    registry.Register({.kind = window.kind,
                       .captionTextId = window.captionTextId,
                       .placement = window.placement});
}

}  // namespace quelda
