#pragma once

#include "online/panel_kinds.h"
#include "panels/panel_kind_ids.h"

namespace quelda {

// Where the e-mail set-up was started from.
inline constexpr int kSetupFromAccountMenu = 1;
inline constexpr int kSetupFromBannerMenu = 2;

}  // namespace quelda
