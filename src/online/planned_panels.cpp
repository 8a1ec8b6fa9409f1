/*
 * Registers each row of the planned-window table with the registry as a description with its kind,
 * caption text and placement, but with no build function.
 */
#include "online/planned_panels.h"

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

constexpr PlannedWindow kPlannedWindows[] = {
    {K::kAddGroupMember, 3101 /* Add */, P::kBesideMainWindow},
    {K::kModifyGroupMember, 3103 /* Modify */, P::kBesideMainWindow},
};

}  // namespace

void RegisterPlannedPanels(PanelRegistry& registry) {
  // With build left empty, HasPanel reports false for these kinds and CreatePanel returns null for
  // them.
  for (const PlannedWindow& window : kPlannedWindows)
    registry.Register({.kind = window.kind,
                       .captionTextId = window.captionTextId,
                       .placement = window.placement});
}

}  // namespace quelda
