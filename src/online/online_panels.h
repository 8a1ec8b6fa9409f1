#pragma once

namespace quelda {

class MailServices;
class OnlineServices;
class PanelRegistry;

// The online library's windows in the pop-up host: sign-in, the password reminder and the deploy
// options (through the request engine's wiring).
void RegisterOnlinePanels(PanelRegistry& registry, OnlineServices& online);

// The e-mail set-up windows: modify settings, the notes and the signature template editors.
void RegisterMailPanels(PanelRegistry& registry, MailServices& mail);

}  // namespace quelda
