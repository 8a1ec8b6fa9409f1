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
    {K::kInstallOffer, 595 /* Install the software */, P::kCentred},
    {K::kInstall, 595 /* Install the software */, P::kCentred},
    {K::kInstallAtStart, 595 /* Install the software */, P::kCentred},
    {K::kGraphicsMenu, 600 /* Help -- Graphics Menu */, P::kCentred},
    {K::kIntroduction, 800 /* Help -- Introduction */, P::kCentred},
    {K::kAbout, 199 /* About */, P::kCentred},
    {K::kIntroTutorial, 1210 /* Tutorial */, P::kBesideMainWindow},
    {K::kTutorialDesign, 1210 /* Tutorial */, P::kBesideMainWindow},
    {K::kTutorialEmail, 1210 /* Tutorial */, P::kBesideMainWindow},
    {K::kTutorialEmailAgain, 1210 /* Tutorial */, P::kBesideMainWindow},
    {K::kSelectTemplate, 1570 /* Select a template */, P::kBesideMainWindow},
    {K::kAddGroupMember, 3101 /* Add */, P::kBesideMainWindow},
    {K::kModifyGroupMember, 3103 /* Modify */, P::kBesideMainWindow},
};

}  // namespace

void RegisterPlannedPanels(PanelRegistry& registry) {
  for (const PlannedWindow& window : kPlannedWindows)
    registry.Register({.kind = window.kind,
                       .captionTextId = window.captionTextId,
                       .placement = window.placement});
}

}  // namespace quelda
