#pragma once

#include <functional>

namespace quelda {

class MailServices;
class OnlineServices;
class PanelRegistry;

// The online library's windows in the pop-up host: sign-in, the password reminder and the deploy
// options (through the request engine's wiring).
void RegisterOnlinePanels(PanelRegistry& registry, OnlineServices& online);

// The "Select a template" window; `templateHandlerRegistered` says whether templates downloaded
// from the service reach this program (the program knows how the desktop is set up).
void RegisterTemplatePanels(PanelRegistry& registry, OnlineServices& online,
                            std::function<bool()> templateHandlerRegistered);

// The e-mail set-up windows: modify settings, the notes and the signature template editors.
void RegisterMailPanels(PanelRegistry& registry, MailServices& mail);

}  // namespace quelda
