user_pref("mail.identity.id1.htmlSigText", "first");
user_pref("mail.identity.id1.htmlSigText", "last wins");
  user_pref( "mail.identity.id1.compose_html" ,true ) ;
user_pref("mail.identity.id1.attach_signature", 2147483647);