user_pref("mail.identity.a\"b\\c.fullName", "quoted \\ name");
user_pref("mail.identity.x\ny.fullName", "line break in the name");
user_pref("mail.identity.id3.htmlSigText", "unclosed);
user_pref("mail.identity..fullName", "no identity");
user_pref("broken", 99999999999);
