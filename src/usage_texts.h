#ifndef VELKOR_USAGE_TEXTS_H
#define VELKOR_USAGE_TEXTS_H

// The web page and the contact that velkor's usage text names. They are chosen when the
// build is configured (VELKOR_WEB_PAGE, VELKOR_CONTACT); the page defaults to the README
// as installed under the install prefix. Any text may stand in them, quotes included.
extern const char* const velkor_web_page;
extern const char* const velkor_contact;

#endif
