user_pref("browser.cache.disk.capacity", 358400);
user_pref("mail.identity.default.sig_on_fwd", true);
