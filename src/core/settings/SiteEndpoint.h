#pragma once

#include "core/session/ServerEndpoint.h"

class TSiteProperties;
class TGlobalOptions;

// How a connection to `site` is made: the site's server, login, TLS, passive mode and listing
// option, and the options' FTP proxy (FTP sites only: the proxy speaks FTP). The site book
// key is left empty: only the caller knows where in the book the site lies.
TServerEndpoint SiteEndpoint(const TSiteProperties& site, const TGlobalOptions& options);

// The options' FTP proxy as a way to a server; direct when none is set.
TProxySettings OptionsProxy(const TGlobalOptions& options);
