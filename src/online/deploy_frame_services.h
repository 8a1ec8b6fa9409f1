#pragma once

namespace quelda {

class AccountContext;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class PanelHost;

// What the deploy frames of page two (Step 2 and the deployed-card page) use of the main window:
// the document and its colours, the texts, addresses, browser and edition, page two's other
// frames and the navigation, the pop-up windows they open, and the account's name and deploy
// progress.
struct DeployFrameServices {
  DocumentAccess& document;
  InterfaceContext& ui;
  PageSwitcher& pages;
  PanelHost& panels;
  AccountContext& account;
};

}  // namespace quelda
