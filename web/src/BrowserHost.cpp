#include "BrowserHost.h"

#include <emscripten.h>

#include <memory>

#include "FetchBackend.h"
#include "PageSettings.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopSettings.h"

namespace web {
namespace {

// clang-format off
// A new tab, which cannot reach back into the game's page. (With "noopener"
// window.open always answers null, so the link to the opener is cut after.)
EM_JS(int, openInNewTab, (const char* address), {
    var opened = window.open(UTF8ToString(address), '_blank');
    if (!opened) return 0;
    try {
        opened.opener = null;
    } catch (crossOrigin) {
        // Already another page's: this page's isolation keeps it from reaching back.
    }
    return 1;
});

// The clipboard write settles later; true when the browser offers one at all.
EM_JS(int, copyToClipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function (error) {
        console.warn('share: the clipboard refused the link: ' + error.name);
    });
    return 1;
});
// clang-format on

}  // namespace

host::DesktopHost& installBrowserHost() {
    online::ServiceSettings service = loadServiceSettings(PAGE_SETTINGS_PATH);
    online::setServiceSettings(service);
    auto browser = std::make_unique<host::DesktopHost>(host::DesktopSettings::load(PAGE_SETTINGS_PATH),
                                                       std::make_unique<FetchBackend>(std::move(service)));
    // Browsers open a tab only while a click is being handled; a refused one is logged by the host.
    browser->setOpener([](const std::string& address) { return openInNewTab(address.c_str()) != 0; });
    browser->setClipboardWriter([](const std::string& text) { return copyToClipboard(text.c_str()) != 0; });
    host::DesktopHost& installed = *browser;
    host::installHost(std::move(browser));
    return installed;
}

}  // namespace web
