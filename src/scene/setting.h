// The settings menu, in its least form: the confirmed log-out, which leaves the connection, the
// stored token and the reconnection behind and returns to server select, asking the platform for
// an account switch 0.8 s later. Owns nothing; the menu's log-out row drives it.
#pragma once

namespace scene::setting {

inline constexpr double kAccountSwitchDelaySeconds = 0.8;

// The log-out after "您确定登出账号？" was confirmed.
void onLogout();

}  // namespace scene::setting
