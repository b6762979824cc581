#pragma once

// The desktop stand-in for the platform's web view: a page the game opens is fetched over HTTP
// through the engine's client, and the view hears that it loaded (an answer of 2xx) or failed.
// Nothing is drawn or run: the page's scripts and links stay with a real browser.
class DesktopPageLoader {
public:
    static void install();
    static void uninstall();
};
