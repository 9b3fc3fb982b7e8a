#pragma once
// The host of the page: the desktop host's services done by the browser.
// No advertisements; store, privacy and cross-promotion pages open in a new
// tab; sharing copies the link to the clipboard; service requests go through
// fetch (FetchBackend). The page settings (PageSettings.h) give the addresses.
namespace host {
class DesktopHost;
}

namespace web {

// Installs the browser host as the current host, publishes the service
// settings to the request layer and returns the host.
host::DesktopHost& installBrowserHost();

}  // namespace web
